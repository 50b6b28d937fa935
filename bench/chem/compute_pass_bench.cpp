// The compute pass over a full table of 10,496 analyses, without reading any file.
#include <benchmark/benchmark.h>

#include "core/chem/compute_pass.h"
#include "core/chem/constant_table.h"
#include "core/chem/ion_table.h"
#include "core/chem/load_and_compute.h"
#include "core/table/analysis_table.h"

namespace hydrales {
namespace {

// A karst water, a gypsum water, seawater and a granite water, repeated to fill the table.
AnalysisTable full_table() {
    struct Water {
        const char *t, *ph, *c25, *ca, *mg, *na, *k, *hco3, *cl, *so4, *no3, *sio2;
    };
    const Water waters[] = {
        {"10.2", "7.4", "519", "88.8", "7.21", "3.99", "0.827", "283", "6.9", "14.1", "8.18", "7.2"},
        {"13.4", "7.21", "2426", "548", "49.3", "19.9", "4.5", "190", "25.2", "1362", "2.75", ""},
        {"17.4", "8.11", "51144", "407", "1278", "10712", "393", "139", "18618", "2584", "", "2"},
        {"11.2", "6.28", "78", "4.32", "1.47", "6.55", "1.75", "19.7", "5.87", "5.54", "3.27", "20"},
    };
    AnalysisTable t;
    t.set_analysis_count(kMaxAnalyses);
    const char* headers[] = {"T°C", "pH", "c25°C", "Ca", "Mg", "Na", "K",
                             "HCO3", "Cl", "SO4", "NO3", "SiO2"};
    int cols[12];
    for (int i = 0; i < 12; ++i) cols[i] = t.find_column(headers[i]);
    for (int r = 1; r <= kMaxAnalyses; ++r) {
        const Water& w = waters[r % 4];
        const char* v[] = {w.t, w.ph, w.c25, w.ca, w.mg, w.na, w.k, w.hco3, w.cl, w.so4, w.no3, w.sio2};
        t.set_cell(r, 1, "analysis " + std::to_string(r));
        for (int i = 0; i < 12; ++i) t.set_cell(r, cols[i], v[i]);
    }
    return t;
}

// A pass over freshly entered values (the first pass after a reading).
void BM_ComputePassFreshTable(benchmark::State& state) {
    const AnalysisTable original = full_table();
    const IonTable ions;
    const ConstantTable constants = builtin_constant_table();
    const ComputeOptions options;
    for (auto _ : state) {
        state.PauseTiming();
        AnalysisTable t = original;
        state.ResumeTiming();
        benchmark::DoNotOptimize(recalcule(t, ions, constants, options));
    }
    state.SetItemsProcessed(state.iterations() * kMaxAnalyses);
}
BENCHMARK(BM_ComputePassFreshTable)->Unit(benchmark::kMillisecond);

// A recomputation of a table whose ion cells already hold their fields ("Calculer").
void BM_ComputePassRecompute(benchmark::State& state) {
    AnalysisTable t = full_table();
    const IonTable ions;
    const ConstantTable constants = builtin_constant_table();
    const ComputeOptions options;
    recalcule(t, ions, constants, options);
    for (auto _ : state) benchmark::DoNotOptimize(recalcule(t, ions, constants, options));
    state.SetItemsProcessed(state.iterations() * kMaxAnalyses);
}
BENCHMARK(BM_ComputePassRecompute)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hydrales

BENCHMARK_MAIN();
