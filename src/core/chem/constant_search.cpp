/*
 * Searches and copies over the grid text without changing the table: a case-folded substring
 * search over two columns, and a clamped rectangle written as tab-separated lines.
 */
#include "core/chem/constant_search.h"

#include <algorithm>

#include "core/text/strings.h"

namespace hydrales {

int find_constant_row(const ConstantTable& table, std::string_view text, int current_row,
                      bool forward) {
    // Only the needle is trimmed; an empty needle is found in every cell, so the search then
    // simply moves one row.
    const std::string needle = lower_latin(trim_view(text));
    auto matches = [&](int r) {
        return lower_latin(table.cell(r, ConstantTable::kName)).find(needle) != std::string::npos ||
               lower_latin(table.cell(r, ConstantTable::kReaction)).find(needle) !=
                   std::string::npos;
    };
    const int last = table.row_count() - 1;
    if (forward) {
        // Starting at no less than 1 keeps the header row out of a forward search, even from
        // current_row 0.
        for (int r = std::max(current_row + 1, 1); r <= last; ++r)
            if (matches(r)) return r;
    } else {
        for (int r = std::min(current_row - 1, last); r >= 1; --r)
            if (matches(r)) return r;
    }
    return -1;
}

std::string constants_copy_text(const ConstantTable& table, int top, int bottom, int left,
                                int right) {
    left = std::max(left, 0);
    right = std::min(right, ConstantTable::kColumnCount - 1);
    top = std::max(top, 1);
    bottom = std::min(bottom, table.row_count() - 1);
    std::string out;
    auto add_row = [&](int r) {
        for (int c = left; c <= right; ++c) out += table.cell(r, c) + '\t';
        out += "\r\n";
    };
    // The header line is always written first, so a range with top past bottom yields only that
    // line.
    add_row(0);
    for (int r = top; r <= bottom; ++r) add_row(r);
    return out;
}

}  // namespace hydrales
