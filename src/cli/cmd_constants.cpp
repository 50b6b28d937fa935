/*
 * Implements the constants subcommand. It parses --db and -t, then fills a ConstantTable either
 * from the program folder or from the named file. It computes log K at the chosen temperature and
 * prints one tab-separated row per constant together with its source. Load messages, the file read
 * and any clamped rows go to stderr, so stdout carries only the header line and the rows.
 */
#include <cmath>
#include <cstdlib>
#include <ostream>

#include "cli/cli.h"
#include "core/app/program_dir.h"
#include "core/chem/constant_database.h"
#include "core/chem/constant_table.h"

namespace hydrales::cli {
namespace {

// Reads a whole argument as a number, '.' or ',' as decimal mark.
bool parse_temperature(std::string text, double& out) {
    // Commas become points, so "12,5" reads as 12.5. The whole text must be consumed and the value
    // must be finite, so "12abc", "" and "nan" are all refused.
    for (char& c : text)
        if (c == ',') c = '.';
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(out);
}

// A row not taken from the file is built-in. Every file row carries the report's single source for
// the whole load.
const char* source_text(const ConstantLoadReport& report, int row) {
    if (!report.from_file(row)) return "built-in";
    return report.source == ConstantLoadReport::Source::SavedCopy ? "saved copy" : "database";
}

int run_constants(Context& ctx) {
    std::string db;
    double t_celsius = 25.0;
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        const std::string& a = ctx.args[i];
        // This check runs before either option takes its value, so a trailing --db or -t is a
        // usage error. A repeated option keeps its last value.
        if ((a == "--db" || a == "-t") && i + 1 >= ctx.args.size()) {
            ctx.err << a << " needs a value\n";
            return kBadUsage;
        }
        if (a == "--db") {
            db = ctx.args[++i];
        } else if (a == "-t") {
            // After ++i, args[i] is the rejected text that the message quotes.
            if (!parse_temperature(ctx.args[++i], t_celsius)) {
                ctx.err << "-t needs a temperature in degrees Celsius, not '" << ctx.args[i]
                        << "'\n";
                return kBadUsage;
            }
        } else {
            ctx.err << "constants: unknown argument '" << a << "'\n";
            return kBadUsage;
        }
    }
    // A temperature of -273.15 °C or below is not refused but replaced with a note. For example,
    // -t -300 computes log K at 25 °C.
    if (t_celsius + 273.15 <= 0.0) {
        ctx.err << "a temperature at or below absolute zero is taken as 25 °C\n";
        t_celsius = 25.0;
    }

    ConstantTable table;
    const ConstantLoadReport report =
        db.empty() ? load_constant_table(table, program_dir()) : load_constant_file(table, db);
    for (const std::string& m : report.messages) ctx.err << m << '\n';
    if (!report.file.empty()) ctx.err << "constants read from " << report.file.string() << '\n';

    // Each row index returned is reported on stderr as clamped, before the table is printed.
    const std::vector<int> clamped = table.calcul_tous_les_KT(t_celsius);
    for (int r : clamped) ctx.err << "row " << r << ": |log K| above 4000, written as 4000\n";
    ctx.out << "name\tlog_k\tsource\n";
    // Printing starts at row 1, so row 0 never appears in the output.
    for (int r = 1; r < table.row_count(); ++r)
        ctx.out << table.cell(r, ConstantTable::kConstant) << '\t'
                << table.cell(r, ConstantTable::kLogKT) << '\t' << source_text(report, r) << '\n';
    // A database named on the command line that could not be read at all is bad input, even
    // though the built-in constants were printed.
    return !db.empty() && report.source == ConstantLoadReport::Source::BuiltIn ? kBadInput : kOk;
}

}  // namespace

Subcommand constants_command() {
    return {"constants", "the equilibrium constants: name, log K at a temperature, source",
            "Usage: hydrales-cli constants [--db FILE] [-t CELSIUS]\n\n"
            "Prints the constants table, one row per reaction: the constant's name (K0, K1, K2,\n"
            "Kc, Kr, Kd, Kg, Ka, Ki13, Ki14 and the database's own), log K at the temperature\n"
            "(default 25 °C) and where the row comes from: built-in, database or saved copy.\n"
            "Tab-separated with a header line.\n\n"
            "Without --db the table is filled as the program does at start-up, from the program\n"
            "folder: wateq4f_comma.dat (the saved copy of the grid) when it exists, otherwise\n"
            "the PHREEQC-format database wateq4f.dat, otherwise the built-in constants.\n"
            "--db FILE reads that file instead (a saved copy or a PHREEQC-format database).\n"
            "Problems met in the file go to stderr; the constants it lacks are the built-in ones.\n"
            "Exit 1 when the file given with --db cannot be read.\n",
            run_constants};
}

}  // namespace hydrales::cli
