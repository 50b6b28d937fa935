#pragma once
// Text and CSV data files: tab, ';' or ',' separated, Windows-1252 or UTF-8 (with or without a
// byte-order mark), an optional "#unit=" line, a header line with the sample-name column.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/exchange/column_recognition.h"
#include "core/exchange/sheet_grid.h"
#include "core/exchange/sheet_import.h"
#include "core/table/analysis_table.h"

namespace hydrales {

/// A text file read into cells.
struct TextSheet {
    MemorySheet grid;
    /// The value of the first "#unit=" line, when the file has one.
    std::optional<std::string> unit_text;
    /// Separators of the file: "\t;" (tab and semicolon) or ",".
    std::string separators;
    /// The file holds NUL bytes: it is not text.
    bool binary = false;
};

/// Splits one line into fields at any of the separators, outside double quotes; quoted fields
/// lose their quotes and read "" as one quote.
std::vector<std::string> split_text_fields(std::string_view line, std::string_view separators);

/// Reads a text file's bytes into cells: decodes them, finds the separators from the header
/// line (tab or ';', else ','), keeps the "#unit=" line apart.
TextSheet read_text_sheet(std::string_view bytes);

/// A numeric field's value with its thousands separators dropped and its decimal mark made D
/// (a leading '<' kept); any other text is returned trimmed and unchanged.
std::string text_field_value(std::string_view field);

/// The outcome of a text import into a new table.
struct TextImport {
    enum class Status { Imported, Stopped, Failed };
    Status status = Status::Failed;
    std::string message;  ///< why the file was not imported
    AnalysisTable table;
    std::string place;  ///< the "LIEU" line's text, "Lieu :" when the file has none
    ImportUnit unit = ImportUnit::MgPerLitre;
    bool imported() const { return status == Status::Imported; }
};

/// Imports text-file bytes into a new table; `name` is the path shown in messages. The unit is
/// the file's "#unit=" line when it has one, otherwise options.unit.
TextImport import_text_bytes(std::string_view bytes, const std::string& name,
                             const ImportOptions& options, const ParameterCatalogue& catalogue,
                             const HeaderSynonyms& synonyms);

/// Imports a text or CSV file into a new table; an unreadable file gives Failed and its message.
TextImport import_text(const std::filesystem::path& path, const ImportOptions& options,
                       const ParameterCatalogue& catalogue, const HeaderSynonyms& synonyms);

/// Imports a text or CSV file and replaces `table` only when the import succeeds; otherwise
/// shows the reason through user_prompt() and leaves `table` as it was.
bool import_text_into(AnalysisTable& table, const std::filesystem::path& path,
                      const ImportOptions& options, const ParameterCatalogue& catalogue,
                      const HeaderSynonyms& synonyms, std::string* place = nullptr);

/// The standard names a text import looks for, in order (the extra columns follow them).
const std::vector<std::string>& text_import_columns();

}  // namespace hydrales
