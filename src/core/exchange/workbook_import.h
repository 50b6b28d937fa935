#pragma once
// Workbooks and the analysis table: importing a chosen sheet of a workbook file, writing the
// table as a workbook, the normalised empty workbook and opening a workbook for the user.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/app/settings.h"
#include "core/exchange/column_recognition.h"
#include "core/exchange/import_log.h"
#include "core/exchange/sheet_import.h"
#include "core/exchange/workbook_file.h"
#include "core/table/analysis_table.h"

namespace hydrales {

/// The outcome of importing one sheet of a workbook file into a new table.
struct WorkbookImport {
    enum class Status { Imported, Stopped, NoHeader, TooMany, Failed };
    Status status = Status::Failed;
    /// Why the sheet was not imported (empty when the user stopped).
    std::string message;
    /// The names of the workbook's sheets (empty when it could not be read).
    std::vector<std::string> sheet_names;
    /// The sheet import itself (table, place, legend texts, far-column warning).
    SheetImport sheet;
    bool imported() const { return status == Status::Imported; }
};

/// Reads the workbook through a fresh temporary copy and imports its sheet
/// options.sheet_index into a new table. Never throws for bad input: a missing, damaged,
/// foreign or password-protected file, or a sheet number out of range, gives Failed and a
/// message.
WorkbookImport import_workbook(const std::filesystem::path& path, const ImportOptions& options,
                               const Settings& settings, const ParameterCatalogue& catalogue,
                               const HeaderSynonyms& synonyms, ImportErrorLog& log);

/// Imports a workbook sheet and replaces `table` only when the import succeeds; otherwise
/// shows the reason through user_prompt() and leaves `table` as it was.
bool import_workbook_into(AnalysisTable& table, const std::filesystem::path& path,
                          const ImportOptions& options, const Settings& settings,
                          const ParameterCatalogue& catalogue, const HeaderSynonyms& synonyms,
                          ImportErrorLog& log, std::string* place = nullptr);

/// The sheet names of a workbook file, for the sheet chooser; throws WorkbookError.
std::vector<std::string> workbook_sheet_names(const std::filesystem::path& path);

/// A one-sheet workbook holding the table as the exchange files carry it: the header row, then
/// one row per analysis with composite cells reduced to their first field.
MemoryWorkbook table_workbook(const AnalysisTable& table);

/// The name of the normalised empty workbook in ProgramDir, without extension.
inline constexpr const char* kNormalisedTemplateName = "__Fichier exemple1";

/// The normalised empty workbook: one sheet whose first row holds "Nom", "Date", "Groupe",
/// "T°C", "pH", "c25°C" and the ion-block headers, whose second row gives the units under an
/// empty name cell, so that what a user types below imports as analyses.
MemoryWorkbook normalised_template();

/// Writes the normalised empty workbook as `dir`/"__Fichier exemple1.xlsx". An existing file
/// (which may hold the user's analyses) is replaced only when the user says Yes. Returns the
/// path, or nullopt after showing the reason when it cannot be written.
std::optional<std::filesystem::path> prepare_template(const std::filesystem::path& dir);

/// Opens a file with the desktop's default application: the installed opener (the GUI puts the
/// desktop services there), else "xdg-open" started with an argument list; false and the reason
/// in `error` when nothing could be started.
bool open_with_default_application(const std::filesystem::path& path, std::string* error = nullptr);
/// Installs what opens files with the desktop's default application (nullptr: "xdg-open").
void set_default_application_opener(std::function<bool(const std::filesystem::path&)> opener);

/// "Création d'un fichier Excel normalisé vide": in text-only mode shows message 897; otherwise
/// writes the template in ProgramDir and opens it. Returns the path when it was opened.
std::optional<std::filesystem::path> create_normalised_workbook(const Settings& settings);

}  // namespace hydrales
