#pragma once
// The carbonate system of one analysis, shared by the saturation and isotope steps.

namespace hydrales {

/// Results of the carbonate steps for the current analysis; `valid` only when the HCO3
/// activity was positive, so a later step never reuses the values of an earlier analysis.
struct CarbonateState {
    bool valid = false;
    double log_co3 = 0;        ///< log activity (mol/L) of CO3 in equilibrium with HCO3
    double log_h2co3 = 0;      ///< log activity (mol/L) of equilibrium H2CO3
    double co3_mg_l = 0;       ///< computed CO3, mg/L
    bool total_valid = false;  ///< the alkalinity route ran (alkalinity > 0)
    double total_mmol_l = 0;   ///< total carbonate C_T from alkalinity, mmol/L
    double alpha0 = 0, alpha1 = 0, alpha2 = 0;  ///< fractions of H2CO3, HCO3, CO3
};

}  // namespace hydrales
