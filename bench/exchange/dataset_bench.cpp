// Reading and writing a full dataset: 10,496 analyses, every ion cell composite as after a
// compute pass. "Parse" reads the bytes already in memory (no compute pass); the file cases
// include the disk and, for writing, the temporary file, its flush and the rename.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/exchange/dataset_file.h"
#include "core/table/cells.h"
#include "example_dataset.h"

namespace hydrales {
namespace {

// The example waters repeated up to the table's limit, with the computed columns filled.
const Dataset& full_dataset() {
    // Built once on the first call and shared by every benchmark in this file.
    static const Dataset doc = [] {
        Dataset d = example_dataset();
        // The example table is copied because t is resized and then overwritten cell by cell.
        const AnalysisTable model = d.table;
        AnalysisTable& t = d.table;
        t.set_analysis_count(kMaxAnalyses);
        const int m = model.analysis_count();
        const int ca = t.find_column("Ca"), sio2 = t.find_column("SiO2");
        for (int r = 1; r <= kMaxAnalyses; ++r) {
            // Cycles through the m example rows: with m = 5, rows 1..5 copy rows 1..5 and row 6
            // copies row 1 again.
            const int src = (r - 1) % m + 1;
            for (int c = 0; c < t.column_count(); ++c) {
                std::string v = model.cell(src, c);
                // Non-empty cells from Ca to SiO2 become four fields separated by bars: the value,
                // the value / 20, 0.8123 and the value / 25. A value of 100 gives 5 and 4. This
                // relies on the ion columns lying between Ca and SiO2.
                if (c >= ca && c <= sio2 && !v.empty())
                    v += "|" + padFixed(cell_number(v) / 20.0, 6, 4) + "|  0.8123|" +
                         padFixed(cell_number(v) / 25.0, 6, 4);
                else if (v.empty() && c > sio2)
                    v = padFixed(0.001 * (r % 997) + c, 6, 3);
                t.set_cell(r, c, std::move(v));
            }
            // Column 0 is set again because the copied cell carries the number of the source row.
            t.set_cell(r, 0, format_analysis_number(r));
        }
        return d;
    }();
    return doc;
}

const std::string& full_bytes() {
    // Formatted once. It is parsed by BM_ParseDataset and gives the byte count of the file cases.
    static const std::string bytes = dataset_bytes(full_dataset());
    return bytes;
}

void BM_ParseDataset(benchmark::State& state) {
    const std::string& bytes = full_bytes();
    for (auto _ : state) {
        Dataset doc;
        // A failed read marks the run with an error.
        if (!read_dataset_bytes(bytes, "bench.hyd", doc, ReadMode::Complete))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(doc.table.analysis_count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
    // Size of the file in megabytes, shown next to the timing.
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_ParseDataset)->Unit(benchmark::kMillisecond);

void BM_FormatDataset(benchmark::State& state) {
    const Dataset& doc = full_dataset();
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string bytes = dataset_bytes(doc);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(size));
}
BENCHMARK(BM_FormatDataset)->Unit(benchmark::kMillisecond);

std::filesystem::path bench_file() {
    // One fixed path in the temporary directory, shared by the write and read cases.
    return std::filesystem::temp_directory_path() / "hydrales-bench-dataset.hyd";
}

void BM_WriteDatasetFile(benchmark::State& state) {
    const Dataset& doc = full_dataset();
    // Each iteration rewrites the whole file at the same path.
    for (auto _ : state) write_dataset(bench_file(), doc);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(full_bytes().size()));
}
BENCHMARK(BM_WriteDatasetFile)->Unit(benchmark::kMillisecond);

void BM_ReadDatasetFile(benchmark::State& state) {
    // The file is written once before the loop, so only reading is timed.
    write_dataset(bench_file(), full_dataset());
    for (auto _ : state) {
        Dataset doc;
        if (!read_dataset(bench_file(), doc, ReadMode::Complete))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(doc.table.analysis_count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(full_bytes().size()));
    // Removes the file after the read case ends.
    std::filesystem::remove(bench_file());
}
BENCHMARK(BM_ReadDatasetFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hydrales

BENCHMARK_MAIN();
