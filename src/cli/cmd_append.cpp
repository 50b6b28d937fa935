/*
 * Implements the append subcommand. The first file is read completely into a fresh dataset, then
 * each further file's analyses are appended to that dataset's table. Finally the compute pass runs
 * over the result and the document is written in the format of the output name. Every argument
 * check, including the output extension, happens before any file is read. Any failure in reading,
 * appending or computing returns before OUT is written.
 */
#include <ostream>

#include "cli/cli.h"
#include "cli/compute_io.h"
#include "cli/dataset_io.h"

namespace hydrales::cli {

Subcommand append_command() {
    return {"append", "append the analyses of datasets to a dataset",
            "Usage: hydrales-cli append BASE ADD... -o OUT\n\n"
            "Reads BASE completely (analyses, legend, colours, diagram settings), then appends\n"
            "the analyses of every ADD file in turn, as the program's append does: each column\n"
            "of the table takes the file's column of the same header (case ignored), columns\n"
            "the table lacks are left out, analyses are renumbered. OUT is written in the\n"
            "format of its extension (.hyd, .txt or .csv). The compute pass runs over the result;\n"
            "its balance summary goes to stderr.\n\n"
            "Nothing is written when a file cannot be read or the table would pass 10496\n"
            "analyses (exit 1).\n",
            [](Context& ctx) {
                std::vector<std::string> files;
                std::string out;
                for (std::size_t i = 0; i < ctx.args.size(); ++i) {
                    const std::string& a = ctx.args[i];
                    if (a == "-o" || a == "--output") {
                        if (i + 1 >= ctx.args.size()) {
                            ctx.err << "append: -o needs a file name\n";
                            return kBadUsage;
                        }
                        out = ctx.args[++i];
                    } else if (a.starts_with("-") && a.size() > 1) {
                        ctx.err << "append: unknown option '" << a << "'\n";
                        return kBadUsage;
                    } else {
                        files.push_back(a);
                    }
                }
                // A BASE and at least one ADD are required, so fewer than two files is a usage
                // error, as is a missing -o. A repeated -o keeps the last name.
                if (files.size() < 2 || out.empty()) {
                    ctx.err << "append: usage: hydrales-cli append BASE ADD... -o OUT\n";
                    return kBadUsage;
                }
                if (output_format(out) == OutputFormat::Unknown) {
                    ctx.err << "append: cannot write '" << out
                            << "': the extension must be .hyd, .txt or .csv\n";
                    return kBadUsage;
                }
                Dataset doc = fresh_dataset();
                if (!read_input(files[0], doc, ReadMode::Complete, ctx.err)) return kBadInput;
                // Files are appended in the order given. The first file that fails stops the loop
                // with its own message, and OUT is not written even though earlier files were
                // already appended in memory.
                for (std::size_t i = 1; i < files.size(); ++i) {
                    const ReadResult r = append_dataset(files[i], doc.table);
                    if (!r) {
                        ctx.err << r.message << '\n';
                        return kBadInput;
                    }
                }
                // A failed compute pass returns 1 here, so OUT is written only for a fully
                // computed document.
                if (!compute_document(doc, ComputeOptions{}, ctx.err)) return kBadInput;
                return write_output(out, doc, ctx.err) ? kOk : kBadInput;
            }};
}

}  // namespace hydrales::cli
