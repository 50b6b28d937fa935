// Takes the screenshots of the diagram windows for the documentation: run it under Xvfb with
// the folder to write into, e.g. `xvfb-run -s "-screen 0 1280x1024x24" take_screenshots
// docs/screenshots`. It opens the example dataset in a main window over a temporary ProgramDir,
// opens the Schoeller window and its picture dialog, then the Piper window, and grabs them.
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <filesystem>
#include <iostream>

#include "core/app/program_dir.h"
#include "gui/command_groups.h"
#include "gui/picture_dialog.h"
#include "gui/piper_window.h"
#include "gui/schoeller_window.h"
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

    auto& schoeller = hydrales::gui::schoeller_window(main);
    schoeller.open_from_main();
    schoeller.resize(1200, 950);
    int status = 0;
    QTimer::singleShot(300, [&] {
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
                QApplication::exit(status);
            });
        });
    });
    const int rc = QApplication::exec();
    QDir(home).removeRecursively();
    return rc;
}
