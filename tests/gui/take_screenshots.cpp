// Takes the screenshots of the windows for the documentation: run it under Xvfb with the folder
// to write into, e.g. `xvfb-run -s "-screen 0 1400x1050x24" take_screenshots docs/screenshots`.
// It opens the example dataset in a main window over a temporary ProgramDir and goes through
// the shots one after the other: the legend of the groups and the grouping panel beside the
// table, the group window with the help of its style grid, the Schoeller window and its picture
// dialog, the Piper, Stiff and Stabler windows, and the XY window on δ2H against δ18O with the
// meteoric water line and the regression.
#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <iostream>
#include <vector>

#include "core/app/program_dir.h"
#include "gui/command_groups.h"
#include "gui/group_style_grid.h"
#include "gui/group_window.h"
#include "gui/legend_grid.h"
#include "gui/picture_dialog.h"
#include "gui/piper_window.h"
#include "gui/schoeller_window.h"
#include "gui/stabler_window.h"
#include "gui/stiff_window.h"
#include "gui/xy_window.h"
#include "gui_fixture.h"

namespace gui = hydrales::gui;

namespace {

// One screenshot: what to open, the window to grab once it has drawn, and what to close.
struct Shot {
    const char* file;
    std::function<QWidget*()> open;
    std::function<void()> close = [] {};
};

// Opens a diagram window over the table at a readable size.
template <typename Window>
QWidget* opened(Window& w, int width, int height) {
    w.open_from_main();
    w.resize(width, height);
    return &w;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: take_screenshots OUTPUT_FOLDER\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    QApplication app(argc, argv);
    const QString home = QDir::temp().filePath(QStringLiteral("hydrales-screenshots"));
    QDir(home).removeRecursively();
    QDir().mkpath(home);
    const std::filesystem::path home_path = home.toStdString();
    hydrales::test::copy_language_files(home_path);
    hydrales::set_program_dir(home_path);

    gui::MainWindow main(home_path);
    main.load_start_language();
    main.show();
    const auto example =
        std::filesystem::path(HYDRALES_SOURCE_DIR) / "examples" / "eaux_naturelles.hyd";
    if (!gui::open_dataset_document(main, example)) return 1;

    const std::vector<Shot> shots = {
        {"main-window-legend.png",
         [&]() -> QWidget* {
             // The legend grid and the panel "Grouper les échantillons", scrolled into view.
             gui::show_grouping_panel(main, true);
             gui::legend_grid(main).set_current_group(3);
             auto* legend = main.findChild<QWidget*>(QStringLiteral("legend_panel"));
             for (auto* area : main.findChildren<QScrollArea*>())
                 if (area->widget() && area->widget()->isAncestorOf(legend))
                     area->verticalScrollBar()->setValue(
                         legend->mapTo(area->widget(), QPoint()).y());
             return &main;
         }},
        {"group_window.png",
         [&]() -> QWidget* {
             // The group window on analysis 3, the mouse over the legend column of its grid.
             auto& groups = gui::group_window(main);
             groups.open_for_analysis(hydrales::StyleWindow::Piper, 3, 'A');
             auto* grid = groups.style_grid();
             const QPoint at = grid->visualItemRect(grid->item(2, 2)).center();
             QMouseEvent move(QEvent::MouseMove, at, grid->viewport()->mapToGlobal(at),
                              Qt::NoButton, Qt::NoButton, Qt::NoModifier);
             QApplication::sendEvent(grid->viewport(), &move);
             return &groups;
         },
         [&] { gui::group_window(main).hide(); }},
        {"schoeller-window.png", [&] { return opened(gui::schoeller_window(main), 1200, 950); }},
        {"picture-dialog.png",
         [&]() -> QWidget* {
             auto& dialog = gui::schoeller_window(main).picture_dialog();
             dialog.prepare(hydrales::RenderMode::File);
             dialog.show();
             return &dialog;
         },
         [&] {
             gui::schoeller_window(main).picture_dialog().hide();
             gui::schoeller_window(main).back_to_table();
         }},
        {"piper-window.png",
         [&]() -> QWidget* {
             auto& piper = gui::piper_window(main);
             piper.open_piper();
             piper.resize(1200, 950);
             return &piper;
         },
         [&] { gui::piper_window(main).back_to_table(); }},
        // The Stiff and Stabler windows of the example's Stiff selection.
        {"stiff-window.png", [&] { return opened(gui::stiff_window(main), 1200, 950); },
         [&] { gui::stiff_window(main).back_to_table(); }},
        {"stabler-window.png", [&] { return opened(gui::stabler_window(main), 1200, 950); },
         [&] { gui::stabler_window(main).back_to_table(); }},
        {"xy-window.png",
         [&]() -> QWidget* {
             auto& xy = gui::xy_window(main);
             opened(xy, 1350, 1000);
             xy.choose_preset(1);
             xy.compute_regression();
             return &xy;
         }},
    };

    // Each window is given time to draw before it is grabbed.
    int status = 0;
    std::function<void(std::size_t)> take = [&](std::size_t i) {
        if (i == shots.size()) {
            QApplication::exit(status);
            return;
        }
        QWidget* w = shots[i].open();
        QTimer::singleShot(300, [&, i, w] {
            if (!w->grab().save(QString::fromStdString((out / shots[i].file).string()))) {
                std::cerr << "could not write " << shots[i].file << '\n';
                status = 1;
            }
            shots[i].close();
            take(i + 1);
        });
    };
    QTimer::singleShot(0, [&] { take(0); });
    const int rc = QApplication::exec();
    QDir(home).removeRecursively();
    return rc;
}
