#include "core/chem/activity.h"

#include <cmath>

namespace hydrales {

double water_relative_permittivity(double t) {
    // Bradley and Pitzer's fit: the permittivity at 1000 bar corrected down to 1 atm.
    const double tk = t + 273.15;
    const double p_bar = 1.01325;
    const double eps_1000 = 342.79 * std::exp(-5.0866e-3 * tk + 9.4690e-7 * tk * tk);
    const double c = -2.0525 + 3115.9 / (tk - 182.89);
    const double b = -8032.5 + 4.2142e6 / tk + 2.1417 * tk;
    return eps_1000 + c * std::log((b + p_bar) / (b + 1000.0));
}

double water_density(double t) {
    const double t2 = t * t, t3 = t2 * t, t4 = t3 * t, t5 = t4 * t;
    const double kg_m3 = (999.83952 + 16.945176 * t - 7.9870401e-3 * t2 - 46.170461e-6 * t3 +
                          105.56302e-9 * t4 - 280.54253e-12 * t5) /
                         (1 + 16.879850e-3 * t);
    return kg_m3 / 1000.0;
}

DebyeHuckelConstants debye_huckel_constants(double t_kelvin) {
    // A = e³ (2 N_A ρ)^½ / (ln 10 · 8π (ε0 ε k T)^3/2) and B = e (2 N_A ρ / ε0 ε k T)^½ gathered
    // into the two usual numeric factors, with ρ in g/cm³ and B per ångström.
    const double t_c = t_kelvin - 273.15;
    const double eps_t = water_relative_permittivity(t_c) * t_kelvin;
    const double sqrt_rho = std::sqrt(water_density(t_c));
    return {1.82483e6 * sqrt_rho / std::pow(eps_t, 1.5), 50.2916 * sqrt_rho / std::sqrt(eps_t)};
}

double log_gamma(ActivityModel model, int z, double size_a, double b, double i, double sqrt_i,
                 const DebyeHuckelConstants& dh) {
    if (z == 0) return model == ActivityModel::WateqDebyeHuckel ? b * i : 0.0;
    const double az2 = dh.a * z * z;
    switch (model) {
        case ActivityModel::WateqDebyeHuckel:
            return -az2 * sqrt_i / (1 + dh.b * size_a * sqrt_i) + b * i;
        case ActivityModel::SimpleDebyeHuckel:
            return -az2 * sqrt_i;
        case ActivityModel::DebyeHuckel:
            return -az2 * sqrt_i / (1 + dh.b * size_a * sqrt_i);
        case ActivityModel::Guntelberg:
            return -az2 * sqrt_i / (1 + sqrt_i);
        case ActivityModel::Davies:
            return -az2 * (sqrt_i / (1 + sqrt_i) - 0.3 * i);
    }
    return 0.0;
}

}  // namespace hydrales
