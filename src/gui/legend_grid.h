#pragma once
// The group legend beside the main table: one row per group with its number, its legend text
// and its fill and border colours painted. The current row is the group that a double-click on
// a "Groupe" cell of the table gives, and where pasting and sorting start.
//
// Legends are edited in place; F9 copies a legend into every row below after a question; the
// colours are chosen in a diagram's style grid (a right-click on them says so). Every change
// goes on to the three style grids at once, so that the diagrams and the dataset file agree.
#include <QTableWidget>

#include "core/groups/grouping.h"

namespace hydrales::gui {

class MainWindow;

class LegendGrid : public QTableWidget {
    Q_OBJECT
  public:
    explicit LegendGrid(MainWindow& main, QWidget* parent = nullptr);

    /// Shows the legend and the group colours again (after a change made elsewhere).
    void refresh();
    /// The current legend row: the group 1..30 the table's whole-column and double-click
    /// commands give.
    int current_group() const;
    /// Makes a group the current row.
    void set_current_group(int group);

    /// F9 on a row: after a question made of the legend, copies it into every row below.
    void copy_legend_down(int group);
    /// A right-click on a cell: a colour cell says where colours are chosen.
    void cell_right_clicked(int group, int col);
    /// "Copier": the legends to the clipboard, then the message that says so.
    void copy_to_clipboard();
    /// "Coller": after a question, the clipboard lines into the legends from the current row.
    void paste_from_clipboard();
    /// "Trier": after a question, the legends from the current row on sorted in that range.
    void sort_from_current();

  signals:
    /// The legends changed (the style grids already follow).
    void legends_changed();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    GroupDocument document();
    void store_edit(QTableWidgetItem* item);
    void after_change();

    MainWindow& main_;
    bool filling_ = false;
};

}  // namespace hydrales::gui
