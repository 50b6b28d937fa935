/*
 * Keeps a rectangle of text cells as a vector of rows, each sized to columns_, so every row has
 * columns_ cells after any call. Negative sizes clamp to 0, and reads and writes outside the grid
 * do nothing.
 */
#include "core/table/text_grid.h"

#include <algorithm>

namespace hydrales {
namespace {
// cell returns a reference, so an out-of-range read needs an empty string that lives as long as
// the program.
const std::string kEmpty;
}

TextGrid::TextGrid(int rows, int columns)
    : rows_(static_cast<std::size_t>(std::max(rows, 0)),
            std::vector<std::string>(static_cast<std::size_t>(std::max(columns, 0)))),
      columns_(std::max(columns, 0)) {}

void TextGrid::set_row_count(int rows) {
    // New rows are built columns_ wide, so resizing keeps the grid rectangular.
    rows_.resize(static_cast<std::size_t>(std::max(rows, 0)),
                 std::vector<std::string>(static_cast<std::size_t>(columns_)));
}

void TextGrid::set_column_count(int columns) {
    columns_ = std::max(columns, 0);
    for (auto& r : rows_) r.resize(static_cast<std::size_t>(columns_));
}

const std::string& TextGrid::cell(int row, int col) const {
    if (row < 0 || col < 0 || row >= row_count() || col >= columns_) return kEmpty;
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void TextGrid::set_cell(int row, int col, std::string text) {
    if (row < 0 || col < 0 || row >= row_count() || col >= columns_) return;
    rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = std::move(text);
}

void TextGrid::fill_row(int row, std::vector<std::string> fields) {
    if (row < 0 || row >= row_count()) return;
    // Pads a short field list with empty cells or cuts a long one, so the stored row is exactly
    // columns_ wide.
    fields.resize(static_cast<std::size_t>(columns_));
    rows_[static_cast<std::size_t>(row)] = std::move(fields);
}

}  // namespace hydrales
