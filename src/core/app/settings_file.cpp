/*
 * Reads and writes "key = value" lines in a CP1252 settings file, reading the whole file and
 * rewriting it atomically on each call. normalise_setting_line and setting_value define how a line
 * is matched and how its value is taken. find_value applies them to the first matching non-comment
 * line. read_setting appends a missing key with its default, and write_setting replaces or appends
 * one key. Failures go to report_write_failure, which shows only the first one per SettingsFile
 * and lets callers continue with defaults. read_key_value reads one key from another file and
 * writes nothing.
 */
#include "core/app/settings_file.h"

#include <system_error>
#include <vector>

#include "core/app/program_dir.h"
#include "core/app/user_prompt.h"
#include "core/text/files.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

bool is_comment(std::string_view line) {
    const std::string_view t = trim_view(line);
    // Lines whose first non-blank character is an apostrophe are comments and are never matched or
    // changed.
    return !t.empty() && t[0] == '\'';
}

// Reads the lines of a file; a missing file gives no line (it is created on the first write).
std::vector<std::string> lines_of(const std::filesystem::path& p, bool& exists) {
    std::error_code ec;
    exists = std::filesystem::is_regular_file(p, ec);
    if (!exists) return {};
    return read_cp1252_lines(p);
}

// Finds the value of the first non-comment line that begins with the key.
bool find_value(const std::vector<std::string>& lines, std::string_view key, std::string& value) {
    for (const auto& line : lines) {
        if (is_comment(line)) continue;
        const std::string n = normalise_setting_line(line);
        // The key is matched as a prefix of the normalised line, so "key=1" and "key = 1" both
        // match "key".
        if (n.starts_with(key)) {
            value = setting_value(n);
            return true;
        }
    }
    return false;
}

}  // namespace

std::string normalise_setting_line(std::string_view line) {
    std::string s(line);
    for (char& c : s)
        if (c == '\t' || c == ';') c = ' ';
    return trim_spaces(s);
}

std::string setting_value(std::string_view n) {
    const std::size_t first = n.find('=');
    if (first == std::string_view::npos) return {};
    std::size_t start = first;
    while (start < n.size() && n[start] == '=') ++start;
    std::size_t end = n.find('=', start);
    // The value stops at the next '=', so "a = b = c" gives "b".
    if (end == std::string_view::npos) end = n.size();
    return trim_spaces(n.substr(start, end - start));
}

std::string SettingsFile::read_setting(std::string_view key, std::string_view default_value) {
    bool exists = false;
    std::vector<std::string> lines;
    try {
        lines = lines_of(path_, exists);
    } catch (const FileError& e) {
        report_write_failure(e.what());
        // An unreadable file gives the default without any attempt to append the key.
        return std::string(default_value);
    }
    std::string value;
    if (find_value(lines, key, value)) return value;
    // A new file starts with the comment line, placed before its first key.
    if (!exists) lines.push_back(kSettingsCommentLine);
    // Appended keys keep the order in which they are first read.
    lines.push_back(std::string(key) + " = " + std::string(default_value));
    try {
        write_cp1252_lines_atomic(path_, lines);
    } catch (const FileError& e) {
        report_write_failure(e.what());
    }
    return std::string(default_value);
}

void SettingsFile::write_setting(std::string_view key, std::string_view value) {
    bool exists = false;
    std::vector<std::string> lines;
    try {
        lines = lines_of(path_, exists);
    } catch (const FileError& e) {
        report_write_failure(e.what());
        return;
    }
    std::vector<std::string> out;
    bool matched = false;
    if (!exists) out.push_back(kSettingsCommentLine);
    for (auto& line : lines) {
        // Every matching non-comment line is rewritten, keeping the name as written before its
        // '='.
        if (!is_comment(line) && normalise_setting_line(line).starts_with(key)) {
            matched = true;
            const std::size_t eq = line.find('=');
            const std::string name = trim(eq == std::string::npos ? line : line.substr(0, eq));
            line = name + " = " + std::string(value);
        }
    }
    if (matched) {
        // When a key was replaced, blank lines are dropped from the file; when it is appended
        // instead, they are kept.
        for (auto& line : lines)
            if (!trim_view(line).empty()) out.push_back(std::move(line));
    } else {
        for (auto& line : lines) out.push_back(std::move(line));
        out.push_back(std::string(key) + " = " + std::string(value));
    }
    try {
        write_cp1252_lines_atomic(path_, out);
    } catch (const FileError& e) {
        report_write_failure(e.what());
    }
}

void SettingsFile::report_write_failure(const std::string& what) {
    // Only the first failure of this object is shown; later ones are silent.
    if (failure_reported_) return;
    failure_reported_ = true;
    user_prompt().show_message("Les réglages ne peuvent pas être enregistrés : " + what +
                               "\nLes valeurs par défaut sont utilisées.");
}

std::string read_key_value(const std::filesystem::path& file, std::string_view key) {
    std::error_code ec;
    // The message names the missing file, the temporary folder and the key asked for, and the
    // result is empty.
    if (!std::filesystem::is_regular_file(file, ec)) {
        user_prompt().show_message(file.string() + " introuvable (L371)\n\ndans " +
                                   temp_dir().string() + "\n\n (" + std::string(key) + ")");
        return {};
    }
    std::string value;
    try {
        // A missing key leaves value empty, the same result as a read failure.
        find_value(read_cp1252_lines(file), key, value);
    } catch (const FileError& e) {
        user_prompt().show_message(e.what());
    }
    return value;
}

}  // namespace hydrales
