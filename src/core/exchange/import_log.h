#pragma once
// "erreur_log.txt": the analyses of an import that lack a major ion and lost their group.
#include <filesystem>
#include <string>
#include <vector>

namespace hydrales {

/// The import log name in ProgramDir.
inline constexpr const char* kImportLogFile = "erreur_log.txt";

/// The log of one import (of one or several files): started at the first file, closed after
/// the last one.
class ImportErrorLog {
  public:
    explicit ImportErrorLog(std::filesystem::path path) : path_(std::move(path)) {}

    /// Starts a new log: its title line and an empty line; any earlier entries are dropped.
    void start();
    /// Records an analysis whose major-ion cell is empty.
    void add(int row, const std::string& header);
    /// Writes the log (Windows-1252, CR LF) and tells whether it holds an analysis line;
    /// throws FileError when the file cannot be written.
    bool close();

    int entry_count() const { return entries_; }
    const std::filesystem::path& path() const { return path_; }
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    std::filesystem::path path_;
    std::vector<std::string> lines_;
    int entries_ = 0;
};

}  // namespace hydrales
