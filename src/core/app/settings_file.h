#pragma once
// The settings file "~hydrales.~prm": key = value lines, apostrophe comments, Windows-1252.
#include <filesystem>
#include <string>
#include <string_view>

namespace hydrales {

/// The settings file name in ProgramDir.
inline constexpr const char* kSettingsFileName = "~hydrales.~prm";
/// The comment line that starts a settings file the program creates.
inline constexpr const char* kSettingsCommentLine =
    "'les lignes commençant par une appostophe sont ignorées (commentaires)";

/// The normalised form of a settings line: tabs and semicolons become spaces, outer spaces go.
std::string normalise_setting_line(std::string_view line);
/// The value of a normalised line: the text between the first and the second run of '='.
std::string setting_value(std::string_view normalised_line);

class SettingsFile {
public:
    explicit SettingsFile(std::filesystem::path path) : path_(std::move(path)) {}

    /// The value of the first line that begins with the key; a missing key is appended with
    /// its default (the file is created with its comment line) and the default is returned.
    std::string read_setting(std::string_view key, std::string_view default_value);

    /// Replaces every line that begins with the key (dropping empty lines) or appends the key.
    /// The file is rewritten through a temporary file; an unwritable folder is reported once.
    void write_setting(std::string_view key, std::string_view value);

    const std::filesystem::path& path() const { return path_; }

private:
    void report_write_failure(const std::string& what);
    std::filesystem::path path_;
    bool failure_reported_ = false;
};

/// The value of the first line of a key = value text file that begins with the key; empty when
/// none. A missing file is reported ("… introuvable (L371) …") and gives an empty value.
std::string read_key_value(const std::filesystem::path& file, std::string_view key);

}  // namespace hydrales
