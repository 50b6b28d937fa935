#pragma once
// The analysis table on screen: a table view whose leading columns stay in place while the rest
// scrolls sideways (an overlaid view shows them), with the coloured header row. A double-click
// on the header of "n", "Nom", "Libellé", "Date" or "Groupe" changes how many columns stay fixed.
#include <QTableView>

namespace hydrales::gui {

class AnalysisTableModel;

class AnalysisTableView : public QTableView {
    Q_OBJECT
  public:
    explicit AnalysisTableView(AnalysisTableModel* model, QWidget* parent = nullptr);

    /// The number of leading columns that stay in view (the table's own count).
    int fixed_columns() const;
    /// Sets the number of fixed columns (0..column count) and scrolls right if needed so that
    /// the first scrolling column shows beside them.
    void set_fixed_columns(int count);
    /// Applies the header double-click rule to column `logical`.
    void header_double_clicked(int logical);
    /// Re-applies column widths and the fixed columns after the table changed shape.
    void table_reloaded();

    /// Scrolls a cell into view; a cell of a fixed column only needs its row to show.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    /// The overlaid view that shows the fixed columns (for tests).
    QTableView* fixed_view() const { return fixed_; }

  signals:
    void fixed_columns_changed(int count);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

  private:
    int fixed_width() const;
    void update_fixed_geometry();
    void apply_column_widths();
    void sync_fixed_columns();

    AnalysisTableModel* model_;
    QTableView* fixed_;
    bool syncing_ = false;
};

}  // namespace hydrales::gui
