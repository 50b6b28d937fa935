/*
 * Shows and edits the style settings of one style window, in ten columns with one row per group of
 * the main window's group document. Typed text goes through set_style_cell, double-clicks on check
 * columns through toggle_style_cell, and F9 through copy_style_down; changed() then spreads the
 * grid and emits styles_changed. Right-clicks on colour columns go through set_group_colour
 * instead. refresh rebuilds every item from the document, and mouse moves over cells or headers
 * show the column's help.
 */
#include "gui/group_style_grid.h"

#include <QColorDialog>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include "core/app/user_prompt.h"
#include "core/groups/group_style_table.h"
#include "core/i18n/message_catalogue.h"
#include "gui/main_window.h"
#include "gui/qt_text.h"

namespace hydrales::gui {

namespace {

QColor to_qcolor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

bool is_check_column(int col) {
    return col == GroupStyleTable::kShownCol || col == GroupStyleTable::kTiltedCol ||
           col == GroupStyleTable::kFilledCol || col == GroupStyleTable::kCrossCol;
}

bool is_colour_column(int col) {
    return col == GroupStyleTable::kGroupCol || col == GroupStyleTable::kBorderCol;
}

}  // namespace

GroupStyleGrid::GroupStyleGrid(MainWindow& main, StyleWindow window, QWidget* parent)
    : QTableWidget(parent), main_(main), window_(window) {
    setObjectName(QStringLiteral("group_style_grid"));
    setColumnCount(10);
    setRowCount(kGroupCount);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(GroupStyleTable::kLegendCol, QHeaderView::Stretch);
    // The default chooser opens the Qt colour dialog at the current colour. A cancelled dialog
    // gives an invalid colour, which becomes nullopt, so the caller changes nothing.
    choose_colour = [this](Rgb initial, const QString& title) -> std::optional<Rgb> {
        const QColor c = QColorDialog::getColor(to_qcolor(initial), this, title);
        if (!c.isValid()) return std::nullopt;
        return Rgb{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                   static_cast<std::uint8_t>(c.blue())};
    };
    // The help follows the mouse over the columns, without a button pressed.
    viewport()->setMouseTracking(true);
    // With tracking on, the header viewport reports mouse moves with no button held, and the
    // filter below turns them into column help.
    horizontalHeader()->setMouseTracking(true);
    horizontalHeader()->viewport()->installEventFilter(this);
    // Double-clicks toggle or activate; itemChanged carries typed edits into the document.
    connect(this, &QTableWidget::cellDoubleClicked, this, &GroupStyleGrid::cell_double_clicked);
    connect(this, &QTableWidget::itemChanged, this, &GroupStyleGrid::store_edit);
    refresh();
}

GroupDocument GroupStyleGrid::document() {
    return main_.state().groups();
}

void GroupStyleGrid::set_style_window(StyleWindow w) {
    window_ = w;
    refresh();
}

void GroupStyleGrid::refresh() {
    // While filling_ is set, store_edit ignores the itemChanged signals that setItem raises for
    // each new item.
    filling_ = true;
    GroupDocument doc = document();
    const GroupStyleTable& styles = style_grid(doc, window_);
    QStringList headers;
    // Row 0 of the style table holds the column titles. Grid row g - 1 shows group g, so grid row
    // 0 is group 1.
    for (int c = 0; c < 10; ++c) headers << qs(styles.cell(0, c));
    setHorizontalHeaderLabels(headers);
    for (int g = 1; g <= kGroupCount; ++g) {
        for (int c = 0; c < 10; ++c) {
            auto* item = new QTableWidgetItem(qs(styles.cell(g, c)));
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // Only text columns take typing; check columns change by double-click and colour
            // columns by right-click.
            if (!is_check_column(c) && !is_colour_column(c)) flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            if (c == GroupStyleTable::kGroupCol) {
                item->setBackground(to_qcolor(doc.colours.fill(g)));
                item->setForeground(Qt::black);
            } else if (c == GroupStyleTable::kBorderCol) {
                item->setBackground(to_qcolor(doc.colours.border(g)));
                item->setText(QString());
            } else if (is_check_column(c)) {
                item->setTextAlignment(Qt::AlignCenter);
            }
            setItem(g - 1, c, item);
        }
    }
    filling_ = false;
}

// Finishes an edit: spreads the style grid, rebuilds the items only when show_again is true, then
// tells listeners through styles_changed.
void GroupStyleGrid::changed(bool show_again) {
    GroupDocument doc = document();
    spread_style_grid(doc, window_);
    if (show_again) refresh();
    emit styles_changed();
}

void GroupStyleGrid::store_edit(QTableWidgetItem* item) {
    if (filling_ || !item) return;
    const int col = item->column();
    if (is_check_column(col) || is_colour_column(col)) return;
    GroupDocument doc = document();
    set_style_cell(doc, window_, item->row() + 1, col, ss(item->text()));
    // The grid already shows the edit; rebuilding its items here would delete the one whose
    // change is being reported.
    changed(false);
}

void GroupStyleGrid::cell_double_clicked(int row, int col) {
    if (row < 0 || row >= kGroupCount) return;
    if (is_check_column(col)) {
        GroupDocument doc = document();
        // toggle_style_cell reports whether anything changed; only then is the grid spread and
        // rebuilt.
        if (toggle_style_cell(doc, window_, row + 1, col)) changed();
        return;
    }
    // A double-click on any other column hands the group number, row + 1, to row_activated.
    emit row_activated(row + 1);
}

void GroupStyleGrid::cell_right_clicked(int row, int col) {
    if (row < 0 || row >= kGroupCount || !is_colour_column(col)) return;
    const bool border = col == GroupStyleTable::kBorderCol;
    const int group = row + 1;
    GroupDocument doc = document();
    const Rgb initial = border ? doc.colours.border(group) : doc.colours.fill(group);
    const QString title =
        qs(style_grid(doc, window_).cell(0, col)) + QStringLiteral(" ") + QString::number(group);
    const auto chosen = choose_colour(initial, title);
    if (!chosen) return;
    set_group_colour(doc, group, border, *chosen);
    // A colour change rebuilds the items without spreading the style grid.
    refresh();
    emit styles_changed();
}

void GroupStyleGrid::copy_cell_down(int row, int col) {
    if (row < 0 || row >= kGroupCount || col < 0 || col >= 10) return;
    GroupDocument doc = document();
    std::string question;
    if (is_colour_column(col)) {
        question = " couleur";
    } else {
        const std::string& text = style_grid(doc, window_).cell(row + 1, col);
        // An empty cell is named "< > " in the question, followed by message 303.
        question = (text.empty() ? std::string("< > ") : text) + message_text(303);
    }
    // Only the answer 'O' goes on to copy the cell down.
    if (user_prompt().ask_user(std::string(), "ON", question) != 'O') return;
    copy_style_down(doc, window_, row + 1, col);
    changed();
}

QString GroupStyleGrid::column_help(int col) {
    // Messages 658.. describe the ten columns in grid order; the second line says how the
    // column is edited; the legend adds that it is the main window's legend too.
    if (col < 0 || col >= 10) return msg(657);
    int how = 671;
    // For example, column 4 as a text column other than size, sides or thickness gives message
    // 662, a line break, then message 671.
    if (is_check_column(col))
        how = 668;
    else if (is_colour_column(col))
        how = 669;
    else if (col == GroupStyleTable::kSizeCol || col == GroupStyleTable::kSidesCol ||
             col == GroupStyleTable::kThicknessCol)
        how = 670;
    QString text = msg(658 + col) + QLatin1Char('\n') + msg(how);
    if (col == GroupStyleTable::kLegendCol) text += QLatin1Char('\n') + msg(672);
    return text;
}

void GroupStyleGrid::show_help(int col) {
    // Repeated moves within one column leave the help alone and emit nothing.
    if (col == help_col_) return;
    help_col_ = col;
    const QString text = column_help(col);
    if (help_box_) help_box_->setText(text);
    emit help_changed(text);
}

bool GroupStyleGrid::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::MouseMove)
        show_help(columnAt(static_cast<QMouseEvent*>(event)->position().toPoint().x()));
    return QTableWidget::viewportEvent(event);
}

bool GroupStyleGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == horizontalHeader()->viewport() && event->type() == QEvent::MouseMove)
        show_help(horizontalHeader()->logicalIndexAt(
            static_cast<QMouseEvent*>(event)->position().toPoint()));
    return QTableWidget::eventFilter(watched, event);
}

void GroupStyleGrid::keyPressEvent(QKeyEvent* event) {
    // F9 needs a current cell; every other key keeps the table's own handling.
    if (event->key() == Qt::Key_F9 && currentIndex().isValid()) {
        copy_cell_down(currentRow(), currentColumn());
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void GroupStyleGrid::contextMenuEvent(QContextMenuEvent* event) {
    // The scroll area hands the event over in viewport coordinates.
    const QModelIndex index = indexAt(event->pos());
    // A right-click on no cell does nothing, and this handler never opens a menu.
    if (index.isValid()) cell_right_clicked(index.row(), index.column());
}

}  // namespace hydrales::gui
