#pragma once
// The rules of the current data file that the window follows: its title, the kind of a recent
// file when it is reopened, the question asked before a reopened file reaches a filled table,
// the recovery copy's own path, and the period of the automatic recovery copy.
#include <filesystem>
#include <string>
#include <string_view>

namespace hydrales {

/// The window title for the current file path: the application title, then the display form
/// of the path with the limit L.
std::string window_title(const std::string& path, std::size_t limit);

/// How a recent file is reopened.
enum class ReopenKind {
    Listing,      ///< an instrument listing (".PRN")
    Dataset,      ///< a dataset or text file (".HYD", ".TXT", ".CSV")
    Spreadsheet,  ///< anything else is taken for a workbook
};

/// The kind of a recent file, from its upper-case path.
ReopenKind reopen_kind(std::string_view path);

/// Tells whether a text file (".TXT" or ".CSV" in the upper-case path) is named.
bool is_text_data_path(std::string_view path);

/// Asks whether a reopened file replaces the analyses of a filled table or is appended to them
/// (title message 103 + file name + ">"). For a text file or in text-only mode only replacing
/// or cancelling is offered. Returns 'O' (replace), 'N' (append) or 'E' (cancel).
char ask_reopen_replace_or_append(const std::filesystem::path& path, bool replace_only);

/// Tells whether `path` is the recovery copy of `program_dir` (after a restore, saving there
/// would lose the table: a normal quit deletes that file).
bool is_recovery_copy_path(const std::filesystem::path& path,
                           const std::filesystem::path& program_dir);

/// The period of the automatic recovery copy while the table holds unsaved edits, in
/// milliseconds: two minutes, or HYDRALES_AUTOSAVE_MS when it holds a positive whole number.
int autosave_interval_ms();

}  // namespace hydrales
