#pragma once
// The headless front end: shared pieces of every subcommand.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace hydrales::cli {

/// Exit codes of hydrales-cli.
inline constexpr int kOk = 0;
inline constexpr int kBadInput = 1;
inline constexpr int kBadUsage = 2;

/// What every subcommand receives: its own arguments (global options removed) and the
/// streams to write to.
struct Context {
    std::vector<std::string> args;
    std::string lang;  ///< "fr", "en", "de" or "es"; empty = the "langage" setting
    std::ostream& out;
    std::ostream& err;
};

/// A subcommand: its name, a one-line summary, its usage text and its body.
struct Subcommand {
    std::string name;
    std::string summary;
    std::string usage;
    std::function<int(Context&)> run;
};

/// Every subcommand of the program, in the order --help lists them.
const std::vector<Subcommand>& subcommands();

/// Runs the program on argv (without the program name); returns the exit code.
int run_cli(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err);

/// Tells whether args hold --help or -h.
bool wants_help(const std::vector<std::string>& args);

/// Subcommands, one per file.
Subcommand columns_command();
Subcommand message_command();
Subcommand compute_command();
Subcommand convert_command();
Subcommand append_command();
Subcommand render_command();
Subcommand constants_command();
Subcommand zones_command();

/// The language file of --lang, else the "langage" setting of ProgramDir (French when the
/// settings file does not exist or names a missing file).
std::string chosen_language_file(const Context& ctx);

}  // namespace hydrales::cli
