#include <QAction>
#include <QFileSystemWatcher>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/app/settings.h"
#include "core/app/user_prompt.h"
#include "core/external/process.h"
#include "gui/captions.h"
#include "gui/command_groups.h"
#include "gui/compute_controls.h"

namespace hydrales::gui {
namespace {

// "Edition de certains paramètres": the settings file in the user's editor. The file first
// receives the settings of the session, so that nothing changed since the start is lost by
// the re-reading; it is read again at once and then every time the editor saves it.
class SettingsEditing : public QObject {
  public:
    SettingsEditing(MainWindow& w, ComputeControls* controls)
        : QObject(&w), w_(w), controls_(controls) {
        connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { reload(); });
    }

    void open() {
        MainState& st = w_.state();
        save_exit_settings(st.settings_file, st.settings);
        st.settings_file.write_setting("calcul_facteur_concentration",
                                       bool_text(st.settings.calcul_facteur_concentration));
        std::string error;
        if (!blocnote(st.settings_file.path(), &error)) user_prompt().show_message(error);
        reload();
    }

    void reload() {
        MainState& st = w_.state();
        st.settings = load_settings(st.settings_file, st.program_dir);
        controls_->show_settings();
        emit w_.settings_reloaded();
        // Editors that save through a new file end the watch on the old one.
        const QString path = QString::fromStdString(st.settings_file.path().string());
        if (!watcher_.files().contains(path)) watcher_.addPath(path);
    }

  private:
    MainWindow& w_;
    ComputeControls* controls_;
    QFileSystemWatcher watcher_;
};

}  // namespace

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

    auto* edit = m->addAction(QString());
    edit->setObjectName(QStringLiteral("option_edit_settings"));
    w.captions().bind(edit, 1346);
    auto* editing = new SettingsEditing(w, controls);
    QObject::connect(edit, &QAction::triggered, editing, [editing] { editing->open(); });
    QObject::connect(&w, &MainWindow::settings_reloaded, controls, [&w, tds, factor] {
        tds->setChecked(w.state().settings.tds_sans_sio2);
        factor->setChecked(w.state().settings.calcul_facteur_concentration);
    });
}

}  // namespace hydrales::gui
