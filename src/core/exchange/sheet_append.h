#pragma once
// Adding a sheet's analyses to a table that already holds some, and the per-file step of the
// workbook-open command (replace or append, several files in turn, the import log).
#include <filesystem>
#include <string>
#include <vector>

#include "core/app/settings.h"
#include "core/exchange/column_recognition.h"
#include "core/exchange/import_log.h"
#include "core/exchange/sheet_import.h"
#include "core/table/analysis_table.h"

namespace hydrales {

/// The outcome of appending a sheet.
struct SheetAppend {
    bool appended = false;
    /// Why nothing was appended (no name header, too many analyses); empty when stopped.
    std::string message;
    /// The number of analyses added.
    int added = 0;
};

/// Appends the analyses of a sheet to `table`, those without a "Groupe" column in group
/// `group`. The name filter is an exact match of the trimmed name. An analysis lacking a major
/// ion always leaves its group (logged). The table is left as it was when nothing is appended.
SheetAppend append_sheet(AnalysisTable& table, const SheetGrid& sheet, int group,
                         const ImportOptions& options, const ParameterCatalogue& catalogue,
                         const HeaderSynonyms& synonyms, ImportErrorLog& log);

/// The group given to the analyses appended after a table whose last analysis is in
/// `last_group` (its Groupe cell): that group + 1 (1 after 30), or 1 when it is not a number.
int next_append_group(std::string_view last_group);

/// What a replacing import_file found on the sheet beside the analyses, for the window.
struct FileImportDetails {
    std::string place;                      ///< the "LIEU" text
    std::vector<std::string> legend_texts;  ///< legends of groups 1..30 under "Groupe"
    std::string far_column_warning;         ///< empty when every column lies near enough
    bool ne_pas_vider_groupe = false;       ///< the flag after the import's question
    int header_row = 0;                     ///< the sheet row of the name header (0: none)
    bool no_header = false;                 ///< the sheet holds no usable header
};

/// What import_file did with the table.
enum class FileImportOutcome { Replaced, Appended, NotImported, Cancelled };

/// Imports file k of n of the workbook-open command into `table`: k = 1 starts a new import
/// log; an empty table takes the sheet as a full import; into a non-empty table the first file
/// asks whether to replace (Yes) or append (No); later files are appended in group k (1..30,
/// wrapping). After the last file the log is written and, when it lists analyses, opened in the
/// editor. A file that cannot be read shows why and leaves the table as it was. `place` receives
/// the sheet's place text after a replace.
FileImportOutcome import_file(AnalysisTable& table, const std::filesystem::path& path, int k, int n,
                       const ImportOptions& options, const Settings& settings,
                       const ParameterCatalogue& catalogue, const HeaderSynonyms& synonyms,
                       ImportErrorLog& log, std::string* place = nullptr,
                       FileImportDetails* details = nullptr);

}  // namespace hydrales
