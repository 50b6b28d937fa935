#pragma once
// Turning a sheet of laboratory cells into rows of the analysis table: the header row and the
// sample-name column, the analysis rows, then every standard column recognised and converted.
#include <optional>
#include <string>
#include <vector>

#include "core/app/settings.h"
#include "core/exchange/column_recognition.h"
#include "core/exchange/import_log.h"
#include "core/exchange/sheet_grid.h"
#include "core/table/analysis_table.h"

namespace hydrales {

/// The choices of the sheet chooser (or of the command line): unit, name filter, row range.
struct ImportOptions {
    ImportUnit unit = ImportUnit::MgPerLitre;
    /// Name filter: empty keeps every name; "-FV" drops names beginning with "FV"; "FV" keeps
    /// only the names beginning with "FV".
    std::string filter;
    /// "du n°" A and "au n°" B: the first and last analysis rows counted after the header.
    std::optional<int> first_row, last_row;
    /// The chosen sheet, 1-based.
    int sheet_index = 1;
};

/// Where the scan of analysis rows starts and how many analyses it may take beyond the first.
struct RowWindow {
    long first_row;  ///< sheet row
    long limit;      ///< the scan goes on while the count of analyses is at most this
};
/// The window of "du n°" A and "au n°" B: A − 1 rows skipped after `start_row`, B − A + 1
/// analyses at most (no bound without B); a B before A scans from `fallback_row`, unbounded.
RowWindow row_window(const ImportOptions& options, long start_row, long fallback_row);

/// Reads a row range "A-B", "A-" or "-B"; nullopt for anything else.
std::optional<std::pair<std::optional<int>, std::optional<int>>> parse_row_range(
    std::string_view text);

/// Tells whether an upper-case sample name passes the name filter.
bool passes_name_filter(std::string_view upper_name, std::string_view filter);

/// The analysis rows of a sheet.
struct AnalysisRows {
    bool stopped = false;      ///< the user declined a question or pressed Escape
    int header_row = -1;       ///< h, −1 when the sheet holds no usable header
    int name_column = -1;      ///< c
    std::vector<int> row_map;  ///< the sheet row of analysis k at index k − 1
    std::vector<std::string> names;
};

/// Finds the header row and the name column, then the rows that are analyses (at most one more
/// than the table's limit, so that the caller can refuse an oversized sheet).
AnalysisRows collect_analyses(const SheetGrid& sheet, const ImportOptions& options);

/// The outcome of importing a sheet into a new table.
struct SheetImport {
    enum class Status { Imported, Stopped, NoHeader, TooMany };
    Status status = Status::Stopped;
    /// The message shown when the sheet was not imported (empty when the user stopped).
    std::string message;
    AnalysisTable table;
    AnalysisRows rows;
    /// The "LIEU" text (place and title of the diagrams); empty when the sheet names none.
    std::string place;
    /// Legend texts of groups 1..30 found under the "Groupe" column.
    std::vector<std::string> legend_texts;
    /// The far-column warning to show, empty when every column lies near enough.
    std::string far_column_warning;
    /// "ne_pas_vider_groupe" after the import's question.
    bool ne_pas_vider_groupe = false;
    bool imported() const { return status == Status::Imported; }
};

/// Imports a sheet into a new table (full import); the caller replaces its table only when
/// the result says Imported. The major-ion lines go to `log`.
SheetImport import_sheet(const SheetGrid& sheet, const ImportOptions& options,
                         const Settings& settings, const ParameterCatalogue& catalogue,
                         const HeaderSynonyms& synonyms, ImportErrorLog& log);

/// Appends the analyses of a sheet to a copy of `base` (the caller replaces its table only when
/// the result says Imported): the filter is an exact name, a sheet without "Groupe" column puts
/// the new analyses in `group` (brought into 1..30), and an analysis lacking a major ion always
/// loses its group.
SheetImport append_sheet(const SheetGrid& sheet, const ImportOptions& options, int group,
                         const AnalysisTable& base, const Settings& settings,
                         const ParameterCatalogue& catalogue, const HeaderSynonyms& synonyms,
                         ImportErrorLog& log);

/// The outcome of importing the chosen sheet of file k of n.
struct FileImport {
    SheetImport sheet;
    /// After the last file: the error log holds analysis lines and should be shown.
    bool show_log = false;
};

/// Imports the sheet of file k of n (1-based) into `table` as the workbook command does: the
/// first file starts the error log; an empty table takes a full import; a filled table asks
/// (first file) whether to replace it or append to it, later files are appended with group k.
/// `table` changes only when the sheet was imported; "ne_pas_vider_groupe" follows the answer.
FileImport import_file_sheet(const SheetGrid& sheet, const std::string& file_name, int k, int n,
                             AnalysisTable& table, const ImportOptions& options, Settings& settings,
                             const ParameterCatalogue& catalogue, const HeaderSynonyms& synonyms,
                             ImportErrorLog& log);

/// The group of an appended file without "Groupe" column: the last analysis's group plus one
/// (1 when it is not a number), brought into 1..30.
int next_append_group(const AnalysisTable& table);

/// The group given to the analyses of the k-th appended file: 1..30, wrapping after 30.
int appended_group_number(int k);

/// The headers a major-ion gap empties the group for.
bool is_major_ion(std::string_view header);

/// Asks the unit of several chosen files (their names listed above the question); nullopt when
/// the user closes the box, which cancels the import.
std::optional<ImportUnit> ask_import_unit(const std::vector<std::string>& file_names);

/// The "Liste complémentaire de correspondance des colonnes" command: asks, then opens the
/// synonym file of ProgramDir in the text editor. Returns false when the user declined or no
/// editor could open it (the reason shown).
bool edit_synonym_file();

/// The message that refuses a sheet or file with more analyses than a table holds.
std::string too_many_analyses_message();

}  // namespace hydrales
