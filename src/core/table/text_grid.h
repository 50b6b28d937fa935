#pragma once
// A small grid of text cells: the settings tables of the diagram windows, the group legend and
// the style tables are all kept as text, exactly as the dataset file stores them.
#include <string>
#include <vector>

namespace hydrales {

class TextGrid {
  public:
    TextGrid() = default;
    /// A grid of rows × columns empty cells.
    TextGrid(int rows, int columns);

    int row_count() const { return static_cast<int>(rows_.size()); }
    int column_count() const { return columns_; }
    /// Sets the number of rows; new rows are empty, rows beyond are dropped.
    void set_row_count(int rows);
    /// Sets the number of columns of every row.
    void set_column_count(int columns);

    /// The cell text; cells outside the grid read as empty.
    const std::string& cell(int row, int col) const;
    /// Sets a cell; a cell outside the grid is ignored (the grid keeps its size).
    void set_cell(int row, int col, std::string text);
    /// Empties row r and fills it from fields; fields beyond the columns are dropped.
    void fill_row(int row, std::vector<std::string> fields);
    const std::vector<std::string>& row(int r) const {
        return rows_.at(static_cast<std::size_t>(r));
    }

    bool operator==(const TextGrid&) const = default;

  private:
    std::vector<std::vector<std::string>> rows_;
    int columns_ = 0;
};

}  // namespace hydrales
