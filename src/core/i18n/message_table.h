#pragma once
// The source table of every message text: one row per message number with its role and its
// texts in the four built-in languages. The language files are generated from it, so a text can
// never slip to another number.
#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hydrales {

/// The languages of the built-in files, in the table's column order.
inline constexpr std::array<const char*, 4> kLanguageCodes = {"fr", "en", "de", "es"};
/// The highest message number a table may hold (window captions run up to 1999).
inline constexpr int kMaxMessageNumber = 1999;

/// A row of the message table.
struct MessageRow {
    int number = 0;
    std::string role;                 ///< where and how the program uses it; empty = unused
    std::array<std::string, 4> text;  ///< UTF-8, in the order of kLanguageCodes
    bool used() const { return !role.empty(); }
};

/// A malformed message table; what() names the line and the fault.
class MessageTableError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// The rows of a message table, sorted by number.
struct MessageTable {
    std::vector<MessageRow> rows;
    /// The row of message n, or nullptr.
    const MessageRow* find(int n) const;
    /// The highest number in the table (0 when empty).
    int highest() const { return rows.empty() ? 0 : rows.back().number; }
};

/// Parses a message table: UTF-8 text, tab-separated columns number, role, fr, en, de, es;
/// '#' lines, blank lines and the header line (first column "number") are skipped. Throws
/// MessageTableError for a bad or repeated number, a text that ends with a space (the language
/// file would lose it) or holds a character outside Windows-1252, a used row with an empty text, or
/// a text without a role.
MessageTable parse_message_table(std::string_view text, const std::string& source_name);
/// Reads and parses a message table file.
MessageTable read_message_table(const std::filesystem::path& path);

/// The lines of the built-in language file of column `language` (0..3): a comment line, then
/// line k = "k text" (or "k" alone when message k has no text) for k = 1..highest().
std::vector<std::string> builtin_language_lines(const MessageTable& table, int language);

}  // namespace hydrales
