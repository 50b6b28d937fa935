// How long filling the constants table from the shipped database takes, and what the look-up
// by name costs the compute pass (ten constants per analysis row).
#include <benchmark/benchmark.h>

#include "core/chem/constant_database.h"

namespace {

using hydrales::ConstantTable;

void BM_ReadShippedDatabase(benchmark::State& state) {
    for (auto _ : state) {
        ConstantTable t;
        auto report = hydrales::load_constant_file(t, HYDRALES_RESOURCES_DIR "/wateq4f.dat");
        benchmark::DoNotOptimize(report);
    }
}
BENCHMARK(BM_ReadShippedDatabase)->Unit(benchmark::kMillisecond);

void BM_LookUpTheTenConstantsOfOneRow(benchmark::State& state) {
    ConstantTable t;
    hydrales::load_constant_file(t, HYDRALES_RESOURCES_DIR "/wateq4f.dat");
    double t_k = 283.15;
    for (auto _ : state) {
        double sum = 0;
        for (const std::string& name : hydrales::required_constant_names())
            sum += t.log_k_kelvin(name, t_k);
        benchmark::DoNotOptimize(sum);
        t_k += 1e-9;
    }
}
BENCHMARK(BM_LookUpTheTenConstantsOfOneRow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
