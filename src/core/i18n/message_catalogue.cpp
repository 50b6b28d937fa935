/*
 * Holds the process-wide message catalogue and the language state around it: the "avec n°" flag,
 * the current file name and a map of listeners keyed by increasing ids. load_language reads files
 * from the program directory into the catalogue, remembers the name, then calls the listeners in
 * id order. A file is read by position when its bare name is a built-in name; otherwise it patches
 * existing entries by number, so an overlay needs a built-in file loaded first.
 */
#include "core/i18n/message_catalogue.h"

#include <charconv>
#include <map>

#include "core/app/program_dir.h"
#include "core/app/user_prompt.h"
#include "core/text/files.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

bool g_with_numbers = false;
std::string g_current_file = kFrenchLanguageFile;
std::map<int, std::function<void()>> g_listeners;
int g_next_listener = 1;

/// The leading number of an overlay line; 0 when it is not a whole number.
int overlay_number(std::string_view s) {
    // Example: "+12" gives 12, "12a" and "" give 0, and "-3" gives -3, which the caller rejects.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int n = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return 0;
    return n;
}

}  // namespace

LanguageLine parse_language_line(std::string_view line) {
    LanguageLine out;
    const std::string_view t = trim_view(line);
    if (t.empty() || t.front() == '\'') return out;
    out.is_text = true;
    out.whole = std::string(t);
    const auto space = t.find(' ');
    if (space == std::string_view::npos) {
        out.number = std::string(t);
    } else {
        out.number = trim(t.substr(0, space));
        // Only the trimmed line is split, so in "12  Bonjour" the text is " Bonjour" with its
        // extra space; a line with no space has an empty text.
        out.text = std::string(t.substr(space + 1));
    }
    return out;
}

std::string MessageCatalogue::message_text(int n) const {
    if (n >= 0 && static_cast<std::size_t>(n) < texts_.size()) return texts_[n];
    return "ww(" + std::to_string(n) + ")=?";
}

void MessageCatalogue::read_builtin_lines(const std::vector<std::string>& lines,
                                          bool with_numbers) {
    // Entry 0 is filled so the first text line lands on index 1; the list is built aside and moved
    // in whole.
    std::vector<std::string> texts{" "};
    for (const auto& l : lines) {
        LanguageLine line = parse_language_line(l);
        if (!line.is_text) continue;
        texts.push_back(with_numbers ? std::move(line.whole) : std::move(line.text));
    }
    texts_ = std::move(texts);
}

void MessageCatalogue::apply_overlay_lines(const std::vector<std::string>& lines,
                                           bool with_numbers) {
    for (const auto& l : lines) {
        LanguageLine line = parse_language_line(l);
        if (!line.is_text) continue;
        const int n = overlay_number(line.number);
        // A line without a number would land on entry 0 and a negative one below the list.
        if (n < 1 || static_cast<std::size_t>(n) >= texts_.size()) continue;
        texts_[n] = with_numbers ? std::move(line.whole) : std::move(line.text);
    }
}

bool MessageCatalogue::read_language_file(const std::filesystem::path& path, bool with_numbers) {
    std::error_code ec;
    // The error_code overload keeps a filesystem error from throwing; such an error counts as a
    // missing file.
    if (!std::filesystem::exists(path, ec)) {
        const std::string shown = path.string();
        user_prompt().ask_user("fichier langage <" + shown + "> introuvable", "ONE", shown);
        return false;
    }
    std::vector<std::string> lines;
    try {
        lines = read_cp1252_lines(path);
    } catch (const FileError& e) {
        user_prompt().show_message(e.what());
        return false;
    }
    // The choice looks only at the bare file name, so a built-in name in any folder is read by
    // position.
    if (is_builtin_language_file(path.filename().string()))
        read_builtin_lines(lines, with_numbers);
    else
        apply_overlay_lines(lines, with_numbers);
    return true;
}

bool is_builtin_language_file(std::string_view name) {
    return name == kFrenchLanguageFile || name == kEnglishLanguageFile ||
           name == kGermanLanguageFile || name == kSpanishLanguageFile;
}

std::string language_file_for_code(std::string_view code) {
    if (code == "fr") return kFrenchLanguageFile;
    if (code == "en") return kEnglishLanguageFile;
    if (code == "de") return kGermanLanguageFile;
    if (code == "es") return kSpanishLanguageFile;
    return {};
}

MessageCatalogue& messages() {
    static MessageCatalogue catalogue;
    return catalogue;
}

std::string message_text(int n) {
    return messages().message_text(n);
}

void show_message(int n) {
    user_prompt().show_message(message_text(n));
}

bool load_language(const std::string& file_name) {
    const auto dir = program_dir();
    bool ok = true;
    if (file_name == kFrenchLanguageFile) {
        ok = messages().read_language_file(dir / kFrenchLanguageFile, g_with_numbers);
    } else {
        ok = messages().read_language_file(dir / kEnglishLanguageFile, g_with_numbers);
        // English is loaded first as the base; the read comes before && ok so it still runs when
        // English failed.
        if (file_name != kEnglishLanguageFile)
            ok = messages().read_language_file(dir / file_name, g_with_numbers) && ok;
    }
    // The name is remembered even when a read failed.
    g_current_file = file_name;
    // A listener may remove itself while captions are reassigned.
    const auto listeners = g_listeners;
    for (const auto& [id, listener] : listeners) listener();
    return ok;
}

bool reload_language() {
    // A copy is passed because load_language assigns file_name to g_current_file.
    return load_language(std::string(g_current_file));
}

const std::string& current_language_file() {
    return g_current_file;
}

void set_with_numbers(bool on) {
    g_with_numbers = on;
}
bool with_numbers() {
    return g_with_numbers;
}

int add_language_listener(std::function<void()> listener) {
    // Ids start at 1 and are never reused, so a stale id removes nothing.
    const int id = g_next_listener++;
    g_listeners.emplace(id, std::move(listener));
    return id;
}

void remove_language_listener(int id) {
    g_listeners.erase(id);
}

}  // namespace hydrales
