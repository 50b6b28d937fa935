/*
 * Derives, from one row's activities and pH, the silica species, the saturation of carbonate and
 * sulphate minerals with the Ryznar and Langelier indices, the dissolved carbonate system and pe.
 * Results go into columns found by header name through thread-local StepColumns. write_saturation
 * resets row.carbonate and stores log CO3. write_carbonate_system reads that value, so it must
 * follow, and it stores H2CO3, CO3 and the alkalinity-route fractions for later steps.
 */
#include "core/chem/carbonate.h"

#include <cmath>

#include "core/chem/composite_cell.h"
#include "core/chem/compute_pass.h"
#include "core/chem/constant_table.h"
#include "core/chem/ion_table.h"
#include "core/chem/step_columns.h"
#include "core/table/analysis_table.h"
#include "core/table/cells.h"
#include "core/text/strings.h"

namespace hydrales {

namespace {

constexpr double kLn10 = 2.302585092994046;
constexpr double kFaraday = 96485.30929;    // C/mol
constexpr double kGasConstant = 8.3145107;  // J/(mol K)
// One StepColumns entry whose name holds four tab-separated headers; its cell is written as four
// tab-separated values to match.
constexpr const char* kRyznarHeader = "Ryznar\tR-tendance\tLangelier\tL-tendance";

void put(RowContext& row, int col, const std::string& text) {
    if (col >= 0) row.table.row(row.row)[static_cast<std::size_t>(col)].assign(text);
}

void clear(RowContext& row, int col) {
    if (col >= 0) row.table.row(row.row)[static_cast<std::size_t>(col)].clear();
}

// log10 of the activity in mol/L of a species, from its mmol/L activity.
double la(const RowContext& row, int species) {
    // Every caller here first checks that the activity is positive, since zero would give minus
    // infinity.
    return std::log10(row.species[species].activity_mmol_l / 1000.0);
}

double act(const RowContext& row, int species) {
    return row.species[species].activity_mmol_l;
}

// "SI    |  IAP/K": the index then the ratio itself.
std::string saturation_text(double si) {
    // For example, SI = 0.5 gives 3.16, the ion activity product over K.
    return padFixed(si, 5, 2) + "    |  " + padFixed(std::pow(10.0, si), 5, 2);
}

// Fractions of the neutral, once- and twice-dissociated forms of a diprotic acid.
struct Fractions {
    double a0, a1, a2;
};
Fractions diprotic_fractions(double k1, double k2, double h) {
    // a0, a1 and a2 are the fractions of H2A, HA and A and sum to 1. With k2 negligible and h =
    // k1, a0 and a1 are each about 0.5.
    return {1.0 / (1.0 + k1 / h + k1 * k2 / (h * h)), 1.0 / (h / k1 + 1.0 + k2 / h),
            1.0 / (h * h / (k1 * k2) + h / k2 + 1.0)};
}

}  // namespace

std::string ryznar_class(double ri) {
    if (!(ri >= 4)) return "hors cadre";
    if (ri < 5) return "Très incrustante";
    if (ri < 6) return "Faiblement incrustante";
    if (ri < 7) return "Equilibre";
    if (ri < 7.5) return "Légèrement corrosive";
    if (ri < 9) return "Fortement corrosive";
    return "Très fortement corrosive";
}

void write_silica_species(RowContext& row) {
    thread_local StepColumns<3> cols({"H4SiO4", "H3SiO4", "H2SiO4"});
    const auto& c = cols.of(row);
    const int sio2 = row.columns.sio2;
    if (sio2 < 0) return;
    const std::string field1 = cellField(row.table.cell(row.row, sio2), 1);
    if (trim_view(field1).empty()) return;

    // The silica constants belong to the sample, not to the 25 °C evaluation.
    const double t_k = row.temperature_c + 273.15;
    const double log_k13 = row.log_k_at("Ki13", t_k);
    const double log_k14 = row.log_k_at("Ki14", t_k);
    const double k1 = std::pow(10.0, log_k13);
    // Ki14 is used as the constant of both dissociations together, so the second step's constant
    // is their ratio.
    const double k2 = std::pow(10.0, log_k14 - log_k13);
    const double h = std::pow(10.0, -row.ph);
    const Fractions f = diprotic_fractions(k1, k2, h);
    // mg/L over the SiO2 molar mass gives mmol/L; times each species' molar mass and fraction,
    // that gives the species' mg/L.
    const double s = cell_number(field1) / row.ions.record(ion::SiO2).molar_mass;

    put(row, c[0], padFixed(row.ions.record(ion::H4SiO4).molar_mass * f.a0 * s, 5, 5));
    put(row, c[1], padFixed(row.ions.record(ion::H3SiO4).molar_mass * f.a1 * s, 5, 5));
    put(row, c[2], padFixed(row.ions.record(ion::H2SiO4).molar_mass * f.a2 * s, 5, 10));
    // The first field is kept and the rest rebuilt, so running the step again does not stack
    // fields.
    put(row, sio2,
        field1 + " | " + padFixed(s, 5, 4) + " | " + padFixed(log_k13, 5, 3) + " | " +
            padFixed(log_k14 - log_k13, 5, 3));
    row.silica_written = true;
}

void write_saturation(RowContext& row) {
    enum { Dol, PhsDol, Cal, PhsCal, Ryz, Ara, PhsAra, Gyp, Anh };
    thread_local StepColumns<9> cols({"IsDolomite", "pHs dolomite", "IsCalcite", "pHs calcite",
                                      kRyznarHeader, "IsAragonite", "pHs aragonite", "IsGypse",
                                      "IsAnhydrite"});
    const auto& c = cols.of(row);
    // Reset first, so a row without HCO3 passes no values from the previous row to later steps.
    row.carbonate = CarbonateState{};
    const double ph = row.ph;
    const bool has_hco3 = act(row, ion::HCO3) > 0;
    const bool has_ca = act(row, ion::Ca) > 0;
    // From K2 = a(H) a(CO3) / a(HCO3), log a(CO3) = log a(HCO3) + log K2 + pH.
    const double lco3 = has_hco3 ? la(row, ion::HCO3) + row.log_k("K2") + ph : 0.0;
    row.carbonate.log_co3 = lco3;

    if (act(row, ion::Mg) > 0 && has_hco3 && has_ca) {
        const double si = la(row, ion::Mg) + la(row, ion::Ca) + 2 * lco3 - row.log_k("Kd");
        put(row, c[Dol], saturation_text(si));
        // CO3 enters dolomite squared, so half the SI is the pH shift to equilibrium.
        put(row, c[PhsDol], padFixed(ph - si / 2, 5, 2));
    } else {
        clear(row, c[Dol]);
        clear(row, c[PhsDol]);
    }

    if (has_ca && has_hco3) {
        const double si = la(row, ion::Ca) + lco3 - row.log_k("Kc");
        const double phs = ph - si;
        put(row, c[Cal], saturation_text(si));
        put(row, c[PhsCal], padFixed(phs, 5, 2));
        // Ryznar is 2 pHs − pH, and Langelier is pH − pHs (the calcite SI). For example, pH 7.5
        // with SI 0.3 gives pHs 7.2, Ryznar 6.9 (Equilibre) and Langelier 0.3 (incrustante).
        const double ri = 2 * phs - ph;
        const double li = ph - phs;
        put(row, c[Ryz],
            padFixed(ri, 5, 2) + "  \t" + ryznar_class(ri) + "  \t" + padFixed(li, 5, 2) + "  \t" +
                (li >= 0 ? "eau incrustante" : "eau agressive"));
        const double si_ara = la(row, ion::Ca) + lco3 - row.log_k("Kr");
        put(row, c[Ara], saturation_text(si_ara));
        put(row, c[PhsAra], padFixed(ph - si_ara, 5, 2));
    } else {
        for (int k : {Cal, PhsCal, Ryz, Ara, PhsAra}) clear(row, c[static_cast<std::size_t>(k)]);
    }

    // Sulphate minerals need no carbonate: acid and sulphate waters are where they matter.
    if (has_ca && act(row, ion::SO4) > 0) {
        // Gypsum and anhydrite share one ion activity product and differ only in K.
        const double iap = la(row, ion::Ca) + la(row, ion::SO4);
        put(row, c[Gyp], saturation_text(iap - row.log_k("Kg")));
        put(row, c[Anh], saturation_text(iap - row.log_k("Ka")));
    } else {
        clear(row, c[Gyp]);
        clear(row, c[Anh]);
    }
}

void write_carbonate_system(RowContext& row) {
    enum { H2co3, Pco2, Co3calc, Tac, Cmtd, RH2co3, RHco3, RCo3, RPco2, TacIn };
    thread_local StepColumns<10> cols({"H2CO3 éq.[mmol/L]", "pCO2 éq.[atm]", "CO3calc", "_TAC",
                                       "CMTD", "_H2CO3", "_HCO3", "_CO3", "_pCO2", "TAC"});
    const auto& c = cols.of(row);
    CarbonateState& cs = row.carbonate;
    // Cleared before any early return, so later steps never see the previous row's results.
    cs.valid = false;
    cs.total_valid = false;

    if (!(act(row, ion::HCO3) > 0)) {
        for (std::size_t k = H2co3; k <= RPco2; ++k) clear(row, c[k]);
        return;
    }
    const double ph = row.ph;
    const double log_k0 = row.log_k("K0"), log_k1 = row.log_k("K1"), log_k2 = row.log_k("K2");
    // From K1 = a(H) a(HCO3) / a(H2CO3). Subtracting log K0 below then gives log pCO2 in atm.
    const double lh2co3 = la(row, ion::HCO3) - ph - log_k1;
    const double h2co3_mmol = std::pow(10.0, lh2co3) * 1000.0;
    put(row, c[H2co3],
        padFixed(h2co3_mmol, 5, 3) + "    | " +
            padFixed(h2co3_mmol * row.ions.record(ion::H2CO3).molar_mass, 5, 2));
    const double log_pco2 = lh2co3 - log_k0;
    put(row, c[Pco2], padFixed(std::pow(10.0, log_pco2), 6, 5) + " | " + padFixed(log_pco2, 5, 2));
    // Reads log_co3 from write_saturation, which must run first on this row.
    const double co3_mmol = std::pow(10.0, cs.log_co3) * 1000.0;
    const double co3_mg = co3_mmol * row.ions.record(ion::CO3).molar_mass;
    put(row, c[Co3calc], padFixed(co3_mmol, 6, 5) + "    | " + padFixed(co3_mg, 5, 3));
    cs.valid = true;
    cs.log_h2co3 = lh2co3;
    cs.co3_mg_l = co3_mg;

    const double c_hco3 = row.species[ion::HCO3].c_mmol_l;
    double tac = c[TacIn] >= 0 ? cell_number(row.table.cell(row.row, c[TacIn])) : 0.0;
    // An empty or zero TAC cell falls back to the HCO3 concentration in mmol/L.
    if (tac == 0) tac = c_hco3;
    // Total carbonate needs a positive alkalinity: a zero or negative one has no carbonate
    // distribution, and its logarithm would not be a number.
    if (!(tac > 0)) {
        for (std::size_t k = Tac; k <= RPco2; ++k) clear(row, c[k]);
        return;
    }
    const double h = std::pow(10.0, -ph);
    const double k0 = std::pow(10.0, log_k0);
    const Fractions f = diprotic_fractions(std::pow(10.0, log_k1), std::pow(10.0, log_k2), h);
    // Alkalinity is C_T (a1 + 2 a2), with H+ and OH- ignored. For example, a1 = 0.9 and a2 = 0
    // with TAC 4.5 give C_T = 5 mmol/L.
    const double ct = tac / (2 * f.a2 + f.a1);
    const double measured =
        row.species[ion::CO2].c_mmol_l + row.species[ion::CO3].c_mmol_l + c_hco3;
    put(row, c[Tac], padFixed(tac, 9, 8) + " | " + padFixed(c_hco3, 9, 8));
    put(row, c[Cmtd],
        padFixed(ct, 9, 8) + " | " + padFixed(measured, 9, 8) + " | k0=" + padFixed(log_k0, 5, 3) +
            "  k1=" + padFixed(log_k1, 5, 3) + "  k2=" + padFixed(log_k2, 5, 3) +
            " T=" + padFixed(row.temperature_c, 5, 2));
    put(row, c[RH2co3], padFixed(f.a0 * ct, 6, 5) + " | " + padFixed(f.a0, 5, 3));
    put(row, c[RHco3], padFixed(f.a1 * ct, 6, 5) + " | " + padFixed(f.a1, 5, 3));
    put(row, c[RCo3], padFixed(f.a2 * ct, 6, 5) + " | " + padFixed(f.a2, 5, 3));
    // H2CO3 in mol/L over K0 gives a second pCO2, this one from the alkalinity route rather than
    // the HCO3 activity.
    const double p = f.a0 * ct / k0 / 1000.0;
    put(row, c[RPco2], padFixed(p, 6, 5) + " | " + padFixed(std::log10(p), 5, 2));
    cs.total_valid = true;
    cs.total_mmol_l = ct;
    cs.alpha0 = f.a0;
    cs.alpha1 = f.a1;
    cs.alpha2 = f.a2;
}

void write_redox(RowContext& row) {
    thread_local StepColumns<1> cols({"eH"});
    const int col = cols.of(row)[0];
    if (col < 0) return;
    const std::string field1 = cellField(row.table.cell(row.row, col), 1);
    if (trim_view(field1).empty()) return;
    const double e_mv = cell_number(field1);
    // pe = E F / (ln 10 R T) with E in volts; for example, 200 mV at 298.15 K gives about 3.38.
    const double pe = (e_mv / 1000.0 * kFaraday) / (kLn10 * kGasConstant * row.temperature_k);
    put(row, col, field1 + " | " + padFixed(pe, 5, 5));
}

}  // namespace hydrales
