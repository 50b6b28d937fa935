/*
 * Keeps track of the main window's current data file and shows it. The constructor places a path
 * label in the top bar, builds a reopen menu and a matching set of recent items at the end of the
 * file menu, loads the recent list and starts a repeating timer. Every read or save that succeeds
 * ends in finalise_lecture, which updates the label and the title, pushes the path onto the recent
 * list, rebuilds both menus, stores the file's folder as both remembered folders and emits
 * file_finalised. The timer writes a recovery copy only while the state is marked modified and no
 * progress loop is running.
 */
#include "gui/current_file.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "core/app/current_file.h"
#include "core/app/recovery_file.h"
#include "core/app/user_prompt.h"
#include "core/exchange/column_recognition.h"
#include "core/exchange/dataset_commands.h"
#include "core/exchange/dataset_file.h"
#include "core/exchange/import_log.h"
#include "core/exchange/sheet_append.h"
#include "core/i18n/message_catalogue.h"
#include "core/text/files.h"
#include "gui/captions.h"
#include "gui/command_groups.h"
#include "gui/floating_help.h"
#include "gui/main_window.h"
#include "gui/progress_panel.h"
#include "gui/qt_text.h"

namespace hydrales::gui {
namespace {

// The full path of a file named relative to the working folder (a command-line document).
std::string full_path(const std::string& path) {
    // When absolute fails, the given path comes back unchanged instead of an exception. On
    // success, lexically_normal removes "." and ".." parts without touching the disk, so
    // "data/../a.hyd" becomes "<working folder>/a.hyd".
    std::error_code ec;
    const auto full = std::filesystem::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

// A menu caption shows '&' as it is rather than as the mark of a shortcut letter.
QString menu_caption(const std::string& text) {
    // Doubling each '&' makes Qt draw one literal ampersand: "C:/R&D/a.hyd" becomes
    // "C:/R&&D/a.hyd" in the caption.
    return qs(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

CurrentFile::CurrentFile(MainWindow& window)
    : QObject(&window), w_(window), recent_(window.state().program_dir / kRecentFilesName) {
    // current_file() finds this object by exactly this name among the window's direct children, so
    // the two strings must match.
    setObjectName(QStringLiteral("current_file"));

    label_ = new QLabel;
    label_->setObjectName(QStringLiteral("file_label"));
    // Left of the stretch that pushes the dedication to the right.
    w_.top_bar()->insertWidget(3, label_);
    w_.floating_help().add(label_, 1263);

    reopen_menu_ = new QMenu(&w_);
    reopen_menu_->setObjectName(QStringLiteral("menu_reopen"));
    w_.captions().bind(reopen_menu_, 1258);
    // The reopen menu goes into the menu bar just before the options menu. The separator ends the
    // file menu, so the recent items added below come after it.
    w_.menuBar()->insertMenu(w_.options_menu()->menuAction(), reopen_menu_);
    separator_ = w_.file_menu()->addSeparator();
    // Both menus get the same number of slots, made once here and later only recaptioned and shown
    // or hidden. Index k of either vector stands for the same recent entry, which
    // rebuild_recent_menus relies on.
    for (std::size_t k = 0; k < RecentFiles::kSize; ++k) {
        for (QMenu* menu : {reopen_menu_, w_.file_menu()}) {
            auto* item = menu->addAction(QString());
            item->setObjectName(QStringLiteral("%1_recent_%2")
                                    .arg(QLatin1String(menu == reopen_menu_ ? "reopen" : "file"))
                                    .arg(k + 1));
            // Each item opens the path it was captioned with, whatever the list file holds now.
            connect(item, &QAction::triggered, this,
                    [this, item] { rouvrir(ss(item->data().toString())); });
            (menu == reopen_menu_ ? reopen_items_ : file_items_).push_back(item);
        }
    }
    // The list is loaded before the menus are captioned; otherwise every slot would stay hidden
    // until the next read or save.
    recent_.load();
    rebuild_recent_menus();

    // These are only defaults. Callers may replace them after construction, because save_command
    // calls through the member each time.
    choose_open_file = [this](const QString& title, const QString& dir, const QString& filter) {
        return QFileDialog::getOpenFileName(&w_, title, dir, filter);
    };
    choose_save_file = [this](const QString& title, const QString& dir, const QString& name,
                              const QString& filter) {
        // The proposed name is joined to the starting folder, so the dialog opens in that folder
        // with the name filled in.
        return QFileDialog::getSaveFileName(&w_, title, QDir(dir).filePath(name), filter);
    };

    autosave_ = new QTimer(this);
    autosave_->setObjectName(QStringLiteral("autosave_timer"));
    // Each timeout only attempts a copy; autosave_tick decides whether one is needed.
    autosave_->setInterval(autosave_interval_ms());
    connect(autosave_, &QTimer::timeout, this, &CurrentFile::autosave_tick);
    autosave_->start();

    // Watching the window's own events lets the title limit follow resizes, and refresh_title
    // gives the label its first text.
    w_.installEventFilter(this);
    refresh_title();
}

std::string CurrentFile::name() const {
    return std::filesystem::path(path_).filename().string();
}

void CurrentFile::set_current(const std::string& path) {
    // Stored as an absolute path, so the current file keeps its meaning if the working folder
    // changes.
    path_ = full_path(path);
}

void CurrentFile::clear_current() {
    path_.clear();
}

void CurrentFile::show_in_label(const std::string& path) {
    label_path_ = path;
    refresh_title();
}

void CurrentFile::refresh_title() {
    // The room for the text depends on where the label sits and how wide the window is, so the
    // limit is recomputed from both each time. display_path and window_title then shorten
    // label_path_ to that limit.
    const int label_left = label_->mapTo(&w_, QPoint(0, 0)).x();
    const std::size_t limit = title_limit(w_.width(), label_left, label_->width());
    label_->setText(qs(display_path(label_path_, limit)));
    w_.setWindowTitle(qs(window_title(label_path_, limit)));
}

bool CurrentFile::eventFilter(QObject* watched, QEvent* event) {
    // The title's limit follows the window's width.
    if (watched == &w_ && event->type() == QEvent::Resize) refresh_title();
    // The event is passed on, not consumed, so the window still handles its own resize.
    return QObject::eventFilter(watched, event);
}

void CurrentFile::finalise_lecture(const std::string& given) {
    // The path is made absolute again, so the recent list and the remembered folders hold the full
    // form of a relative command-line name.
    const std::string path = full_path(given);
    show_in_label(path);
    recent_.add(path);
    rebuild_recent_menus();
    w_.af_nb_analyse();
    Settings& settings = w_.state().settings;
    // Both remembered folders become the file's own folder ("/data/lake/a.hyd" gives
    // "/data/lake"). Both are written to the settings file, so save_command's dialog starts there
    // next time.
    settings.rep_hyd = settings.rep_xls = std::filesystem::path(path).parent_path().string();
    w_.state().settings_file.write_setting("rep_hyd", settings.rep_hyd);
    w_.state().settings_file.write_setting("rep_xls", settings.rep_xls);
    emit file_finalised(qs(path));
}

void CurrentFile::rebuild_recent_menus() {
    // A slot whose caption comes out empty is hidden in both menus. 'any' records whether at least
    // one slot is visible, so the separator shows and the reopen menu is enabled only when
    // something can be reopened.
    bool any = false;
    for (std::size_t k = 0; k < RecentFiles::kSize; ++k) {
        const std::string& entry = recent_.entry(k);
        const std::string caption = display_path(entry, 100);
        for (QAction* item : {reopen_items_[k], file_items_[k]}) {
            item->setText(menu_caption(caption));
            // The full path is kept as the action's data and read back when the item is triggered,
            // so a shortened caption does no harm.
            item->setData(qs(entry));
            item->setVisible(!caption.empty());
        }
        any = any || !caption.empty();
    }
    separator_->setVisible(any);
    reopen_menu_->setEnabled(any);
}

bool CurrentFile::save_command() {
    MainState& st = w_.state();
    // An empty table is never written: the message is shown and false returned.
    if (st.table.analysis_count() == 0) {
        user_prompt().show_message(message_text(177));
        return false;
    }
    std::string name = this->name();
    // Without a current file, the label's text supplies the proposed name, unless the label shows
    // the recovery copy, whose name is not proposed.
    if (name.empty() && !is_recovery_copy_path(label_path_, st.program_dir))
        name = std::filesystem::path(label_path_).filename().string();
    const QString chosen = choose_save_file(msg(175), qs(st.settings.rep_hyd),
                                            qs(proposed_save_name(name)), dataset_save_filter());
    if (chosen.isEmpty()) return false;
    const std::string path = save_path_with_extension(ss(chosen));
    // The recovery check runs on the final path, after save_path_with_extension, so it judges the
    // name that would actually be written.
    if (is_recovery_copy_path(path, st.program_dir)) {
        user_prompt().show_message(message_text(1420));
        return false;
    }
    try {
        write_dataset(path, st.document());
    } catch (const FileError& e) {
        // The old file is untouched; the table keeps its unsaved mark.
        user_prompt().show_message(e.what());
        return false;
    }
    // Reached only after a successful write: the file becomes current, the unsaved mark is cleared
    // and the common finishing steps run.
    set_current(path);
    st.modified = false;
    finalise_lecture(path);
    return true;
}

void CurrentFile::save_recovery_copy() {
    RecoveryFile(w_.state().program_dir).save(w_.state().document());
}

void CurrentFile::autosave_tick() {
    // A long loop lets events run: the copy waits for the table to be whole again.
    if (!w_.state().modified || w_.progress_panel().running()) return;
    // An unmodified state already matches the last read or save, so no copy is written then.
    save_recovery_copy();
}

void CurrentFile::rouvrir(const std::string& path) {
    MainState& st = w_.state();
    std::error_code ec;
    // A recent entry whose file is gone is reported. The list is reloaded from its file and the
    // menus rebuilt from it.
    if (!std::filesystem::is_regular_file(path, ec)) {
        user_prompt().show_message(message_text(1422) + " " + path);
        recent_.load();
        rebuild_recent_menus();
        return;
    }
    // Listings are refused, datasets are read directly, and spreadsheets go through the import.
    switch (reopen_kind(path)) {
        case ReopenKind::Listing:
            user_prompt().show_message(message_text(1421) + " " + path);
            return;
        case ReopenKind::Dataset: {
            DatasetReadHow how = DatasetReadHow::Replace;
            // An empty table is simply replaced. Otherwise the user is asked, and a text data file
            // or the text-only spreadsheet setting allows replacing only. 'E' cancels, 'N' appends
            // (or cancels in replace-only mode), and any other answer keeps Replace.
            if (st.table.analysis_count() > 0) {
                const bool replace_only =
                    is_text_data_path(path) ||
                    st.settings.spreadsheet() == Settings::Spreadsheet::TextOnly;
                const char answer = ask_reopen_replace_or_append(path, replace_only);
                if (answer == 'E' || (answer == 'N' && replace_only)) return;
                if (answer == 'N') how = DatasetReadHow::Append;
            }
            // When the read does not happen, the file does not become current.
            if (!read_into_window(w_, path, how, ReadMode::Complete)) return;
            break;
        }
        case ReopenKind::Spreadsheet: {
            // The first sheet, in mg/L; the import asks itself whether to replace or append.
            AnalysisTable table = st.table;
            const HeaderSynonyms synonyms = HeaderSynonyms::load(st.program_dir / kSynonymFile);
            ImportErrorLog log(st.program_dir / kImportLogFile);
            const FileImportOutcome outcome = import_file(table, path, 1, 1, ImportOptions{},
                                                          st.settings, st.catalogue, synonyms, log);
            if (outcome != FileImportOutcome::Replaced && outcome != FileImportOutcome::Appended)
                return;
            compute_window_table(w_, table);
            st.table = std::move(table);
            // A replaced table equals its file and counts as unmodified; an appended one mixes two
            // sources and needs saving.
            st.modified = outcome == FileImportOutcome::Appended;
            w_.table_changed();
            break;
        }
    }
    set_current(path);
    finalise_lecture(path);
}

CurrentFile& current_file(MainWindow& window) {
    // Searches only direct children, matching the constructor's parent and name. The assertion
    // stops debug builds when the window has no CurrentFile.
    auto* current =
        window.findChild<CurrentFile*>(QStringLiteral("current_file"), Qt::FindDirectChildrenOnly);
    Q_ASSERT(current);
    return *current;
}

}  // namespace hydrales::gui
