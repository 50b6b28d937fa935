#pragma once
// The text and CSV branch of the command line's readers.
#include <iosfwd>
#include <string>

#include "core/exchange/dataset.h"
#include "core/exchange/sheet_import.h"

namespace hydrales::cli {

/// Imports a text or CSV file into the document's table (the document is left as it was when
/// the import fails); prints the reason to err and returns false on failure.
bool read_text_input(const std::string& path, Dataset& doc, const ImportOptions& options,
                     std::ostream& err);

/// Loads the language file of the program folder when no catalogue is loaded yet, so that the
/// import's messages have their texts.
void load_import_messages();

/// Prints the message that stopped an import, its "\r" line breaks as new lines.
void print_import_failure(const std::string& message, std::ostream& err);

/// Reads the import options of convert: --unit mg|meq|mmol, --filter F, --rows A-B. Consumes
/// the option at args[i] (and its value) and returns true; returns false with a message in
/// `error` for a bad value; leaves i alone and returns false with an empty error when args[i] is
/// not an import option.
bool parse_import_option(const std::vector<std::string>& args, std::size_t& i,
                         ImportOptions& options, std::string& error);

}  // namespace hydrales::cli
