#pragma once
// The workbook-open command after its file dialog: one or several workbooks and dataset files,
// taken in alphabetical order, each imported, appended or listed for the sheet chooser.
#include <filesystem>
#include <string>
#include <vector>

#include "core/app/settings.h"
#include "core/exchange/column_recognition.h"
#include "core/exchange/dataset.h"
#include "core/exchange/import_log.h"
#include "core/exchange/sheet_import.h"

namespace hydrales {

/// What the window does after the command.
struct WorkbookOpenResult {
    enum class Next {
        Nothing,           ///< everything was read (or nothing could be)
        DatasetOpen,       ///< text-only mode: the dataset open command runs instead
        ShowSheetChooser,  ///< one workbook: the chooser lists its sheets
    };
    Next next = Next::Nothing;
    /// The workbook and its sheet names for the chooser.
    std::filesystem::path chooser_file;
    std::vector<std::string> sheet_names;
    /// The file label: "Tableur ( name )" for one file, n + message 111 + directory for several.
    std::string file_label;
    /// The one file chosen, for the recent files (empty with several files).
    std::filesystem::path recent_file;
    /// The number of files whose analyses reached the table.
    int files_read = 0;
    /// The table changed by appending.
    bool modified = false;
};

/// Reads a ".hyd" file chosen in the workbook-open command: into an empty table directly; into
/// a non-empty one after asking whether to replace (Yes) or append (No); Cancel reads nothing.
/// In text-only mode the question offers only Yes and Cancel. Returns true when the document
/// changed; a file that cannot be read shows why and changes nothing.
bool open_dataset_in_workbook_command(const std::filesystem::path& path, Dataset& doc,
                                      bool text_only);

/// Runs the workbook-open command on the chosen files: several files ask the import unit and
/// are imported in turn (import_file), each giving its name to the blank legend of its group;
/// one workbook is listed for the sheet chooser; ".hyd" files take the dataset branch. The
/// folders "rep_xls" and "rep_hyd" follow the files.
WorkbookOpenResult open_workbook_files(std::vector<std::filesystem::path> paths, Dataset& doc,
                                       Settings& settings, ImportOptions options,
                                       const ParameterCatalogue& catalogue,
                                       const HeaderSynonyms& synonyms, ImportErrorLog& log);

}  // namespace hydrales
