/*
 * Fills the conductivity cells of one analysis row during the compute pass. write_conductivity
 * takes the 25 °C sum held in row.conductivity_us_cm and brings it to the reference temperature of
 * the options. It writes the adjusted value back there, and when a measured "c25°C" cell is filled
 * it also writes the percent deviation and the redo advice built from that deviation and the ion
 * balance. write_tds writes the dissolved-solids cell. Columns come from thread-local StepColumns,
 * and a negative index means the column is absent, so put and clear skip it.
 */
#include "core/chem/conductivity.h"

#include <cmath>

#include "core/app/user_prompt.h"
#include "core/chem/compute_pass.h"
#include "core/chem/ion_table.h"
#include "core/chem/step_columns.h"
#include "core/i18n/message_catalogue.h"
#include "core/table/analysis_table.h"
#include "core/table/cells.h"
#include "core/text/strings.h"

namespace hydrales {

namespace {

constexpr int kReferenceOutOfRangeMessage = 1340;

void put(RowContext& row, int col, const std::string& text) {
    if (col >= 0) row.table.row(row.row)[static_cast<std::size_t>(col)].assign(text);
}

void clear(RowContext& row, int col) {
    if (col >= 0) row.table.row(row.row)[static_cast<std::size_t>(col)].clear();
}

bool blank_or_mark(std::string_view cell) {
    const std::string_view t = trim_view(cell);
    return t.empty() || t == "," || t == ".";
}

bool reference_in_range(double t) {
    return t >= 0 && t <= 60;
}

// Rounds half away from zero, as the percent texts of the table do.
long long round_away(double x) {
    return static_cast<long long>(std::llround(x));
}

}  // namespace

double conductivity_at_reference(double kappa, double reference_c) {
    // A reference of 0 stands for 25 °C. Example: κ = 1000 µS/cm at t = 20 gives 1000 / (1 + 0.023
    // × 5) ≈ 896.9, and at t = 25 the divisor is 1, leaving κ unchanged.
    const double t = reference_c == 0 ? 25.0 : reference_c;
    // The linear 2.3 %/°C law reaches zero at 68.5 °C: past 60 °C it is no longer a law.
    if (reference_in_range(t)) kappa = kappa / (1.0 + 0.023 * (25.0 - t));
    // The compression follows the temperature step, so it applies even when the reference is out
    // of range. Example: 46000 becomes 6000 / 1.5 + 40000 = 44000.
    if (kappa > 40000) kappa = (kappa - 40000) / 1.5 + 40000;
    return kappa;
}

std::string deviation_text(double cc) {
    // With the threshold at −0.5, a small negative deviation that rounds to 0 reads "+0%". −0.4
    // gives "+0%", and −0.5 gives "-1%" because llround(0.5) is 1.
    if (cc > -0.5) return "+" + std::to_string(round_away(std::abs(cc))) + "%";
    return "-" + std::to_string(round_away(std::abs(cc))) + "%";
}

std::string redo_advice(const RowContext& row, double bal, double cc) {
    std::string text;
    // A balance beyond ±7 % points at one ion group, chosen by whether balance and deviation share
    // a sign. Otherwise a deviation of 10 % or more asks for all ions, and otherwise only the sign
    // is given. Example: bal = 9 and cc = 12 give "+ cations".
    if (std::abs(bal) > 7)
        text = bal * cc > 0 ? "+ cations" : "- anions";
    else if (std::abs(cc) >= 10)
        text = "tout +et-";
    else
        text = bal * cc > 0 ? "+" : "-";
    // Each suspicion is prepended, so a later check's text comes first. With K > Na and F > Ca
    // both true, the text begins "? F et Ca  ? Na <=> K ".
    if (row.meq(ion::NO2) > row.meq(ion::Cl)) text = "? NO2 <=> Cl " + text;
    if (row.meq(ion::PO4) > row.meq(ion::SO4)) text = "? PO4 <=> SO4 " + text;
    if (row.meq(ion::Br) > row.meq(ion::NO3)) text = "? Br <=> NO3" + text;
    if (row.meq(ion::NO3) * row.ions.record(ion::NO3).molar_mass > 50) text = "? (H)NO3 >50" + text;
    if (row.meq(ion::K) > row.meq(ion::Na)) text = "? Na <=> K " + text;
    if (row.meq(ion::F) > row.meq(ion::Ca)) text = "? F et Ca  " + text;
    return text;
}

void write_tds(RowContext& row) {
    thread_local StepColumns<1> cols({"TDS"});
    const int col = cols.of(row)[0];
    const double tds = row.sums.dissolved_solids_mg_l;
    put(row, col,
        padFixed(tds, 5, 0) + "      | " + padFixed(tds - 31.0 * row.meq(ion::HCO3), 4, 0));
}

void write_conductivity(RowContext& row) {
    enum { Calc, Dev, Redo, C25 };
    thread_local StepColumns<4> cols({"cCALC", "cC±%", "refaire", "c25°C"});
    // warned_table and warned_row hold, per thread, the last row that had an out-of-range
    // reference, so the notice is shown once per pass rather than once per row.
    thread_local const AnalysisTable* warned_table = nullptr;
    thread_local int warned_row = 0;
    const auto& c = cols.of(row);
    if (c[Calc] < 0) return;

    const double reference = row.options.default_temperature_c;
    if (!reference_in_range(reference == 0 ? 25.0 : reference)) {
        // One notice per pass: a new pass starts again at a lower row.
        if (warned_table != &row.table || row.row <= warned_row) {
            const int n = kReferenceOutOfRangeMessage;
            user_prompt().show_message(row.options.message ? row.options.message(n)
                                                           : message_text(n));
        }
        // These are recorded even when no message was shown, so each later row of the same pass is
        // above warned_row and stays silent. A pass that restarts at a row no higher than that, or
        // a different table, warns again.
        warned_table = &row.table;
        warned_row = row.row;
    }

    const double kappa = conductivity_at_reference(row.conductivity_us_cm, reference);
    // Later steps of the pass read the adjusted value from the row.
    row.conductivity_us_cm = kappa;
    // Decimals follow size: 0.456 shows three, 5.6 shows one and 896.9 shows none.
    const int d = kappa < 1 ? 3 : (kappa < 10 ? 1 : 0);

    const bool measured = c[C25] >= 0 && !blank_or_mark(row.table.cell(row.row, c[C25]));
    if (measured) {
        const double km = cell_number(row.table.cell(row.row, c[C25]));
        // The deviation is the difference over the sum, in percent. Example: κ = 900 and km = 1000
        // give −100 × 100 / 1900 ≈ −5.3, shown as "-5%". A zero sum counts as 100 instead of
        // dividing by zero.
        const double cc = kappa + km == 0 ? 100.0 : (kappa - km) * 100.0 / (kappa + km);
        put(row, c[Calc], padFixed(kappa, 5, d));
        put(row, c[Dev], deviation_text(cc));
        row.statistics.conductivity_deviation.add(cc);
        put(row, c[Redo], redo_advice(row, row.balance_percent, cc));
    } else {
        // A zero or negative estimate leaves cCALC empty.
        if (kappa > 0)
            put(row, c[Calc], padFixed(kappa, 5, d));
        else
            clear(row, c[Calc]);
        // Without a measured conductivity there is no deviation: an old one would be stale.
        clear(row, c[Dev]);
        clear(row, c[Redo]);
    }
}

}  // namespace hydrales
