/*
 * Appends the quit command to the end of the file menu, where the F12 key or the menu item calls
 * MainWindow::quit_program on the window.
 */
#include <QAction>
#include <QMenu>

#include "gui/captions.h"
#include "gui/command_groups.h"

namespace hydrales::gui {

void install_file_commands(MainWindow& w) {
    auto* quit = w.file_menu()->addAction(QString());
    quit->setObjectName(QStringLiteral("action_quit"));
    quit->setShortcut(Qt::Key_F12);
    w.captions().bind(quit, 9);
    QObject::connect(quit, &QAction::triggered, &w, &MainWindow::quit_program);
}

}  // namespace hydrales::gui
