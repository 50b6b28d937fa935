#pragma once
// The commands of the Options menu that change settings or reach outside programs.
#include <chrono>

#include "core/app/settings.h"

namespace hydrales {

/// Makes `choice` the preferred spreadsheet program and its automation library (text-only
/// mode when `choice` is TextOnly).
void choose_spreadsheet(Settings& s, Settings::Spreadsheet choice);

/// Turns text-only mode on, or off again with Excel as the preferred program.
void set_text_only(Settings& s, bool on);

/// The executable name of the preferred spreadsheet program: "EXCEL" when Excel is preferred,
/// "soffice" otherwise.
const char* spreadsheet_process_name(const Settings& s);

/// "Terminer les processus …": counts the user's processes of the preferred spreadsheet program,
/// asks whether to end them, asks each once to end and reports how many stopped and which
/// would not. Talks through user_prompt().
void terminer_processus_tableur(const Settings& s,
                                std::chrono::milliseconds wait = std::chrono::seconds(3));

}  // namespace hydrales
