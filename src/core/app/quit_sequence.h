#pragma once
// The quit sequence: the questions asked before the program ends, the save it may ask for, the
// settings it writes and what becomes of the recovery copy.
#include <functional>

namespace hydrales {

/// What the quit sequence needs from the running program.
struct QuitActions {
    bool modified = false;
    bool table_empty = true;
    bool quit_direct = false;  ///< "Quitter sans confirmation"
    /// Saves the table through the save command; false when cancelled or failed.
    std::function<bool()> save;
    /// Writes the settings the quit rewrites.
    std::function<void()> write_settings;
    /// Writes the recovery copy (used before a quick quit with unsaved edits).
    std::function<void()> write_recovery;
    /// Deletes the recovery copy.
    std::function<void()> delete_recovery;
};

enum class QuitOutcome { Terminate, Stay };

/// Runs the quit sequence: the save question when the table holds unsaved edits, the settings,
/// then the final confirmation (skipped with "Quitter sans confirmation"). A cancelled or failed
/// save returns to the program.
QuitOutcome run_quit_sequence(QuitActions& a);

}  // namespace hydrales
