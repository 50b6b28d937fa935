/*
 * Reads text and CSV input for the command line. It loads the message catalogue when none is
 * loaded yet, then builds the parameter catalogue from the program folder's extra-columns file and
 * loads the header synonyms. It then runs the text import and moves the imported table into the
 * dataset. Failures are printed with the message box's line breaks turned into new lines.
 * parse_import_option recognises --unit, --filter and --rows together with their values during
 * argument parsing.
 */
#include "cli/text_input.h"

#include <ostream>

#include "core/app/program_dir.h"
#include "core/app/user_prompt.h"
#include "core/exchange/text_import.h"
#include "core/i18n/message_catalogue.h"

namespace hydrales::cli {

void load_import_messages() {
    // With the error code, a filesystem failure counts as "not a regular file" and skips the load
    // instead of throwing.
    std::error_code ec;
    if (messages().size() == 0 &&
        std::filesystem::is_regular_file(program_dir() / current_language_file(), ec))
        load_language(current_language_file());
}

void print_import_failure(const std::string& message, std::ostream& err) {
    // The message box's line breaks ("\r") become new lines on a terminal.
    std::string text = message.empty() ? std::string("import stopped") : message;
    for (char& c : text)
        if (c == '\r') c = '\n';
    err << text << '\n';
}

bool read_text_input(const std::string& path, Dataset& doc, const ImportOptions& options,
                     std::ostream& err) {
    load_import_messages();
    const auto catalogue = ParameterCatalogue::with_extras_file(program_dir() / kExtraColumnsFile);
    const HeaderSynonyms synonyms = HeaderSynonyms::load(program_dir() / kSynonymFile);
    TextImport r = import_text(path, options, catalogue, synonyms);
    if (!r.imported()) {
        print_import_failure(r.message, err);
        return false;
    }
    // Only the table is replaced: the legend and the other parts of doc keep their values, and on
    // failure doc is not touched at all.
    doc.table = std::move(r.table);
    return true;
}

bool parse_import_option(const std::vector<std::string>& args, std::size_t& i,
                         ImportOptions& options, std::string& error) {
    const std::string& a = args[i];
    // Any other argument returns false with error left unchanged, which lets the caller try its
    // other options.
    if (a != "--unit" && a != "--filter" && a != "--rows") return false;
    // A flag given as the last argument has no value; i is left as it was and the error names the
    // flag.
    if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
    }
    const std::string& value = args[i + 1];
    if (a == "--unit") {
        const auto unit = import_unit_from_text(value);
        if (!unit) {
            error = "--unit: '" + value + "' is not mg, meq or mmol";
            return false;
        }
        options.unit = *unit;
    } else if (a == "--filter") {
        options.filter = value;
    } else {
        const auto range = parse_row_range(value);
        if (!range) {
            error = "--rows: '" + value + "' is not A-B, A- or -B (analysis numbers from 1)";
            return false;
        }
        // Both ends come from parse_row_range as it returns them, including for the open forms
        // "A-" and "-B".
        options.first_row = range->first;
        options.last_row = range->second;
    }
    // Moves i onto the consumed value, so on return the flag and its value are args[i-1] and
    // args[i].
    i += 1;
    return true;
}

}  // namespace hydrales::cli
