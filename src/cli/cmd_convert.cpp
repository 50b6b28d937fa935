#include <ostream>

#include <string>

#include "cli/cli.h"
#include "cli/compute_io.h"
#include "cli/dataset_io.h"
#include "cli/text_input.h"

namespace hydrales::cli {
namespace {

/// Reads a positive whole number.
bool parse_count(const std::string& s, int& n) {
    if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos)
        return false;
    n = std::stoi(s);
    return n >= 1;
}

}  // namespace

Subcommand convert_command() {
    return {"convert",
            "read a dataset, text or workbook file and write it as .hyd, .txt, .csv, .xlsx or .ods",
            "Usage: hydrales-cli convert IN -o OUT [--data-only] [--unit mg|meq|mmol]\n"
            "                            [--filter F] [--rows A-B] [--sheet N]\n\n"
            "Reads IN, a dataset file (.hyd, or the older layout whose first line is the\n"
            "header row), a laboratory text or CSV file (.txt, .csv) or a laboratory\n"
            "workbook (.xlsx, .ods, .xls), and writes OUT in the format of its extension:\n"
            "  .hyd  the complete dataset file (Windows-1252, CR LF)\n"
            "  .txt  tab-separated text, Windows-1252, CR LF, one header row\n"
            "  .csv  UTF-8 comma-separated values with standard quoting, '.' decimals,\n"
            "        one header row\n"
            "  .xlsx, .ods  a workbook of one sheet: the header row, then one row per\n"
            "        analysis, plain numbers as numbers and other cells as text\n"
            "In .txt, .csv, .xlsx and .ods a composite ion cell gives its first field (the\n"
            "value entered).\n"
            "Every column of IN is kept, also those this machine's extra-column list lacks.\n"
            "Reading runs the compute pass with the default options, as opening a file does;\n"
            "the balance summary goes to stderr.\n\n"
            "  --data-only   take only the analyses of IN; legend, colours and diagram\n"
            "                settings are those of a fresh document\n\n"
            "Text and CSV input: tab, ';' or ',' separated, Windows-1252 or UTF-8; the first\n"
            "line holding NOM, NAME or SAMPLE is the header, columns are recognised by name.\n"
            "  --unit U      unit of the ions (mg, meq or mmol per litre; default mg), unless\n"
            "                the file has a \"#unit=\" line, which wins\n"
            "  --filter F    keep names beginning with F; -F drops them instead\n"
            "  --rows A-B    keep analyses A to B counted from the header (A- or -B too)\n\n"
            "Workbook input: one sheet is imported, its header row found by the sample-name\n"
            "column (NOM, NAME or SAMPLE), its columns recognised by name; --unit, --filter\n"
            "and --rows apply as for text.\n"
            "  --sheet N     the sheet to import, counted from 1 (default 1)\n\n"
            "Bad input (missing, empty, truncated or foreign file) exits with 1 and writes\n"
            "nothing; a file that cannot be written leaves any old OUT untouched.\n",
            [](Context& ctx) {
                std::string in, out;
                bool data_only = false;
                ImportOptions text_options;
                for (std::size_t i = 0; i < ctx.args.size(); ++i) {
                    const std::string& a = ctx.args[i];
                    if (a == "-o" || a == "--output") {
                        if (i + 1 >= ctx.args.size()) {
                            ctx.err << "convert: -o needs a file name\n";
                            return kBadUsage;
                        }
                        out = ctx.args[++i];
                    } else if (a == "--data-only") {
                        data_only = true;
                    } else if (a == "--sheet") {
                        int n = 0;
                        if (i + 1 >= ctx.args.size() || !parse_count(ctx.args[i + 1], n)) {
                            ctx.err << "convert: --sheet needs a sheet number (1, 2, ...)\n";
                            return kBadUsage;
                        }
                        text_options.sheet_index = n;
                        ++i;
                    } else if (a == "--unit" || a == "--filter" || a == "--rows") {
                        std::string error;
                        if (!parse_import_option(ctx.args, i, text_options, error)) {
                            ctx.err << "convert: " << error << '\n';
                            return kBadUsage;
                        }
                    } else if (a.starts_with("-") && a.size() > 1) {
                        ctx.err << "convert: unknown option '" << a << "'\n";
                        return kBadUsage;
                    } else if (in.empty()) {
                        in = a;
                    } else {
                        ctx.err << "convert: one input file only ('" << a << "')\n";
                        return kBadUsage;
                    }
                }
                if (in.empty() || out.empty()) {
                    ctx.err << "convert: usage: hydrales-cli convert IN -o OUT [options]\n";
                    return kBadUsage;
                }
                if (output_format(out) == OutputFormat::Unknown) {
                    ctx.err << "convert: cannot write '" << out
                            << "': the extension must be .hyd, .txt, .csv, .xlsx or .ods\n";
                    return kBadUsage;
                }
                Dataset doc = fresh_dataset();
                if (!read_and_compute(in, doc,
                                      data_only ? ReadMode::DataOnly : ReadMode::Complete,
                                      ComputeOptions{}, ctx.err, text_options))
                    return kBadInput;
                return write_output(out, doc, ctx.err) ? kOk : kBadInput;
            }};
}

}  // namespace hydrales::cli
