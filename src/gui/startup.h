#pragma once
// The program entry: one instance per ProgramDir, the splash, the title, the main window, the
// language, then the event loop.

#include <string>

namespace hydrales::gui {

class MainWindow;

/// The name of the lock file in ProgramDir that keeps a second instance from starting.
inline constexpr const char* kInstanceLockFile = "hydrales.lock";

/// Handles the document named on the command line once the window shows (`Traite_parametre`):
/// "z_exe.hyd" starts with an empty table and no question; otherwise the recovery copy, when
/// there is one, is offered first, and a document named beside a restored copy is not read; a
/// ".hyd" document is read complete, a workbook imported.
void traite_parametre(MainWindow& window, const std::string& document);

/// Runs the program; gives its exit status. A second start while an instance runs on the same
/// ProgramDir ends at once, silently, with status 0. `--screenshot FILE` saves a picture of the
/// main window once it shows, then ends (used to check the window without a person at it);
/// `--scroll-to HEADER` first scrolls the table to that column.
int run_hydrales(int argc, char** argv);

}  // namespace hydrales::gui
