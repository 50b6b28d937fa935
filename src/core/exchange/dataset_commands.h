#pragma once
// The naming rules and choices of the open and save commands of the dataset file, kept apart
// from the dialogs so that the window and the command line share them.
#include <string>
#include <string_view>

namespace hydrales {

/// The name the save dialog proposes for a file name (the current file's, or the name part of
/// the file label when there is no current file): the name up to its first '.', or nothing when
/// the name has no '.' after its first character.
std::string proposed_save_name(std::string_view file_name);

/// The path a save writes: ".hyd" is appended unless the upper-case path contains ".HYD".
std::string save_path_with_extension(std::string path);

/// The path an open reads: a chosen name without any '.' gets ".hyd".
std::string open_path_with_extension(std::string path);

/// Asks the question of a complete read into a table whose legend is already filled: whether
/// the file's group legends replace it. The button captioned "Oui" (message 286) gives the
/// answer 'N', which replaces them.
bool ask_replace_legend();

/// What the open command does with the chosen file.
enum class OpenDecision {
    Read,                ///< the table is empty: read the file
    Replace,             ///< a text or CSV file replaces a non-empty table at once
    AskReplaceOrAppend,  ///< ask: Yes replaces the table, No appends, Cancel reads nothing
};

/// The open command's choice for a table of `analysis_count` analyses and the chosen path.
OpenDecision open_decision(int analysis_count, std::string_view path);

}  // namespace hydrales
