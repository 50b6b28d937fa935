#pragma once
// The analysis table as a Qt model: rows are the analyses (grid rows 1..), columns the table's
// columns, the header row is the horizontal header. The model reads core's table directly, so a
// full table of 10,496 analyses costs nothing until its cells are painted.
#include <QAbstractTableModel>
#include <functional>
#include <string>
#include <vector>

#include "core/groups/group_colour_table.h"
#include "core/table/analysis_table.h"
#include "core/table/view_rules.h"

namespace hydrales::gui {

class AnalysisTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    AnalysisTableModel(AnalysisTable& table, const GroupColourTable& colours,
                       QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    /// Tells whether the cells of a table column can be typed into (unset: none can).
    std::function<bool(int column)> cell_editable;
    /// Receives a cell typed into directly (grid row, column, text); unset: the text is stored.
    std::function<void(int row, int column, std::string text)> cell_typed;

    AnalysisTable& table() { return table_; }
    const AnalysisTable& table() const { return table_; }

    /// The colour block of a column's header.
    HeaderBlock header_block(int column) const;

    /// Tells the model which cell is current (model coordinates; −1 for none), so that the
    /// current row and cell are highlighted and column "n" of that row loses its group colour.
    void set_current(int row, int column);
    int current_row() const { return current_row_; }

    /// Re-reads the whole table after it changed shape (reading a file, inserting rows…).
    void reload();
    /// Repaints rows first..last (model rows) after their cells changed.
    void cells_changed(int first_row, int last_row);

  private:
    void refresh_blocks();
    AnalysisTable& table_;
    const GroupColourTable& colours_;
    std::vector<HeaderBlock> blocks_;
    int current_row_ = -1;
    int current_column_ = -1;
};

}  // namespace hydrales::gui
