#include "cli/dataset_io.h"

#include <ostream>

#include "core/app/program_dir.h"
#include "core/exchange/column_recognition.h"
#include "core/exchange/import_log.h"
#include "core/exchange/table_export.h"
#include "core/exchange/text_import.h"
#include "core/exchange/workbook_import.h"
#include "core/text/files.h"
#include "core/text/strings.h"

namespace hydrales::cli {

OutputFormat output_format(const std::filesystem::path& path) {
    const std::string ext = ascii_lower(path.extension().string());
    if (ext == ".hyd") return OutputFormat::Dataset;
    if (ext == ".txt") return OutputFormat::TabText;
    if (ext == ".csv") return OutputFormat::Csv;
    if (ext == ".xlsx") return OutputFormat::Xlsx;
    if (ext == ".ods") return OutputFormat::Ods;
    return OutputFormat::Unknown;
}

Dataset fresh_dataset() {
    return Dataset(ParameterCatalogue::with_extras_file(program_dir() / kExtraColumnsFile));
}

bool read_input(const std::string& path, Dataset& doc, ReadMode mode, std::ostream& err,
                const ImportOptions& import) {
    const ParameterCatalogue catalogue =
        ParameterCatalogue::with_extras_file(program_dir() / kExtraColumnsFile);
    const HeaderSynonyms synonyms = HeaderSynonyms::load(program_dir() / kSynonymFile);
    if (is_workbook_path(path)) {
        ImportErrorLog log(program_dir() / kImportLogFile);
        log.start();
        WorkbookImport r = import_workbook(path, import, Settings{}, catalogue, synonyms, log);
        if (!r.imported()) {
            err << (r.message.empty() ? "import stopped" : r.message) << '\n';
            return false;
        }
        if (log.entry_count() > 0)
            err << log.entry_count()
                << " analysis rows lack a major ion (HCO3, Cl, SO4, Ca, Mg, Na or K): their "
                   "group was emptied\n";
        doc.table = std::move(r.sheet.table);
        return true;
    }
    const ReadResult r = read_dataset(path, doc, mode);
    if (r) return true;
    if (r.needs_text_import) {
        TextImport t = import_text(path, import, catalogue, synonyms);
        if (t.imported()) {
            doc.table = std::move(t.table);
            return true;
        }
        err << (t.message.empty() ? "import stopped" : t.message) << '\n';
        return false;
    }
    err << r.message << '\n';
    return false;
}

bool write_output(const std::filesystem::path& path, const Dataset& doc, std::ostream& err) {
    try {
        switch (output_format(path)) {
            case OutputFormat::Dataset:
                write_dataset(path, doc);
                return true;
            case OutputFormat::TabText:
                write_file_atomic(path, tab_text_bytes(doc.table));
                return true;
            case OutputFormat::Csv:
                write_file_atomic(path, csv_bytes(doc.table));
                return true;
            case OutputFormat::Xlsx:
            case OutputFormat::Ods:
                save_workbook(path, table_workbook(doc.table));
                return true;
            case OutputFormat::Unknown:
                break;
        }
    } catch (const FileError& e) {
        err << e.what() << '\n';
        return false;
    } catch (const WorkbookError& e) {
        err << e.what() << '\n';
        return false;
    }
    err << "cannot write '" << path.string()
        << "': the extension must be .hyd, .txt, .csv, .xlsx or .ods\n";
    return false;
}

}  // namespace hydrales::cli
