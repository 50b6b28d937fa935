#pragma once
// What the constants window does with its grid besides evaluating it: finding a reaction by
// text and copying a block of rows as tab-separated text.
#include <string>
#include <string_view>

#include "core/chem/constant_table.h"

namespace hydrales {

/// Returns the first row after current_row (forward) or before it (backward) whose
/// "minéral_ions" or "équilibre" cell contains text, ignoring case and the spaces around text;
/// -1 when none. Rows run from 1 to row_count() - 1.
int find_constant_row(const ConstantTable& table, std::string_view text, int current_row,
                      bool forward);

/// Returns the header row and then rows top..bottom, each cell of columns left..right followed
/// by a tab, one CR LF line per row (the text the window puts on the clipboard).
std::string constants_copy_text(const ConstantTable& table, int top, int bottom, int left,
                                int right);

}  // namespace hydrales
