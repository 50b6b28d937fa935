/*
 * Reads and writes the program's line-based text files. Reading goes through read_file_bytes,
 * cp1252_to_utf8 and split_lines. Writing goes through join_cp1252_lines, which converts each line
 * back and ends it with CR LF, then write_file_atomic, which writes a temporary file beside the
 * target and renames it over the target. Every failure is thrown as a FileError naming the action,
 * the path and the reason.
 */
#include "core/text/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>

#include "core/text/encoding.h"

namespace hydrales {

FileError::FileError(const std::string& action, const std::filesystem::path& path,
                     const std::string& reason)
    : std::runtime_error(action + " <" + path.string() + "> : " + reason),
      path_(path),
      reason_(reason) {}

std::string read_file_bytes(const std::filesystem::path& path) {
    std::error_code ec;
    // The error_code overloads do not throw; a failed status check reads as not found.
    if (!std::filesystem::exists(path, ec))
        throw FileError("lecture", path, "file not found");
    if (std::filesystem::is_directory(path, ec))
        throw FileError("lecture", path, "is a folder, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileError("lecture", path, std::strerror(errno));
    // Reading the whole file in binary mode lets CR LF reach split_lines unchanged.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw FileError("lecture", path, "read error");
    return bytes;
}

std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        // CR, LF and CR LF each end a line; for example, "a\r\nb\rc" gives "a", "b", "c".
        if (c == '\n' || c == '\r') {
            lines.emplace_back(text.substr(start, i - start));
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    // A last line without a terminator is kept; a trailing terminator adds no empty line.
    if (start < n) lines.emplace_back(text.substr(start));
    return lines;
}

std::vector<std::string> read_cp1252_lines(const std::filesystem::path& path) {
    return split_lines(cp1252_to_utf8(read_file_bytes(path)));
}

std::string join_cp1252_lines(const std::vector<std::string>& lines) {
    std::string out;
    std::size_t total = 0;
    // The reserve counts each line's UTF-8 size plus CR LF, and the code-page text is never longer
    // than its UTF-8 form.
    for (const auto& l : lines) total += l.size() + 2;
    out.reserve(total);
    for (const auto& l : lines) {
        out += utf8_to_cp1252(l);
        out += "\r\n";
    }
    return out;
}

void write_file_atomic(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path dir = path.parent_path();
    // A bare file name puts the temporary file in the current directory, next to the target, so
    // the rename stays within one folder.
    if (dir.empty()) dir = ".";
    std::random_device rd;
    const std::filesystem::path tmp =
        dir / ("." + path.filename().string() + ".tmp" + std::to_string(rd() % 1000000));
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) throw FileError("écriture", path, std::strerror(errno));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            // An interrupted write is retried, and a partial write continues from done.
            if (errno == EINTR) continue;
            const std::string reason = std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            throw FileError("écriture", path, reason);
        }
        done += static_cast<std::size_t>(w);
    }
    // fsync puts the bytes on disk before the new name points at them; on any failure the
    // temporary file is removed and the target is left as it was.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(tmp.c_str());
        throw FileError("écriture", path, reason);
    }
    // rename replaces the target in one step, so a reader sees either the old file or the new one.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(tmp.c_str());
        throw FileError("écriture", path, reason);
    }
}

void write_cp1252_lines_atomic(const std::filesystem::path& path,
                               const std::vector<std::string>& lines) {
    write_file_atomic(path, join_cp1252_lines(lines));
}

}  // namespace hydrales
