/*
 * Shows the legend table in the main window, one row per group: the group cell, the fill and
 * border colours, and the editable legend text. A typed legend is stored in the state's legend
 * table, and spread_legend then copies it to the style grids. F9, clipboard copy and paste, and
 * sorting go through core functions, then after_change rebuilds the grid and emits
 * legends_changed. filling_ keeps store_edit out while refresh rebuilds the items. The current row
 * is mirrored, counted from 1, into the state's legend_row.
 */
#include "gui/legend_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>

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

// Tells whether every style grid already shows the legend's numbers and texts.
bool style_grids_follow(GroupDocument& doc) {
    for (auto w : {StyleWindow::Piper, StyleWindow::Xy, StyleWindow::Riverside}) {
        const GroupStyleTable& grid = style_grid(doc, w);
        for (int g = 1; g <= kGroupCount; ++g)
            if (grid.cell(g, GroupStyleTable::kGroupCol) !=
                    doc.legend.cell(g, LegendTable::kGroupCol) ||
                grid.cell(g, GroupStyleTable::kLegendCol) != doc.legend.legend(g))
                return false;
    }
    return true;
}

}  // namespace

LegendGrid::LegendGrid(MainWindow& main, QWidget* parent) : QTableWidget(parent), main_(main) {
    setObjectName(QStringLiteral("legend_grid"));
    setColumnCount(4);
    setRowCount(kGroupCount);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Editing starts on a double-click, on the edit key or on any typed key. Only the legend
    // column has items flagged as editable.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(LegendTable::kLegendCol, QHeaderView::Stretch);
    setColumnWidth(LegendTable::kGroupCol, 52);
    setColumnWidth(LegendTable::kFillCol, 36);
    setColumnWidth(LegendTable::kBorderCol, 36);
    connect(this, &QTableWidget::itemChanged, this, &LegendGrid::store_edit);
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        // When there is no current cell (row -1), legend_row keeps its value.
        if (row >= 0) main_.state().legend_row = row + 1;
    });
    refresh();
    // Restores the group saved in legend_row.
    set_current_group(main_.state().legend_row);
}

GroupDocument LegendGrid::document() {
    return main_.state().groups();
}

void LegendGrid::refresh() {
    // setItem fires itemChanged, and filling_ makes store_edit ignore those calls.
    filling_ = true;
    const MainState& st = main_.state();
    QStringList headers;
    // The headers come from row 0 of the legend table.
    for (int c = 0; c < 4; ++c) headers << qs(st.legend.cell(0, c));
    setHorizontalHeaderLabels(headers);
    for (int g = 1; g <= kGroupCount; ++g) {
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem;
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (c == LegendTable::kLegendCol) {
                flags |= Qt::ItemIsEditable;
                item->setText(qs(st.legend.legend(g)));
            } else if (c == LegendTable::kGroupCol) {
                item->setText(qs(st.legend.cell(g, c)));
                item->setTextAlignment(Qt::AlignCenter);
            } else {
                item->setBackground(to_qcolor(c == LegendTable::kFillCol
                                                  ? st.group_colours.fill(g)
                                                  : st.group_colours.border(g)));
            }
            item->setForeground(Qt::black);
            item->setFlags(flags);
            // QTableWidget owns the new item and deletes the one it replaces.
            setItem(g - 1, c, item);
        }
    }
    filling_ = false;
    // set_current_group is called only when the current row differs, and it also rewrites
    // legend_row.
    if (currentRow() != st.legend_row - 1) set_current_group(st.legend_row);
}

int LegendGrid::current_group() const {
    const int row = currentRow();
    // With no current cell the result is group 1, so the actions always have a group to work on.
    return row >= 0 ? row + 1 : 1;
}

void LegendGrid::set_current_group(int group) {
    if (group < 1 || group > kGroupCount) return;
    // Keeps the current column, or column 0 when there is none.
    setCurrentCell(group - 1, std::max(currentColumn(), 0));
    main_.state().legend_row = group;
}

void LegendGrid::store_edit(QTableWidgetItem* item) {
    if (filling_ || !item || item->column() != LegendTable::kLegendCol) return;
    MainState& st = main_.state();
    const int group = item->row() + 1;
    const std::string text = ss(item->text());
    // Unchanged text returns early, so merely opening an editor neither sets the modified flag nor
    // spreads the legend.
    if (st.legend.legend(group) == text) return;
    st.legend.set_legend(group, text);
    st.modified = true;
    GroupDocument doc = document();
    spread_legend(doc);
    emit legends_changed();
}

void LegendGrid::after_change() {
    refresh();
    emit legends_changed();
}

void LegendGrid::copy_legend_down(int group) {
    // The last group has no row below it, so it is ignored, as is any group out of range.
    if (group < 1 || group >= kGroupCount) return;
    const std::string& legend = main_.state().legend.legend(group);
    const std::string question =
        (legend.empty() ? std::string("< > ") : legend) + message_text(303);
    if (user_prompt().ask_user(std::string(), "ON", question) != 'O') return;
    GroupDocument doc = document();
    hydrales::copy_legend_down(doc, group);
    after_change();
}

void LegendGrid::cell_right_clicked(int group, int col) {
    if (group < 1 || group > kGroupCount) return;
    // Colours are not chosen here: the fill and border cells only show message 935, and the other
    // columns do nothing.
    if (col == LegendTable::kFillCol || col == LegendTable::kBorderCol)
        user_prompt().show_message(message_text(935));
}

void LegendGrid::copy_to_clipboard() {
    QApplication::clipboard()->setText(qs(copy_legends(main_.state().legend)));
    user_prompt().show_message(message_text(1579));
}

void LegendGrid::paste_from_clipboard() {
    // The clipboard is read before the question. The paste starts at the current group, and the
    // grid is rebuilt only when paste_legends reports more than 0.
    const std::string text = ss(QApplication::clipboard()->text());
    if (user_prompt().ask_user(message_text(1580), "ON", message_text(1581)) != 'O') return;
    GroupDocument doc = document();
    if (paste_legends(doc, text, current_group()) > 0) after_change();
}

void LegendGrid::sort_from_current() {
    if (user_prompt().ask_user(std::string(), "ON", message_text(936) + " ?") != 'O') return;
    GroupDocument doc = document();
    // Sorting starts at the current group.
    sort_legends(doc, current_group());
    after_change();
}

void LegendGrid::keyPressEvent(QKeyEvent* event) {
    // F9 is left to the editor while a cell is being edited; otherwise it copies the current
    // legend down.
    if (event->key() == Qt::Key_F9 && state() != QAbstractItemView::EditingState) {
        copy_legend_down(current_group());
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void LegendGrid::contextMenuEvent(QContextMenuEvent* event) {
    // The scroll area hands the event over in viewport coordinates.
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid()) cell_right_clicked(index.row() + 1, index.column());
}

void LegendGrid::focusOutEvent(QFocusEvent* event) {
    QTableWidget::focusOutEvent(event);
    // The style grids take the legend when it loses focus; only a real difference is a change
    // of the document.
    GroupDocument doc = document();
    // If the legend is spread on every focus loss, the document could be changed even when the
    // style grids already agree.
    if (!style_grids_follow(doc)) spread_legend(doc);
}

void LegendGrid::changeEvent(QEvent* event) {
    QTableWidget::changeEvent(event);
    // Colours and legends may have changed in a diagram's style grid while the main window
    // was disabled.
    if (event->type() == QEvent::EnabledChange && isEnabled()) refresh();
}

}  // namespace hydrales::gui
