// Sorting a full table (10,496 analyses × the standard columns) by one column: numbers in random
// order, dates in random order, and text in reverse order (the worst case of the exchange sort).
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "core/table/analysis_table.h"
#include "core/table/sort.h"

namespace {

using hydrales::AnalysisTable;

// Returns a new table on each call. run keeps it and copies it for each iteration.
AnalysisTable full_table() {
    AnalysisTable t;
    t.set_analysis_count(hydrales::kMaxAnalyses);
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> conc(0.1, 500);
    // Days stop at 28, so every day and month pair is a valid date.
    std::uniform_int_distribution<int> day(1, 28), month(1, 12), year(1970, 2025);
    const int ca = t.find_column("Ca"), date = t.find_column("Date");
    for (int r = 1; r <= hydrales::kMaxAnalyses; ++r) {
        // The number counts down from 10495 to 0, so the name column starts out in reverse order.
        t.set_cell(r, 1, "Forage " + std::to_string(hydrales::kMaxAnalyses - r));
        t.set_cell(r, ca, std::to_string(conc(rng)));
        t.set_cell(r, date,
                   std::to_string(day(rng)) + "/" + std::to_string(month(rng)) + "/" +
                       std::to_string(year(rng)));
    }
    return t;
}

void run(benchmark::State& state, const char* header, char mode) {
    // Kept unsorted, so every iteration sorts the same starting order. The copy is made while
    // timing is paused.
    const AnalysisTable fresh = full_table();
    for (auto _ : state) {
        state.PauseTiming();
        AnalysisTable t = fresh;
        state.ResumeTiming();
        // The mode character is passed through as given: 'N' for Ca and Date, 'A' for Nom.
        const auto r = hydrales::trier(t, mode, t.find_column(header));
        // The exchange count is kept so the sort cannot be optimised away.
        benchmark::DoNotOptimize(r.exchanges);
    }
}

void BM_SortNumbers(benchmark::State& s) {
    run(s, "Ca", 'N');
}
void BM_SortDates(benchmark::State& s) {
    run(s, "Date", 'N');
}
void BM_SortNamesReversed(benchmark::State& s) {
    run(s, "Nom", 'A');
}

BENCHMARK(BM_SortNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortDates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortNamesReversed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
