/*
 * Implements the convert subcommand. It parses the output name, --data-only and the text-import
 * options, then reads IN into a fresh dataset with the compute pass. It then writes OUT in the
 * format of its extension. The output extension is checked before IN is read, so a bad name exits
 * 2 without touching any file. The text-import options go to read_and_compute together with the
 * read mode, whatever the input's extension.
 */
#include <ostream>

#include "cli/cli.h"
#include "cli/compute_io.h"
#include "cli/dataset_io.h"
#include "cli/text_input.h"

namespace hydrales::cli {

Subcommand convert_command() {
    return {"convert", "read a dataset file and write it as .hyd, .txt or .csv",
            "Usage: hydrales-cli convert IN -o OUT [--data-only] [--unit mg|meq|mmol]\n"
            "                            [--filter F] [--rows A-B]\n\n"
            "Reads IN, a dataset file (.hyd, or the older layout whose first line is the\n"
            "header row) or a laboratory text or CSV file (.txt, .csv), and writes OUT in the\n"
            "format of its extension:\n"
            "  .hyd  the complete dataset file (Windows-1252, CR LF)\n"
            "  .txt  tab-separated text, Windows-1252, CR LF, one header row\n"
            "  .csv  UTF-8 comma-separated values with standard quoting, '.' decimals,\n"
            "        one header row\n"
            "In .txt and .csv a composite ion cell gives its first field (the value entered).\n"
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
            "Bad input (missing, empty, truncated or foreign file) exits with 1 and writes\n"
            "nothing; a file that cannot be written leaves any old OUT untouched.\n",
            [](Context& ctx) {
                std::string in, out;
                bool data_only = false;
                ImportOptions text_options;
                for (std::size_t i = 0; i < ctx.args.size(); ++i) {
                    const std::string& a = ctx.args[i];
                    // A repeated -o keeps the last name given.
                    if (a == "-o" || a == "--output") {
                        if (i + 1 >= ctx.args.size()) {
                            ctx.err << "convert: -o needs a file name\n";
                            return kBadUsage;
                        }
                        out = ctx.args[++i];
                    } else if (a == "--data-only") {
                        data_only = true;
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
                // Both an input and an output are required; the message shows only the short form
                // of the usage.
                if (in.empty() || out.empty()) {
                    ctx.err << "convert: usage: hydrales-cli convert IN -o OUT [--data-only]\n";
                    return kBadUsage;
                }
                if (output_format(out) == OutputFormat::Unknown) {
                    ctx.err << "convert: cannot write '" << out
                            << "': the extension must be .hyd, .txt or .csv\n";
                    return kBadUsage;
                }
                Dataset doc = fresh_dataset();
                // --data-only changes only the read mode. The compute pass always uses the default
                // options, and a false result from reading or computing returns 1 before OUT is
                // touched.
                if (!read_and_compute(in, doc, data_only ? ReadMode::DataOnly : ReadMode::Complete,
                                      ComputeOptions{}, ctx.err, text_options))
                    return kBadInput;
                // Whether a failed write leaves an old OUT as it was is up to write_output. Here
                // the failure only becomes exit 1.
                return write_output(out, doc, ctx.err) ? kOk : kBadInput;
            }};
}

}  // namespace hydrales::cli
