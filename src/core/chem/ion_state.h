#pragma once
// The working values of one analysis during the compute pass.
#include <array>

#include "core/chem/ion_table.h"

namespace hydrales {

/// The working values of one species in the current analysis.
struct SpeciesValues {
    double c_mmol_l = 0;           ///< concentration, mmol/L
    double value_mg_l = 0;         ///< value read from the cell (after clipping and factor), mg/L
    double equivalents_meq_l = 0;  ///< |charge| × c, meq/L
    double ionic_term = 0;         ///< c × charge² / 1000, the species' share of 2 I (mol/L)
    double log_gamma = 0;
    double gamma = 1;
    double activity_mmol_l = 0;  ///< γ × c, mmol/L
};

/// One entry per species of the IonTable, index 1..31. A species is refreshed only when it is
/// read in the current analysis, so a species without a column keeps c = 0.
struct SpeciesState {
    std::array<SpeciesValues, IonTable::kSpeciesCount + 1> values{};

    SpeciesValues& operator[](int index) { return values[static_cast<std::size_t>(index)]; }
    const SpeciesValues& operator[](int index) const {
        return values[static_cast<std::size_t>(index)];
    }
    /// Returns every species to zero concentration and γ = 1.
    void reset() { values.fill(SpeciesValues{}); }
};

/// Sums of one ion reading of an analysis.
struct RowSums {
    double cations_meq_l = 0;
    double anions_meq_l = 0;
    double dissolved_solids_mg_l = 0;
    double ionic_strength = 0;  ///< I, mol/L
    double sqrt_ionic_strength = 0;
    double conductivity_us_cm = 0;           ///< Σ |z| a λ × 1.109 at 25 °C
    double measured_conductivity_us_cm = 0;  ///< the "c25°C" cell, 0 when empty
};

}  // namespace hydrales
