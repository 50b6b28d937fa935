/*
 * Reads one workbook sheet for the command line. It follows the same steps as the text reader but
 * adds an import error log. The log is started before import_workbook receives it. After a
 * successful import, the number of logged analyses is printed on stderr and the sheet's table
 * moves into the dataset. On failure, the message is printed and the dataset is left unchanged.
 */
#include "cli/workbook_input.h"

#include "cli/text_input.h"

#include <ostream>

#include "core/app/program_dir.h"
#include "core/exchange/import_log.h"
#include "core/exchange/workbook_import.h"
#include "core/i18n/message_catalogue.h"

namespace hydrales::cli {

bool read_workbook_input(const std::string& path, Dataset& doc, const ImportOptions& options,
                         std::ostream& err) {
    load_import_messages();
    const auto catalogue = ParameterCatalogue::with_extras_file(program_dir() / kExtraColumnsFile);
    const HeaderSynonyms synonyms = HeaderSynonyms::load(program_dir() / kSynonymFile);
    // The command line keeps the program folder's import log untouched: the rows that lost their
    // group are counted on stderr instead.
    ImportErrorLog log(program_dir() / kImportLogFile);
    log.start();
    // A default-constructed Settings is passed instead of settings loaded from the program folder.
    WorkbookImport r = import_workbook(path, options, Settings{}, catalogue, synonyms, log);
    if (!r.imported()) {
        print_import_failure(r.message, err);
        return false;
    }
    // Nothing is printed when the log holds no entries.
    if (log.entry_count() > 0)
        err << "analyses without a major ion (HCO3, Cl, SO4, Ca, Mg, Na or K) that left their "
               "group: "
            << log.entry_count() << '\n';
    doc.table = std::move(r.sheet.table);
    return true;
}

}  // namespace hydrales::cli
