/*
 * Implements the message subcommand and chosen_language_file. The arguments are parsed into
 * message numbers plus the --numbered switch. The language file is chosen from --lang or from the
 * settings file, then loaded with the numbering switch set for the load only. Finally each
 * number's catalogue text is printed on its own line, in the order given.
 */
#include <charconv>
#include <filesystem>
#include <ostream>

#include "cli/cli.h"
#include "core/app/program_dir.h"
#include "core/app/settings_file.h"
#include "core/i18n/message_catalogue.h"

namespace hydrales::cli {

/// The language file of --lang, else the "langage" setting of ProgramDir (French when the
/// settings file does not exist or names a missing file).
std::string chosen_language_file(const Context& ctx) {
    // --lang wins over any setting and is not checked against the program folder. run_cli has
    // already limited it to fr, en, de or es.
    if (!ctx.lang.empty()) return language_file_for_code(ctx.lang);
    const auto settings = program_dir() / kSettingsFileName;
    // The error_code overloads keep filesystem errors from throwing. A failed check counts as "no
    // file" and gives French.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(settings, ec)) return kFrenchLanguageFile;
    // French is also read_setting's default. An empty name, or a name missing from the program
    // folder, falls back to French as well.
    std::string name = SettingsFile(settings).read_setting("langage", kFrenchLanguageFile);
    if (name.empty() || !std::filesystem::is_regular_file(program_dir() / name, ec))
        return kFrenchLanguageFile;
    return name;
}

Subcommand message_command() {
    return {"message", "the catalogue texts of the given message numbers",
            "Usage: hydrales-cli message N... [--numbered]\n\n"
            "Prints the text of each message number, one per line, in the language of --lang\n"
            "(default: the \"langage\" setting of the program folder). A number the catalogue\n"
            "does not hold prints as ww(N)=?.\n\n"
            "  --numbered   keep each text's message number in front of it (the \"avec n°\"\n"
            "               option, which translators use to find a text's number)\n",
            [](Context& ctx) {
                bool numbered = false;
                std::vector<int> numbers;
                for (const auto& a : ctx.args) {
                    if (a == "--numbered") {
                        numbered = true;
                        continue;
                    }
                    int n = 0;
                    // from_chars accepts a leading minus but neither a plus nor surrounding
                    // spaces. So "-3" is taken, while "+3" and "3 " are refused, and values beyond
                    // int range are refused through their error code.
                    const auto [end, ec] = std::from_chars(a.data(), a.data() + a.size(), n);
                    if (a.empty() || ec != std::errc() || end != a.data() + a.size()) {
                        ctx.err << "message: '" << a << "' is not a message number\n";
                        return kBadUsage;
                    }
                    numbers.push_back(n);
                }
                if (numbers.empty()) {
                    ctx.err << "message needs at least one message number\n";
                    return kBadUsage;
                }
                // The numbering switch is global. It is set only around load_language and restored
                // straight after, even when the load fails, so the numbering has to take effect
                // during the load.
                const bool was_numbered = with_numbers();
                set_with_numbers(numbered);
                const bool loaded = load_language(chosen_language_file(ctx));
                set_with_numbers(was_numbered);
                // A failed load returns 1 without printing any text.
                if (!loaded) return kBadInput;
                for (int n : numbers) ctx.out << message_text(n) << '\n';
                return kOk;
            }};
}

}  // namespace hydrales::cli
