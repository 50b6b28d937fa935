#pragma once
// Where the table's cursor and its horizontal scroll go: the column navigation buttons, and the
// rule that keeps the current cell on screen before the cursor keys and the wheel move it.
namespace hydrales {

class AnalysisTable;

/// The column navigation buttons beside the table.
enum class ColumnJump { Start, Back, Cations, Anions, Forward, End };

/// The leftmost scrolling column after a navigation button, from the current one `leftmost`:
/// "<< Début" the first scrolling column, "<" and ">" ten columns, "Cations" the column "Ca",
/// "Anions" the column "HCO3", "Fin >>" the column 26 before the end; always within the table's
/// scrolling columns. The button then makes that column current.
int column_after_jump(const AnalysisTable& table, ColumnJump jump, int leftmost);

/// The visible part of the table's scrolling area.
struct VisibleCells {
    int first_column = 0;  ///< leftmost visible scrolling column
    int columns = 1;       ///< number of visible scrolling columns
    int fixed_columns = 0;
    int top_row = 1;  ///< top visible data row
    int rows = 1;     ///< number of visible data rows
};

struct CellPosition {
    int row = 1, col = 0;
    bool operator==(const CellPosition&) const = default;
};

/// `keep_cursor_visible`: a current column left of the leftmost visible scrolling column, or
/// more than (visible + fixed columns) right of it, becomes that leftmost column; the current
/// row likewise with the top visible row.
CellPosition keep_cursor_visible(CellPosition current, const VisibleCells& view);

/// The mouse wheel over the table: the visibility rule, then one row down (wheel down, unless
/// on the last row) or up (unless on row 1).
CellPosition wheel_move(CellPosition current, const VisibleCells& view, bool down, int last_row);

}  // namespace hydrales
