/*
 * Applies the main window's rules for the current file: its title, how a recent file is reopened
 * from its extension, the replace-or-append question, recognising the recovery copy, and the
 * autosave period. Extension tests are substring searches over an upper-cased copy of the path.
 */
#include "core/app/current_file.h"

#include <charconv>
#include <cstdlib>
#include <system_error>

#include "core/app/recent_files.h"
#include "core/app/recovery_file.h"
#include "core/app/user_prompt.h"
#include "core/i18n/message_catalogue.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

// Only ASCII a-z are upper-cased, and the text may match anywhere in the path, so a folder name or
// a middle part such as "data.txt.bak" also matches.
bool upper_contains(std::string_view path, std::string_view what) {
    std::string u(path);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return u.find(what) != std::string::npos;
}

constexpr int kAutosaveMs = 2 * 60 * 1000;

}  // namespace

std::string window_title(const std::string& path, std::size_t limit) {
    return std::string(kApplicationTitle) + display_path(path, limit);
}

ReopenKind reopen_kind(std::string_view path) {
    // ".PRN" is tested first, so a path holding both ".PRN" and ".HYD" is reopened as a listing.
    if (upper_contains(path, ".PRN")) return ReopenKind::Listing;
    // A CSV file is read by the text import like a ".txt" one: the open command lists it among
    // the recent files, so reopening it must take the same road.
    if (upper_contains(path, ".HYD") || is_text_data_path(path)) return ReopenKind::Dataset;
    return ReopenKind::Spreadsheet;
}

bool is_text_data_path(std::string_view path) {
    return upper_contains(path, ".TXT") || upper_contains(path, ".CSV");
}

char ask_reopen_replace_or_append(const std::filesystem::path& path, bool replace_only) {
    const std::string title = message_text(103) + path.filename().string() + ">";
    // With replace_only the choices are "OE" and no append text is shown, so 'N' cannot be
    // returned.
    if (replace_only)
        return user_prompt().ask_user(title, "OE", message_text(180), {}, message_text(182));
    return user_prompt().ask_user(title, "ONE", message_text(180) + "\r\r" + message_text(181),
                                  message_text(183), message_text(182));
}

bool is_recovery_copy_path(const std::filesystem::path& path,
                           const std::filesystem::path& program_dir) {
    const std::filesystem::path copy = RecoveryFile(program_dir).path();
    std::error_code ec1, ec2;
    // Both sides through the same resolution, so that "./", ".." and links do not hide it.
    const auto a = std::filesystem::weakly_canonical(std::filesystem::absolute(path), ec1);
    const auto b = std::filesystem::weakly_canonical(std::filesystem::absolute(copy), ec2);
    // When either side cannot be resolved, the paths are compared lexically after normalising,
    // which does not follow links.
    if (ec1 || ec2) return path.lexically_normal() == copy.lexically_normal();
    return a == b;
}

int autosave_interval_ms() {
    const char* v = std::getenv("HYDRALES_AUTOSAVE_MS");
    // An unset or empty variable keeps the default of 120000 ms.
    if (!v || !*v) return kAutosaveMs;
    const std::string_view text = trim_view(v);
    int ms = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ms);
    // The trimmed text must be a whole int above zero; "500ms", "0", "-1" or a value that
    // overflows int all give the default.
    if (ec != std::errc() || end != text.data() + text.size() || ms <= 0) return kAutosaveMs;
    return ms;
}

}  // namespace hydrales
