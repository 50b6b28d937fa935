// Takes the screenshot of the XY window for the documentation: run it under Xvfb with the
// folder to write into, e.g.
// `xvfb-run -s "-screen 0 1400x1050x24" take_xy_screenshot docs/screenshots`.
// It opens the example dataset in a main window over a temporary ProgramDir, opens the XY
// window on δ2H against δ18O with the meteoric water line and grabs it.
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <filesystem>
#include <iostream>

#include "core/app/program_dir.h"
#include "gui/command_groups.h"
#include "gui/xy_window.h"
#include "gui_fixture.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: take_xy_screenshot OUTPUT_FOLDER\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    QApplication app(argc, argv);
    const QString home = QDir::temp().filePath(QStringLiteral("hydrales-xy-screenshot"));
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

    auto& xy = hydrales::gui::xy_window(main);
    xy.open_from_main();
    xy.resize(1350, 1000);
    xy.choose_preset(1);
    xy.compute_regression();
    int status = 0;
    QTimer::singleShot(300, [&] {
        if (!xy.grab().save(QString::fromStdString((out / "xy-window.png").string()))) status = 1;
        QApplication::exit(status);
    });
    const int rc = QApplication::exec();
    QDir(home).removeRecursively();
    return rc;
}
