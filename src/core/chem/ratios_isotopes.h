#pragma once
// Hardness, characteristic ratios, Durov coordinates and the isotope indicators of one
// analysis.

namespace hydrales {

struct RowContext;

/// Writes hardness, "IEB", the ionic ratios and sums, the Durov coordinates, "Br/Cl" and the
/// residual carbonate activities; empties each ratio whose ions are absent.
void write_hardness_and_ratios(RowContext& row);
/// Writes the carbon sampling volumes ("C14calc", "C13calc"), the tritium ages ("age3H") and
/// the carbon-13 of dissolved carbon in open and closed systems.
void write_isotopes(RowContext& row);

}  // namespace hydrales
