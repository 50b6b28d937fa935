// How fast the main window's table shows a full table: 10,496 analyses × 113 columns, as the
// user scrolls through it. Run: QT_QPA_PLATFORM=offscreen build/bin/bench_gui_table
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <random>
#include <string>

#include "core/groups/group_colour_table.h"
#include "core/table/analysis_table.h"
#include "gui/analysis_table_model.h"
#include "gui/analysis_table_view.h"

namespace {

using namespace hydrales;

// A full table with a number in every cell and a group in every row.
AnalysisTable& full_table() {
    static AnalysisTable t = [] {
        AnalysisTable table;
        table.set_analysis_count(kMaxAnalyses);
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> value(0.0, 500.0);
        for (int r = 1; r <= kMaxAnalyses; ++r) {
            table.set_cell(r, 0, std::to_string(r));
            table.set_cell(r, 1, "source " + std::to_string(r));
            for (int c = 2; c < table.column_count(); ++c)
                table.set_cell(r, c, std::to_string(value(rng)));
            table.set_cell(r, table.group_column(), std::to_string(1 + r % 30));
        }
        return table;
    }();
    return t;
}

void BM_ModelReset(benchmark::State& state) {
    GroupColourTable colours;
    gui::AnalysisTableModel model(full_table(), colours);
    for (auto _ : state) model.reload();
}
BENCHMARK(BM_ModelReset)->Unit(benchmark::kMicrosecond);

// One screen of cells read with the roles the view asks for.
void BM_ModelScreenOfCells(benchmark::State& state) {
    GroupColourTable colours;
    gui::AnalysisTableModel model(full_table(), colours);
    int first = 0;
    for (auto _ : state) {
        for (int r = first; r < first + 40; ++r)
            for (int c = 0; c < 20; ++c) {
                const QModelIndex i = model.index(r, c);
                benchmark::DoNotOptimize(model.data(i, Qt::DisplayRole));
                benchmark::DoNotOptimize(model.data(i, Qt::BackgroundRole));
                benchmark::DoNotOptimize(model.data(i, Qt::ForegroundRole));
            }
        first = (first + 997) % (kMaxAnalyses - 40);
    }
}
BENCHMARK(BM_ModelScreenOfCells)->Unit(benchmark::kMicrosecond);

// Scrolling to another place of the table and painting the window there.
void BM_ViewScrollAndPaint(benchmark::State& state) {
    GroupColourTable colours;
    gui::AnalysisTableModel model(full_table(), colours);
    gui::AnalysisTableView view(&model);
    view.resize(1366, 700);
    view.show();
    QApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        QScrollBar* v = view.verticalScrollBar();
        QScrollBar* h = view.horizontalScrollBar();
        v->setValue((step * 7919) % (v->maximum() + 1));
        h->setValue((step * 1543) % (h->maximum() + 1));
        benchmark::DoNotOptimize(view.grab());
        ++step;
    }
}
BENCHMARK(BM_ViewScrollAndPaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
