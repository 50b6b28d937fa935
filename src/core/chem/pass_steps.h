#pragma once
// The steps of the compute pass that belong to conductivity and dissolved solids, the carbonate
// system and saturation, and hardness, ratios and isotopes, each called at its place in a row.
namespace hydrales {

struct RowContext;

/// Silica speciation into "H4SiO4", "H3SiO4", "H2SiO4" and the "SiO2" cell; sets
/// `silica_written` when it rewrote the "SiO2" cell.
void silica_speciation(RowContext& row);
/// The "TDS" cell, from the dissolved-solids sum.
void write_tds_cell(RowContext& row);
/// "cCALC", "cC±%" and "refaire"; may adjust `conductivity_us_cm`.
void conductivity_step(RowContext& row);
/// Saturation indices of calcite, aragonite, dolomite, gypsum and anhydrite.
void saturation_step(RowContext& row);
/// Equilibrium H2CO3 and pCO2, computed CO3, total carbonate and its distribution.
void carbonate_system_step(RowContext& row);
/// Hardness, characteristic ratios, Durov coordinates.
void hardness_and_ratios_step(RowContext& row);
/// Electron activity pe from "eH".
void redox_step(RowContext& row);
/// Carbon-14, carbon-13 and tritium indicators.
void isotope_step(RowContext& row);
/// "Calcul précipitation BCa" classification and correction.
void bca_step(RowContext& row);

}  // namespace hydrales
