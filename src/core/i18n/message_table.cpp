/*
 * Reads the tab-separated message table, which holds a number, a role and a text for each of
 * French, English, German and Spanish, and checks every row. It then writes the lines of a
 * built-in language file for one language. parse_message_table leaves the rows sorted by number
 * with no duplicates, which find's binary search relies on. builtin_language_lines writes one line
 * for every number from 1 to table.highest(), so the k-th text line carries message k as
 * read_builtin_lines expects.
 */
#include "core/i18n/message_table.h"

#include <algorithm>
#include <charconv>

#include "core/text/encoding.h"
#include "core/text/files.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

constexpr std::array<const char*, 4> kLanguageNames = {"French", "English", "German", "Spanish"};
constexpr std::array<const char*, 4> kHeaderComments = {
    "' Hydrales : textes en français ; la ligne de texte n donne le message n",
    "' Hydrales: English texts; text line n holds message n",
    "' Hydrales: deutsche Texte; Textzeile n enthält Meldung n",
    "' Hydrales: textos en español; la línea de texto n contiene el mensaje n"};

[[noreturn]] void fail(const std::string& source, std::size_t line, const std::string& why) {
    throw MessageTableError(source + ":" + std::to_string(line) + ": " + why);
}

void check_text(const std::string& source, std::size_t line, int number, int language,
                const std::string& text) {
    const std::string what =
        "message " + std::to_string(number) + " (" + kLanguageNames[language] + ")";
    // Each text must survive as one line of a Windows-1252 language file, and the round trip
    // through Windows-1252 must give back the same UTF-8.
    if (text.find_first_of("\r\n") != std::string::npos)
        fail(source, line, what + " holds a line break");
    if (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        fail(source, line, what + " ends with a space, which the language file would lose");
    if (!text.empty() && text.find_first_not_of(' ') == std::string::npos)
        fail(source, line, what + " holds only spaces");
    if (!is_valid_utf8(text)) fail(source, line, what + " is not valid UTF-8");
    if (cp1252_to_utf8(utf8_to_cp1252(text)) != text)
        fail(source, line, what + " holds a character that Windows-1252 cannot write");
}

}  // namespace

const MessageRow* MessageTable::find(int n) const {
    const auto it = std::lower_bound(rows.begin(), rows.end(), n,
                                     [](const MessageRow& r, int v) { return r.number < v; });
    return it != rows.end() && it->number == n ? &*it : nullptr;
}

MessageTable parse_message_table(std::string_view text, const std::string& source_name) {
    MessageTable table;
    const auto lines = split_lines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t line_no = i + 1;
        const std::string& line = lines[i];
        // Only a '#' in the first column marks a comment; a header row is recognised by its first
        // field "number".
        if (trim_view(line).empty() || line.front() == '#') continue;
        auto fields = split(line, '\t');
        if (fields.front() == "number") continue;
        if (fields.size() > 6) fail(source_name, line_no, "more than six columns");
        // Missing trailing columns become empty fields.
        fields.resize(6);
        MessageRow row;
        const std::string num = trim(fields[0]);
        // The whole trimmed field must parse: "12a" and "" are rejected, and a negative number
        // fails the range check.
        const auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), row.number);
        if (num.empty() || ec != std::errc() || end != num.data() + num.size())
            fail(source_name, line_no, "'" + num + "' is not a message number");
        if (row.number < 1 || row.number > kMaxMessageNumber)
            fail(source_name, line_no,
                 "message number " + num + " outside 1.." + std::to_string(kMaxMessageNumber));
        row.role = trim(fields[1]);
        bool any_text = false;
        for (int l = 0; l < 4; ++l) {
            row.text[l] = fields[2 + l];
            check_text(source_name, line_no, row.number, l, row.text[l]);
            any_text = any_text || !row.text[l].empty();
            // row.used() decides the rule: a used row needs text in all four languages, and a row
            // with any text must be used.
            if (row.used() && row.text[l].empty())
                fail(source_name, line_no,
                     "message " + num + " is used but has no " + kLanguageNames[l] + " text");
        }
        if (any_text && !row.used())
            fail(source_name, line_no, "message " + num + " has a text but no role");
        table.rows.push_back(std::move(row));
    }
    // Sorting first lets duplicates be found as neighbours.
    std::stable_sort(table.rows.begin(), table.rows.end(),
                     [](const MessageRow& a, const MessageRow& b) { return a.number < b.number; });
    for (std::size_t i = 1; i < table.rows.size(); ++i)
        if (table.rows[i].number == table.rows[i - 1].number)
            throw MessageTableError(source_name + ": message " +
                                    std::to_string(table.rows[i].number) + " appears twice");
    return table;
}

MessageTable read_message_table(const std::filesystem::path& path) {
    return parse_message_table(read_file_bytes(path), path.string());
}

std::vector<std::string> builtin_language_lines(const MessageTable& table, int language) {
    // The first line is an apostrophe comment, which the reader skips; .at throws for a language
    // outside 0..3.
    std::vector<std::string> lines{kHeaderComments.at(language)};
    const int last = table.highest();
    lines.reserve(static_cast<std::size_t>(last) + 1);
    for (int k = 1; k <= last; ++k) {
        const MessageRow* row = table.find(k);
        std::string line = std::to_string(k);
        // A number without text still gets a line holding just the number, keeping later positions
        // aligned: with rows 1 and 3 only, line "2" gives an empty message 2.
        if (row && !row->text[language].empty()) line += ' ' + row->text[language];
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace hydrales
