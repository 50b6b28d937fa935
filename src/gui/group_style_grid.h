#pragma once
// The group style grid of a symbol diagram (Piper, XY, Riverside): one row per group with its
// colours, legend and symbol. Check-box cells toggle on a double-click, a right-click on the
// "Gr." or "Bord" cell chooses the fill or border colour, F9 copies a cell to every row below.
// Every change goes to the window's copy of the style table, then to the two other copies and
// the legend, so that the three diagrams and the dataset file agree.
#include <QString>
#include <QTableWidget>
#include <functional>
#include <optional>

#include "core/groups/grouping.h"
#include "core/table/colour.h"

class QLabel;

namespace hydrales::gui {

class MainWindow;

class GroupStyleGrid : public QTableWidget {
    Q_OBJECT
  public:
    GroupStyleGrid(MainWindow& main, StyleWindow window, QWidget* parent = nullptr);

    /// The diagram whose copy of the style table the grid shows.
    StyleWindow style_window() const { return window_; }
    void set_style_window(StyleWindow w);
    /// Shows the style table again (after a change made elsewhere).
    void refresh();

    /// Double-click on a cell: toggles a check-box cell; any other cell activates its row.
    void cell_double_clicked(int row, int col);
    /// Right-click on a cell: the colour chooser for "Gr." (fill) and "Bord" (border).
    void cell_right_clicked(int row, int col);
    /// F9 on a cell: after a question, copies the colour or the text to every row below.
    void copy_cell_down(int row, int col);

    /// The help box the grid writes its column help into while the mouse moves over it.
    void set_help_box(QLabel* box) { help_box_ = box; }
    /// The help of a column: what it holds, how it is edited, and for "Légende" that the main
    /// window's legend is the same text.
    static QString column_help(int col);

    /// Chooses a colour (the colour dialog; tests put their own chooser here).
    std::function<std::optional<Rgb>(Rgb initial, const QString& title)> choose_colour;

  signals:
    /// A double-click on a row that is not a check-box cell (the group window's "Ok").
    void row_activated(int group_row);
    /// The style table changed (the calling diagram redraws).
    void styles_changed();

    /// The mouse moved over a column of the grid (-1: over no column): its help is shown.
    void help_changed(const QString& text);

  protected:
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    GroupDocument document();
    void store_edit(QTableWidgetItem* item);
    void changed(bool show_again = true);

    void show_help(int col);

    MainWindow& main_;
    StyleWindow window_;
    bool filling_ = false;
    QLabel* help_box_ = nullptr;
    int help_col_ = -2;
};

}  // namespace hydrales::gui
