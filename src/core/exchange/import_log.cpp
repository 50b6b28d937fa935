/*
 * Keeps the import error log as lines in memory until close writes them out.
 */
#include "core/exchange/import_log.h"

#include "core/exchange/import_messages.h"
#include "core/text/files.h"

namespace hydrales {

void ImportErrorLog::start() {
    lines_ = {import_message(840), ""};
    entries_ = 0;
}

void ImportErrorLog::add(int row, const std::string& header) {
    // add and close both start the log themselves when it has no lines yet, so the title line is
    // never missing.
    if (lines_.empty()) start();
    lines_.push_back(import_message(841) + " " + std::to_string(row) + " : " + header + " = " +
                     import_message(842));
    ++entries_;
}

bool ImportErrorLog::close() {
    if (lines_.empty()) start();
    write_cp1252_lines_atomic(path_, lines_);
    return entries_ > 0;
}

}  // namespace hydrales
