/*
 * Builds the Options menu: five spreadsheet items, a folder item, a process item, then four on/off
 * preferences. The spreadsheet items call the window's set_spreadsheet and then refresh, which
 * derives every check mark from the settings; Excel and library Excel are therefore checked
 * together, and so are the two Open/LibreOffice items. The on/off items write their setting
 * directly when toggled. The marks are refreshed at construction, on display-mode changes and
 * after the settings are reloaded.
 */
#include <QAction>
#include <QMenu>

#include "core/app/options.h"
#include "core/app/user_prompt.h"
#include "core/external/process.h"
#include "gui/captions.h"
#include "gui/command_groups.h"
#include "gui/floating_help.h"

namespace hydrales::gui {
namespace {

using Sheet = Settings::Spreadsheet;

// The Options menu; its check marks mirror the settings.
class OptionsCommands : public QObject {
  public:
    explicit OptionsCommands(MainWindow& w) : QObject(&w), w_(w) {
        QMenu* m = w.options_menu();
        excel_ = check(m, "option_excel", 1210, {2, 3});
        libre_ = check(m, "option_openlibreoffice", 1211, {2, 0});
        library_excel_ = check(m, "option_library_excel", 1212);
        library_libre_ = check(m, "option_library_openlibreoffice", 1213);
        text_only_ = check(m, "option_text_only", 1214);
        m->addSeparator();
        auto* libre_dir = m->addAction(QString());
        libre_dir->setObjectName(QStringLiteral("option_openlibreoffice_folder"));
        w.captions().bind(libre_dir, 1215);
        kill_ = m->addAction(QString());
        kill_->setObjectName(QStringLiteral("option_end_processes"));
        m->addSeparator();
        quit_direct_ = check(m, "option_quit_direct", 1218);
        floating_help_ = check(m, "option_floating_help", 1219);
        sheet1_ = check(m, "option_sheet1_only", 1220);
        keep_group_ = check(m, "option_keep_group", 1221);
        // The process item names the program that is preferred.
        w.captions().bind_custom(this, [this] {
            // The text is chosen when captions are applied: one caption when Excel is preferred,
            // the other for any other choice.
            const bool excel = w_.state().settings.spreadsheet() == Sheet::Excel;
            kill_->setText(Captions::text(excel ? 1216 : 1217));
        });

        connect(excel_, &QAction::triggered, this, [this] { choose(Sheet::Excel); });
        connect(libre_, &QAction::triggered, this, [this] { choose(Sheet::OpenLibreOffice); });
        connect(library_excel_, &QAction::triggered, this, [this] { choose(Sheet::Excel); });
        connect(library_libre_, &QAction::triggered, this,
                [this] { choose(Sheet::OpenLibreOffice); });
        // Unchecking text-only falls back to Excel, whatever was chosen before.
        connect(text_only_, &QAction::triggered, this,
                [this](bool on) { choose(on ? Sheet::TextOnly : Sheet::Excel); });
        connect(libre_dir, &QAction::triggered, this, [this] { open_libreoffice_file(); });
        connect(kill_, &QAction::triggered, this,
                [this] { terminer_processus_tableur(w_.state().settings); });
        // Unlike triggered, toggled also fires when refresh moves a mark, and then writes the
        // value the settings already hold.
        connect(quit_direct_, &QAction::toggled, this,
                [this](bool on) { w_.state().settings.quit_direct = on; });
        connect(floating_help_, &QAction::toggled, this, [this](bool on) {
            w_.state().settings.aide_flottante = on;
            w_.floating_help().set_enabled(on);
        });
        connect(sheet1_, &QAction::toggled, this,
                [this](bool on) { w_.state().settings.feuille1_only = on; });
        connect(keep_group_, &QAction::toggled, this,
                [this](bool on) { w_.state().settings.ne_pas_vider_groupe = on; });
        connect(&w, &MainWindow::display_mode_changed, this, [this] { refresh(); });
        connect(&w, &MainWindow::settings_reloaded, this, [this] {
            refresh();
            // Set again explicitly, because refresh emits toggled only when a mark actually
            // changes, so an unchanged mark would not reach the floating help.
            w_.floating_help().set_enabled(w_.state().settings.aide_flottante);
        });
        refresh();
    }

  private:
    // Every check item is built here so its name, caption and optional Padding are set the same
    // way; Padding defaults to empty.
    QAction* check(QMenu* m, const char* name, int number, Padding pad = {}) {
        auto* a = m->addAction(QString());
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        w_.captions().bind(a, number, pad);
        return a;
    }

    // The marks then follow whatever spreadsheet the settings hold after set_spreadsheet.
    void choose(Sheet s) {
        w_.set_spreadsheet(s);
        refresh();
    }

    void refresh() {
        const Settings& s = w_.state().settings;
        const Sheet sheet = s.spreadsheet();
        excel_->setChecked(sheet == Sheet::Excel);
        libre_->setChecked(sheet == Sheet::OpenLibreOffice);
        library_excel_->setChecked(sheet == Sheet::Excel);
        library_libre_->setChecked(sheet == Sheet::OpenLibreOffice);
        text_only_->setChecked(sheet == Sheet::TextOnly);
        quit_direct_->setChecked(s.quit_direct);
        floating_help_->setChecked(s.aide_flottante);
        sheet1_->setChecked(s.feuille1_only);
        keep_group_->setChecked(s.ne_pas_vider_groupe);
    }

    void open_libreoffice_file() {
        const auto dir = w_.state().program_dir;
        // The message says that the file in the program folder holds the Open/LibreOffice folder
        // on its second line and the executable name on its third. The file is then opened for
        // editing.
        user_prompt().show_message(
            "  le fichier <rep_nom_openoffice_scalc.txt>\r  présent dans le répertoire " +
            dir.string() + "\r" +
            "devrait contenir le répertoire de Open(Libre)Office en 2ème ligne" + "\r" +
            "                 et le nom de l'exécutable en 3ème ligne");
        std::string error;
        if (!blocnote(dir / "rep_nom_openoffice_scalc.txt", &error))
            user_prompt().show_message(error);
    }

    MainWindow& w_;
    QAction *excel_, *libre_, *library_excel_, *library_libre_, *text_only_, *kill_;
    QAction *quit_direct_, *floating_help_, *sheet1_, *keep_group_;
};

}  // namespace

void install_options_commands(MainWindow& w) {
    new OptionsCommands(w);
}

}  // namespace hydrales::gui
