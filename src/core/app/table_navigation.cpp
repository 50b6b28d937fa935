/*
 * Computes scroll and cursor positions from plain numbers without changing the table.
 * column_after_jump reads the fixed and total column counts and two column lookups. The cursor
 * functions work on a VisibleCells snapshot that the caller fills in, and wheel_move applies
 * keep_cursor_visible before stepping.
 */
#include "core/app/table_navigation.h"

#include <algorithm>

#include "core/table/analysis_table.h"

namespace hydrales {

// Example: 60 columns, 1 fixed, "Fin" gives 34; ">" from 45 gives min(55, 51) = 51.
int column_after_jump(const AnalysisTable& table, ColumnJump jump, int leftmost) {
    const int fixed = table.fixed_columns;
    const int count = table.column_count();
    int l = leftmost;
    switch (jump) {
        case ColumnJump::Start:
            l = fixed;
            break;
        case ColumnJump::Back:
            l = std::max(leftmost - 10, fixed);
            break;
        case ColumnJump::Cations:
            l = table.find_column("Ca");
            break;
        case ColumnJump::Anions:
            l = table.find_column("HCO3");
            break;
        case ColumnJump::Forward:
            l = std::min(leftmost + 10, count - 9);
            break;
        case ColumnJump::End:
            l = count - 26;
            break;
    }
    // A table without the ion columns, or narrower than a screen, keeps the start in range.
    if (l < 0) l = leftmost;
    // The lower bound is min(fixed, last column), so a table with fewer columns than fixed ones
    // still gets a valid column.
    return std::clamp(l, std::min(fixed, std::max(count - 1, 0)), std::max(count - 1, 0));
}

CellPosition keep_cursor_visible(CellPosition cur, const VisibleCells& v) {
    // A fixed column is never moved, and the right-hand limit allows up to first_column + columns
    // + fixed_columns.
    if (cur.col >= v.fixed_columns &&
        (cur.col < v.first_column || cur.col > v.first_column + v.columns + v.fixed_columns))
        cur.col = v.first_column;
    // A row up to rows + 1 below the top visible row still counts as on screen.
    if (cur.row < v.top_row || cur.row > v.top_row + v.rows + 1) cur.row = v.top_row;
    return cur;
}

CellPosition wheel_move(CellPosition cur, const VisibleCells& v, bool down, int last_row) {
    cur = keep_cursor_visible(cur, v);
    if (down && cur.row < last_row) ++cur.row;
    if (!down && cur.row > 1) --cur.row;
    return cur;
}

}  // namespace hydrales
