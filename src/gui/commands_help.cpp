/*
 * Adds the About item to the window's Help menu, with a bound caption; triggering it opens the
 * window's about dialog modally.
 */
#include <QAction>
#include <QMenu>

#include "gui/about_dialog.h"
#include "gui/captions.h"
#include "gui/command_groups.h"

namespace hydrales::gui {

void install_help_commands(MainWindow& w) {
    auto* about = w.help_menu()->addAction(QString());
    about->setObjectName(QStringLiteral("action_about"));
    w.captions().bind(about, 1205);
    QObject::connect(about, &QAction::triggered, &w, [&w] { w.about_dialog().exec(); });
}

}  // namespace hydrales::gui
