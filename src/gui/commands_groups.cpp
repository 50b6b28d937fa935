// The group commands of the main window: the group window for the current analysis.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "core/app/user_prompt.h"
#include "core/i18n/message_catalogue.h"
#include "gui/analysis_table_view.h"
#include "gui/captions.h"
#include "gui/command_groups.h"
#include "gui/group_window.h"

namespace hydrales::gui {

void install_group_commands(MainWindow& w) {
    auto* menu = new QMenu(&w);
    menu->setObjectName(QStringLiteral("menu_groups"));
    w.captions().bind(menu, 1285);
    w.menuBar()->insertMenu(w.help_menu()->menuAction(), menu);

    auto* choose = new QAction(&w);
    choose->setObjectName(QStringLiteral("action_group_of_analysis"));
    w.captions().bind(choose, 1286);
    menu->addAction(choose);
    QObject::connect(choose, &QAction::triggered, &w, [&w] {
        const int row = w.table_view().currentIndex().row() + 1;
        if (row < 1 || row > w.state().table.analysis_count()) {
            user_prompt().show_message(message_text(1287));
            return;
        }
        // From the table the group window gives a group; labels belong to the diagrams.
        group_window(w).open_for_analysis(StyleWindow::Piper, row);
    });
}

}  // namespace hydrales::gui
