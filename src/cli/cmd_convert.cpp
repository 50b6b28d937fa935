#include <optional>
#include <ostream>
#include <string>

#include "cli/cli.h"
#include "cli/dataset_io.h"
#include "core/exchange/column_recognition.h"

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
    return {
        "convert", "read a dataset, text or workbook file and write it as .hyd, .txt, .csv, .xlsx or .ods",
        "Usage: hydrales-cli convert IN -o OUT [--data-only] [--sheet N] [--unit U]\n\n"
        "Reads IN: a dataset file (.hyd, or the older layout whose first line is the\n"
        "header row), a text or CSV file (text import), or a workbook (.xlsx, .ods,\n"
        ".xls: one sheet imported, its header row and columns recognised), and writes\n"
        "OUT in the format of its extension:\n"
        "  .hyd  the complete dataset file (Windows-1252, CR LF)\n"
        "  .txt  tab-separated text, Windows-1252, CR LF, one header row\n"
        "  .csv  UTF-8 comma-separated values with standard quoting, '.' decimals,\n"
        "        one header row\n"
        "  .xlsx, .ods  a workbook of one sheet: the header row, then one row per\n"
        "        analysis, plain numbers as numbers and other cells as text\n"
        "In .txt, .csv, .xlsx and .ods a composite ion cell gives its first field (the\n"
        "value entered).\n"
        "Every column of IN is kept, also those this machine's extra-column list lacks.\n\n"
        "  --data-only   take only the analyses of IN; legend, colours and diagram\n"
        "                settings are those of a fresh document\n"
        "  --sheet N     the workbook sheet to import, counted from 1 (default 1)\n"
        "  --unit U      the unit of the ion block in a workbook or text file without a\n"
        "                \"#unit=\" line: mg/L (default), meq/L or mmol/L\n\n"
        "Bad input (missing, empty, truncated or foreign file) exits with 1 and writes\n"
        "nothing; a file that cannot be written leaves any old OUT untouched.\n",
        [](Context& ctx) {
            std::string in, out;
            bool data_only = false;
            ImportOptions import;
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
                    import.sheet_index = n;
                    ++i;
                } else if (a == "--unit") {
                    const auto unit = i + 1 < ctx.args.size()
                                          ? import_unit_from_text(ctx.args[i + 1])
                                          : std::nullopt;
                    if (!unit) {
                        ctx.err << "convert: --unit needs mg/L, meq/L or mmol/L\n";
                        return kBadUsage;
                    }
                    import.unit = *unit;
                    ++i;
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
                ctx.err << "convert: usage: hydrales-cli convert IN -o OUT [--data-only] [--sheet N] [--unit U]\n";
                return kBadUsage;
            }
            if (output_format(out) == OutputFormat::Unknown) {
                ctx.err << "convert: cannot write '" << out
                        << "': the extension must be .hyd, .txt, .csv, .xlsx or .ods\n";
                return kBadUsage;
            }
            Dataset doc = fresh_dataset();
            if (!read_input(in, doc, data_only ? ReadMode::DataOnly : ReadMode::Complete, ctx.err,
                            import))
                return kBadInput;
            return write_output(out, doc, ctx.err) ? kOk : kBadInput;
        }};
}

}  // namespace hydrales::cli
