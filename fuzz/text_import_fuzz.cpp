// Fuzz target of the text and CSV import: any bytes must give either a refusal that says why
// or a table within the size limit whose every analysis has a name; the sheet import of the
// same cells must hold to the same limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/app/user_prompt.h"
#include "core/exchange/sheet_import.h"
#include "core/exchange/text_import.h"
#include "core/text/strings.h"

using namespace hydrales;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ScriptedPrompt prompt(std::string(bytes.substr(0, 4)), size % 2 ? 'O' : 'N');
    set_user_prompt(&prompt);

    const HeaderSynonyms synonyms = HeaderSynonyms::from_lines({"Ca, calc", "Na,,sod"});
    const ParameterCatalogue catalogue({"Uranium"});
    ImportOptions options;
    options.unit = static_cast<ImportUnit>(size % 3);
    if (size % 5 == 1) options.filter = "-A";
    if (size % 7 == 2) options.first_row = 2, options.last_row = 4;

    const TextImport r = import_text_bytes(bytes, "fuzz.txt", options, catalogue, synonyms);
    if (r.imported()) {
        const int n = r.table.analysis_count();
        if (n > kMaxAnalyses) std::abort();
        const int nom = r.table.find_column("Nom");
        for (int k = 1; k <= n; ++k)
            if (trim_view(r.table.cell(k, nom)).empty()) std::abort();
    } else if (r.message.empty()) {
        std::abort();  // every refusal says why
    }

    const TextSheet sheet = read_text_sheet(bytes);
    Settings settings;
    settings.n_col_lointaine = 3;
    ImportErrorLog log(std::filesystem::path("fuzz_log.txt"));
    const SheetImport s = import_sheet(sheet.grid, options, settings, catalogue, synonyms, log);
    if (s.imported() && s.table.analysis_count() > kMaxAnalyses) std::abort();
    if (s.status == SheetImport::Status::TooMany && s.message.empty()) std::abort();
    for (const auto& row : sheet.grid.rows())
        for (const auto& cell : row) {
            (void)normalise_value(cell);
            (void)repair_utf8(cell);
        }
    set_user_prompt(nullptr);
    return 0;
}
