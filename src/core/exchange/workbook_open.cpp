/*
 * Carries out the workbook-open command on files already chosen. In text-only mode it hands over
 * to the dataset open command. Otherwise it sorts the paths, asks one import unit when there are
 * several files, and routes each path by its extension. ".hyd" files go through
 * open_dataset_in_workbook_command. A single workbook only has its sheet names read, so the window
 * can show the sheet chooser. Each workbook among several is imported by import_file with its rank
 * among the workbooks. The result tells the window what to do next, which label to show, and how
 * many files reached the table.
 */
#include "core/exchange/workbook_open.h"

#include <algorithm>

#include "core/app/user_prompt.h"
#include "core/exchange/dataset_file.h"
#include "core/exchange/import_messages.h"
#include "core/exchange/sheet_append.h"
#include "core/exchange/workbook_import.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

bool is_dataset_path(const std::filesystem::path& path) {
    // The extension is compared after lower_latin, so ".HYD" also counts as a dataset.
    return lower_latin(path.extension().string()) == ".hyd";
}

}  // namespace

bool open_dataset_in_workbook_command(const std::filesystem::path& path, Dataset& doc,
                                      bool text_only) {
    const std::string name = path.string();
    // With an empty table no question is asked, and the default 'O' reads the file directly.
    char answer = 'O';
    if (doc.table.analysis_count() > 0) {
        const std::string text =
            text_only ? name + "\r\r" + import_message(180)
                      : name + "\r\r" + import_message(180) + "\r\r" + import_message(181);
        // In text-only mode the choices are only "OE" and message 181 is left out, so appending
        // cannot be chosen.
        answer = user_prompt().ask_user(import_message(178), text_only ? "OE" : "ONE", text);
    }
    ReadResult r;
    if (answer == 'O') {
        r = read_dataset(path, doc, ReadMode::Complete);
    } else if (answer == 'N' && !text_only) {
        r = append_dataset(path, doc.table);
    } else {
        return false;
    }
    if (!r) user_prompt().show_message(r.message);
    return r.ok;
}

WorkbookOpenResult open_workbook_files(std::vector<std::filesystem::path> paths, Dataset& doc,
                                       Settings& settings, ImportOptions options,
                                       const ParameterCatalogue& catalogue,
                                       const HeaderSynonyms& synonyms, ImportErrorLog& log) {
    WorkbookOpenResult result;
    // Text-only mode never reads workbooks: the result asks the window to run the dataset open
    // command instead.
    if (settings.spreadsheet() == Settings::Spreadsheet::TextOnly) {
        user_prompt().show_message(import_message(897));
        result.next = WorkbookOpenResult::Next::DatasetOpen;
        return result;
    }
    // No paths leaves Next::Nothing, an empty label and zero files read.
    if (paths.empty()) {
        user_prompt().show_message(import_message(110));
        return result;
    }
    const int n = static_cast<int>(paths.size());
    if (n > 1) {
        std::vector<std::string> names;
        for (const auto& p : paths) names.push_back(p.filename().string());
        // The unit is asked once for all files. A cancelled question abandons the command before
        // any file is touched.
        const auto unit = ask_import_unit(names);
        if (!unit) return result;
        options.unit = *unit;
    }
    // Sorting fixes the processing order, so legend k and the workbook ranks follow the
    // alphabetical order of full paths.
    std::sort(paths.begin(), paths.end());
    // Only the workbooks are numbered as files of the import, so that the last one closes the log.
    const int workbooks = static_cast<int>(std::count_if(
        paths.begin(), paths.end(), [](const auto& p) { return is_workbook_path(p); }));
    int workbook_k = 0;
    for (int k = 1; k <= n; ++k) {
        // A stop request is honoured between files. Files already imported stay in the table.
        if (progress().stop_requested()) break;
        const std::filesystem::path& path = paths[static_cast<std::size_t>(k - 1)];
        // Both folders follow each file in turn, so after the loop they hold the folder of the
        // last file.
        settings.rep_xls = settings.rep_hyd = path.parent_path().string();
        // Only with several files, only for the first 30 positions, and only for a blank legend. A
        // legend the user already typed is kept.
        if (n > 1 && k <= 30 && trim_view(doc.legend.legend(k)).empty())
            doc.legend.set_legend(k, path.filename().string());
        if (is_dataset_path(path)) {
            // A dataset file counts as read when the document changed, but it is never numbered
            // among the workbooks.
            if (open_dataset_in_workbook_command(path, doc, false)) ++result.files_read;
            continue;
        }
        if (!is_workbook_path(path)) {
            user_prompt().show_message("Le fichier <" + path.string() +
                                       "> n'est pas un classeur .xlsx, .ods ou .xls.");
            continue;
        }
        // With a single workbook nothing is imported here. The window imports the sheet the user
        // picks, and since n is 1 the loop ends.
        if (n == 1) {
            try {
                result.sheet_names = workbook_sheet_names(path);
            } catch (const WorkbookError& e) {
                user_prompt().show_message(e.what());
                return result;
            }
            result.next = WorkbookOpenResult::Next::ShowSheetChooser;
            result.chooser_file = path;
            continue;
        }
        // Ranks count only workbooks. For example, with a.hyd, b.xlsx and c.xlsx, workbooks is 2,
        // b is 1 of 2 and c is 2 of 2.
        ++workbook_k;
        const FileImportOutcome outcome = import_file(doc.table, path, workbook_k, workbooks, options,
                                               settings, catalogue, synonyms, log);
        // Replaced and Appended both count as read, but only Appended marks the table as modified.
        if (outcome == FileImportOutcome::Replaced || outcome == FileImportOutcome::Appended) ++result.files_read;
        if (outcome == FileImportOutcome::Appended) result.modified = true;
    }
    // A single file, dataset or workbook, becomes the recent file. With several, the label gives
    // their count and the folder of the first sorted path.
    if (n == 1) {
        result.recent_file = paths.front();
        result.file_label = "Tableur ( " + paths.front().filename().string() + " )";
    } else {
        result.file_label =
            std::to_string(n) + import_message(111) + " " + paths.front().parent_path().string();
    }
    return result;
}

}  // namespace hydrales
