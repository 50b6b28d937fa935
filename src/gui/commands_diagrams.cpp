// The buttons of the main window that open the diagram windows.
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/captions.h"
#include "gui/command_groups.h"
#include "gui/schoeller_window.h"

namespace hydrales::gui {

void install_diagram_commands(MainWindow& w) {
    auto* schoeller = new QPushButton(&w);
    schoeller->setObjectName(QStringLiteral("button_schoeller"));
    w.captions().bind(schoeller, 1661);
    w.side_panel()->addWidget(schoeller);
    QObject::connect(schoeller, &QPushButton::clicked, &w,
                     [&w] { schoeller_window(w).open_from_main(); });
}

}  // namespace hydrales::gui
