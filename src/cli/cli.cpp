/*
 * Parses the global options of hydrales-cli and hands the remaining arguments to one subcommand
 * from subcommands(). run_cli walks argv once: --lang and --decimal-comma are taken wherever they
 * appear, while --version and --help act only before a subcommand name. The first bare word names
 * the subcommand, and every other argument is passed on in order. Before the chosen body runs, a
 * scripted prompt whose echo writes to err is installed along with a conversion error sink that
 * writes to stderr. The prompt is uninstalled again whether the body returns or throws.
 */
#include "cli/cli.h"

#include <iostream>

#include "core/app/program_dir.h"
#include "core/app/user_prompt.h"
#include "core/table/analysis_table.h"
#include "core/table/cells.h"

namespace hydrales::cli {
namespace {

void print_help(std::ostream& out) {
    out << "Usage: hydrales-cli SUBCOMMAND [options] ARGS\n\n"
           "Hydrales on the command line: compute, convert and draw water analyses.\n\n"
           "Subcommands:\n";
    for (const auto& c : subcommands()) {
        out << "  " << c.name;
        // Pads the name out to a 12-character column so the summaries line up. For example,
        // "append" (6 characters) gets 6 spaces, and a name of 12 or more characters gets none.
        for (std::size_t i = c.name.size(); i < 12; ++i) out << ' ';
        out << c.summary << '\n';
    }
    out << "\nGlobal options:\n"
           "  --lang fr|en|de|es   message language (default: the \"langage\" setting)\n"
           "  --decimal-comma      write ',' as the decimal separator in cells\n"
           "  --help, -h           this help; SUBCOMMAND --help for a subcommand's own\n"
           "  --version            the program version\n";
}

void conversion_to_stderr(const std::string& message) {
    std::cerr << message << '\n';
}

}  // namespace

bool wants_help(const std::vector<std::string>& args) {
    for (const auto& a : args)
        if (a == "--help" || a == "-h") return true;
    return false;
}

int run_cli(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
    std::string lang;
    std::string command;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < argv.size(); ++i) {
        const std::string& a = argv[i];
        // --lang always consumes the next argument, whatever it looks like. So "--lang --help" is
        // refused as an unknown language rather than taken as a help request.
        if (a == "--lang") {
            if (i + 1 >= argv.size()) {
                err << "--lang needs a language: fr, en, de or es\n";
                return kBadUsage;
            }
            lang = argv[++i];
            if (lang != "fr" && lang != "en" && lang != "de" && lang != "es") {
                err << "unknown language '" << lang << "': use fr, en, de or es\n";
                return kBadUsage;
            }
        } else if (a == "--decimal-comma") {
            // The separator is set globally at once, before any subcommand runs, and this holds
            // even when the option follows the subcommand name.
            set_decimal_separator(',');
        } else if (command.empty() && a == "--version") {
            out << "hydrales-cli " << HYDRALES_VERSION << '\n';
            return kOk;
        } else if (command.empty() && (a == "--help" || a == "-h")) {
            print_help(out);
            return kOk;
        } else if (command.empty() && !a.starts_with("-")) {
            command = a;
        } else {
            rest.push_back(a);
        }
    }
    if (command.empty()) {
        print_help(err);
        return kBadUsage;
    }
    for (const auto& c : subcommands()) {
        if (c.name != command) continue;
        // Help is looked for among the subcommand's own arguments, so "compute IN --help" prints
        // the usage and reads nothing.
        if (wants_help(rest)) {
            out << c.usage;
            return kOk;
        }
        // The prompt is installed only for the subcommand's run, and its echo forwards each prompt
        // text to err beside the other diagnostics.
        ScriptedPrompt prompt("", 'O');
        prompt.echo = [&err](const std::string& text) { err << text << '\n'; };
        set_user_prompt(&prompt);
        set_conversion_error_sink(&conversion_to_stderr);
        Context ctx{rest, lang, out, err};
        int rc = kOk;
        // Any exception escaping the body is printed on err and becomes exit code 1. Execution
        // then still reaches set_user_prompt(nullptr), so no dangling prompt stays installed.
        try {
            rc = c.run(ctx);
        } catch (const HaltRequested& e) {
            err << e.what() << '\n';
            rc = kBadInput;
        } catch (const std::exception& e) {
            err << e.what() << '\n';
            rc = kBadInput;
        }
        set_user_prompt(nullptr);
        return rc;
    }
    // Reached only when no subcommand carries the name.
    err << "unknown subcommand '" << command << "' (hydrales-cli --help lists them)\n";
    return kBadUsage;
}

}  // namespace hydrales::cli
