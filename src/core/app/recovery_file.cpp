/*
 * Writes, restores and deletes a recovery copy at ProgramDir/~hydrales.hyd, reporting each failure
 * through user_prompt(). offer_restore is the start-up step, save keeps the copy current, and
 * remove deletes it. A declined restore also ends in remove.
 */
#include "core/app/recovery_file.h"

#include <system_error>

#include "core/app/user_prompt.h"
#include "core/exchange/dataset_file.h"
#include "core/i18n/message_catalogue.h"
#include "core/text/files.h"

namespace hydrales {

bool RecoveryFile::exists() const {
    std::error_code ec;
    return std::filesystem::is_regular_file(path_, ec);
}

bool RecoveryFile::save(const Dataset& doc) const {
    // An empty table writes nothing and counts as success, so an earlier copy on disk stays as it
    // was.
    if (doc.table.analysis_count() < 1) return true;
    try {
        write_dataset(path_, doc);
        return true;
    } catch (const FileError& e) {
        user_prompt().show_message(e.what());
        return false;
    }
}

bool RecoveryFile::offer_restore(Dataset& doc) const {
    if (!exists()) return false;
    const std::string text = message_text(864) + "  " + path_.string() + "\n\n" + message_text(865);
    // Any answer other than 'O' deletes the copy.
    if (user_prompt().ask_user("", "ON", text) != 'O') {
        remove();
        return false;
    }
    // A failed read leaves doc as it was, and the copy stays on disk so that nothing is lost.
    const ReadResult r = read_dataset(path_, doc, ReadMode::Complete);
    if (!r) {
        user_prompt().show_message(r.message);
        return false;
    }
    // Marks the restored data as unsaved, so that the quit sequence offers to save it.
    doc.modified = true;
    return true;
}

void RecoveryFile::remove() const {
    std::error_code ec;
    const bool removed = std::filesystem::remove(path_, ec);
    // Reports only when the file survives; "res" shows whether the remove call said it deleted
    // something.
    if (exists())
        user_prompt().show_message(message_text(866) + " (" + path_.string() +
                                   ") res=" + (removed ? "1" : "0"));
}

}  // namespace hydrales
