// Draws the pictures of the sheet chooser, the group window and the main table with its group
// colours into a folder, from the example dataset and the two-sheet workbook fixture. The
// program directory is a fresh temporary folder holding the built language files.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>

#include "core/app/user_prompt.h"
#include "core/i18n/message_catalogue.h"
#include "gui/analysis_table_model.h"
#include "gui/analysis_table_view.h"
#include "gui/command_groups.h"
#include "gui/group_window.h"
#include "gui/main_window.h"
#include "gui/sheet_chooser.h"

namespace fs = std::filesystem;
using namespace hydrales;

namespace {

// Starts the application on a temporary home holding the language files copied from beside the
// executable, opens the two-sheet workbook fixture and the example dataset, and saves pictures of
// the chooser, the main window and the group window into the given folder. save processes pending
// events before grabbing, then reports each write on stdout or each failure on stderr.
bool save(QWidget& w, const fs::path& to) {
    QApplication::processEvents();
    const bool ok = w.grab().save(QString::fromStdString(to.string()));
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "wrote" : "cannot write", to.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // Built before the argument check because QApplication strips the Qt options it recognises
    // from argc and argv.
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: hydrales_window_pictures OUT_DIR\n");
        return 2;
    }
    const fs::path out = argv[1];
    // QTemporaryDir deletes this folder and the copied language files when main returns.
    QTemporaryDir home;
    const fs::path dir = home.path().toStdString();
    const fs::path bin = fs::path(QCoreApplication::applicationDirPath().toStdString());
    for (const auto& e : fs::directory_iterator(bin))
        if (e.path().filename().string().starts_with("Hydrale_lng."))
            fs::copy_file(e.path(), dir / e.path().filename());
    qputenv("HYDRALES_HOME", QByteArray::fromStdString(dir.string()));
    ScriptedPrompt prompt;
    gui::MainWindow window(dir);
    window.load_start_language();
    set_user_prompt(&prompt);
    // A fixed size gives each picture the same dimensions from run to run.
    window.resize(1366, 740);
    window.show();

    // HYDRALES_SOURCE_DIR must be defined at compile time, as it is not defined in this file.
    const fs::path src = HYDRALES_SOURCE_DIR;
    bool ok = true;
    gui::open_workbook_command(window, {src / "tests/data/workbook/lab_report_two_sheets.xlsx"});
    gui::SheetChooser& chooser = gui::sheet_chooser(window);
    chooser.resize(560, 380);
    // With &=, a failed save does not stop later pictures, and any failure makes main return 1.
    ok &= save(chooser, out / "sheet_chooser.png");
    chooser.close();

    ok &= gui::open_dataset_document(window, src / "examples/eaux_naturelles.hyd");
    // Row and column are zero-based, so this selects the fifth row's second cell.
    window.table_view().setCurrentIndex(window.table_model().index(4, 1));
    ok &= save(window, out / "main_window_group_colours.png");
    auto& groups = gui::group_window(window);
    groups.open_for_analysis(StyleWindow::Piper, 5, 'A');
    ok &= save(groups, out / "group_window.png");
    groups.close();
    return ok ? 0 : 1;
}
