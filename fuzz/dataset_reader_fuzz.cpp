// Fuzz target of the dataset reader: any bytes must give either a clean refusal or a document
// that the writer writes and the reader reads back to the very same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/exchange/dataset_file.h"

using namespace hydrales;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    Dataset doc;
    doc.legend.set_legend(1, "légende en place");
    ReadOptions options;
    options.replace_legend = [size] { return size % 2 == 0; };
    const ReadResult r = read_dataset_bytes(bytes, "fuzz.hyd", doc, ReadMode::Complete, options);
    if (r) {
        const std::string once = dataset_bytes(doc);
        Dataset again;
        if (!read_dataset_bytes(once, "once.hyd", again, ReadMode::Complete)) std::abort();
        if (dataset_bytes(again) != once) std::abort();
    } else if (r.message.empty()) {
        std::abort();  // every refusal says why
    }

    Dataset data_only;
    (void)read_dataset_bytes(bytes, "fuzz.hyd", data_only, ReadMode::DataOnly);

    AnalysisTable table;
    const int before = table.analysis_count();
    const ReadResult a = append_dataset_bytes(bytes, "fuzz.hyd", table);
    if (!a && table.analysis_count() != before) std::abort();
    return 0;
}
