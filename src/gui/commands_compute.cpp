#include <QAction>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>

#include "gui/captions.h"
#include "gui/command_groups.h"
#include "gui/compute_controls.h"

namespace hydrales::gui {

void install_compute_commands(MainWindow& w) {
    auto* controls = new ComputeControls(w);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("compute_scroll"));
    scroll->setWidget(controls);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMinimumWidth(controls->sizeHint().width() + 24);
    // Above the stretch that ends the side panel.
    w.side_panel()->insertWidget(0, scroll, 1);

    QMenu* m = w.options_menu();
    m->addSeparator();
    auto* tds = m->addAction(QString());
    tds->setObjectName(QStringLiteral("option_tds_without_silica"));
    tds->setCheckable(true);
    tds->setChecked(w.state().settings.tds_sans_sio2);
    w.captions().bind(tds, 1343);
    QObject::connect(tds, &QAction::toggled, controls, [&w](bool on) {
        // Kept until the quit sequence writes the settings; the BCa label follows at once.
        w.state().settings.tds_sans_sio2 = on;
        w.captions().assign_all();
    });
    auto* factor = m->addAction(QString());
    factor->setObjectName(QStringLiteral("option_concentration_factor"));
    factor->setCheckable(true);
    factor->setChecked(w.state().settings.calcul_facteur_concentration);
    w.captions().bind(factor, 1344);
    QObject::connect(factor, &QAction::toggled, controls,
                     [&w](bool on) { w.state().settings.calcul_facteur_concentration = on; });
}

}  // namespace hydrales::gui
