// How fast a diagram window answers: the Schoeller-Berkaloff window on the example dataset,
// drawn on screen at the start size and at the largest zoom, and the clipboard picture (SVG,
// EMF and a bitmap) at 100 %. Run: QT_QPA_PLATFORM=offscreen build/bin/bench_diagram_window
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>

#include "core/app/program_dir.h"
#include "core/app/user_prompt.h"
#include "gui/command_groups.h"
#include "gui/picture_dialog.h"
#include "gui/schoeller_window.h"

namespace {

using namespace hydrales;

// One main window over a throw-away ProgramDir with the example read into it; main() ends it
// before the application.
std::unique_ptr<gui::MainWindow> g_main;

gui::SchoellerWindow& schoeller() {
    static QTemporaryDir home;
    static ScriptedPrompt prompt;
    if (!g_main) {
        set_program_dir(home.path().toStdString());
        set_user_prompt(&prompt);
        g_main = std::make_unique<gui::MainWindow>(home.path().toStdString());
        const auto example =
            std::filesystem::path(HYDRALES_SOURCE_DIR) / "examples" / "eaux_naturelles.hyd";
        if (!gui::open_dataset_document(*g_main, example)) std::abort();
    }
    return gui::schoeller_window(*g_main);
}

void BM_SchoellerScreenRedraw(benchmark::State& state) {
    auto& s = schoeller();
    const int side = static_cast<int>(state.range(0));
    for (auto _ : state) {
        gui::shared_diagram_scale().set(side, side);
        s.redraw();
    }
}
BENCHMARK(BM_SchoellerScreenRedraw)->Arg(921)->Arg(2488)->Unit(benchmark::kMillisecond);

void BM_SchoellerClipboardPicture(benchmark::State& state) {
    auto& s = schoeller();
    for (auto _ : state) {
        std::string error;
        auto data = gui::picture_mime_data(1502, 1502, "Schoeller", [&](PlotSurface& surface) {
            error = s.draw_on(surface, RenderMode::Clipboard);
        });
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_SchoellerClipboardPicture)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_main.reset();
    return 0;
}
