/*
 * Builds the language menu: five checkable items in an exclusive group, a toggle for showing
 * message numbers, and an item that opens the current language file for editing. Choosing a
 * language loads its file, stores the file actually loaded in the settings, and sets the marks
 * again from what is loaded rather than from what was clicked. The same refresh is bound to every
 * caption reload, so the check mark also follows a load started elsewhere.
 */
#include <QAction>
#include <QActionGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

#include "core/app/user_prompt.h"
#include "core/external/process.h"
#include "core/i18n/message_catalogue.h"
#include "gui/captions.h"
#include "gui/command_groups.h"
#include "gui/qt_text.h"

namespace hydrales::gui {
namespace {

// The "Langue" menu: exactly one of the five language items is checked, the one of the file in
// use.
class LanguageCommands : public QObject {
  public:
    explicit LanguageCommands(MainWindow& w) : QObject(&w), w_(w) {
        QMenu* m = w.language_menu();
        auto* group = new QActionGroup(this);
        group->setExclusive(true);
        // The enum value of each item indexes actions_, which has room for five. The names below
        // must stay in the same order as these pairs.
        const std::pair<LanguageItem, int> items[] = {{LanguageItem::French, 1230},
                                                      {LanguageItem::English, 1231},
                                                      {LanguageItem::German, 1232},
                                                      {LanguageItem::Spanish, 1233},
                                                      {LanguageItem::Other, 1234}};
        const char* names[] = {"language_fr", "language_en", "language_de", "language_es",
                               "language_other"};
        for (std::size_t i = 0; i < std::size(items); ++i) {
            const auto [item, number] = items[i];
            QAction* a = m->addAction(QString());
            a->setObjectName(QString::fromLatin1(names[i]));
            a->setCheckable(true);
            group->addAction(a);
            w.captions().bind(a, number);
            actions_[static_cast<int>(item)] = a;
            // Each lambda captures its own LanguageItem, so one handler serves all five items.
            connect(a, &QAction::triggered, this, [this, item] {
                if (item == LanguageItem::Other)
                    choose_other();
                else
                    choose(language_file_of(item));
            });
        }
        m->addSeparator();
        with_numbers_ = m->addAction(QString());
        with_numbers_->setObjectName(QStringLiteral("language_with_numbers"));
        with_numbers_->setCheckable(true);
        w.captions().bind(with_numbers_, 1235);
        // The current file is loaded again so that every caption is redrawn with or without its
        // number.
        connect(with_numbers_, &QAction::triggered, this, [this](bool on) {
            set_with_numbers(on);
            choose(current_language_file());
        });
        QAction* edit = m->addAction(QString());
        edit->setObjectName(QStringLiteral("language_edit_file"));
        w.captions().bind(edit, 1236, {0, 1});
        connect(edit, &QAction::triggered, this, [this] {
            std::string error;
            // The file is looked up in the program folder, and a failure text is shown to the
            // user.
            if (!blocnote(w_.state().program_dir / current_language_file(), &error))
                user_prompt().show_message(error);
        });
        // The check mark follows every load, whoever asked for it.
        w.captions().bind_custom(this, [this] { refresh(); });
    }

  private:
    void choose(const std::string& file) {
        load_language(file);
        // The settings keep the file name read back after load_language, not the name that was
        // asked for.
        w_.state().settings.langage = current_language_file();
        refresh();
    }

    // On cancel, the exclusive group has already moved the mark to the Other item, and refresh
    // puts it back on the loaded language.
    void choose_other() {
        const QString path = QFileDialog::getOpenFileName(
            &w_, msg(684), qs(w_.state().program_dir.string()),
            QStringLiteral(
                "Hydrale_lng*.??.txt (Hydrale_lng*.??.txt);;Tous les fichiers (*.*) (*)"));
        // Only the name is kept: the file is looked up in ProgramDir, as every language file.
        if (!path.isEmpty())
            choose(ss(QFileInfo(path).fileName()));
        else
            refresh();
    }

    void refresh() {
        // The result indexes actions_, so it must be one of the five LanguageItem values.
        const auto item = language_menu_item(current_language_file());
        actions_[static_cast<int>(item)]->setChecked(true);
        with_numbers_->setChecked(with_numbers());
    }

    MainWindow& w_;
    QAction* actions_[5] = {};
    QAction* with_numbers_ = nullptr;
};

}  // namespace

void install_language_commands(MainWindow& w) {
    new LanguageCommands(w);
}

}  // namespace hydrales::gui
