/*
 * Installs each group of commands on the main window, one group after another in a fixed order.
 */
#include "gui/command_groups.h"

namespace hydrales::gui {

void install_command_groups(MainWindow& w) {
    install_file_commands(w);
    install_dataset_commands(w);
    install_editing_commands(w);
    install_options_commands(w);
    install_language_commands(w);
    install_diagram_commands(w);
    install_help_commands(w);
}

}  // namespace hydrales::gui
