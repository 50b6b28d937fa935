/*
 * Starts the program: parses the command line, lets only one instance run per program directory,
 * and shows a splash while the main window is built. It then opens the document named on the
 * command line. The global prompt and progress hooks point into the main window only while the
 * event loop runs, and they are cleared before the window is destroyed.
 */
#include "gui/startup.h"

#include <QApplication>
#include <QLocale>
#include <QLockFile>
#include <QPixmap>
#include <QTimer>
#include <cstring>
#include <iostream>
#include <string>

#include "core/app/program_dir.h"
#include "core/app/recent_files.h"
#include "core/app/user_prompt.h"
#include "core/i18n/message_catalogue.h"
#include "core/table/analysis_table.h"
#include "core/table/cells.h"
#include "gui/analysis_table_model.h"
#include "gui/analysis_table_view.h"
#include "gui/command_groups.h"
#include "gui/current_file.h"
#include "gui/main_window.h"
#include "gui/message_dialog.h"
#include "gui/progress_panel.h"
#include "gui/qt_text.h"
#include "gui/splash_screen.h"

namespace hydrales::gui {

void traite_parametre(MainWindow& window, const std::string& document) {
    // Cleared before any early return, so even a start with an empty table counts as unmodified.
    window.state().modified = false;
    // "z_exe.hyd" starts with an empty table. Otherwise a recovery copy left by a crash is
    // offered first, even when a document is named, so that it is never lost; when it is
    // restored, the named document is not read.
    if (document == "z_exe.hyd") return;
    const bool restored = offer_recovery_copy(window);
    if (document.empty()) return;
    if (restored) {
        user_prompt().show_message(document + message_text(1423));
        return;
    }
    // The match ignores case and may fall anywhere in the name, so "Data.xlsx" takes the workbook
    // path; ".HYD" is tested first, and a name containing neither is ignored.
    const std::string upper = QString::fromStdString(document).toUpper().toStdString();
    if (upper.find(".HYD") != std::string::npos) {
        open_dataset_document(window, document);
    } else if (upper.find(".XLS") != std::string::npos) {
        current_file(window).rouvrir(document);
    }
}

int run_hydrales(int argc, char** argv) {
    std::string screenshot, scroll_to, document;
    for (int i = 1; i < argc; ++i) {
        // Both options take the next argument as their value; given as the last argument, they are
        // skipped because they start with '-'.
        const bool has_value = i + 1 < argc;
        if (has_value && std::strcmp(argv[i], "--screenshot") == 0) {
            screenshot = argv[++i];
        } else if (has_value && std::strcmp(argv[i], "--scroll-to") == 0) {
            scroll_to = argv[++i];
        } else if (document.empty() && argv[i][0] != '-') {
            const char* args[] = {argv[0], argv[i]};
            document = document_from_arguments(2, args);
        }
    }

    // One instance per ProgramDir; the lock goes with the process, even when it crashes.
    QLockFile lock(qs((program_dir() / kInstanceLockFile).string()));
    lock.setStaleLockTime(0);
    // tryLock(0) does not wait: while another instance holds the lock, this one ends with status 0
    // before any window exists.
    if (!lock.tryLock(0)) return 0;

    QApplication app(argc, argv);
    auto* splash = new SplashScreen;
    splash->show();
    QApplication::processEvents();
    QApplication::setApplicationName(QStringLiteral("Hydrochimie hydrales"));
    // Any decimal point other than a comma is treated as '.'.
    const QChar point = QLocale().decimalPoint().at(0);
    set_decimal_separator(point == QLatin1Char(',') ? ',' : '.');

    MainWindow window(program_dir());
    set_user_prompt(&window.message_dialog());
    set_progress(&window.progress_panel());
    window.load_start_language();
    window.show();
    if (splash) splash->close();
    traite_parametre(window, document);

    // When the column named by --scroll-to exists, its row 0 is scrolled to the centre of the
    // table view.
    if (const int col = window.state().table.find_column(scroll_to); col >= 0)
        window.table_view().scrollTo(window.table_model().index(0, col),
                                     QAbstractItemView::PositionAtCenter);
    if (!screenshot.empty()) {
        // After 800 ms the window's image is written to the given file, and the program exits with
        // 1 if the file could not be written, or 0 otherwise.
        QTimer::singleShot(800, &window, [&window, screenshot] {
            const bool saved = window.grab().save(qs(screenshot));
            if (!saved) std::cerr << "hydrales: cannot write " << screenshot << '\n';
            QApplication::exit(saved ? 0 : 1);
        });
    }
    const int status = QApplication::exec();
    // Cleared while window is still alive, so no global hook is left pointing at its dialog or
    // panel once it is destroyed at the end of the function.
    set_before_halt_hook(nullptr);
    set_user_prompt(nullptr);
    set_progress(nullptr);
    return status;
}

}  // namespace hydrales::gui
