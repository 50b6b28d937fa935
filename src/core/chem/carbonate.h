#pragma once
// Silica speciation, the carbonate system, saturation indices and the redox potential of one
// analysis, from the activities at the sample temperature.
#include <string>

namespace hydrales {

struct RowContext;

/// Splits the "SiO2" cell into H4SiO4, H3SiO4 and H2SiO4 (mg/L) at the sample pH and
/// temperature, and rewrites the "SiO2" cell as value | mmol/L | log K1 | log K2.
void write_silica_species(RowContext& row);
/// Writes the saturation indices and equilibrium pH of calcite, aragonite and dolomite, the
/// Ryznar and Langelier indices, and the saturation of gypsum and anhydrite; empties each
/// cell whose ions are absent. Fills `row.carbonate.log_co3`.
void write_saturation(RowContext& row);
/// Writes equilibrium H2CO3 and pCO2, computed CO3 and the alkalinity route (total carbonate
/// and its distribution); empties them when HCO3 or a positive alkalinity is missing.
void write_carbonate_system(RowContext& row);
/// Writes pe after the redox potential in the "eH" cell (mV).
void write_redox(RowContext& row);

/// Returns the Ryznar class of an index: "Très incrustante" … "Très fortement corrosive", or
/// "hors cadre" below 4 or for a value that is not a number.
std::string ryznar_class(double ryznar_index);

}  // namespace hydrales
