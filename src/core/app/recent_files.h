#pragma once
// The five most recently used data files, mirrored in "~hydrales.~rvr" (one path per line).
#include <array>
#include <filesystem>
#include <string>

namespace hydrales {

inline constexpr const char* kRecentFilesName = "~hydrales.~rvr";

class RecentFiles {
public:
    static constexpr std::size_t kSize = 5;

    explicit RecentFiles(std::filesystem::path list_file) : file_(std::move(list_file)) {}

    /// Reads the list file: keeps each line naming an existing file, once, at most five; then
    /// rewrites the file with exactly five lines (empty lines for free slots).
    void load();

    /// Puts a path read or saved at the head of the list; a path already listed keeps its place.
    /// The file is rewritten with the entries whose files exist. Returns true when it changed.
    bool add(const std::string& path);

    /// Entry k (0 = most recent); empty for a free slot.
    const std::string& entry(std::size_t k) const { return entries_.at(k); }
    const std::array<std::string, kSize>& entries() const { return entries_; }
    const std::filesystem::path& file() const { return file_; }

private:
    void save(bool only_existing);
    std::filesystem::path file_;
    std::array<std::string, kSize> entries_;
};

/// The display form of a path with limit L: trimmed; empty when the file does not exist;
/// longer than L characters: its first three characters, "...\" (or ".../" for a '/' path)
/// and the file name.
std::string display_path(const std::string& path, std::size_t limit);

/// The display limit L of the window title: max(100, free width / 4).
std::size_t title_limit(int window_width, int label_left, int label_width);

/// The application title the main window shows before the current file.
inline constexpr const char* kApplicationTitle = "   H  y  d  r  a  l  e  s     ( v 9.3 )    ";

/// The document named on the command line: the first argument, surrounding double quotes
/// removed and trimmed; any path holding "z_exe.hyd" becomes exactly "z_exe.hyd".
std::string document_from_arguments(int argc, const char* const* argv);

}  // namespace hydrales
