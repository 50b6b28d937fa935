// The group commands of the main window: the group window for the current analysis, the legend
// grid with its buttons, and the automatic grouping commands ("Echantillons => Légende",
// "Nom/Libellé => Légende", the panel "Grouper les échantillons").
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app/user_prompt.h"
#include "core/i18n/message_catalogue.h"
#include "core/text/strings.h"
#include "gui/analysis_table_model.h"
#include "gui/analysis_table_view.h"
#include "gui/captions.h"
#include "gui/command_groups.h"
#include "gui/floating_help.h"
#include "gui/group_window.h"
#include "gui/grouping_panel.h"
#include "gui/legend_grid.h"
#include "gui/message_dialog.h"
#include "gui/qt_text.h"

namespace hydrales::gui {

namespace {

// Message-catalogue numbers used in this file, passed to the captions, the floating help and
// message_text(); kCopyHint serves both as the copy button's floating help and as its bound hint.
enum Caption {
    kLegendsFromNames = 1265,
    kNamesToLegends = 1266,
    kGroupingToggle = 1267,
    kLegendGridHelp = 1272,
    kPasteHelp = 1273,
    kSortHelp = 1274,
    kLegendsFromNamesHelp = 1275,
    kNamesToLegendsHelp = 1276,
    kGroupingToggleHelp = 1277,
    kNotAWholeNumber = 1278,
    kGroupsMenu = 1285,
    kGroupOfAnalysis = 1286,
    kNoCurrentAnalysis = 1287,
    kGroupCountCaption = 1574,
    kCopy = 1575,
    kCopyHint = 1576,
    kPaste = 1577,
    kSort = 1578,
};

// The question of both legend commands: where the legends come from, up to 30 groups.
std::string legend_source_question(bool first_rows) {
    // The paragraphs are joined by "\r\r"; without first_rows the text reads 171, then 172
    // followed by kGroupCount, then 173, and first_rows inserts 174 before the last paragraph.
    const std::string rr = "\r\r";
    std::string text =
        message_text(171) + rr + message_text(172) + " " + std::to_string(kGroupCount);
    if (first_rows) text += rr + message_text(174);
    return text + rr + message_text(173);
}

// A box of the input row that must hold a whole number (or nothing, when allowed).
bool whole_number_or_empty(const std::string& text, bool empty_allowed) {
    // Only ASCII digits are accepted after trimming, so " 12 " passes while "-3", "1.5" and "2a"
    // fail; an all-blank box gives empty_allowed.
    const std::string_view t = trim_view(text);
    if (t.empty()) return empty_allowed;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

// Looks up the window's child LegendGrid by the name "legend_grid" and dereferences the result, so
// it may be called only once that grid exists.
LegendGrid& legend_grid(MainWindow& w) {
    return *w.findChild<LegendGrid*>(QStringLiteral("legend_grid"));
}

// Same lookup for the panel named "grouping_panel"; it too must already exist.
GroupingPanel& grouping_panel(MainWindow& w) {
    return *w.findChild<GroupingPanel*>(QStringLiteral("grouping_panel"));
}

void show_grouping_panel(MainWindow& w, bool shown) {
    grouping_panel(w).setVisible(shown);
    // The blockers keep setChecked from emitting toggled, which would call this function again
    // through the toggle slot; the menu item and the button both end up showing the panel's state.
    if (auto* a = w.findChild<QAction*>(QStringLiteral("action_grouping_panel"))) {
        const QSignalBlocker block(a);
        a->setChecked(shown);
    }
    if (auto* b = w.findChild<QPushButton*>(QStringLiteral("button_grouping_panel"))) {
        const QSignalBlocker block(b);
        b->setChecked(shown);
    }
    // While the panel is hidden, dataChanged does not update its undo button, so it is brought up
    // to date here when the panel appears.
    if (shown) grouping_panel(w).update_undo_button();
}

// Proposes the legends first, then refreshes the legend grid and the table and reports the
// message; only after that is the panel given the key (name or label) and the comparison used, and
// shown.
LegendsFromNamesResult run_legends_from_names(MainWindow& w, const LegendsFromNamesOptions& o) {
    GroupDocument doc = w.state().groups();
    const LegendsFromNamesResult r = legends_from_names(doc, o);
    legend_grid(w).refresh();
    w.table_changed();
    user_prompt().show_message(r.message);
    grouping_panel(w).set_key_and_comparison(o.by_label, r.comparison);
    show_grouping_panel(w, true);
    return r;
}

// The message dialog's input row is shared, so its five texts are saved here and restored below
// whatever the answer.
bool legends_from_names_command(MainWindow& w) {
    MessageDialog& d = w.message_dialog();
    // The input row belongs to whichever command asks; its texts are put back afterwards.
    const QString saved[] = {d.label3()->text(), d.edit1()->text(), d.label5()->text(),
                             d.edit2()->text(), d.label4()->text()};
    // The minimum count starts at "2" and the character count starts empty.
    d.label3()->setText(msg(867));
    d.edit1()->setText(QStringLiteral("2"));
    d.label5()->setText(msg(937));
    d.edit2()->clear();
    d.label4()->clear();
    d.set_input_row_visible(true);
    const char a = d.ask_user(message_text(170), "ONE", legend_source_question(false),
                              message_text(1110), message_text(1109));
    // The boxes must be read before the restore below writes the saved texts back into them; 'N'
    // selects labels and 'O' selects names.
    LegendsFromNamesOptions o;
    o.min_count = ss(d.edit1()->text());
    o.characters = ss(d.edit2()->text());
    o.by_label = a == 'N';
    o.legend_row = w.state().legend_row;
    // The restore comes before the cancel test, so a cancelled question also leaves the dialog as
    // it was.
    d.set_input_row_visible(false);
    d.label3()->setText(saved[0]);
    d.edit1()->setText(saved[1]);
    d.label5()->setText(saved[2]);
    d.edit2()->setText(saved[3]);
    d.label4()->setText(saved[4]);
    // Any answer other than 'O' or 'N' cancels without touching the groups.
    if (a != 'O' && a != 'N') return false;
    // The minimum count must hold digits and may not be empty, while the character count may be
    // empty; for example, a minimum of "2a" stops the command with the message followed by "<2a>".
    for (const auto& [text, empty_allowed] :
         {std::pair{o.min_count, false}, std::pair{o.characters, true}}) {
        if (!whole_number_or_empty(text, empty_allowed)) {
            user_prompt().show_message(message_text(kNotAWholeNumber) + " <" + text + ">");
            return false;
        }
    }
    // The result is not needed here because run_legends_from_names already reports it.
    run_legends_from_names(w, o);
    return true;
}

// Asks the same question with the extra paragraph about the first rows, but without the input row;
// 'N' again selects labels.
bool names_to_legends_command(MainWindow& w) {
    const char a = user_prompt().ask_user(message_text(170), "ONE", legend_source_question(true),
                                          message_text(1110), message_text(1109));
    if (a != 'O' && a != 'N') return false;
    GroupDocument doc = w.state().groups();
    names_to_legends(doc, a == 'N');
    legend_grid(w).refresh();
    w.table_changed();
    return true;
}

void install_group_commands(MainWindow& w) {
    Captions& c = w.captions();
    auto* menu = new QMenu(&w);
    menu->setObjectName(QStringLiteral("menu_groups"));
    c.bind(menu, kGroupsMenu);
    // The Groups menu is inserted just before the help menu in the menu bar.
    w.menuBar()->insertMenu(w.help_menu()->menuAction(), menu);

    auto* choose = new QAction(&w);
    choose->setObjectName(QStringLiteral("action_group_of_analysis"));
    c.bind(choose, kGroupOfAnalysis);
    menu->addAction(choose);
    QObject::connect(choose, &QAction::triggered, &w, [&w] {
        // The view gives a 0-based row, or -1 when there is no current index; adding 1 makes it
        // 1-based, so no current index gives 0, which the test below rejects.
        const int row = w.table_view().currentIndex().row() + 1;
        if (row < 1 || row > w.state().table.analysis_count()) {
            user_prompt().show_message(message_text(kNoCurrentAnalysis));
            return;
        }
        // From the table the group window gives a group; labels belong to the diagrams.
        group_window(w).open_for_analysis(StyleWindow::Piper, row);
    });

    // The legend of the groups, its buttons and the automatic commands, beside the table.
    auto* box = new QGroupBox;
    box->setObjectName(QStringLiteral("legend_panel"));
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(4, 4, 4, 4);
    auto* count = new QLabel;
    count->setObjectName(QStringLiteral("legend_group_count"));
    c.bind(count, kGroupCountCaption);
    v->addWidget(count);
    auto* grid = new LegendGrid(w);
    grid->setMinimumHeight(190);
    grid->setMaximumHeight(230);
    w.floating_help().add(grid, kLegendGridHelp);
    v->addWidget(grid);
    // A help of 0 adds no floating help; the button is added to whichever layout is passed in.
    auto button = [&](QBoxLayout* into, const char* name, int caption, int help) {
        auto* b = new QPushButton;
        b->setObjectName(QLatin1String(name));
        c.bind(b, caption);
        if (help) w.floating_help().add(b, help);
        into->addWidget(b);
        return b;
    };
    auto* row = new QHBoxLayout;
    QPushButton* copy = button(row, "legend_copy", kCopy, kCopyHint);
    c.bind_hint(copy, kCopyHint);
    QPushButton* paste = button(row, "legend_paste", kPaste, kPasteHelp);
    QPushButton* sort = button(row, "legend_sort", kSort, kSortHelp);
    v->addLayout(row);
    QObject::connect(copy, &QPushButton::clicked, grid, &LegendGrid::copy_to_clipboard);
    QObject::connect(paste, &QPushButton::clicked, grid, &LegendGrid::paste_from_clipboard);
    QObject::connect(sort, &QPushButton::clicked, grid, &LegendGrid::sort_from_current);
    QPushButton* from_names =
        button(v, "button_legends_from_names", kLegendsFromNames, kLegendsFromNamesHelp);
    QPushButton* to_legends =
        button(v, "button_names_to_legends", kNamesToLegends, kNamesToLegendsHelp);
    QPushButton* toggle = button(v, "button_grouping_panel", kGroupingToggle, kGroupingToggleHelp);
    // The toggle is checkable so that it can mirror whether the panel is visible.
    toggle->setCheckable(true);

    auto* panel = new GroupingPanel(w);
    panel->hide();
    // Both widgets go in at the same index, and the box, inserted second, ends up above the panel;
    // with 5 items, for example, at is 4, the box lands at 4, the panel at 5 and the closing
    // stretch at 6.
    const int at = std::max(w.side_panel()->count() - 1, 0);  // before the closing stretch
    w.side_panel()->insertWidget(at, panel);
    w.side_panel()->insertWidget(at, box);

    menu->addSeparator();
    auto add_item = [&](const char* name, int caption) {
        auto* a = new QAction(&w);
        a->setObjectName(QLatin1String(name));
        c.bind(a, caption);
        menu->addAction(a);
        return a;
    };
    QAction* from_names_item = add_item("action_legends_from_names", kLegendsFromNames);
    QAction* to_legends_item = add_item("action_names_to_legends", kNamesToLegends);
    QAction* toggle_item = add_item("action_grouping_panel", kGroupingToggle);
    // The menu item is checkable as well, so it mirrors the panel's state like the button does.
    toggle_item->setCheckable(true);

    // The button and the menu item share each slot, and the commands' return values are ignored.
    auto from_names_slot = [&w] { legends_from_names_command(w); };
    auto to_legends_slot = [&w] { names_to_legends_command(w); };
    auto toggle_slot = [&w](bool on) { show_grouping_panel(w, on); };
    QObject::connect(from_names, &QPushButton::clicked, &w, from_names_slot);
    QObject::connect(from_names_item, &QAction::triggered, &w, from_names_slot);
    QObject::connect(to_legends, &QPushButton::clicked, &w, to_legends_slot);
    QObject::connect(to_legends_item, &QAction::triggered, &w, to_legends_slot);
    // Toggling either control shows or hides the panel, and show_grouping_panel sets the other
    // control to match without re-emitting its signal.
    QObject::connect(toggle, &QPushButton::toggled, &w, toggle_slot);
    QObject::connect(toggle_item, &QAction::toggled, &w, toggle_slot);

    // A read, an import or a grouping command shows the table again: the legend follows.
    QObject::connect(&w, &MainWindow::table_reloaded, grid, &LegendGrid::refresh);
    // Group cells typed or double-clicked may take the last undo record out of step.
    QObject::connect(&w.table_model(), &QAbstractItemModel::dataChanged, panel, [panel] {
        // A hidden panel is skipped here; show_grouping_panel updates its undo button when the
        // panel is shown.
        if (panel->isVisible()) panel->update_undo_button();
    });
}

}  // namespace hydrales::gui
