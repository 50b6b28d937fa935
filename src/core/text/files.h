#pragma once
// Reading and writing whole files: the program's own files are Windows-1252 with CR LF lines;
// every write that replaces user data goes through a temporary file and a rename.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hydrales {

/// A file could not be read or written; what() says what was done, on which path, and why.
class FileError : public std::runtime_error {
public:
    FileError(const std::string& action, const std::filesystem::path& path,
              const std::string& reason);
    const std::filesystem::path& path() const { return path_; }
    const std::string& reason() const { return reason_; }

private:
    std::filesystem::path path_;
    std::string reason_;
};

/// Reads a whole file as bytes; throws FileError for a missing file, a folder or a read error.
std::string read_file_bytes(const std::filesystem::path& path);

/// Splits text into lines at CR LF, LF or a lone CR; a final line end gives no empty last line.
std::vector<std::string> split_lines(std::string_view text);

/// Reads a Windows-1252 file of the program's own format as UTF-8 lines.
std::vector<std::string> read_cp1252_lines(const std::filesystem::path& path);

/// Joins UTF-8 lines as Windows-1252 text, each line ended by CR LF.
std::string join_cp1252_lines(const std::vector<std::string>& lines);

/// Writes bytes to a temporary file beside path, then renames it over path, so that an
/// interrupted write never leaves half a file; throws FileError and leaves the old file intact.
void write_file_atomic(const std::filesystem::path& path, std::string_view bytes);

/// Writes UTF-8 lines as a Windows-1252, CR LF file, atomically.
void write_cp1252_lines_atomic(const std::filesystem::path& path,
                               const std::vector<std::string>& lines);

}  // namespace hydrales
