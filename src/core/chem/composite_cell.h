#pragma once
// Ion cells that hold several "|"-separated fields: the value as entered, the equivalents, γ,
// the activity and, when asked, the concentration factor.
#include <string>
#include <string_view>

namespace hydrales {

/// Returns the n-th (1-based) "|"-separated field of a cell, trimmed; adjacent "|" count as one
/// separator; empty when the cell has fewer fields.
std::string cellField(std::string_view text, int n);

/// Returns the number of "|"-separated fields of a cell (adjacent "|" count as one).
int cell_field_count(std::string_view text);

/// Returns the cell cut after its first n fields (the text before the n-th separator).
std::string_view first_fields(std::string_view text, int n);

/// Rebuilds an ion cell: the value as entered (realigned when the cell already held fields),
/// then equivalents in meq/L (mmol/L for a neutral species), γ and the activity in mmol/L.
std::string ion_cell_text(std::string_view cell, double equivalents, double gamma,
                          double activity_mmol_l);
/// The same written into `out` (its storage is reused from one cell to the next).
void write_ion_cell(std::string& out, std::string_view cell, double equivalents, double gamma,
                    double activity_mmol_l);

}  // namespace hydrales
