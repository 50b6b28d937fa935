// Costs of the diagram geometry on the largest table: the Schoeller layout reads the selection
// column of every analysis at each drawing; the XY axes compute their ticks at each drawing.
#include <benchmark/benchmark.h>

#include "core/chem/ion_table.h"
#include "core/diagrams/schoeller/schoeller_layout.h"
#include "core/diagrams/xy/xy_axes.h"
#include "core/table/analysis_table.h"

namespace hydrales {
namespace {

void SchoellerLayoutOfAFullTable(benchmark::State& state) {
    AnalysisTable t;
    t.set_analysis_count(kMaxAnalyses);
    const int sel = t.find_column("Schoeller");
    const char* ions[] = {"Ca", "Mg", "Na", "K", "Cl", "SO4", "HCO3", "CO3", "NO3"};
    for (int r = 1; r <= kMaxAnalyses; ++r)
        for (const char* ion : ions) t.set_cell(r, t.find_column(ion), std::to_string(r % 97 + 1));
    for (int k = 1; k <= kSchoellerSlots; ++k) t.set_cell(k * 400, sel, std::to_string(k));
    const IonTable ions_table;
    const SchoellerOptions options;
    const SchoellerStyleTable styles;
    for (auto _ : state) {
        auto layout = schoeller_layout(t, ions_table, options, styles);
        benchmark::DoNotOptimize(layout);
    }
}
BENCHMARK(SchoellerLayoutOfAFullTable)->Unit(benchmark::kMillisecond);

void XyAxisTicks(benchmark::State& state) {
    XyAxisTable t;
    t.set_cell(XyAxis::X, XyAxisTable::kMini, "0.001");
    t.set_cell(XyAxis::X, XyAxisTable::kMaxi, "100000");
    const XyAxisScales log_x{true, false};
    for (auto _ : state) {
        auto x = axis_geometry(t, log_x, XyAxis::X);
        auto y = axis_geometry(t, log_x, XyAxis::Y);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
    }
}
BENCHMARK(XyAxisTicks)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hydrales

BENCHMARK_MAIN();
