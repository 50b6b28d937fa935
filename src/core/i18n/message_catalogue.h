#pragma once
// The message catalogue: every text the user sees, looked up by its number, loaded from the
// language files "Hydrale_lng.xx.txt" of ProgramDir.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hydrales {

/// The four language files shipped with the program; only these exact names are read by
/// position (built-in), any other name is an overlay that patches texts by number.
inline constexpr const char* kFrenchLanguageFile = "Hydrale_lng.fr.txt";
inline constexpr const char* kEnglishLanguageFile = "Hydrale_lng.en.txt";
inline constexpr const char* kGermanLanguageFile = "Hydrale_lng.de.txt";
inline constexpr const char* kSpanishLanguageFile = "Hydrale_lng.es.txt";

/// Texts by message number. Entry 0 is a single space once a built-in file has been read.
class MessageCatalogue {
  public:
    /// The text of message n; "ww(" n ")=?" for a number the catalogue does not hold.
    std::string message_text(int n) const;

    /// Reads a language file into the catalogue: a built-in file (by its exact name) replaces
    /// every text, an overlay file patches texts by number. With `with_numbers` each text keeps
    /// its leading number. A missing or unreadable file is reported to the user, leaves the
    /// catalogue as it was and gives false.
    bool read_language_file(const std::filesystem::path& path, bool with_numbers);

    /// Replaces the catalogue by the text lines of a built-in file (UTF-8): the k-th text line
    /// becomes message k whatever number it carries.
    void read_builtin_lines(const std::vector<std::string>& lines, bool with_numbers);
    /// Patches the catalogue with the text lines of an overlay file (UTF-8): a line sets the
    /// message of its leading number when 1 ≤ number < size(); other lines are ignored, so the
    /// catalogue never grows.
    void apply_overlay_lines(const std::vector<std::string>& lines, bool with_numbers);

    /// The number of entries, entry 0 included.
    std::size_t size() const { return texts_.size(); }
    /// Empties the catalogue (every lookup then gives the "ww" form).
    void clear() { texts_.clear(); }

  private:
    std::vector<std::string> texts_;
};

/// One line of a language file as the catalogue reads it.
struct LanguageLine {
    bool is_text = false;  ///< false for blank and apostrophe comment lines
    std::string number;    ///< the part before the first space, trimmed
    std::string text;      ///< everything after the first space, kept exactly
    std::string whole;     ///< the whole trimmed line (the "avec n°" form)
};
/// Splits one language-file line into its number and text.
LanguageLine parse_language_line(std::string_view line);

/// Tells whether the bare file name is one of the four built-in language files.
bool is_builtin_language_file(std::string_view name);
/// The built-in language file of a language code ("fr", "en", "de", "es"); empty otherwise.
std::string language_file_for_code(std::string_view code);

/// The catalogue of the process.
MessageCatalogue& messages();
/// The text of message n in the catalogue of the process.
std::string message_text(int n);
/// Shows message n to the user as a plain message.
void show_message(int n);

/// Loads the language file `file_name` (a bare name, looked up in ProgramDir): the French file
/// alone, or the English file followed by the chosen one (a built-in German or Spanish file
/// replaces the English texts, an overlay patches them). Remembers the name as the current
/// language and tells the listeners, so that captions are reassigned. Gives false when a file
/// was missing or unreadable.
bool load_language(const std::string& file_name);
/// Reloads the current language file (after the "avec n°" option changed).
bool reload_language();
/// The bare name of the language file last loaded (default the French file).
const std::string& current_language_file();

/// The "avec n°" option: every text keeps its message number (off at start, never saved).
void set_with_numbers(bool on);
bool with_numbers();

/// Registers a function called after every language load (windows reassign their captions);
/// gives an id for `remove_language_listener`.
int add_language_listener(std::function<void()> listener);
void remove_language_listener(int id);

}  // namespace hydrales
