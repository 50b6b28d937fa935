/*
 * Reads and writes documents for the command line. The output format is chosen from the file
 * extension, and a fresh document carries the program folder's extra columns. read_input tries the
 * dataset reader first and falls back to the text import when the reader asks for it. write_output
 * sends file errors and unknown extensions to err and returns false.
 */
#include "cli/dataset_io.h"

#include <ostream>

#include "cli/text_input.h"
#include "core/app/program_dir.h"
#include "core/exchange/table_export.h"
#include "core/text/files.h"
#include "core/text/strings.h"

namespace hydrales::cli {

OutputFormat output_format(const std::filesystem::path& path) {
    // The extension is lowercased first, so "OUT.CSV" and "out.csv" both give Csv.
    const std::string ext = ascii_lower(path.extension().string());
    if (ext == ".hyd") return OutputFormat::Dataset;
    if (ext == ".txt") return OutputFormat::TabText;
    if (ext == ".csv") return OutputFormat::Csv;
    return OutputFormat::Unknown;
}

Dataset fresh_dataset() {
    return Dataset(ParameterCatalogue::with_extras_file(program_dir() / kExtraColumnsFile));
}

bool read_input(const std::string& path, Dataset& doc, ReadMode mode, std::ostream& err,
                const ImportOptions& text_options) {
    const ReadResult r = read_dataset(path, doc, mode);
    if (r) return true;
    // The text import runs only when the dataset reader says the file needs it; any other failure
    // prints the reader's message.
    if (r.needs_text_import) return read_text_input(path, doc, text_options, err);
    err << r.message << '\n';
    return false;
}

bool write_output(const std::filesystem::path& path, const Dataset& doc, std::ostream& err) {
    try {
        // Each known format returns from inside the try; a FileError from a writer is printed and
        // gives false.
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
            case OutputFormat::Unknown:
                break;
        }
    } catch (const FileError& e) {
        err << e.what() << '\n';
        return false;
    }
    // Only the Unknown case gets here, after the switch has broken out of it.
    err << "cannot write '" << path.string() << "': the extension must be .hyd, .txt or .csv\n";
    return false;
}

}  // namespace hydrales::cli
