// Importing analyses from text files and workbooks: the text-file panel, the workbook-open
// command with its sheet chooser, the normalised empty workbook, "Voir Excel" and the column
// synonym list, and what an import changes in the window beside the table.
#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app/recent_files.h"
#include "core/app/user_prompt.h"
#include "core/chem/bca.h"
#include "core/chem/compute_pass.h"
#include "core/chem/constant_database.h"
#include "core/chem/ion_table.h"
#include "core/exchange/import_effects.h"
#include "core/exchange/import_log.h"
#include "core/exchange/sheet_append.h"
#include "core/exchange/text_import.h"
#include "core/exchange/workbook_import.h"
#include "core/exchange/workbook_open.h"
#include "core/i18n/message_catalogue.h"
#include "core/table/analysis_table.h"
#include "core/text/strings.h"
#include "gui/captions.h"
#include "gui/command_groups.h"
#include "gui/qt_text.h"
#include "gui/sheet_chooser.h"

namespace hydrales::gui {

namespace {

// The widgets and memory of the import commands, owned by the main window.
class ImportPanels : public QObject {
  public:
    // Parented to the main window, so it lives as long as the window and panels() can find it
    // among the window's direct children. The sheet chooser is created at once, while the panel
    // widgets stay null until install_import_commands builds them.
    explicit ImportPanels(MainWindow& w) : QObject(&w), chooser(new SheetChooser(w)) {
        // panels() searches for exactly this name, so every import command depends on it.
        setObjectName(QStringLiteral("import_panels"));
    }
    SheetChooser* chooser;
    // These widget pointers may be null, so each function that writes to them checks first.
    QLabel* text_file_label = nullptr;
    QComboBox* text_unit = nullptr;
    QLabel* workbook_label = nullptr;
    QGroupBox* workbook_box = nullptr;
    // The text file chosen last. The "Traiter" button imports it again without a dialog; an empty
    // path means none was chosen yet.
    std::filesystem::path text_file;
    /// The workbook imported last, for "Voir Excel".
    std::filesystem::path last_workbook;
};

// Finds the panels by object name among the window's direct children. install_import_commands must
// have run first, and the assertion checks that only in debug builds.
ImportPanels& panels(MainWindow& w) {
    auto* p = w.findChild<QObject*>(QStringLiteral("import_panels"), Qt::FindDirectChildrenOnly);
    Q_ASSERT(p);
    return *static_cast<ImportPanels*>(p);
}

// The synonym file is read from the program folder on each import, so edits made to it apply to
// the next import.
HeaderSynonyms load_synonyms(const MainState& st) {
    return HeaderSynonyms::load(st.program_dir / kSynonymFile);
}

// The compute pass over the new table, with the choices of the compute controls.
void compute_imported_table(MainWindow& w) {
    compute_window_table(w, w.state().table, false);
}

// Tells whether `after` still begins with the analyses of `before` (an append kept them).
bool kept_old_analyses(const AnalysisTable& before, const AnalysisTable& after) {
    // An empty old table, a shorter new one, or a name column that is missing or has moved all
    // count as not kept. Example: 3 old analyses named in column 0 and a new table of 5 whose rows
    // 1 to 3 hold the same names give true.
    const int n = before.analysis_count();
    if (n == 0 || after.analysis_count() < n) return false;
    const int name = before.find_column("Nom");
    if (name < 0 || after.find_column("Nom") != name) return false;
    // Rows start at 1 here, and only the name cells are compared, so changed values under the same
    // names still count as kept.
    for (int r = 1; r <= n; ++r)
        if (before.cell(r, name) != after.cell(r, name)) return false;
    return true;
}

// What a replacing import changes beside the table, then the window follows.
void apply_replacing_import(MainWindow& w, const std::vector<std::string>& legend_texts,
                            bool mark_small_tables) {
    MainState& st = w.state();
    // The effects are applied to a copy of the document, and the state then takes it back in one
    // step.
    Dataset doc = st.document();
    const ImportEffects fx = apply_import_effects(doc, legend_texts, mark_small_tables);
    // The flag is saved before take_document and set again after it, so the replacement alone does
    // not mark the window modified; only written legends do.
    const bool modified = st.modified;
    st.take_document(std::move(doc));
    // The Riverside copy of the styles lives only in the window state.
    if (fx.legends_written > 0) {
        GroupDocument groups = st.groups();
        spread_legend(groups);
    }
    st.modified = modified || fx.legends_written > 0;
    // Undo steps recorded for the groups of the replaced table are dropped.
    st.group_undo.clear();
    if (fx.reset_xy_label_choice) emit w.xy_label_choice_reset();
}

void show_workbook_buttons(MainWindow& w) {
    ImportPanels& p = panels(w);
    // The box is hidden while the spreadsheet setting is text-only; this runs again on each
    // spreadsheet_preference_changed.
    if (p.workbook_box)
        p.workbook_box->setVisible(w.state().settings.spreadsheet() !=
                                   Settings::Spreadsheet::TextOnly);
}

}  // namespace

SheetChooser& sheet_chooser(MainWindow& w) {
    // The chooser is created with the panels, so the reference stays valid for the window's
    // lifetime.
    return *panels(w).chooser;
}

bool import_text_document(MainWindow& w, const std::filesystem::path& path,
                          std::optional<ImportUnit> unit) {
    MainState& st = w.state();
    ImportPanels& p = panels(w);
    // The path is kept even when the import fails, so "Traiter" retries the same file.
    p.text_file = path;
    if (p.text_file_label) p.text_file_label->setText(qs(path.filename().string()));
    ImportOptions options;
    // An explicit unit wins. Otherwise the combo's index is cast straight to ImportUnit, so the
    // order in which install_import_commands adds the items ties each index to its unit. With
    // neither, the ImportOptions default stays.
    if (unit)
        options.unit = *unit;
    else if (p.text_unit)
        options.unit = static_cast<ImportUnit>(p.text_unit->currentIndex());
    std::string place;
    // The new table replaces the old one only when the whole file was read.
    if (!import_text_into(st.table, path, options, st.catalogue, load_synonyms(st), &place))
        return false;
    // Only a successful text import replaces the place text and resets the name row, which a sheet
    // import sets from its header row.
    st.place_text = place;
    st.import_name_row = 0;
    // A text file brings no legend texts and does not mark small tables.
    apply_replacing_import(w, {}, false);
    compute_imported_table(w);
    // Set after the compute pass, so the freshly imported table starts unmodified whatever the
    // pass did to the flag.
    st.modified = false;
    // The file's folder becomes the start folder of the next text dialog and is written to the
    // settings file at once.
    st.settings.rep_hyd = path.parent_path().string();
    st.settings_file.write_setting("rep_hyd", st.settings.rep_hyd);
    // The title shows the imported file's path after the application title.
    w.setWindowTitle(qs(std::string(kApplicationTitle) + display_path(path.string(), 100)));
    w.table_changed();
    return true;
}

bool import_chosen_sheet(MainWindow& w) {
    MainState& st = w.state();
    ImportPanels& p = panels(w);
    const auto options = p.chooser->options();
    // Without options nothing is read, and the chooser stays as it is.
    if (!options) return false;
    const std::filesystem::path file = p.chooser->file();
    // Problems met during the import are written to the log file in the program folder.
    ImportErrorLog log(st.program_dir / kImportLogFile);
    FileImportDetails details;
    std::string place;
    const FileImportOutcome outcome =
        import_file(st.table, file, 1, 1, *options, st.settings, st.catalogue, load_synonyms(st),
                    log, &place, &details);
    if (outcome == FileImportOutcome::NotImported || outcome == FileImportOutcome::Cancelled) {
        // The chooser stays open so that another sheet or other choices can be tried; the
        // table is as it was.
        return false;
    }
    // Remembered for "Voir Excel" after any outcome other than NotImported or Cancelled.
    p.last_workbook = file;
    if (outcome == FileImportOutcome::Replaced) {
        // A replacing import brings its own keep-group choice, header row and place, and these
        // override the window's values.
        st.settings.ne_pas_vider_groupe = details.ne_pas_vider_groupe;
        st.import_name_row = details.header_row;
        if (!details.place.empty()) st.place_text = details.place;
        // Legend texts read from the sheet are written, and small tables are marked.
        apply_replacing_import(w, details.legend_texts, true);
    } else {
        // Any other outcome only sets the modified flag before the pass.
        st.modified = true;
    }
    compute_imported_table(w);
    if (!details.far_column_warning.empty()) user_prompt().show_message(details.far_column_warning);
    p.chooser->close();
    w.table_changed();
    return true;
}

void open_workbook_command(MainWindow& w, const std::vector<std::filesystem::path>& files) {
    MainState& st = w.state();
    ImportPanels& p = panels(w);
    // The document and the table are copied before the call so the result can be compared with
    // them: the table to detect an append, the legend to detect a change.
    Dataset doc = st.document();
    const AnalysisTable before = st.table;
    ImportErrorLog log(st.program_dir / kImportLogFile);
    ImportOptions options;
    const WorkbookOpenResult r =
        open_workbook_files(files, doc, st.settings, options, st.catalogue, load_synonyms(st), log);
    // Both start folders are written unconditionally, whatever open_workbook_files left in the
    // settings.
    st.settings_file.write_setting("rep_xls", st.settings.rep_xls);
    st.settings_file.write_setting("rep_hyd", st.settings.rep_hyd);
    if (!r.file_label.empty() && p.workbook_label) p.workbook_label->setText(qs(r.file_label));
    if (!r.recent_file.empty()) {
        // The stored list is loaded first so the new entry joins it.
        RecentFiles recent(st.program_dir / kRecentFilesName);
        recent.load();
        recent.add(r.recent_file.string());
    }
    // A dataset to read goes through the read-dataset action, found by name. The copied document
    // is dropped and nothing below runs.
    if (r.next == WorkbookOpenResult::Next::DatasetOpen) {
        if (auto* read = w.findChild<QAction*>(QStringLiteral("action_read_dataset")))
            read->trigger();
        return;
    }
    // Compared with the window's legend before take_document replaces it.
    const bool legends_changed = !(doc.legend == st.legend);
    // The state changes when a file was read or the legends differ. Example: no file read but a
    // changed legend still installs the document and marks it modified.
    if (r.files_read > 0 || legends_changed) {
        // An append keeps the old analyses at the top, so the replacing effects are skipped below.
        const bool appended = kept_old_analyses(before, doc.table);
        const bool modified = st.modified || r.modified || legends_changed;
        st.take_document(std::move(doc));
        st.modified = modified;
        if (r.files_read > 0) {
            // A dataset file brings its own selections, legends and labels.
            const bool any_dataset = std::any_of(files.begin(), files.end(), [](const auto& f) {
                // A file counts as a dataset when it is not taken for a workbook and its
                // extension, lowered, is .hyd, so ".HYD" matches too.
                return !is_workbook_path(f) && lower_latin(f.extension().string()) == ".hyd";
            });
            if (!appended && !any_dataset) apply_replacing_import(w, {}, true);
            // Only a single dataset file puts its path in the window title.
            if (files.size() == 1 && any_dataset)
                w.setWindowTitle(
                    qs(std::string(kApplicationTitle) + display_path(files.front().string(), 100)));
            compute_imported_table(w);
            // max_element picks the greatest path in path ordering, not the last one chosen, and
            // it becomes the "Voir Excel" file only if it is a workbook.
            const auto last = std::max_element(files.begin(), files.end());
            if (last != files.end() && is_workbook_path(*last)) p.last_workbook = *last;
        }
        w.table_changed();
    }
    // The sheet chooser is shown last, after the table already reflects any files read.
    if (r.next == WorkbookOpenResult::Next::ShowSheetChooser)
        p.chooser->show_for(r.chooser_file, r.sheet_names, 1);
}

void install_import_commands(MainWindow& w) {
    // Created first, because every other import function finds its widgets through panels().
    auto* p = new ImportPanels(w);
    // Workbooks open in the desktop's application through a file URL, never a shell string.
    set_default_application_opener([](const std::filesystem::path& file) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(qs(file.string())));
    });
    // The chooser's process request runs the import and its result is ignored; a failure leaves
    // the chooser open.
    QObject::connect(p->chooser, &SheetChooser::process_requested, &w,
                     [&w] { import_chosen_sheet(w); });
    Captions& c = w.captions();

    // File menu items, above the quit command.
    const auto existing = w.file_menu()->actions();
    // The new items go before the menu's current last action. With an empty menu, before is null
    // and insertAction appends.
    QAction* before = existing.isEmpty() ? nullptr : existing.last();
    auto add_item = [&](const char* name, int caption) {
        auto* a = new QAction(&w);
        a->setObjectName(QString::fromLatin1(name));
        c.bind(a, caption);
        w.file_menu()->insertAction(before, a);
        return a;
    };
    // Each item is inserted before the same action, so they appear in this order, followed by the
    // separator.
    QAction* open_workbooks = add_item("action_open_workbooks", 1280);
    QAction* read_text = add_item("action_read_text_file", 1284);
    QAction* template_book = add_item("action_normalised_workbook", 1281);
    QAction* view_workbook = add_item("action_view_workbook", 1282);
    QAction* synonyms = add_item("action_column_synonyms", 1283);
    w.file_menu()->insertSeparator(before);

    QObject::connect(open_workbooks, &QAction::triggered, &w, [&w] {
        MainState& st = w.state();
        // In text-only mode no dialog opens, and open_workbook_command still runs with an empty
        // file list.
        if (st.settings.spreadsheet() == Settings::Spreadsheet::TextOnly) {
            std::vector<std::filesystem::path> none;
            open_workbook_command(w, none);
            return;
        }
        const QString filter = msg(109) +
                               QStringLiteral(
                                   "(*.xls, *xlsx,*.ods et *.hyd) (*.xls *.xlsx *.ods "
                                   "*.hyd *.XLS *.XLSX *.ODS *.HYD);;") +
                               msg(682) + QStringLiteral(" (*)");
        const QStringList chosen =
            QFileDialog::getOpenFileNames(&w, msg(108), qs(st.settings.rep_xls), filter);
        std::vector<std::filesystem::path> files;
        // Each path is built from the UTF-8 text of a chosen name.
        for (const QString& f : chosen) files.emplace_back(f.toStdString());
        open_workbook_command(w, files);
    });
    QObject::connect(read_text, &QAction::triggered, &w, [&w] {
        const QString filter = msg(1455) + QStringLiteral(" (*.txt *.csv *.TXT *.CSV);;") +
                               msg(682) + QStringLiteral(" (*)");
        const QString file =
            QFileDialog::getOpenFileName(&w, msg(1454), qs(w.state().settings.rep_hyd), filter);
        // A cancelled dialog returns an empty name, and nothing is read.
        if (!file.isEmpty()) import_text_document(w, file.toStdString());
    });
    QObject::connect(template_book, &QAction::triggered, &w,
                     [&w] { create_normalised_workbook(w.state().settings); });
    QObject::connect(view_workbook, &QAction::triggered, &w, [&w] { view_last_workbook(w); });
    QObject::connect(synonyms, &QAction::triggered, &w, [] { edit_synonym_file(); });

    // The workbook panel: the three workbook buttons and the file label.
    p->workbook_box = new QGroupBox(&w);
    p->workbook_box->setObjectName(QStringLiteral("workbook_panel"));
    c.bind(p->workbook_box, 1471);
    auto* wb_layout = new QVBoxLayout(p->workbook_box);
    // The caption is bound through c. A null action leaves the click for the caller to connect, as
    // is done for "Traiter".
    auto add_button = [&](QWidget* parent, QVBoxLayout* layout, const char* name, int caption,
                          QAction* action) {
        auto* b = new QPushButton(parent);
        b->setObjectName(QString::fromLatin1(name));
        c.bind(b, caption);
        layout->addWidget(b);
        if (action) QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
        return b;
    };
    add_button(p->workbook_box, wb_layout, "button_open_workbooks", 1456, open_workbooks);
    add_button(p->workbook_box, wb_layout, "button_normalised_workbook", 1457, template_book);
    add_button(p->workbook_box, wb_layout, "button_view_workbook", 1458, view_workbook);
    p->workbook_label = new QLabel(p->workbook_box);
    p->workbook_label->setObjectName(QStringLiteral("workbook_file_label"));
    p->workbook_label->setWordWrap(true);
    wb_layout->addWidget(p->workbook_label);

    // The text-file panel: the file, the unit of files without a "#unit=" line, "Traiter".
    auto* text_box = new QGroupBox(&w);
    text_box->setObjectName(QStringLiteral("text_file_panel"));
    c.bind(text_box, 1450);
    auto* tx_layout = new QVBoxLayout(text_box);
    p->text_file_label = new QLabel(text_box);
    p->text_file_label->setObjectName(QStringLiteral("text_file_label"));
    p->text_file_label->setWordWrap(true);
    // This runs on every caption refresh. The placeholder shows only while no file is chosen, so a
    // language change does not overwrite a chosen name.
    c.bind_custom(p->text_file_label, [p] {
        if (p->text_file.empty()) p->text_file_label->setText(msg(1453));
    });
    tx_layout->addWidget(p->text_file_label);
    add_button(text_box, tx_layout, "button_choose_text_file", 1451, read_text);
    auto* unit_label = new QLabel(text_box);
    c.bind(unit_label, 1470);
    tx_layout->addWidget(unit_label);
    p->text_unit = new QComboBox(text_box);
    p->text_unit->setObjectName(QStringLiteral("text_file_unit"));
    // Each item's index, 0 to 2, is what import_text_document casts back to ImportUnit.
    for (auto u : {ImportUnit::MgPerLitre, ImportUnit::MeqPerLitre, ImportUnit::MmolPerLitre})
        p->text_unit->addItem(QString::fromUtf8(import_unit_text(u)));
    tx_layout->addWidget(p->text_unit);
    QPushButton* process =
        add_button(text_box, tx_layout, "button_process_text_file", 1452, nullptr);
    QObject::connect(process, &QPushButton::clicked, &w, [&w] {
        ImportPanels& panel = panels(w);
        // Without a chosen file, the placeholder message is shown instead of importing.
        if (panel.text_file.empty()) {
            user_prompt().show_message(message_text(1453));
            return;
        }
        import_text_document(w, panel.text_file);
    });

    // Inserting at count minus one keeps the stretch last, and max guards an empty layout. Both
    // panels go in at the same index, so the workbook panel ends up above the text panel. Example:
    // with 4 items, the text panel goes to 3, then the workbook panel takes 3 and pushes it to 4.
    const int at = std::max(w.side_panel()->count() - 1, 0);  // before the closing stretch
    w.side_panel()->insertWidget(at, text_box);
    w.side_panel()->insertWidget(at, p->workbook_box);
    // The visibility is applied once now and again on each change of the spreadsheet preference.
    show_workbook_buttons(w);
    QObject::connect(&w, &MainWindow::spreadsheet_preference_changed, &w,
                     [&w] { show_workbook_buttons(w); });
}

bool view_last_workbook(MainWindow& w) {
    const MainState& st = w.state();
    // Each failure is explained to the user and returns false; true only when
    // open_with_default_application succeeded.
    if (st.settings.spreadsheet() == Settings::Spreadsheet::TextOnly) {
        user_prompt().show_message(message_text(897));
        return false;
    }
    // The path stays empty until a workbook import or a workbook opening sets it.
    const std::filesystem::path& file = panels(w).last_workbook;
    if (file.empty()) {
        user_prompt().show_message(message_text(1468));
        return false;
    }
    std::string error;
    if (!open_with_default_application(file, &error)) {
        user_prompt().show_message(error);
        return false;
    }
    return true;
}

}  // namespace hydrales::gui
