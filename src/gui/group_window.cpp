/*
 * Lets a diagram give one analysis, or every analysis of a painted region, the group of a chosen
 * style row, and show or remove their labels on the clicked sub-diagram. The constructor lays out
 * three areas: selectable fields for the analysis, the caller's GroupStyleGrid with Ok, Cancel and
 * a help box, and the label buttons. open_for_analysis and open_for_selection fill rows_ and the
 * fields, then open_common points the grid at the caller's style table and shows the window.
 * give_group, set_label and set_every_label take a GroupDocument from the main state, call
 * main_.table_changed() and close the window. group_window() keeps one instance per main window
 * through a holder object.
 */
#include "gui/group_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

#include "core/app/user_prompt.h"
#include "core/groups/batch_selection.h"
#include "core/groups/group_style_table.h"
#include "core/groups/label_letters.h"
#include "core/i18n/message_catalogue.h"
#include "core/table/analysis_table.h"
#include "core/text/strings.h"
#include "gui/captions.h"
#include "gui/group_style_grid.h"
#include "gui/main_window.h"
#include "gui/qt_text.h"

namespace hydrales::gui {

namespace {

// Rows count from 1. A missing header, or a row outside 1..analysis_count(), gives an empty
// string, so callers need not check either case.
std::string cell_of(const AnalysisTable& t, int row, const char* header) {
    const int col = t.find_column(header);
    return col >= 0 && row >= 1 && row <= t.analysis_count() ? t.cell(row, col) : std::string();
}

// The label letters or mark the caller shows for an analysis ("repère courant").
std::string current_marks(const AnalysisTable& t, StyleWindow caller, int row) {
    // Piper's cell is returned as it stands and XY's is trimmed. Riverside breaks out to the empty
    // string, because it shows no marks.
    switch (caller) {
        case StyleWindow::Piper:
            return cell_of(t, row, "Piper");
        case StyleWindow::Xy:
            return std::string(trim_view(cell_of(t, row, "XY")));
        case StyleWindow::Riverside:
            break;
    }
    return {};
}

}  // namespace

GroupWindow::GroupWindow(MainWindow& main) : QDialog(nullptr), main_(main) {
    setObjectName(QStringLiteral("group_window"));
    Captions& c = main.captions();
    // The numbers handed to Captions::bind here and below are caption ids, so the texts follow the
    // catalogue.
    c.bind(this, 1560);

    auto* analysis = new QGridLayout;
    // Puts the title in row 0 and the value in row 1 of the same column, and returns the value
    // label. The value is selectable with the mouse, so its text can be copied.
    auto add_field = [&](int column, int caption, const char* name) {
        auto* title = new QLabel(this);
        c.bind(title, caption);
        auto* value = new QLabel(this);
        value->setObjectName(QString::fromLatin1(name));
        value->setFrameShape(QFrame::StyledPanel);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        analysis->addWidget(title, 0, column);
        analysis->addWidget(value, 1, column);
        return value;
    };
    number_value_ = add_field(0, 1571, "group_window_number");
    name_value_ = add_field(1, 1572, "group_window_name");
    group_value_ = add_field(2, 1573, "group_window_group");
    // Column 1, the name, takes the spare width.
    analysis->setColumnStretch(1, 1);

    auto* group_box = new QGroupBox(this);
    c.bind(group_box, 1561);
    // The grid starts on the Piper table; open_common switches it to the caller's table each time
    // the window opens.
    grid_ = new GroupStyleGrid(main, StyleWindow::Piper, group_box);
    auto* ok = new QPushButton(group_box);
    ok->setObjectName(QStringLiteral("group_window_ok"));
    c.bind(ok, 1564);
    ok->setDefault(true);
    auto* cancel = new QPushButton(group_box);
    cancel->setObjectName(QStringLiteral("group_window_cancel"));
    c.bind(cancel, 1565);
    auto* group_buttons = new QHBoxLayout;
    group_buttons->addWidget(ok);
    group_buttons->addWidget(cancel);
    group_buttons->addStretch();
    // The help box under the grid: the mouse over a column says what it holds.
    auto* help = new QLabel(group_box);
    help->setObjectName(QStringLiteral("group_window_help"));
    help->setWordWrap(true);
    // Reserves three text lines plus 8 pixels, so the box keeps its height when the help is short
    // or empty.
    help->setMinimumHeight(help->fontMetrics().lineSpacing() * 3 + 8);
    help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    help->setStyleSheet(
        QStringLiteral("QLabel { background: #ffffe1; border: 1px solid #a0a070; padding: 2px; }"));
    grid_->set_help_box(help);
    auto* group_layout = new QVBoxLayout(group_box);
    group_layout->addWidget(grid_);
    group_layout->addWidget(help);
    group_layout->addLayout(group_buttons);

    // Kept as a member so that open_common can turn every label button on or off at once.
    label_box_ = new QGroupBox(this);
    c.bind(label_box_, 1563);
    auto* letters_title = new QLabel(label_box_);
    c.bind(letters_title, 1562);
    letters_value_ = new QLabel(label_box_);
    letters_value_->setObjectName(QStringLiteral("group_window_letters"));
    auto make_button = [&](int caption, const char* name) {
        auto* b = new QPushButton(label_box_);
        b->setObjectName(QString::fromLatin1(name));
        c.bind(b, caption);
        return b;
    };
    auto* show_label = make_button(1566, "group_window_show_label");
    auto* remove_label = make_button(1567, "group_window_remove_label");
    auto* cancel_label = make_button(1568, "group_window_cancel_label");
    auto* remove_all = make_button(1569, "group_window_remove_all");
    auto* show_all = make_button(1570, "group_window_show_all");
    auto* label_layout = new QGridLayout(label_box_);
    label_layout->addWidget(letters_title, 0, 0);
    label_layout->addWidget(letters_value_, 0, 1, 1, 2);
    label_layout->addWidget(show_label, 1, 0);
    label_layout->addWidget(remove_label, 1, 1);
    label_layout->addWidget(cancel_label, 1, 2);
    label_layout->addWidget(remove_all, 2, 0);
    label_layout->addWidget(show_all, 2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(analysis);
    layout->addWidget(group_box, 1);
    layout->addWidget(label_box_);
    resize(720, 640);

    // The result of give_group is dropped here: with no style row selected it returns false and
    // the window stays open.
    connect(ok, &QPushButton::clicked, this, [this] { give_group(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cancel_label, &QPushButton::clicked, this, &QDialog::reject);
    // The activated row is selected first, so give_group uses it even when the selection was on
    // another row.
    connect(grid_, &GroupStyleGrid::row_activated, this, [this](int group) {
        select_group(group);
        give_group();
    });
    // Style edits made in the grid reach the caller as redraw_requested.
    connect(grid_, &GroupStyleGrid::styles_changed, this, &GroupWindow::redraw_requested);
    connect(show_label, &QPushButton::clicked, this, [this] { set_label(true); });
    connect(remove_label, &QPushButton::clicked, this, [this] { set_label(false); });
    connect(show_all, &QPushButton::clicked, this, [this] { set_every_label(true); });
    connect(remove_all, &QPushButton::clicked, this, [this] { set_every_label(false); });
}

// Each action asks the main state for its GroupDocument at the moment it runs.
GroupDocument GroupWindow::document() {
    return main_.state().groups();
}

void GroupWindow::open_common(StyleWindow caller, char clicked_letter) {
    caller_ = caller;
    clicked_letter_ = clicked_letter;
    grid_->set_style_window(caller);
    // Labels live on the Piper and XY diagrams; the table and the Riverside diagram have none.
    label_box_->setEnabled(clicked_letter != 0 && caller != StyleWindow::Riverside);
    // Kept above the diagram that opened it, whose child it is not.
    QWidget* over = QApplication::activeWindow();
    if (over && over != this && over->windowHandle()) {
        // winId() creates the native window, so windowHandle() is not null before the first
        // show().
        winId();
        windowHandle()->setTransientParent(over->windowHandle());
    }
    // Also brings an already open window back to the front.
    show();
    raise();
    activateWindow();
}

void GroupWindow::open_for_analysis(StyleWindow caller, int row, char clicked_letter) {
    batch_ = false;
    rows_ = {row};
    const AnalysisTable& t = main_.state().table;
    number_value_->setText(qs(std::string(trim_view(cell_of(t, row, "n")))));
    name_value_->setText(qs(cell_of(t, row, "Nom")));
    const std::string group = std::string(trim_view(cell_of(t, row, "Groupe")));
    group_value_->setText(qs(group));
    std::string marks = current_marks(t, caller, row);
    // A 'B' click is shown as 'L'. For example, marks "AC" with letter 'B' show "AC  (L)".
    if (clicked_letter != 0)
        marks += std::string("  (") + (clicked_letter == 'B' ? 'L' : clicked_letter) + ")";
    letters_value_->setText(qs(marks));
    GroupDocument doc = document();
    // The current group's row is selected; none when the group is empty or not listed.
    const int style_row = group.empty() ? 0 : hydrales::style_grid(doc, caller).row_of_group(group);
    // open_common runs first, so the grid already shows the caller's table when the row is
    // selected.
    open_common(caller, clicked_letter);
    select_group(style_row);
}

void GroupWindow::open_for_selection(StyleWindow caller, std::vector<int> rows,
                                     char clicked_letter) {
    batch_ = true;
    rows_ = std::move(rows);
    number_value_->setText(msg(549));
    name_value_->clear();
    group_value_->clear();
    letters_value_->setText(clicked_letter != 0 ? QString(QChar::fromLatin1(
                                                      clicked_letter == 'B' ? 'L' : clicked_letter))
                                                : QString());
    open_common(caller, clicked_letter);
    // No row is preselected in batch mode, so Ok changes nothing until a group is picked.
    select_group(0);
}

int GroupWindow::selected_group() const {
    const auto rows = grid_->selectionModel()->selectedRows();
    // Grid row 0 is group 1, so the first selected row r gives r + 1, and no selection gives 0.
    return rows.isEmpty() ? 0 : rows.first().row() + 1;
}

void GroupWindow::select_group(int group) {
    // The selection is cleared first, so an out-of-range group leaves nothing selected.
    grid_->clearSelection();
    if (group >= 1 && group <= kGroupCount) {
        grid_->selectRow(group - 1);
        grid_->scrollToItem(grid_->item(group - 1, 0));
    }
}

bool GroupWindow::give_group() {
    const int style_row = selected_group();
    if (style_row == 0) return false;
    MainState& st = main_.state();
    GroupDocument doc = document();
    const GroupStyleTable& styles = hydrales::style_grid(doc, caller_);
    if (batch_) {
        // Batch mode leaves the assignment to core. batch_ is reset and batch_finished tells the
        // caller that its region has been used.
        assign_group_to_selection(doc, styles, rows_, style_row);
        batch_ = false;
        emit batch_finished();
    } else if (!rows_.empty()) {
        const int row = rows_.front();
        const int col = st.table.find_column("Groupe");
        if (col >= 0 && row >= 1 && row <= st.table.analysis_count()) {
            // The group name is the trimmed column 0 of the style row; for example, " Lac " is
            // written as "Lac". The modified flag is set only when the cell really changes.
            const std::string group = std::string(trim_view(styles.cell(style_row, 0)));
            if (st.table.cell(row, col) != group) {
                st.table.set_cell(row, col, group);
                st.modified = true;
            }
        }
    }
    // Runs in both modes, even when nothing was written, for example when rows_ is empty.
    main_.table_changed();
    accept();
    return true;
}

void GroupWindow::set_label(bool show) {
    // Without a clicked letter there is no sub-diagram to label, so the window only closes.
    if (clicked_letter_ != 0) {
        GroupDocument doc = document();
        set_labels(doc, caller_, rows_, clicked_letter_, show);
        main_.table_changed();
    }
    accept();
}

void GroupWindow::set_every_label(bool show) {
    const std::string question = message_text(show ? 1127 : 1126);
    // Only 'O' changes the labels; every other answer still closes the window.
    if (user_prompt().ask_user(std::string(), "ON", question) == 'O') {
        GroupDocument doc = document();
        set_all_labels(doc, caller_, show);
        main_.table_changed();
        // redraw_requested goes out here and again from hideEvent when accept() hides the window.
        emit redraw_requested();
    }
    accept();
}

// Every hide, whether accept, reject or a close, asks the caller to redraw.
void GroupWindow::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    emit redraw_requested();
}

GroupWindow& group_window(MainWindow& main) {
    // A window of its own, not a child of the main window: the diagrams that open it disable
    // the main window, and a child window would be disabled with it. The main window's
    // destruction takes it along.
    auto* holder =
        main.findChild<QObject*>(QStringLiteral("group_window_holder"), Qt::FindDirectChildrenOnly);
    if (!holder) {
        holder = new QObject(&main);
        holder->setObjectName(QStringLiteral("group_window_holder"));
        auto* window = new GroupWindow(main);
        holder->setProperty("window", QVariant::fromValue(static_cast<QObject*>(window)));
        // The window is the context object of this connection, so if the window is deleted first,
        // the lambda is disconnected and never runs.
        QObject::connect(holder, &QObject::destroyed, window, [window] { delete window; });
    }
    // Later calls read the pointer back from the holder's property, where only a GroupWindow is
    // ever stored.
    return *static_cast<GroupWindow*>(holder->property("window").value<QObject*>());
}

}  // namespace hydrales::gui
