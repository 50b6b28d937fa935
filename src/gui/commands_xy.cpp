// The main window's button that opens the XY diagram ("graphes binaires XY").
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/captions.h"
#include "gui/command_groups.h"
#include "gui/xy_window.h"

namespace hydrales::gui {

void install_xy_commands(MainWindow& w) {
    auto* xy = new QPushButton(&w);
    xy->setObjectName(QStringLiteral("button_xy"));
    w.captions().bind(xy, 1751);
    w.side_panel()->addWidget(xy);
    QObject::connect(xy, &QPushButton::clicked, &w, [&w] { xy_window(w).open_from_main(); });
}

}  // namespace hydrales::gui
