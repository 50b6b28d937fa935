// Importing a laboratory workbook of 10,000 analyses (20 columns: name, date, pH, conductivity
// and the major ions with one or two decimals). "Read" opens the .xlsx or .ods through its
// temporary copy into cell texts; "Import" adds the header search, the analysis rows and every
// column's recognition and conversion into a new table.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <map>

#include "core/app/program_dir.h"
#include "core/app/user_prompt.h"
#include "core/exchange/workbook_import.h"
#include "core/table/cells.h"

namespace hydrales {
namespace {

// BM_ImportWorkbook checks the imported analysis count against this value.
constexpr int kRows = 10000;

// Sheet layout: a title on row 1, a place on row 2, row 3 left empty, headers on row 4 and
// analyses from row 5 on.
MemoryWorkbook laboratory_workbook() {
    const std::vector<std::string> headers = {"Nom",
                                              "Date",
                                              "pH",
                                              "Conductivité à 25°C",
                                              "Calcium (mg/L)",
                                              "Mg [mg/L]",
                                              "Na+",
                                              "K+",
                                              "HCO3-",
                                              "Chlorures",
                                              "SO4--",
                                              "Nitrates",
                                              "F",
                                              "SiO2",
                                              "Fer",
                                              "Mn",
                                              "Sr",
                                              "Li+",
                                              "T°C",
                                              "18O"};
    MemorySheet s;
    s.set_cell(1, 1, "Laboratoire des eaux — campagne de mesures");
    s.set_cell(2, 1, "Lieu : Bassin versant");
    for (std::size_t c = 0; c < headers.size(); ++c)
        s.set_cell(4, static_cast<int>(c) + 1, headers[c]);
    for (int r = 1; r <= kRows; ++r) {
        // Analysis 1 goes on sheet row 5.
        const int row = r + 4;
        std::string name = "P";
        name += std::to_string(r);
        s.set_cell(row, 1, std::move(name));
        std::string date = std::to_string(r % 28 + 1);
        // Day 1..28 and month 1..9 with a leading zero: r = 10 gives "11/02/2024".
        date.append("/0").append(std::to_string(r % 9 + 1)).append("/2024");
        s.set_cell(row, 2, std::move(date));
        // Columns 3..20 get a number that depends on the row and the column, with two decimals in
        // odd columns and one in even ones. For r = 1, c = 3: (31 + 51) % 997 = 82, 0.37 × 82 + 3
        // = 33.34.
        for (int c = 3; c <= static_cast<int>(headers.size()); ++c)
            s.set_cell(row, c, padFixed(0.37 * ((r * 31 + c * 17) % 997) + c, 1, c % 2 + 1));
        // In every 50th row, column 8 (K+) holds a text below a detection limit in place of a
        // number.
        if (r % 50 == 0) s.set_cell(row, 8, "<0.5");
    }
    MemoryWorkbook book;
    book.add_sheet("Analyses", std::move(s));
    return book;
}

// The benchmark's workbooks, written once and removed at exit.
struct BenchFiles {
    std::map<std::string, std::filesystem::path> paths;
    ~BenchFiles() {
        std::error_code ec;
        // The error_code overload keeps a file that is already gone from throwing in a destructor.
        for (const auto& [ext, p] : paths) std::filesystem::remove(p, ec);
    }
};

// Writes the workbook on the first request for an extension and returns the same path afterwards.
// operator[] inserts an empty path, and that empty path is what shows a file is still to be
// written.
const std::filesystem::path& workbook_file(const std::string& ext) {
    static BenchFiles files;
    auto& p = files.paths[ext];
    if (p.empty()) {
        // The process id in the name keeps runs started at the same time from sharing a file.
        p = temp_dir() / ("hydrales_bench_" + std::to_string(::getpid()) + ext);
        save_workbook(p, laboratory_workbook());
    }
    return p;
}

void BM_ReadWorkbook(benchmark::State& state, const std::string& ext) {
    const auto& path = workbook_file(ext);
    for (auto _ : state) {
        MemoryWorkbook book = open_workbook(path);
        benchmark::DoNotOptimize(book.sheet(1).row_count());
    }
    // File size on disk, to compare the .xlsx and .ods formats.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

void BM_ImportWorkbook(benchmark::State& state, const std::string& ext) {
    const auto& path = workbook_file(ext);
    // The local prompt is registered for the loop and removed before it goes out of scope.
    ScriptedPrompt prompt("", 'O');
    set_user_prompt(&prompt);
    const ParameterCatalogue catalogue;
    const HeaderSynonyms synonyms;
    for (auto _ : state) {
        // A new log is opened in each iteration.
        ImportErrorLog log(temp_dir() / "hydrales_bench_log.txt");
        WorkbookImport r = import_workbook(path, {}, Settings{}, catalogue, synonyms, log);
        // Stops at the first import that fails or that does not hold kRows analyses, rather than
        // timing a partial import.
        if (!r.imported() || r.sheet.table.analysis_count() != kRows) {
            state.SkipWithError(r.message.c_str());
            break;
        }
        benchmark::DoNotOptimize(r.sheet.table.analysis_count());
    }
    set_user_prompt(nullptr);
}

// BENCHMARK_CAPTURE passes the extension, so each format is timed on its own file, written on
// first use.
BENCHMARK_CAPTURE(BM_ReadWorkbook, xlsx, std::string(".xlsx"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadWorkbook, ods, std::string(".ods"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportWorkbook, xlsx, std::string(".xlsx"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportWorkbook, ods, std::string(".ods"))->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hydrales

BENCHMARK_MAIN();
