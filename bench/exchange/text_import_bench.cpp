// Importing a laboratory text file and a sheet at the table's limit: 10,496 analyses of
// twenty columns (names, date, units in brackets, decimal commas), from bytes in memory.
#include <benchmark/benchmark.h>

#include <string>

#include "core/app/user_prompt.h"
#include "core/exchange/sheet_import.h"
#include "core/exchange/text_import.h"
#include "core/table/analysis_table.h"

namespace hydrales {
namespace {

const std::string& laboratory_file() {
    static const std::string bytes = [] {
        // Three lines of text come before the header, with CRLF line endings, so the import has to
        // find the header row.
        std::string s = "Rapport d'analyses\r\nLieu : bassin versant\r\n\r\n";
        // Semicolon-separated header with units in parentheses, ion charges and non-ASCII
        // characters.
        s += "Nom;Date;pH;Conductivité (µS/cm);T°C;Calcium (mg/L);Mg;Na+;K+;HCO3-;Cl-;SO4--;"
             "NO3-;SiO2;F;Br;Sr;Li+;18O;2H\r\n";
        for (int i = 1; i <= kMaxAnalyses; ++i) {
            // k = i % 97 is spliced into several values: i = 100 gives k = 3, so pH "7,3",
            // conductivity "53" and T "12,5".
            const std::string k = std::to_string(i % 97);
            // "<0,5" puts a value below a detection limit in every row.
            s += "Puits " + std::to_string(i) + ";12/05/2024;7," + k + ";5" + k + ";12,5;1" + k +
                 ",2;1" + k + ";2" + k + ",1;<0,5;3" + k + "0;1" + k + ";2" + k +
                 ",5;1,2;9,1;"
                 "0,1;0,05;0,2;0,01;-7," +
                 k + ";-5" + k + "\r\n";
        }
        return s;
    }();
    return bytes;
}

void BM_TextImport(benchmark::State& state) {
    const ParameterCatalogue catalogue;
    const HeaderSynonyms synonyms;
    for (auto _ : state) {
        // Imports from the bytes in memory with default options, so no disk access is timed.
        TextImport r = import_text_bytes(laboratory_file(), "bench.csv", {}, catalogue, synonyms);
        if (!r.imported()) state.SkipWithError(r.message.c_str());
        benchmark::DoNotOptimize(r.table.analysis_count());
    }
    // Bytes processed per iteration are the size of the text.
    state.SetBytesProcessed(static_cast<long>(state.iterations()) *
                            static_cast<long>(laboratory_file().size()));
}
BENCHMARK(BM_TextImport)->Unit(benchmark::kMillisecond);

void BM_SheetImport(benchmark::State& state) {
    // The text is split into a sheet once, outside the loop, so only import_sheet is timed.
    const MemorySheet sheet = read_text_sheet(laboratory_file()).grid;
    const ParameterCatalogue catalogue;
    const HeaderSynonyms synonyms;
    Settings settings;
    settings.ne_pas_vider_groupe = true;
    // The prompt is a local object, so it is registered before the loop and unregistered at the
    // end, leaving no pointer to it once the function returns.
    ScriptedPrompt prompt("", 'O');
    set_user_prompt(&prompt);
    for (auto _ : state) {
        // A new log is opened in each iteration.
        ImportErrorLog log("bench_log.txt");
        SheetImport r = import_sheet(sheet, {}, settings, catalogue, synonyms, log);
        if (!r.imported()) state.SkipWithError(r.message.c_str());
        benchmark::DoNotOptimize(r.table.analysis_count());
    }
    set_user_prompt(nullptr);
}
BENCHMARK(BM_SheetImport)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hydrales

BENCHMARK_MAIN();
