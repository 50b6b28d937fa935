// Takes the screenshots of the diagram windows for the documentation: run it under Xvfb with
// the folder to write into, e.g. `xvfb-run -s "-screen 0 1280x1024x24" take_screenshots
// docs/screenshots`. It opens the example dataset in a main window over a temporary ProgramDir,
// shows the legend of the groups and the grouping panel beside the table, the group window with
// the help of its style grid, opens the Schoeller
// window and its picture dialog, then the Piper window, then the Stiff and Stabler windows, and
// grabs them.
#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <filesystem>
#include <iostream>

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
#include "gui_fixture.h"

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

    hydrales::gui::MainWindow main(home_path);
    main.load_start_language();
    main.show();
    const auto example =
        std::filesystem::path(HYDRALES_SOURCE_DIR) / "examples" / "eaux_naturelles.hyd";
    if (!hydrales::gui::open_dataset_document(main, example)) return 1;

    // The legend grid and the panel "Grouper les échantillons", scrolled into view.
    hydrales::gui::show_grouping_panel(main, true);
    hydrales::gui::legend_grid(main).set_current_group(3);
    int status = 0;
    QTimer::singleShot(300, [&] {
        auto* legend = main.findChild<QWidget*>(QStringLiteral("legend_panel"));
        for (auto* area : main.findChildren<QScrollArea*>())
            if (area->widget() && area->widget()->isAncestorOf(legend))
                area->verticalScrollBar()->setValue(legend->mapTo(area->widget(), QPoint()).y());
        if (!main.grab().save(QString::fromStdString((out / "main-window-legend.png").string())))
            status = 1;
        // The group window on analysis 3, the mouse over the legend column of its style grid.
        auto& groups = hydrales::gui::group_window(main);
        groups.open_for_analysis(hydrales::StyleWindow::Piper, 3, 'A');
        auto* grid = groups.style_grid();
        const QPoint at = grid->visualItemRect(grid->item(2, 2)).center();
        QMouseEvent move(QEvent::MouseMove, at, grid->viewport()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &move);
    });
    QTimer::singleShot(450, [&] {
        auto& groups = hydrales::gui::group_window(main);
        if (!groups.grab().save(QString::fromStdString((out / "group_window.png").string())))
            status = 1;
        groups.hide();
    });
    auto& schoeller = hydrales::gui::schoeller_window(main);
    QTimer::singleShot(600, [&] {
        schoeller.open_from_main();
        schoeller.resize(1200, 950);
    });
    QTimer::singleShot(900, [&] {
        if (!schoeller.grab().save(QString::fromStdString((out / "schoeller-window.png").string())))
            status = 1;
        auto& dialog = schoeller.picture_dialog();
        dialog.prepare(hydrales::RenderMode::File);
        dialog.show();
        QTimer::singleShot(300, [&] {
            if (!dialog.grab().save(QString::fromStdString((out / "picture-dialog.png").string())))
                status = 1;
            dialog.hide();
            schoeller.back_to_table();
            auto& piper = hydrales::gui::piper_window(main);
            piper.open_piper();
            piper.resize(1200, 950);
            QTimer::singleShot(300, [&] {
                if (!piper.grab().save(QString::fromStdString((out / "piper-window.png").string())))
                    status = 1;
                piper.back_to_table();
                // The Stiff and Stabler windows of the example's Stiff selection.
                auto& stiff = hydrales::gui::stiff_window(main);
                stiff.open_from_main();
                stiff.resize(1200, 950);
                QTimer::singleShot(300, [&] {
                    if (!stiff.grab().save(
                            QString::fromStdString((out / "stiff-window.png").string())))
                        status = 1;
                    stiff.back_to_table();
                    auto& stabler = hydrales::gui::stabler_window(main);
                    stabler.open_from_main();
                    stabler.resize(1200, 950);
                    QTimer::singleShot(300, [&] {
                        if (!stabler.grab().save(
                                QString::fromStdString((out / "stabler-window.png").string())))
                            status = 1;
                        QApplication::exit(status);
                    });
                });
            });
        });
    });
    const int rc = QApplication::exec();
    QDir(home).removeRecursively();
    return rc;
}
