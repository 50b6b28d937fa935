// Drawing 10,000 group symbols (every side count, tilted or not, opaque or masked, some with a
// cross) on a 1502 × 1502 picture and encoding it, per picture format.
#include <benchmark/benchmark.h>

#include "core/diagrams/drawing_helpers.h"
#include "core/diagrams/render_start.h"
#include "render/picture_export.h"

namespace hydrales {
namespace {

// The picture is 1502 pixels on each side, and symbol positions are reduced modulo the same value.
constexpr int kSide = 1502;
constexpr int kSymbols = 10000;

void draw_symbols(PlotSurface& s) {
    DiagramScale scale;
    begin_render(s, scale, RenderMode::File);
    unsigned seed = 12345;
    // Linear congruential generator with a fixed seed, so every run draws the same symbols. It
    // returns 15 bits, 0..32767.
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int i = 0; i < kSymbols; ++i) {
        GroupSymbol g;
        const int group = i % 30 + 1;
        // Group 1..30 gives a side count of 0..14, each value used by two groups: group 13 gives 0
        // and group 1 gives 3.
        g.sides = (group + 2) % 15;
        // Tilted on even i, opaque unless i is a multiple of 3, and crossed on every fifth i, so
        // every combination occurs.
        g.tilted = i % 2 == 0;
        g.opaque = i % 3 != 0;
        g.cross = i % 5 == 0;
        g.fill = Rgb::from_number(static_cast<long long>(next()) * 517);
        g.border = {static_cast<std::uint8_t>(group * 8), 40, 90};
        // Both coordinates fall in 0..1501, inside the picture.
        draw_group_symbol(s, scale, static_cast<int>(next() % kSide),
                          static_cast<int>(next() % kSide), g, {255, 255, 255});
    }
}

void symbols_to(benchmark::State& state, PictureFormat format) {
    ensure_gui_application();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string picture = render_picture(format, kSide, kSide, "symbols", draw_symbols);
        bytes = picture.size();
        benchmark::DoNotOptimize(picture.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    // An iteration-invariant rate multiplies 10,000 by the iteration count and divides by the
    // time, giving symbols per second.
    state.counters["symbols/s"] = benchmark::Counter(static_cast<double>(kSymbols),
                                                     benchmark::Counter::kIsIterationInvariantRate);
}

void BM_TenThousandSymbolsToPng(benchmark::State& s) {
    symbols_to(s, PictureFormat::Png);
}
void BM_TenThousandSymbolsToSvg(benchmark::State& s) {
    symbols_to(s, PictureFormat::Svg);
}
void BM_TenThousandSymbolsToEmf(benchmark::State& s) {
    symbols_to(s, PictureFormat::Emf);
}
void BM_TenThousandSymbolsToWmf(benchmark::State& s) {
    symbols_to(s, PictureFormat::Wmf);
}
// Process CPU time is measured because the painting may run on other threads.
BENCHMARK(BM_TenThousandSymbolsToPng)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_TenThousandSymbolsToSvg)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_TenThousandSymbolsToEmf)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_TenThousandSymbolsToWmf)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace hydrales

BENCHMARK_MAIN();
