/*
 * Lists the command-line subcommands in a fixed order; the vector is built on the first call and
 * kept for later calls.
 */
#include "cli/cli.h"

namespace hydrales::cli {

const std::vector<Subcommand>& subcommands() {
    static const std::vector<Subcommand> all = {
        columns_command(),
        message_command(),
        convert_command(),
        append_command(),
        compute_command(),
        render_command(),
        zones_command(),
        constants_command(),
    };
    return all;
}

}  // namespace hydrales::cli
