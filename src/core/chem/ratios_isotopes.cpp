/*
 * Two pass steps write text into one analysis row from the concentrations, meq values and
 * carbonate state already held by the RowContext. Each step finds its columns once per pass
 * through a thread_local StepColumns and skips any column at position −1. Numbers go out
 * fixed-width through padFixed. A ratio whose ions are absent has its cell cleared rather than set
 * to zero. write_isotopes reads row.carbonate and the row temperature, so its carbon figures
 * follow whatever carbonate state the row holds when it is called.
 */
#include "core/chem/ratios_isotopes.h"

#include <cmath>
#include <string>

#include "core/chem/compute_pass.h"
#include "core/chem/ion_table.h"
#include "core/chem/step_columns.h"
#include "core/table/analysis_table.h"
#include "core/table/cells.h"
#include "core/text/strings.h"

namespace hydrales {

namespace {

// δ13C end members: soil CO2 feeds the gas side of the open and closed system equations, and
// carbonate feeds the closed system's mineral side.
constexpr double kSoilCo2Delta13C = -21.0;  // ‰, soil CO2
constexpr double kCarbonateDelta13C = 0.0;  // ‰, marine carbonate

// A negative position is an absent column, and nothing is written.
void put(RowContext& row, int col, const std::string& text) {
    if (col >= 0) row.table.row(row.row)[static_cast<std::size_t>(col)].assign(text);
}

// When the condition fails the cell is emptied, so a value from an earlier pass does not stay
// behind.
void put_if(RowContext& row, int col, bool condition, double value, int w, int d) {
    if (col < 0) return;
    std::string& cell = row.table.row(row.row)[static_cast<std::size_t>(col)];
    if (condition)
        cell.assign(padFixed(value, w, d));
    else
        cell.clear();
}

// Formats each value with padFixed(v, 4, 3) and separates them with " | ". {1, 2} gives
// padFixed(1) + " | " + padFixed(2).
std::string joined(std::initializer_list<double> values) {
    std::string text;
    for (double v : values) {
        if (!text.empty()) text += " | ";
        text += padFixed(v, 4, 3);
    }
    return text;
}

}  // namespace

void write_hardness_and_ratios(RowContext& row) {
    // The order of these names must match the order of the header texts passed to cols, since c[k]
    // is the position of the k-th text.
    enum {
        Hard,
        Ieb,
        ClHco3,
        NaKCa,
        MgCa,
        SrCa,
        CaMg,
        NaK,
        ClNa,
        SumNaK,
        SumCaMg,
        DurD,
        DurY,
        DurDa,
        DurX,
        BrCl,
        ResCa,
        ResCaMg,
        Count
    };
    // thread_local gives each thread its own cache, and of() looks the columns up again on a new
    // table or pass.
    thread_local StepColumns<Count> cols(
        {"dureté[°THf]", "IEB", "Cl/Cl+HCO3", "Na+K/Na+K+Ca", "Mg/Ca", "Sr/Ca", "Ca/Mg", "Na/K",
         "Cl/Na", "Na+K", "Ca+Mg", "Ca+Mg-Na-K", "Durov_Y_NaK_Ca", "HCO3+CO3-Cl-SO4",
         "Durov_X_SO4_HCO3", "Br/Cl", "Act.Rés.Ca", "Act.Rés.Ca+Mg"});
    const auto& c = cols.of(row);
    auto cc = [&](int i) { return row.species[i].c_mmol_l; };
    auto meq = [&](int i) { return row.meq(i); };

    // Hardness is (Ca + Mg) in mmol/L × 10. Ca 2 and Mg 0.5 give 25, written with no decimals.
    const double hardness = (cc(ion::Ca) + cc(ion::Mg)) * 10;
    put_if(row, c[Hard], hardness > 0, hardness, 3, 0);
    const bool cl = cc(ion::Cl) > 0, ca = cc(ion::Ca) > 0, mg = cc(ion::Mg) > 0;
    const double nak = meq(ion::Na) + meq(ion::K);
    // The conditional expressions keep each division from running when its denominator ion is
    // absent. IEB is 1 − (Na+K)/Cl in meq.
    put_if(row, c[Ieb], cl, cl ? 1 - nak / meq(ion::Cl) : 0, 4, 3);
    put_if(row, c[ClHco3], cl, cl ? meq(ion::Cl) / (meq(ion::HCO3) + meq(ion::Cl)) : 0, 5, 4);
    put_if(row, c[NaKCa], ca, ca ? nak / (meq(ion::Ca) + nak) : 0, 5, 4);
    // Mg/Ca, Ca/Mg, Na/K and Cl/Na are molar ratios (mmol/L), whereas the IEB and proportion
    // ratios above use meq.
    put_if(row, c[MgCa], ca && mg, ca && mg ? cc(ion::Mg) / cc(ion::Ca) : 0, 4, 3);
    const bool sr = cc(ion::Sr) > 0;
    // Sr/Ca is scaled by 1000: Sr 0.01 and Ca 2 mmol/L give 5.
    put_if(row, c[SrCa], ca && sr, ca && sr ? cc(ion::Sr) / cc(ion::Ca) * 1000 : 0, 4, 2);
    put_if(row, c[CaMg], ca && mg, ca && mg ? cc(ion::Ca) / cc(ion::Mg) : 0, 4, 3);
    const bool na = cc(ion::Na) > 0, k = cc(ion::K) > 0;
    put_if(row, c[NaK], na && k, na && k ? cc(ion::Na) / cc(ion::K) : 0, 4, 3);
    put_if(row, c[ClNa], na && cl, na && cl ? cc(ion::Cl) / cc(ion::Na) : 0, 4, 3);
    put_if(row, c[SumNaK], nak > 0, nak, 4, 3);
    const double camg = meq(ion::Ca) + meq(ion::Mg);
    put_if(row, c[SumCaMg], camg > 0, camg, 4, 3);

    // Durov cation axis: d/s in percent, then d itself. Ca+Mg = 4 and Na+K = 1 meq give "60.000 |
    // 3.000", and DurY is (1 − (1 + Mg/2)/5) × 100.
    const double s = camg + nak;
    const double d = camg - nak;
    if (s > 0) {
        put(row, c[DurD], padFixed(d / s * 100, 4, 3) + " | " + padFixed(d, 4, 3));
        put(row, c[DurY], padFixed((1 - (nak + meq(ion::Mg) / 2) / s) * 100, 4, 3));
    } else {
        put_if(row, c[DurD], false, 0, 0, 0);
        put_if(row, c[DurY], false, 0, 0, 0);
    }
    // The anion axis mirrors the cation one, with carbonates against Cl + SO4 and half of Cl in
    // DurX.
    const double carb = meq(ion::CO3) + meq(ion::HCO3);
    const double sa = carb + meq(ion::Cl) + meq(ion::SO4);
    const double da = carb - meq(ion::Cl) - meq(ion::SO4);
    if (sa > 0) {
        put(row, c[DurDa], padFixed(da / sa * 100, 4, 3) + " | " + padFixed(da, 4, 3));
        put(row, c[DurX], padFixed((1 - (meq(ion::SO4) + meq(ion::Cl) / 2) / sa) * 100, 4, 3));
    } else {
        put_if(row, c[DurDa], false, 0, 0, 0);
        put_if(row, c[DurX], false, 0, 0, 0);
    }
    const bool br = cc(ion::Br) > 0;
    // Br/Cl is a mass ratio: each mmol/L is multiplied by its molar mass from the ion table.
    put_if(row, c[BrCl], cl && br,
           cl && br ? cc(ion::Br) * row.ions.record(ion::Br).molar_mass /
                          (cc(ion::Cl) * row.ions.record(ion::Cl).molar_mass)
                    : 0,
           4, 5);
    // Written with no condition. Carbonates 5, Ca 3 and Mg 1 meq give 2 and 1, and the values may
    // be negative.
    const double residual = carb - meq(ion::Ca);
    put(row, c[ResCa], padFixed(residual, 4, 5));
    put(row, c[ResCaMg], padFixed(residual - meq(ion::Mg), 4, 5));
}

void write_isotopes(RowContext& row) {
    enum { C14, C13, Age, H3, Open, Closed, GasOpen, GasClosed, D13, Count };
    thread_local StepColumns<Count> cols({"C14calc", "C13calc", "age3H", "3H", "C13Ouvert",
                                          "C13Fermé", "C13gazOuvert", "C13gazFermé", "13C"});
    const auto& c = cols.of(row);
    const CarbonateState& cs = row.carbonate;
    // HCO3 carbon in mg C/L: a charge of −1 makes meq equal mmol, times 12.
    const double hco3_c = row.meq(ion::HCO3) * 12;
    // Carbon of the row in mg C/L; the H2CO3 and CO3 terms exist only with an HCO3 activity.
    const double x =
        hco3_c + (cs.valid ? std::pow(10.0, cs.log_h2co3) * 12 * 1000 + cs.co3_mg_l * 12 / 60 : 0);

    if (c[C14] >= 0) {
        // Litres holding 3 g of carbon: 3000 mg over x mg/L. x = 300 gives 10 L, and zero carbon
        // gives 0.
        const double v = x != 0 ? 3000 / x : 0;
        const double vb = hco3_c != 0 ? 3000 / hco3_c : 0;
        const double ba = row.meq(ion::SO4) * vb / 1000 * 208.3;
        put(row, c[C14],
            padFixed(v, 5, 1) + " L d eau pour 3g de C ( HCO3 seul => " + padFixed(vb, 5, 1) +
                " L ) BaSO4 <= " + padFixed(ba, 5, 1) + "g BaCl2");
    }
    if (c[C13] >= 0) {
        // Millilitres holding 1 mmol (12 mg) of carbon: x = 300 mg/L gives 40 mL.
        const double v = x != 0 ? 12 / x * 1000 : 0;
        const double vb = hco3_c != 0 ? 12 / hco3_c * 1000 : 0;
        put(row, c[C13],
            padFixed(v, 4, 0) + " mL d eau pour 1 mmole de C ( HCO3 seul => " + padFixed(vb, 4, 0) +
                " mL )");
    }

    if (c[Age] >= 0 && c[H3] >= 0) {
        const std::string& h3 = row.table.cell(row.row, c[H3]);
        // A non-numeric tritium cell reads as 0, which leaves the age cell empty.
        const double a = is_number(trim_view(h3)) ? cell_number(h3) : 0;
        const double a0 = row.options.tritium_initial_tu;
        const double half = row.options.tritium_half_life_years;
        // Both ages take the logarithm of or divide by these: only positive values date a water.
        if (a > 0 && a0 > 0 && half > 0) {
            // tau = half-life / ln 2. t1 is the decay age and t2 is tau × (a0 − a)/a. Half-life
            // 12.32, a0 10 and a 5 give t1 ≈ 12.32 and t2 ≈ 17.77, separated by a tab.
            const double tau = half / std::log(2.0);
            const double t1 = tau * std::log(a0 / a);
            const double t2 = tau * (a0 - a) / a;
            put(row, c[Age], padFixed(t1, 5, 1) + " \t " + padFixed(t2, 5, 1));
        } else {
            put(row, c[Age], "");
        }
    }

    if (c[Open] >= 0) {
        // Without a positive total carbonate, the four carbon-13 cells are emptied. The return
        // ends the step, since this block is last.
        if (!cs.total_valid || !(cs.total_mmol_l > 0)) {
            for (int k : {Open, Closed, GasOpen, GasClosed})
                put(row, c[static_cast<std::size_t>(k)], "");
            return;
        }
        const double t = row.temperature_k;
        // Enrichment terms in ‰, each a function of temperature in K alone. They are combined
        // below with the fractions alpha0..alpha2.
        const double e1 = -373 / t + 0.19;
        const double e2 = -9552 / t + 24.1;
        const double e3 = 9037 / t - 22.73;
        const double e4 = e3 + (-2988000 / (t * t) + 7666.3 / t - 2.4612);
        const double e5 = -4232 / t + 15.1;
        const double ct = cs.total_mmol_l, a0 = cs.alpha0, a1 = cs.alpha1, a2 = cs.alpha2;
        // Concentrations of each carbonate species in mmol/L: the fraction times the total.
        const double n0 = a0 * ct, n1 = a1 * ct, n2 = a2 * ct;
        // The measured δ13C comes from the "13C" cell, or 0 without that column.
        const double dm = c[D13] >= 0 ? cell_number(row.table.cell(row.row, c[D13])) : 0;
        const double dg = kSoilCo2Delta13C, dc = kCarbonateDelta13C;
        const double d_open = (dg + e1) * a0 + (dg - e2) * a1 + (dg + e4) * a2;
        const double g_open = dm - (e1 * a0 - e2 * a1 + e3 * a2);
        put(row, c[Open], joined({d_open, g_open, e1, e2, e3, e4, e5}));
        // The weights a0 + a1/2 + a2/2 on the gas side and a1/2 + a2/2 on the carbonate side add
        // up to a0 + a1 + a2.
        const double d_closed = (a1 / 2 + a0 + a2 / 2) * (dg + e1) + (a1 / 2 + a2 / 2) * (dc + e4);
        // Solves the closed-system balance back for the gas δ13C that yields the measured value
        // dm.
        const double g_closed =
            (dm * ct - (n1 / 2 + n2 / 2) * (dc + e4)) / (n1 / 2 + n0 + n2 / 2) - e1;
        if (c[Closed] >= 0) put(row, c[Closed], joined({d_closed, g_closed, n0, n1, n2, ct}));
        if (c[GasOpen] >= 0) put(row, c[GasOpen], padFixed(g_open, 4, 3));
        if (c[GasClosed] >= 0) put(row, c[GasClosed], padFixed(g_closed, 4, 3));
    }
}

}  // namespace hydrales
