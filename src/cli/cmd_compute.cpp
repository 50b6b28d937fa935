/*
 * Implements the compute subcommand. It reads one dataset, resolves the columns to print, runs the
 * compute pass, then writes OUT and/or prints the columns. Shared compute flags are offered to
 * take_compute_flag first, so they may appear anywhere among the arguments. Columns are printed
 * when --columns is given or when -o is absent; with both options the file is written and the
 * columns are printed. After a failed pass, OUT and the columns are still produced, but the exit
 * code is 1.
 */
#include <iostream>
#include <ostream>

#include "cli/cli.h"
#include "cli/compute_io.h"
#include "cli/dataset_io.h"
#include "cli/progress_bar.h"
#include "core/text/strings.h"

namespace hydrales::cli {
namespace {

// "Nom" first, then the asked columns in their order (a second "Nom" is dropped).
std::vector<std::string> printed_columns(const std::string& list, const AnalysisTable& table) {
    std::vector<std::string> cols = {"Nom"};
    // With no list, every table header is taken in table order, and a header that trims to "Nom"
    // is skipped so that Nom appears only once. For example, headers Nom, Ca, Mg give Nom, Ca, Mg.
    if (list.empty()) {
        for (int c = 0; c < table.column_count(); ++c)
            if (trim(table.header(c)) != "Nom") cols.push_back(table.header(c));
        return cols;
    }
    // Each asked name is trimmed before it is compared and stored, so "Ca, Mg" asks for "Ca" and
    // "Mg". Repeated names other than Nom are kept and are printed twice.
    for (const std::string& name : split(list, ','))
        if (trim(name) != "Nom") cols.push_back(trim(name));
    return cols;
}

}  // namespace

Subcommand compute_command() {
    return {
        "compute", "read a dataset, compute every analysis, write it or print columns",
        std::string("Usage: hydrales-cli compute IN [-o OUT] [--columns A,B,...] [options]\n\n"
                    "Reads IN (a dataset file), runs the compute pass over every analysis\n"
                    "(equivalents, sums, ionic balance, activities, ionic strength) and either\n"
                    "writes the document to OUT (.hyd, .txt or .csv by extension) or prints the\n"
                    "chosen columns to stdout: a header line, then one line per analysis, the\n"
                    "cells exactly as the table holds them, tab-separated, \"Nom\" first. With\n"
                    "neither -o nor --columns every column is printed. The balance summary goes\n"
                    "to stderr.\n\n") +
            kComputeFlagsUsage +
            "\nExit status: 0 on success; 1 when IN cannot be read, a column is missing or\n"
            "an analysis cannot be computed (the row is named); 2 on bad usage.\n",
        [](Context& ctx) {
            std::string in, out, columns;
            bool has_columns = false;
            ComputeOptions options;
            for (std::size_t i = 0; i < ctx.args.size(); ++i) {
                const std::string& a = ctx.args[i];
                // A negative result means a malformed compute flag and is bad usage. A positive
                // result means the flag was taken. Zero leaves a to the checks below.
                const int flag = take_compute_flag(ctx.args, i, options, ctx.err);
                if (flag < 0) return kBadUsage;
                if (flag > 0) continue;
                // -o and --columns share the missing-value check. Repeating either option keeps
                // its last value.
                if (a == "-o" || a == "--output" || a == "--columns") {
                    if (i + 1 >= ctx.args.size()) {
                        ctx.err << "compute: " << a << " needs a value\n";
                        return kBadUsage;
                    }
                    if (a == "--columns") {
                        columns = ctx.args[++i];
                        has_columns = true;
                    } else {
                        out = ctx.args[++i];
                    }
                } else if (a.starts_with("-") && a.size() > 1) {
                    ctx.err << "compute: unknown option '" << a << "'\n";
                    return kBadUsage;
                } else if (in.empty()) {
                    in = a;
                } else {
                    ctx.err << "compute: one input file only ('" << a << "')\n";
                    return kBadUsage;
                }
            }
            if (in.empty()) {
                ctx.err << "compute: usage: hydrales-cli compute IN [-o OUT] [--columns A,B,...]\n";
                return kBadUsage;
            }
            if (!out.empty() && output_format(out) == OutputFormat::Unknown) {
                ctx.err << "compute: cannot write '" << out
                        << "': the extension must be .hyd, .txt or .csv\n";
                return kBadUsage;
            }
            // A blank list is refused before any file is read, so it exits 2 as bad usage.
            if (has_columns && trim(columns).empty()) {
                ctx.err << "compute: --columns needs at least one column name\n";
                return kBadUsage;
            }
            Dataset doc = fresh_dataset();
            if (!read_input(in, doc, ReadMode::Complete, ctx.err)) return kBadInput;
            std::vector<int> cols;
            // Columns are resolved before the compute pass, so asking for a missing column returns
            // 1 without computing or writing anything.
            if (has_columns || out.empty()) {
                for (const std::string& name : printed_columns(columns, doc.table)) {
                    const int c = doc.table.find_column(name);
                    if (c < 0) {
                        ctx.err << "compute: the table has no column \"" << name << "\"\n";
                        return kBadInput;
                    }
                    cols.push_back(c);
                }
            }
            // This is set after argument parsing, so no argument can turn it off.
            options.after_file_read = true;
            bool computed = false;
            {
                // A bar only where a person watches: the process's own stderr on a terminal.
                TerminalProgressBar bar(ctx.err, &ctx.err == &std::cerr && stderr_is_terminal());
                // The bar is scoped to this block, so it ends before OUT is written or any columns
                // are printed to out.
                computed = compute_document(doc, options, ctx.err);
            }
            if (!out.empty() && !write_output(out, doc, ctx.err)) return kBadInput;
            if (!cols.empty()) {
                const AnalysisTable& t = doc.table;
                // The loop starts at r = 0, which yields the header line first, then one line per
                // analysis up to analysis_count.
                for (int r = 0; r <= t.analysis_count(); ++r) {
                    for (std::size_t k = 0; k < cols.size(); ++k) {
                        if (k) ctx.out << '\t';
                        ctx.out << t.cell(r, cols[k]);
                    }
                    ctx.out << '\n';
                }
            }
            // Output has already been written or printed at this point; only the exit code reports
            // a failed pass.
            return computed ? kOk : kBadInput;
        }};
}

}  // namespace hydrales::cli
