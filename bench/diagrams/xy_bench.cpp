// The XY diagram of the largest table (10,496 analyses in 30 groups): the geometry of every
// point, a whole drawing recorded without pixels, and the least-squares line.
#include <benchmark/benchmark.h>

#include "core/chem/ion_table.h"
#include "core/diagrams/recording_surface.h"
#include "core/diagrams/xy/xy_drawing.h"
#include "core/exchange/dataset.h"

namespace hydrales {
namespace {

// Returns by value, so each XyBench owns a separate dataset, built before its timed loop starts.
Dataset full_dataset() {
    Dataset d;
    AnalysisTable& t = d.table;
    t.set_analysis_count(kMaxAnalyses);
    const int na = t.find_column("Na"), cl = t.find_column("Cl"), g = t.find_column("Groupe");
    for (int r = 1; r <= kMaxAnalyses; ++r) {
        t.set_cell(r, na, std::to_string(r % 997 + 1));
        // Cl is about twice Na plus a small offset: row 10 gives Na 11 and Cl 2 × 10 + 3 = 23.
        t.set_cell(r, cl, std::to_string((r % 997) * 2 + r % 7));
        t.set_cell(r, g, std::to_string(r % 30 + 1));
    }
    return d;
}

// The constructor does all the setup, so none of it is timed.
struct XyBench {
    Dataset doc = full_dataset();
    IonTable ions;
    XyOptions options;
    XyBench() {
        // Na is chosen for X and Cl for Y before fit_xy runs, so the fit uses that pair.
        choose_xy_item(doc.table, doc.xy, options, doc.labels.xy, XyAxis::X, "Na");
        choose_xy_item(doc.table, doc.xy, options, doc.labels.xy, XyAxis::Y, "Cl");
        fit_xy(doc.table, ions, doc.xy, options);
    }
};

void XyLayoutOfAFullTable(benchmark::State& state) {
    XyBench b;
    for (auto _ : state) {
        auto layout = xy_layout(b.doc.table, b.ions, b.doc.xy, b.options);
        benchmark::DoNotOptimize(layout);
    }
}
BENCHMARK(XyLayoutOfAFullTable)->Unit(benchmark::kMillisecond);

void XyDrawingOfAFullTableRecorded(benchmark::State& state) {
    XyBench b;
    for (auto _ : state) {
        // A new surface and scale in each iteration, so each recording starts empty.
        RecordingSurface s(1502, 1502);
        DiagramScale scale(1502, 1502);
        auto r = draw_xy(s, scale, RenderMode::File,
                         {b.doc.table, b.ions, b.doc.legend, b.doc.colours, b.doc.xy,
                          b.doc.labels.xy, b.options});
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(XyDrawingOfAFullTableRecorded)->Unit(benchmark::kMillisecond);

void XyRegressionOfAFullTable(benchmark::State& state) {
    XyBench b;
    for (auto _ : state) {
        // Times only the least-squares line, with no layout and no drawing.
        auto r = run_regression(b.doc.table, b.ions, b.doc.xy, b.options);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(XyRegressionOfAFullTable)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hydrales

BENCHMARK_MAIN();
