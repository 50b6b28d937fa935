#include "gui/command_groups.h"
#include "gui/table_editing_controls.h"

namespace hydrales::gui {

void install_editing_commands(MainWindow& w) {
    // The controls live as long as the window, as its child.
    new TableEditingControls(w);
}

}  // namespace hydrales::gui
