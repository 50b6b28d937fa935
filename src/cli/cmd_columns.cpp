/*
 * Implements the columns subcommand. It builds the parameter catalogue, including the
 * extra-columns file of the program folder, and prints each column's header and kind letter, one
 * per line, in catalogue order.
 */
#include <ostream>

#include "cli/cli.h"
#include "core/app/program_dir.h"
#include "core/table/parameter_catalogue.h"
#include "core/text/strings.h"

namespace hydrales::cli {

Subcommand columns_command() {
    return {"columns", "the headers of a fresh table with their kinds (I, S, M, C)",
            "Usage: hydrales-cli columns\n\n"
            "Prints the headers of a fresh analysis table, one per line: the header, a tab and\n"
            "its kind letter (I identity, S selection mark, M measured, C computed). The extra\n"
            "columns of colonnes_supplementaires.txt in the program folder follow the standard\n"
            "ones. A tab inside a header is printed as \\t.\n",
            [](Context& ctx) {
                if (!ctx.args.empty()) {
                    ctx.err << "columns takes no argument\n";
                    return kBadUsage;
                }
                const auto catalogue =
                    ParameterCatalogue::with_extras_file(program_dir() / kExtraColumnsFile);
                // The kind is printed through a char cast, so its value must be the character code
                // of its letter. Tabs inside a header are escaped so that each line keeps exactly
                // one separating tab.
                for (const auto& col : catalogue.columns())
                    ctx.out << replace_all(col.header, "\t", "\\t") << '\t'
                            << static_cast<char>(col.kind) << '\n';
                return kOk;
            }};
}

}  // namespace hydrales::cli
