#pragma once
// Dissolved solids, the conductivity estimate and its deviation from the measured value.
#include <string>

namespace hydrales {

struct RowContext;

/// Writes the "TDS" cell: the dissolved-solids sum, then the dry residue (each meq of HCO3
/// counting 31 mg less).
void write_tds(RowContext& row);
/// Brings the 25 °C conductivity sum to the reference temperature, writes "cCALC", "cC±%"
/// and "refaire", and leaves the adjusted value in `row.conductivity_us_cm`.
void write_conductivity(RowContext& row);

/// Returns κ (µS/cm) brought to the reference temperature t (°C; 0 reads as 25) and
/// compressed above 40000 µS/cm; a reference outside 0–60 °C leaves κ at 25 °C.
double conductivity_at_reference(double kappa_25_us_cm, double reference_c);
/// Returns the "cC±%" text of a deviation in percent: "+N%" above −0.5, else "-N%".
std::string deviation_text(double deviation_percent);
/// Returns the "refaire" advice for a balance and a conductivity deviation (percent) and the
/// equivalents of the row.
std::string redo_advice(const RowContext& row, double balance_percent, double deviation_percent);

}  // namespace hydrales
