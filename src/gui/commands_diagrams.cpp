// The buttons of the main window that open the diagram windows, and the wheel-zoom option.
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/captions.h"
#include "gui/command_groups.h"
#include "gui/piper_window.h"
#include "gui/schoeller_window.h"
#include "gui/stabler_window.h"
#include "gui/stiff_window.h"

namespace hydrales::gui {

void install_diagram_commands(MainWindow& w) {
    auto* piper = new QPushButton(&w);
    piper->setObjectName(QStringLiteral("button_piper"));
    w.captions().bind(piper, 1601);
    w.side_panel()->addWidget(piper);
    QObject::connect(piper, &QPushButton::clicked, &w, [&w] { piper_window(w).open_piper(); });
    // "Ternaires": the Piper window in its ternary mode, with the last definition.
    auto* ternary = new QPushButton(&w);
    ternary->setObjectName(QStringLiteral("button_ternary"));
    w.captions().bind(ternary, 1264);
    w.side_panel()->addWidget(ternary);
    QObject::connect(ternary, &QPushButton::clicked, &w, [&w] {
        PiperWindow& p = piper_window(w);
        p.set_mode(PiperMode::Ternaire);
        p.open_from_main();
    });
    auto* schoeller = new QPushButton(&w);
    schoeller->setObjectName(QStringLiteral("button_schoeller"));
    w.captions().bind(schoeller, 1661);
    w.side_panel()->addWidget(schoeller);
    QObject::connect(schoeller, &QPushButton::clicked, &w,
                     [&w] { schoeller_window(w).open_from_main(); });

    auto* stiff = new QPushButton(&w);
    stiff->setObjectName(QStringLiteral("button_stiff"));
    w.captions().bind(stiff, 1701);
    w.side_panel()->addWidget(stiff);
    QObject::connect(stiff, &QPushButton::clicked, &w, [&w] { stiff_window(w).open_from_main(); });
    auto* stabler = new QPushButton(&w);
    stabler->setObjectName(QStringLiteral("button_stabler"));
    w.captions().bind(stabler, 1702);
    w.side_panel()->addWidget(stabler);
    QObject::connect(stabler, &QPushButton::clicked, &w,
                     [&w] { stabler_window(w).open_from_main(); });
    // A newly read dataset brings its own Schoeller title, styles and slots.
    QObject::connect(&w, &MainWindow::document_opened, &w, [&w](const QString& path) {
        SchoellerWindow& s = schoeller_window(w);
        s.set_data_file(path);
        s.load_style_grid();
        // The Piper and Stiff windows name the file too; the Piper window shows its styles.
        PiperWindow& p = piper_window(w);
        p.set_data_file(path);
        p.load_style_grid();
        stiff_window(w).set_data_file(path);
    });

    auto* wheel = new QAction(&w);
    wheel->setObjectName(QStringLiteral("action_wheel_zoom"));
    wheel->setCheckable(true);
    wheel->setChecked(wheel_zoom_enabled());
    w.captions().bind(wheel, 1534);
    w.options_menu()->addAction(wheel);
    QObject::connect(wheel, &QAction::toggled, &w, [](bool on) { set_wheel_zoom_enabled(on); });
}

}  // namespace hydrales::gui
