/*
 * Implements the BCa correction for one analysis row. It sorts the row into a class 1 to 9 by
 * comparing its dissolved solids with the TDS predicted from its measured conductivity, and may
 * write that class to the Groupe cell. It then writes corrected Ca, HCO3 and TDS into BCa_ca and
 * the two columns after it. A thread-local generator, reseeded at each new pass, supplies the
 * Gaussian blurs, so a fixed seed gives repeatable output.
 */
#include "core/chem/bca.h"

#include <cmath>
#include <random>

#include "core/app/settings.h"
#include "core/app/user_prompt.h"
#include "core/chem/composite_cell.h"
#include "core/chem/compute_pass.h"
#include "core/chem/ion_table.h"
#include "core/chem/step_columns.h"
#include "core/groups/legend_table.h"
#include "core/i18n/message_catalogue.h"
#include "core/table/analysis_table.h"
#include "core/table/cells.h"
#include "core/text/strings.h"

namespace hydrales {

namespace {

constexpr double kCalciumBicarbonate = 162.1142;  // g/mol of Ca(HCO3)2, the mass precipitated

std::string message(const RowContext& row, int n) {
    return row.options.message ? row.options.message(n) : message_text(n);
}

void put(RowContext& row, int col, const std::string& text) {
    if (col >= 0) row.table.row(row.row)[static_cast<std::size_t>(col)].assign(text);
}

// The generator of the blurs: seeded once per pass, from the user's seed when there is one.
std::mt19937_64& blur_generator(const RowContext& row) {
    // The table pointer and last row detect a new pass. A different table, or a row number that
    // does not go past the previous one, reseeds the generator. Rows taken in increasing order on
    // one table share one stream.
    thread_local std::mt19937_64 generator;
    thread_local const AnalysisTable* table = nullptr;
    thread_local int last_row = 0;
    if (table != &row.table || row.row <= last_row) {
        generator.seed(row.options.bca.seed ? *row.options.bca.seed : std::random_device{}());
        table = &row.table;
    }
    last_row = row.row;
    return generator;
}

// A normal deviate of mean 0; a standard deviation of 0 (or less) gives exactly 0.
double normal(std::mt19937_64& g, double sigma) {
    if (!(sigma > 0)) return 0;
    return std::normal_distribution<double>(0.0, sigma)(g);
}

}  // namespace

void apply_pass_settings(const Settings& s, ComputeOptions& o) {
    o.bca.tds_per_conductivity = s.coef_085_tds_ec;
    o.bca.tds_tolerance_mg_l = s.limite_correction_tds;
    o.bca.tds_tolerance_text = format_plain(s.limite_correction_tds);
    o.bca.tds_blur = s.floutage_gaussien;
    o.bca.balance_limit_percent = s.balance_limite_correction;
    o.bca.balance_blur_percent = s.floutage_balance;
    o.tritium_initial_tu = s.tritium_c0;
    o.tritium_half_life_years = s.tritium_half_life;
}

std::string bca_class_legend(int k, const std::string& l) {
    switch (k) {
        case 1:
            return "1-ca bic cter : TDS = .8 x cter => g1=OK";
        case 2:
            return "2-ca bic cter : TDS < de " + l + "  BCa_..";
        case 3:
            return "3-ca bic cter : TDS > de " + l + " BCa_..";
        case 4:
            return "4-copier c25Lab sur c25°C (clab sur cter)...";
        case 5:
            return "5-cter? clab? mais tous les ions => cter=cCalc";
        case 6:
            return "6-cter? clab? ou TDS = 0";
        case 7:
            return "7-Bic vide parmis les anions, Ca<>0 ";
        case 8:
            return "8-Ca vide parmis les cations, bic<>0 => BCa_ca";
        case 9:
            return "9-Bic et Ca vides";
        default:
            return {};
    }
}

void write_bca(RowContext& row) {
    enum { BcaCa, C25, C25Lab, Group, CaCol, Hco3Col, TdsCol };
    thread_local StepColumns<7> cols({"BCa_ca", "c25°C", "c25Lab", "Groupe", "Ca", "HCO3", "TDS"});
    const auto& c = cols.of(row);
    if (c[BcaCa] < 0) return;
    const BcaSettings& s = row.options.bca;
    // The BCa_bic and BCa_tds outputs are taken to be the two columns right after BCa_ca; they are
    // not looked up by name.
    const int bic_col = c[BcaCa] + 1, tds_col = c[BcaCa] + 2;
    const auto width = static_cast<int>(row.table.row(row.row).size());

    // Legends are filled at the first data row, and only while the legend table's first entry is
    // empty, so existing legends are not overwritten.
    if (row.row == 1 && s.reassign_groups && s.legend != nullptr && s.legend->legend(1).empty())
        for (int k = 1; k <= 9; ++k)
            s.legend->set_legend(k, bca_class_legend(k, s.tds_tolerance_text));

    auto text_of = [&](int col) {
        return col >= 0 ? std::string(trim_view(row.table.cell(row.row, col))) : std::string();
    };
    const double f = s.tds_per_conductivity, limit = s.tds_tolerance_mg_l;
    const double bal = row.balance_percent;
    const double cations = row.sums.cations_meq_l, anions = row.sums.anions_meq_l;
    const double km = row.sums.measured_conductivity_us_cm;
    double tds = row.sums.dissolved_solids_mg_l;
    const double meq_ca = row.meq(ion::Ca), meq_hco3 = row.meq(ion::HCO3);
    double c_ca = row.species[ion::Ca].c_mmol_l, c_hco3 = row.species[ion::HCO3].c_mmol_l;
    const double m_ca = row.ions.record(ion::Ca).molar_mass;
    const double m_hco3 = row.ions.record(ion::HCO3).molar_mass;

    int k = 10;
    const std::string c25 = text_of(c[C25]), c25lab = text_of(c[C25Lab]);
    if (!(c25.empty() && c25lab.empty()) && tds >= 1) {
        if (c25.empty()) {
            k = 4;
        } else {
            // g is measured TDS minus TDS predicted from conductivity. For example, conductivity
            // 500 µS/cm with factor 0.8 predicts 400; TDS 450 then gives g = 50, and with
            // tolerance 20 the row is class 3.
            const double g = tds - km * f;
            k = std::abs(g) <= limit ? 1 : (g < -limit ? 2 : 3);
            // A missing Ca (class 8) or HCO3 (class 7) is rebuilt as the gap over its molar mass,
            // in mmol/L. Class 9 is tested last, so it overrides both.
            if (meq_ca == 0 && meq_hco3 != 0 && bal != -100) {
                k = 8;
                c_ca = std::abs(g) / 40.08;
            }
            if (meq_hco3 == 0 && meq_ca != 0 && bal != 100) {
                k = 7;
                c_hco3 = std::abs(g) / 60.01;
            }
            if ((meq_hco3 == 0 && meq_ca == 0) || std::abs(bal) > 99.9) k = 9;
        }
    } else {
        // Without conductivity text or with TDS under 1 the row is class 6, or class 5 when Ca,
        // Mg, Na and HCO3 all have equivalents.
        k = 6;
        if (meq_ca != 0 && row.meq(ion::Mg) != 0 && row.meq(ion::Na) != 0 && meq_hco3 != 0) k = 5;
    }
    if (s.reassign_groups) put(row, c[Group], std::to_string(k));

    if (c_ca == 0) return;
    std::mt19937_64& gen = blur_generator(row);
    // Beyond the balance limit, the missing equivalents go onto HCO3 (cation excess) or Ca (anion
    // excess), scaled by a blur factor e near 1. TDS swaps the old ion mass for the new one.
    if (std::abs(bal) > s.balance_limit_percent) {
        const double e = 1 + normal(gen, s.balance_blur_percent / 100);
        if (bal >= 0) {
            tds -= meq_hco3 * m_hco3;
            const double x = (meq_hco3 + cations - anions) * e;
            c_hco3 = x;
            tds += m_hco3 * x;
        } else {
            tds -= c_ca * m_ca;
            const double x = (meq_ca + anions - cations) * e;
            // Ca is divalent, so x meq/L is x/2 mmol/L. For example, Ca 3 meq/L, anions 10 and
            // cations 9 with e = 1 give x = 4 and c_ca = 2.
            c_ca = x / 2;
            tds += m_ca * x / 2;
        }
    }
    // Dividing by 3 makes tds_blur the three-sigma spread.
    const double eps = normal(gen, s.tds_blur / 3);
    auto out = [&](int col, const std::string& text) {
        if (col < width) put(row, col, text);
    };
    if (k == 1) {
        // Class 1 needs no correction, so the first field of the Ca, HCO3 and TDS cells (the value
        // as entered) is copied.
        out(c[BcaCa], c[CaCol] >= 0 ? cellField(row.table.cell(row.row, c[CaCol]), 1) : "");
        out(bic_col, c[Hco3Col] >= 0 ? cellField(row.table.cell(row.row, c[Hco3Col]), 1) : "");
        out(tds_col, c[TdsCol] >= 0 ? cellField(row.table.cell(row.row, c[TdsCol]), 1) : "");
    }
    if (k == 2 || (k == 3 && s.correct_above_limit)) {
        const double t = km * f + eps;
        const double g = tds - t;
        // The gap is removed as Ca(HCO3)2. Because 40.08 + 2 × 61.0171 equals kCalciumBicarbonate,
        // the two deductions sum to g: g = 50 removes 12.36 mg/L of Ca and 37.64 mg/L of HCO3.
        out(c[BcaCa], padFixed(c_ca * m_ca - g / kCalciumBicarbonate * 40.08, 4, 2));
        out(bic_col, padFixed(c_hco3 * m_hco3 - g / kCalciumBicarbonate * 2 * 61.0171, 4, 2));
        out(tds_col, padFixed(t, 4, 2));
    }
    // This block runs after the class branches and overwrites their output when Ca or HCO3 holds
    // under half its side's equivalents. It writes the uncorrected mg/L values and message 970.
    if ((meq_ca < cations / 2 || meq_hco3 < anions / 2) && std::abs(bal) != 100) {
        out(c[BcaCa], padFixed(c_ca * m_ca, 4, 2));
        out(bic_col, padFixed(c_hco3 * m_hco3, 4, 2));
        out(tds_col, " | " + message(row, 970));
        // The flag lives outside the row, so notice 967 is shown at most once while it stays set.
        if (row.bca_notice_shown != nullptr && !*row.bca_notice_shown) {
            *row.bca_notice_shown = true;
            progress().set_text(message(row, 967));
        }
    }
}

}  // namespace hydrales
