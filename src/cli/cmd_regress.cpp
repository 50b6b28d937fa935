// hydrales-cli regress: the least-squares line of the XY diagram between two columns.
#include <ostream>

#include "cli/cli.h"
#include "cli/dataset_io.h"
#include "core/chem/ion_table.h"
#include "core/diagrams/xy/xy_regression.h"
#include "core/table/cells.h"
#include "core/text/strings.h"

namespace hydrales::cli {

// Builds the regress subcommand: its name, summary, usage text and a handler that parses ctx.args,
// reads IN, fits the line and prints it. The handler returns kOk, kBadUsage for argument errors,
// or kBadInput for a read, column or count failure.
Subcommand regress_command() {
    return {
        "regress", "least-squares line of one column on another, as the XY diagram fits it",
        "Usage: hydrales-cli regress IN --x COL --y COL [--unit mg|meq|fc] [--group N]\n\n"
        "Reads the dataset (or text, CSV, workbook) IN, runs the compute pass and fits\n"
        "Y = slope . X + intercept by least squares over the values the XY diagram plots:\n"
        "ions (Ca ... SiO2) in meq/L (default), mg/L, or with fc the concentration factor\n"
        "on X and mmol/L on Y; other columns as written; COL n is the analysis' row.\n"
        "Analyses take part when their group is shown in the XY style table of IN and both\n"
        "cells hold a number; --group N keeps only the analyses of group N.\n\n"
        "Prints four lines, name, tab, value: slope, intercept, r2, n. A constant X gives\n"
        "slope and intercept 0 (with a note on stderr). Fewer than two analyses, or a\n"
        "column the table does not have, exit 1 with a message.\n",
        [](Context& ctx) {
            // unit_text starts as "meq", so leaving out --unit fits in meq/L.
            std::string in, x_col, y_col, unit_text = "meq", group;
            // has_group records that --group appeared, so a blank value can be refused instead of
            // being treated as no filter.
            bool has_group = false;
            for (std::size_t i = 0; i < ctx.args.size(); ++i) {
                const std::string& a = ctx.args[i];
                // Each of these four options takes the next argument as its value; a repeated
                // option keeps the last value.
                if (a == "--x" || a == "--y" || a == "--unit" || a == "--group") {
                    if (i + 1 >= ctx.args.size()) {
                        ctx.err << "regress: " << a << " needs a value\n";
                        return kBadUsage;
                    }
                    const std::string& value = ctx.args[++i];
                    if (a == "--x") x_col = value;
                    if (a == "--y") y_col = value;
                    if (a == "--unit") unit_text = value;
                    if (a == "--group") {
                        group = value;
                        has_group = true;
                    }
                } else if (a.starts_with("-") && a.size() > 1) {
                    // Other arguments starting with '-' are refused, but a lone "-" is only one
                    // character long and falls through to be taken as the input name.
                    ctx.err << "regress: unknown option '" << a << "'\n";
                    return kBadUsage;
                } else if (in.empty()) {
                    in = a;
                } else {
                    ctx.err << "regress: one input file only ('" << a << "')\n";
                    return kBadUsage;
                }
            }
            // IN, --x and --y are all required; --unit and --group are optional.
            if (in.empty() || x_col.empty() || y_col.empty()) {
                ctx.err << "regress: usage: hydrales-cli regress IN --x COL --y COL "
                           "[--unit mg|meq|fc] [--group N]\n";
                return kBadUsage;
            }
            // "mg" maps to MgL, "fc" to ConcFactor and "meq" stays MeqL; any other text is a usage
            // error.
            XyUnit unit = XyUnit::MeqL;
            if (unit_text == "mg") {
                unit = XyUnit::MgL;
            } else if (unit_text == "fc") {
                unit = XyUnit::ConcFactor;
            } else if (unit_text != "meq") {
                ctx.err << "regress: --unit must be mg, meq or fc ('" << unit_text << "')\n";
                return kBadUsage;
            }
            // A --group value of only spaces trims to empty and is refused.
            if (has_group && trim_view(group).empty()) {
                ctx.err << "regress: --group needs a group number\n";
                return kBadUsage;
            }
            Dataset doc = fresh_dataset();
            // The whole file is read, including the XY style table that regress_xy uses to choose
            // which groups are shown.
            if (!read_input(in, doc, ReadMode::Complete, ctx.err)) return kBadInput;
            const IonTable ions;
            // Column names are trimmed before the lookup, so "--x ' Ca '" finds Ca.
            const XyVariable x = xy_variable(doc.table, ions, trim_view(x_col));
            const XyVariable y = xy_variable(doc.table, ions, trim_view(y_col));
            // X is checked first, so when both columns are missing only the X name is reported.
            for (const XyVariable* v : {&x, &y})
                if (!v->found()) {
                    ctx.err << "regress: the table of " << in << " has no column '" << v->item
                            << "'\n";
                    return kBadInput;
                }
            // The first field is true when no --group was given; the second holds the trimmed
            // group text, which is empty in that case.
            const XyGroupChoice groups{!has_group, std::string(trim_view(group))};
            const XyRegression r = regress_xy(doc.table, doc.xy.styles, x, y, unit, groups);
            // n counts the analyses regress_xy used; with fewer than two no line is defined and
            // nothing goes to stdout.
            if (r.n < 2) {
                ctx.err << "regress: " << r.n
                        << " analysis(es) with a number in both columns among the shown groups; "
                           "a line needs two\n";
                return kBadInput;
            }
            // A slope, intercept and r2 that are all zero are read as a constant X; the note goes
            // to stderr, but the four lines are still printed and the exit is kOk.
            if (r.slope == 0 && r.intercept == 0 && r.r2 == 0)
                ctx.err << "regress: " << x.item << " is constant: no line can be fitted\n";
            ctx.out << "slope\t" << format_plain(r.slope) << '\n'
                    << "intercept\t" << format_plain(r.intercept) << '\n'
                    << "r2\t" << format_plain(r.r2) << '\n'
                    << "n\t" << r.n << '\n';
            return kOk;
        }};
}

}  // namespace hydrales::cli
