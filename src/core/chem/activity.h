#pragma once
// Ionic strength and activity coefficients of dissolved species: the Debye-Hückel constants of
// water at a temperature and the five forms of log γ the user can choose from.
namespace hydrales {

/// The approximation of log γ, in the order the main window lists them.
enum class ActivityModel : int {
    WateqDebyeHuckel = 0,   ///< -A z² √I / (1 + B å √I) + b I (Truesdell-Jones)
    SimpleDebyeHuckel = 1,  ///< -A z² √I (limiting law)
    DebyeHuckel = 2,        ///< -A z² √I / (1 + B å √I)
    Guntelberg = 3,         ///< -A z² √I / (1 + √I)
    Davies = 4,             ///< -A z² (√I / (1 + √I) - 0.3 I)
};

/// The Debye-Hückel constants of water: A in (L/mol)^½, B in (L/mol)^½ per ångström.
struct DebyeHuckelConstants {
    double a = 0;
    double b = 0;
};

/// Returns the relative permittivity of liquid water at t °C and 1 atm (Bradley and Pitzer, 1979).
double water_relative_permittivity(double t_celsius);
/// Returns the density of liquid water at t °C in g/cm³ (Kell's equation, 0–150 °C).
double water_density(double t_celsius);
/// Returns A and B at a temperature in kelvin, from the permittivity and density of water.
DebyeHuckelConstants debye_huckel_constants(double t_kelvin);

/// Returns log10 γ of a species of charge z with ion size å (ångström) and Truesdell-Jones b
/// (L/mol), at ionic strength I (mol/L) whose square root is sqrt_i. Neutral species get b·I
/// with the WATEQ form and 0 with the others.
double log_gamma(ActivityModel model, int z, double size_a, double b, double ionic_strength,
                 double sqrt_i, const DebyeHuckelConstants& dh);

}  // namespace hydrales
