// A Piper diagram of the largest table (10,496 analyses in 30 groups, labels on a tenth of
// them) drawn on a 1502 × 1502 picture and encoded to PNG and to SVG; and its geometry alone.
// CPU time is the whole process's, since the bitmap is painted on a thread of Qt's pool.
#include <benchmark/benchmark.h>

#include <string>

#include "core/chem/ion_table.h"
#include "core/diagrams/piper/piper_drawing.h"
#include "core/exchange/dataset.h"
#include "render/picture_export.h"

namespace hydrales {
namespace {

// The same side is the picture size in pixels for the PNG and SVG cases and the scale of the
// geometry case, so all three time the same 1502 × 1502 frame.
constexpr int kSide = 1502;

const Dataset& full_dataset() {
    // The function-local static builds the dataset on the first call only; every later call from
    // draw or from a benchmark returns that same object.
    static const Dataset doc = [] {
        Dataset d;
        AnalysisTable& t = d.table;
        t.set_analysis_count(kMaxAnalyses);
        const char* ions[] = {"Ca", "Mg", "Na", "K", "Cl", "SO4", "HCO3", "CO3", "NO3"};
        int cols[9];
        for (int i = 0; i < 9; ++i) cols[i] = t.find_column(ions[i]);
        const int name = t.find_column("Nom"), group = t.find_column("Groupe"),
                  letters = t.find_column("Piper"), tds = t.find_column("TDS");
        // A fixed seed makes every run fill the table with the same values.
        unsigned seed = 2024;
        for (int r = 1; r <= kMaxAnalyses; ++r) {
            for (int i = 0; i < 9; ++i) {
                // Linear congruential step on an unsigned value, so it wraps modulo 2^32 instead
                // of overflowing.
                seed = seed * 1103515245u + 12345u;
                // The high bits are shifted down and reduced to 1..300, so every ion cell holds a
                // positive whole number.
                t.set_cell(r, cols[i], std::to_string((seed >> 16) % 300 + 1));
            }
            t.set_cell(r, name, "Analyse " + std::to_string(r));
            // Groups run from 1 to 30: row 30 goes to group 1 and row 31 to group 2.
            t.set_cell(r, group, std::to_string(r % 30 + 1));
            // Only rows 10, 20, 30 and so on get a Piper label, one row in ten.
            if (r % 10 == 0) t.set_cell(r, letters, "CAL");
            t.set_cell(r, tds, std::to_string(r % 800 + 50));
        }
        // Each of the 30 groups used above gets a legend text.
        for (int g = 1; g <= 30; ++g)
            d.piper.styles.set_cell(g, GroupStyleTable::kLegendCol, "Groupe " + std::to_string(g));
        return d;
    }();
    return doc;
}

// render_picture calls this back with only a surface, so the dataset and the ion table come from
// statics rather than from the caller.
void draw(PlotSurface& s) {
    const Dataset& d = full_dataset();
    static const IonTable ions;
    PiperOptions o;
    o.circles = true;
    DiagramScale scale;
    draw_piper(s, scale, RenderMode::File,
               {d.table, ions, d.legend, d.colours, d.piper, &d.labels, o, "Arial"});
}

void piper_to(benchmark::State& state, PictureFormat format) {
    ensure_gui_application();
    // Builds the static dataset before the timed loop, so the first iteration does not pay for it.
    full_dataset();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string picture = render_picture(format, kSide, kSide, "piper", draw);
        bytes = picture.size();
        benchmark::DoNotOptimize(picture.data());
    }
    // Reports the size of the last encoded picture.
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_PiperOfTheLargestTableToPng(benchmark::State& s) {
    piper_to(s, PictureFormat::Png);
}
void BM_PiperOfTheLargestTableToSvg(benchmark::State& s) {
    piper_to(s, PictureFormat::Svg);
}
BENCHMARK(BM_PiperOfTheLargestTableToPng)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PiperOfTheLargestTableToSvg)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_PiperGeometryOfTheLargestTable(benchmark::State& state) {
    const Dataset& d = full_dataset();
    const IonTable ions;
    const DiagramScale scale(kSide, kSide);
    for (auto _ : state) {
        // Geometry only, with no surface and no encoding, and with default options, whereas draw
        // turns circles on.
        auto layout = piper_layout(d.table, ions, scale, {});
        benchmark::DoNotOptimize(layout);
    }
}
BENCHMARK(BM_PiperGeometryOfTheLargestTable)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hydrales

BENCHMARK_MAIN();
