/*
 * Runs the compute pass over every analysis of the table. recalcule checks that there are analyses
 * and ion columns, then builds a Pass, whose run_rows walks rows 1..N through compute_row with one
 * RowContext shared by every row. Each row is computed in a fixed order: temperature and pH,
 * silica, one or more ion readings, the HCO3 rule, the Al rule, activities at the sample
 * temperature, the ion cells, the balance and the step functions. The optional concentration
 * factor then runs over the whole table, and the summary collects the statistics, times and status
 * texts; progress() reports progress and stop requests throughout.
 */
#include "core/chem/compute_pass.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/app/user_prompt.h"
#include "core/chem/composite_cell.h"
#include "core/chem/constant_table.h"
#include "core/chem/formula.h"
#include "core/chem/ion_table.h"
#include "core/chem/pass_steps.h"
#include "core/i18n/message_catalogue.h"
#include "core/table/analysis_table.h"
#include "core/table/cells.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

using Clock = std::chrono::steady_clock;

// ln 10, so that exp(log γ × kLn10) gives γ = 10^(log γ).
constexpr double kLn10 = 2.302585092994045684;

// Uses the caller's message callback when one is set, so that tests can supply texts; otherwise it
// uses the process catalogue.
std::string message(const ComputeOptions& o, int n) {
    if (o.message) return o.message(n);
    return message_text(n);
}

// Elapsed seconds written as a time of day, "hh:mm:ss".
std::string time_of_day(double seconds) {
    // Negative times clamp to 0 and the hours do not wrap: 3725.4 s gives "01:02:05", and 90000 s
    // gives "25:00:00".
    const long s = std::lround(std::max(seconds, 0.0));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", s / 3600, (s / 60) % 60, s % 60);
    return buf;
}

// FormatFloat("0", x): the nearest integer, halves away from zero.
std::string whole(double x) {
    // llround rounds halves away from zero: 2.5 gives "3" and −2.5 gives "-3".
    const long long v = std::llround(x);
    return std::to_string(v);
}

// The summary labels round halves to even.
std::string whole_even(double x) {
    // Under the default rounding mode nearbyint sends halves to the even neighbour (2.5 → 2, 3.5 →
    // 4); a negative zero is printed as "0", never "-0".
    const double v = std::nearbyint(x);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", v == 0 ? 0.0 : v);
    return buf;
}

// Prints one decimal, then swaps '.' for the locale's separator: 12.34 gives "12.3 s", or "12,3 s"
// under a comma separator.
std::string seconds_text(double s) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f s", s);
    std::string t(buf);
    if (decimal_separator() != '.')
        for (char& c : t)
            if (c == '.') c = decimal_separator();
    return t;
}

// A cell that holds only "," or "." counts as having no value, just like a blank one.
bool blank_or_mark(std::string_view cell) {
    const std::string_view t = trim_view(cell);
    return t.empty() || t == "," || t == ".";
}

// Whether a cell starts with a number (after an optional '<'): "7.2" yes, "abc" no.
bool starts_with_number(std::string_view cell) {
    // Accepts an optional '<', then one sign, then one decimal mark before the first digit: "<-.5"
    // passes, while "." and "-x" do not.
    std::string_view t = trim_view(cell);
    if (!t.empty() && t[0] == '<') t = trim_view(t.substr(1));
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (i < t.size() && (t[i] == '.' || t[i] == ',')) ++i;
    return i < t.size() && t[i] >= '0' && t[i] <= '9';
}

// −1 marks a column the table lacks; number() reads such a column as 0 and set() skips it.
struct PassColumns {
    int temperature = -1, ph = -1, c25 = -1, h3o = -1, oh = -1, hco3 = -1, al = -1;
    int balance = -1, cations = -1, anions = -1, bal_hco3 = -1, bal_ca = -1, fi = -1;
};

// Holds references to the table, the inputs and the summary for one pass; columns, correction
// factors and per-row buffers are prepared once and reused for every row.
class Pass {
  public:
    Pass(AnalysisTable& table, const IonTable& ions, const ConstantTable& constants,
         const ComputeOptions& options, const IonColumns& columns, ComputeSummary& summary)
        : table_(table),
          ions_(ions),
          constants_(constants),
          options_(options),
          columns_(columns),
          summary_(summary) {
        // Columns are found by their header text, once per pass rather than once per row.
        pc_.temperature = table.find_column("T°C");
        pc_.ph = table.find_column("pH");
        pc_.c25 = table.find_column("c25°C");
        pc_.h3o = table.find_column("H3O+");
        pc_.oh = table.find_column("OH-");
        pc_.hco3 = table.find_column("HCO3");
        pc_.al = table.find_column("Al");
        pc_.balance = table.find_column("Balance");
        pc_.cations = table.find_column("Cations[meq]");
        pc_.anions = table.find_column("Anions[meq]");
        pc_.bal_hco3 = table.find_column("Bal=0% si HCO3=");
        pc_.bal_ca = table.find_column("Bal=0% si Ca=");
        pc_.fi = table.find_column("FI");
        // values_ covers every position of the reading range, but reading_ leaves out H2SiO4 and
        // H3SiO4, so those are loaded without ever entering the sums.
        values_.resize(columns.reading.size());
        for (std::size_t k = 0; k < columns.reading.size(); ++k) {
            const int sp = columns.reading[k].species;
            if (sp == ion::H2SiO4 || sp == ion::H3SiO4) continue;
            reading_.push_back(k);
        }
        // With correction off, every factor stays 1. With it on, a position past the end of
        // correction_factors gets 0: an offset of 5 with only three factors zeroes that ion.
        factors_.resize(columns.reading.size(), 1.0);
        if (options.correct_ions)
            for (std::size_t k = 0; k < columns.reading.size(); ++k) {
                const auto off = static_cast<std::size_t>(columns.reading[k].offset);
                factors_[k] =
                    off < options.correction_factors.size() ? options.correction_factors[off] : 0.0;
            }
        // Indexed by row number 1..N, so slot 0 is unused; it records which rows had their SiO2
        // cell rewritten by the silica step.
        silica_written_.assign(static_cast<std::size_t>(table.analysis_count()) + 1, 0);
    }

    // Runs rows 1..N; false when the pass must end at once (stop request).
    bool run_rows() {
        const int n = table_.analysis_count();
        bool bca_notice = false;
        RowContext ctx(table_, ions_, constants_, options_, columns_, summary_.statistics);
        ctx.bca_notice_shown = &bca_notice;
        for (int r = 1; r <= n; ++r) {
            // Progress is updated on the first row, on the last and on every 20th, which keeps the
            // display cost low; row 40 of 200 shows "20 %".
            if (r == 1 || r == n || r % 20 == 0) {
                progress().set_text(message(options_, 1027) + " " + whole(100.0 * r / n) + " %   ");
                progress().set_fraction(r, n);
            }
            // A row with an ionic strength that is negative or NaN ends the loop but returns true,
            // so the concentration factor and the summary still run. rows_computed keeps r − 1.
            if (!compute_row(ctx, r)) {
                summary_.failed_row = r;
                summary_.failure = "Analysis " + std::to_string(r) +
                                   ": the ionic strength is not a number ≥ 0 (check the molar "
                                   "masses and charges of the ion table); computing stopped "
                                   "at this row.";
                return true;
            }
            summary_.rows_computed = r;
            // The stop request is checked after each finished row, so rows_computed counts only
            // complete rows.
            if (progress().stop_requested()) {
                summary_.stopped = true;
                return false;
            }
        }
        return true;
    }

    // Appends c ÷ c_min to every non-empty ion cell; false when the user stopped it.
    bool concentration_factor() {
        const int n = table_.analysis_count();
        std::vector<IonColumns::Column> cols;
        // Covers "Ca" up to the later of "SiO2" and "H4SiO4", keeping only headers the ion table
        // knows; each cell is ticked twice, once per loop, which gives total.
        const int last = columns_.h4sio4 > columns_.sio2 ? columns_.h4sio4 : columns_.sio2;
        for (int c = columns_.ca; c <= last; ++c) {
            const int sp = ions_.index_of(table_.header(c));
            if (sp) cols.push_back({c, sp, c - columns_.ca});
        }
        const long total = 2L * static_cast<long>(cols.size()) * n;
        long done = 0;
        auto tick = [&]() {
            ++done;
            if (done % 20 == 0) {
                progress().set_text(
                    message(options_, 969) + " " +
                    whole(100.0 * static_cast<double>(done) / static_cast<double>(total)) +
                    " %   ");
                progress().set_fraction(done, total);
            }
            return !progress().stop_requested();
        };
        for (const auto& col : cols) {
            const double mass = ions_.record(col.species).molar_mass;
            // Only positive concentrations can lower c_min; if a column has none, c_min stays at
            // 1e6.
            double c_min = 1e6;
            // Example: Ca cells of 40.08 and 80.16 with a molar mass of 40.08 give 1 and 2 mmol/L,
            // so c_min = 1 and the factors written are 1.00 and 2.00.
            for (int r = 1; r <= n; ++r) {
                const double c = mass != 0 ? cell_number(table_.cell(r, col.col)) / mass : 0;
                if (c > 0 && c < c_min) c_min = c;
                if (!tick()) return false;
            }
            for (int r = 1; r <= n; ++r) {
                const std::string& cell = table_.cell(r, col.col);
                const std::string field1 = cellField(cell, 1);
                // Rows past rows_computed, which were never computed in this pass, and cells with
                // an empty first field are left alone.
                if (!field1.empty() && r <= summary_.rows_computed) {
                    const double c = mass != 0 ? cell_number(field1) / mass : 0;
                    // Every composite cell is rebuilt from what this pass wrote, so that the
                    // factor never piles up from one pass to the next.
                    std::string base;
                    // A rewritten SiO2 cell is kept whole; otherwise SiO2 keeps only its first
                    // field, and other ions keep their first four fields, so any earlier factor is
                    // dropped.
                    if (col.species == ion::SiO2)
                        base = silica_written_[static_cast<std::size_t>(r)] ? cell : field1;
                    else
                        base = std::string(first_fields(cell, 4));
                    table_.set_cell(r, col.col, base + " | " + padFixed(c / c_min, 4, 2));
                }
                if (!tick()) return false;
            }
        }
        return true;
    }

  private:
    // An absent column (−1) reads as 0.
    double number(int row, int col) const {
        return col >= 0 ? cell_number(table_.cell(row, col)) : 0;
    }

    // Writes a cell, reusing its storage (the pass rewrites the same cells on every pass).
    void set(int row, int col, const std::string& text) {
        // assign copies into the existing string, so its buffer is reused; an absent column is
        // skipped.
        if (col >= 0) table_.row(row)[static_cast<std::size_t>(col)].assign(text);
    }

    // The number of an ion cell: its leading number, which lies in the first field. A plain
    // decimal such as "40.08" (the usual cell) is read directly; anything else goes through the
    // general cell reading, which gives the same value for a plain decimal.
    static double ion_value(const std::string& cell) {
        // Only the part before the first '|' counts. The fast path accepts digits plus at most one
        // '.' or ',', with a comma turned into '.', so "40,08" reads as 40.08. Signs, '<', a
        // second mark or 32 characters and more all fall through to cell_number.
        const std::string_view whole(cell);
        const std::string_view field = whole.substr(0, whole.find('|'));
        const std::string_view v = trim_view(field);
        if (!v.empty() && v.size() < 32) {
            char buf[32];
            int marks = 0;
            bool digits = false, plain = true;
            for (std::size_t i = 0; i < v.size() && plain; ++i) {
                const char ch = v[i];
                if (ch >= '0' && ch <= '9') {
                    buf[i] = ch;
                    digits = true;
                } else if (ch == '.' || ch == ',') {
                    buf[i] = '.';
                    plain = ++marks == 1;
                } else {
                    plain = false;
                }
            }
            double x = 0;
            if (plain && digits) {
                // The fast path is taken only when from_chars consumes the whole copied text.
                const auto r = std::from_chars(buf, buf + v.size(), x);
                if (r.ec == std::errc() && r.ptr == buf + v.size()) return x;
            }
        }
        return cell_number(field);
    }

    // Reloads the whole reading range from the row, including the silicate positions that
    // read_ions skips.
    void load_values(int row) {
        for (std::size_t k = 0; k < columns_.reading.size(); ++k)
            values_[k] = ion_value(table_.cell(row, columns_.reading[k].col));
    }

    // After the pass writes a cell, this refreshes the values_ entries for that column so the next
    // read_ions sees the new text; it does nothing for an absent column or one outside the reading
    // range.
    void reload_column(int row, int col) {
        if (col < 0) return;
        for (std::size_t k = 0; k < columns_.reading.size(); ++k)
            if (columns_.reading[k].col == col) values_[k] = ion_value(table_.cell(row, col));
    }

    // One ion reading: clears the row sums and converts every ion of the reading range.
    void read_ions(RowContext& ctx) {
        // The sums are reset on every reading, so only the last reading of a row counts, including
        // for conductivity_us_cm, which evaluate_activities adds to afterwards.
        ctx.sums = RowSums{};
        RowSums& s = ctx.sums;
        for (std::size_t k : reading_) {
            const int sp = columns_.reading[k].species;
            const IonRecord& rec = ions_.record(sp);
            double v = values_[k];
            // Negative contents read as 0, and the correction factor is applied before the mg/L
            // total used for TDS.
            if (v < 0) v = 0;
            if (options_.correct_ions) v *= factors_[k];
            s.dissolved_solids_mg_l += v;
            // A species whose molar mass has been blanked cannot be converted.
            const double c = rec.molar_mass != 0 ? v / rec.molar_mass : 0;
            const int z = rec.charge;
            const double eq = std::abs(z) * c;
            // c is in mmol/L, so c ÷ 1000 is mol/L. Example: Ca at 40.08 mg/L with a mass of 40.08
            // and z = 2 gives c = 1, eq = 2 meq/L, term = 0.004 and I += 0.002. Neutral species
            // add neither equivalents nor an ionic-strength term.
            const double term = c / 1000.0 * z * z;
            s.ionic_strength += term / 2;
            SpeciesValues& sv = ctx.species[sp];
            sv.c_mmol_l = c;
            sv.value_mg_l = v;
            sv.equivalents_meq_l = eq;
            sv.ionic_term = term;
            if (z > 0)
                s.cations_meq_l += eq;
            else if (z < 0)
                s.anions_meq_l += eq;
        }
        // A NaN or negative ionic strength leaves the root at 0; callers test ionic_strength ≥ 0
        // after each reading.
        if (s.ionic_strength >= 0) s.sqrt_ionic_strength = std::sqrt(s.ionic_strength);
    }

    // log γ, γ and activity of every species of the activity range at t_kelvin; at 25 °C the
    // activities also feed the conductivity estimate.
    void evaluate_activities(RowContext& ctx, double t_kelvin, bool conductivity) {
        // Exactly 298.15 K uses the constants computed once in dh_25_; a temperature that is not
        // positive falls back to 298.15 K.
        ctx.temperature_k = t_kelvin;
        ctx.dh =
            t_kelvin == 298.15 ? dh_25_ : debye_huckel_constants(t_kelvin > 0 ? t_kelvin : 298.15);
        const double i = ctx.sums.ionic_strength, sqrt_i = ctx.sums.sqrt_ionic_strength;
        for (const auto& col : columns_.activity) {
            const IonRecord& rec = ions_.record(col.species);
            SpeciesValues& sv = ctx.species[col.species];
            // At 25 °C only the conductivity and the γ of H3O+ and OH- are used before the
            // evaluation at the sample temperature replaces every γ: an absent species needs
            // none.
            if (conductivity && sv.c_mmol_l == 0 && col.species != ion::H3O &&
                col.species != ion::OH)
                continue;
            sv.log_gamma =
                log_gamma(options_.activity, rec.charge, rec.ion_size, rec.b, i, sqrt_i, ctx.dh);
            sv.gamma = std::exp(sv.log_gamma * kLn10);
            sv.activity_mmol_l = sv.gamma * sv.c_mmol_l;
            // Only the 25 °C evaluation adds to the conductivity sum; at the sample temperature
            // only γ and the activities change.
            if (conductivity)
                ctx.sums.conductivity_us_cm +=
                    std::abs(rec.charge) * sv.activity_mmol_l * rec.molar_conductivity * 1.109;
        }
    }

    // H3O+ and OH- in mg/L from the pH and their current activity coefficients.
    void hydrogen_contents(const RowContext& ctx, double& h3o_mg_l, double& oh_mg_l) const {
        // When the pH is not above 0 (a pH of exactly 0 included) or a γ is not positive, both
        // contents fall back to 1e-7 mol/L.
        const double gh = ctx.species[ion::H3O].gamma, goh = ctx.species[ion::OH].gamma;
        double h = 1e-7, oh = 1e-7;
        if (ctx.ph > 0 && gh > 0 && goh > 0) {
            // h = 10^(−pH) ÷ γ in mol/L, and ×1000 × M gives mg/L: pH 7, γ = 1 and M = 19 give
            // 1.9e-3 mg/L.
            h = std::pow(10.0, -ctx.ph) / gh;
            oh = std::pow(10.0, -(14.0 - ctx.ph)) / goh;
        }
        h3o_mg_l = h * ions_.record(ion::H3O).molar_mass * 1000.0;
        oh_mg_l = oh * ions_.record(ion::OH).molar_mass * 1000.0;
    }

    // One reading under the pH: false when the ionic strength is not ≥ 0.
    bool reading_with_hplus(RowContext& ctx, int r) {
        double h, oh;
        hydrogen_contents(ctx, h, oh);
        ctx.h3o_mg_l = h;
        set(r, pc_.h3o, general_number_text(h));
        set(r, pc_.oh, general_number_text(oh));
        reload_column(r, pc_.h3o);
        reload_column(r, pc_.oh);
        read_ions(ctx);
        // NaN fails the ≥ test as well as negative values, so both stop the loop.
        if (!(ctx.sums.ionic_strength >= 0)) return false;
        evaluate_activities(ctx, 298.15, true);
        return true;
    }

    // Changes only the HCO3 cell and reloads it, so the reading that follows in compute_row
    // includes the new content.
    void apply_hco3_rule(RowContext& ctx, int r) {
        const double m_hco3 = ions_.record(ion::HCO3).molar_mass;
        const double m_h3o = ions_.record(ion::H3O).molar_mass;
        switch (options_.effective_hco3_rule()) {
            case Hco3Rule::FromHplus:
                set(r, pc_.hco3, general_number_text(m_hco3 * (ctx.h3o_mg_l / m_h3o)));
                break;
            case Hco3Rule::FromCo2: {
                const double c_co2 = ctx.species[ion::CO2].c_mmol_l;
                // Writes nothing unless both CO2 and H3O+ are positive; K1 is taken at
                // ctx.temperature_k, which the 25 °C evaluation leaves at 298.15 K.
                if (c_co2 > 0 && ctx.h3o_mg_l > 0)
                    set(r, pc_.hco3,
                        general_number_text(m_hco3 * c_co2 * 1000.0 / ctx.h3o_mg_l * m_h3o *
                                            std::pow(10.0, ctx.log_k("K1"))));
                break;
            }
            case Hco3Rule::Zero:
                set(r, pc_.hco3, "0");
                break;
            case Hco3Rule::Keep:
            // Balance is written later by write_balancing_contents, once the row's balance is
            // known.
            case Hco3Rule::Balance:
                break;
        }
        reload_column(r, pc_.hco3);
    }

    // Runs after the last ion reading and does not reload the cell, so the sums of this row keep
    // the Al value they read; the new content is read on the next pass.
    void apply_al_rule(const RowContext& ctx, int r) {
        const double m_al = ions_.record(ion::Al).molar_mass;
        const double h_mmol = ctx.h3o_mg_l / ions_.record(ion::H3O).molar_mass;
        switch (options_.effective_al_rule()) {
            case AlRule::FromHplus:
                set(r, pc_.al, general_number_text(m_al * h_mmol));
                break;
            case AlRule::FourTimesHplus:
                set(r, pc_.al, general_number_text(m_al * 4.0 * h_mmol));
                break;
            case AlRule::Zero:
                set(r, pc_.al, "0");
                break;
            case AlRule::Keep:
                break;
        }
    }

    void write_balance(RowContext& ctx, int r) {
        const RowSums& s = ctx.sums;
        ctx.balance_written = false;
        // A row whose cation and anion sums are both 0 writes no balance, adds nothing to the
        // statistic and leaves balance_written false.
        if (s.cations_meq_l + s.anions_meq_l == 0) return;
        // Example: 5 meq/L of cations and 4.5 of anions give 0.5 ÷ 9.5 × 100 ≈ 5.26, shown as
        // "+5%".
        const double bal =
            (s.cations_meq_l - s.anions_meq_l) / (s.cations_meq_l + s.anions_meq_l) * 100.0;
        ctx.balance_percent = bal;
        ctx.balance_written = true;
        summary_.statistics.balance.add(bal);
        set(r, pc_.balance, balance_text(bal));
        write_tds_cell(ctx);
        set(r, pc_.cations, padFixed(s.cations_meq_l, 5, 5));
        set(r, pc_.anions, padFixed(s.anions_meq_l, 5, 5));
    }

    void write_balancing_contents(RowContext& ctx, int r) {
        const RowSums& s = ctx.sums;
        const double m_hco3 = ions_.record(ion::HCO3).molar_mass;
        const double m_ca = ions_.record(ion::Ca).molar_mass;
        const double meq_hco3 = ctx.meq(ion::HCO3), meq_ca = ctx.meq(ion::Ca);
        // The HCO3 that would zero the balance is the current HCO3 meq plus the cation excess: 3 +
        // 5 − 4.5 = 3.5 meq, which × 61 gives 213.5 mg/L.
        const double needed_hco3 = (meq_hco3 + s.cations_meq_l - s.anions_meq_l) * m_hco3;
        set(r, pc_.bal_hco3,
            padFixed(needed_hco3, 5, 0) + " |" + padFixed(meq_hco3 * m_hco3, 4, 1));

        // The Ca that would zero the balance, in mg/L; Ca is divalent, so meq × M ÷ 2.
        const double g = (meq_ca + s.anions_meq_l - s.cations_meq_l) * m_ca / 2.0;
        const double r1 = meq_ca != 0 ? (s.anions_meq_l - s.cations_meq_l + meq_ca) / meq_ca : 0;
        // The ratio of the balancing Ca to the current Ca is shown only within 0.1–10, otherwise
        // as "-"; "1.0" (with the locale separator) is shortened to "1".
        std::string t1 = (r1 < 0.1 || r1 > 10) ? "-" : padFixed(r1, 2, 1);
        if (t1 == std::string("1") + decimal_separator() + "0") t1 = "1";
        double r2 = 0;
        // With no Ca, r2 stays 0, which falls outside 0.1–10 and is shown as "-".
        if (meq_ca != 0) {
            const double kappa_m = s.measured_conductivity_us_cm;
            r2 = (kappa_m - ctx.conductivity_us_cm) * 20.04 / 56.0 / (meq_ca * 20.04) /
                     ctx.species[ion::Ca].gamma +
                 1.0;
        }
        std::string text;
        if (r2 < 0.1 || r2 > 10)
            text = t1 + "  |  " + "-  | " + padFixed(g, 5, 2);
        else
            text = t1 + "  |  " + padFixed(r2, 2, 1) + "  |  " + padFixed(g, 5, 2);
        set(r, pc_.bal_ca, "   " + text);

        // Under the Balance rule the balancing HCO3 goes into the HCO3 cell after every reading of
        // this row, so it is read on the next pass.
        if (options_.effective_hco3_rule() == Hco3Rule::Balance)
            set(r, pc_.hco3, padFixed(needed_hco3, 5, 0));
    }

    // Computes one analysis; false when its ionic strength is not ≥ 0.
    bool compute_row(RowContext& ctx, int r) {
        ctx.row = r;
        ctx.silica_written = false;
        ctx.balance_written = false;
        // Resetting both γ to 1 keeps the first hydrogen reading of each row independent of the
        // previous row.
        ctx.species[ion::H3O].gamma = 1;
        ctx.species[ion::OH].gamma = 1;

        const std::string& t_cell = table_.cell(r, pc_.temperature);
        // An absent column or an empty cell takes the default temperature of the options.
        ctx.temperature_c = (pc_.temperature >= 0 && !trim_view(t_cell).empty())
                                ? cell_number(t_cell)
                                : options_.default_temperature_c;

        const std::string& ph_cell = table_.cell(r, pc_.ph);
        double ph = 7.0;
        bool ph_ok = true;
        // A missing pH column or a blank or mark-only cell keeps pH 7 as valid. A cell that does
        // not start with a number, such as "abc", or a value outside 0–14, such as "15", marks the
        // pH invalid and may show a message.
        if (pc_.ph >= 0 && !blank_or_mark(ph_cell)) {
            ph = cell_number(ph_cell);
            if (!starts_with_number(ph_cell) || ph < 0 || ph > 14) {
                ph_ok = false;
                if (options_.report_bad_ph)
                    user_prompt().show_message("la ligne n° " + std::to_string(r) +
                                               " contient un pH erroné de " + ph_cell);
            }
        }
        // A pH outside 0–14 counts as missing for the steps that depend on it.
        ctx.ph_valid = ph_ok;
        ctx.ph = ph_ok ? ph : 7.0;

        // The silica step runs only when the SiO2 cell has a first field; before the ions are
        // loaded, so that a rewritten SiO2 cell is what gets read.
        if (columns_.sio2 >= 0 && !cellField(table_.cell(r, columns_.sio2), 1).empty()) {
            silica_speciation(ctx);
            silica_written_[static_cast<std::size_t>(r)] = ctx.silica_written ? 1 : 0;
        }

        load_values(r);
        // "sans H+": H3O+ and OH- are written as 0 and a single reading is done.
        if (options_.hplus == HplusMode::WithoutHplus) {
            ctx.h3o_mg_l = 0;
            set(r, pc_.h3o, "0");
            set(r, pc_.oh, "0");
            reload_column(r, pc_.h3o);
            reload_column(r, pc_.oh);
            read_ions(ctx);
            if (!(ctx.sums.ionic_strength >= 0)) return false;
            evaluate_activities(ctx, 298.15, true);
        } else {
            // Three readings under the pH; a failed one breaks early, and the reading after the
            // HCO3 rule repeats the ≥ 0 check.
            for (int rep = 0; rep < 3; ++rep)
                if (!reading_with_hplus(ctx, r)) break;
            apply_hco3_rule(ctx, r);
            read_ions(ctx);
            if (!(ctx.sums.ionic_strength >= 0)) return false;
            evaluate_activities(ctx, 298.15, true);
        }
        // Set after the final read_ions, which would otherwise reset it.
        ctx.sums.measured_conductivity_us_cm =
            (pc_.c25 >= 0 && !blank_or_mark(table_.cell(r, pc_.c25))) ? number(r, pc_.c25) : 0;

        apply_al_rule(ctx, r);

        // Re-evaluates every γ of the activity range at the sample temperature; because
        // conductivity is false here, no species is skipped.
        evaluate_activities(ctx, ctx.temperature_c + 273.15, false);
        for (const auto& col : columns_.activity) {
            const SpeciesValues& sv = ctx.species[col.species];
            const int z = ions_.record(col.species).charge;
            // Charged species are written as meq/L and neutral ones as mmol/L; the text is built
            // in scratch_ and copied in to reuse buffers.
            const double eq = z != 0 ? sv.equivalents_meq_l : sv.c_mmol_l;
            std::string& cell = table_.row(r)[static_cast<std::size_t>(col.col)];
            write_ion_cell(scratch_, cell, eq, sv.gamma, sv.gamma * sv.c_mmol_l);
            cell.assign(scratch_);
        }

        // The steps run in a fixed order: the balance and raw conductivity first, then the
        // conductivity step may adjust ctx.conductivity_us_cm before the steps and the balancing
        // contents that read it.
        write_balance(ctx, r);
        ctx.conductivity_us_cm = ctx.sums.conductivity_us_cm;
        conductivity_step(ctx);
        saturation_step(ctx);
        carbonate_system_step(ctx);
        hardness_and_ratios_step(ctx);
        write_balancing_contents(ctx, r);
        redox_step(ctx);
        isotope_step(ctx);
        set(r, pc_.fi,
            padFixed(ctx.sums.ionic_strength * 1000.0, 5, 5) + "  |  " +
                padFixed(ctx.conductivity_us_cm * 18.0 / 1109.0, 5, 5));
        // BCa runs last, and only when enabled.
        if (options_.bca_precipitation) bca_step(ctx);
        return true;
    }

    AnalysisTable& table_;
    const IonTable& ions_;
    const ConstantTable& constants_;
    const ComputeOptions& options_;
    const IonColumns& columns_;
    ComputeSummary& summary_;
    PassColumns pc_;
    std::vector<double> values_;        // the numbers of the reading range of the current row
    std::vector<std::size_t> reading_;  // positions in the reading range that are read
    std::vector<double> factors_;
    std::vector<char> silica_written_;
    // Computed once per pass for the 25 °C evaluations, which every row repeats.
    const DebyeHuckelConstants dh_25_ = debye_huckel_constants(298.15);
    std::string scratch_;
};

}  // namespace

void PassStatistic::add(double x) {
    ++count;
    sum += x;
    // The starting ±300000 means the first added value sets both the minimum and the maximum.
    if (x < minimum) minimum = x;
    if (x > maximum) maximum = x;
}

double RowContext::log_k_at(std::string_view name, double t_kelvin) const {
    // The cache is filled on first use of a name and searched linearly; RowContext lives for one
    // run_rows, so each law is read from the table once per pass.
    for (const NamedLaw& l : laws_)
        if (l.name == name) return l.law.at(t_kelvin);
    laws_.push_back({std::string(name), constants.law(constants.find_row(name))});
    return laws_.back().law.at(t_kelvin);
}

double RowContext::activity(std::string_view name) const {
    // Index 0 means the ion table does not know the name.
    const int i = ions.index_of(name);
    return i ? species[i].activity_mmol_l : 0.0;
}

double RowContext::log_activity(std::string_view name) const {
    const int i = ions.index_of(name);
    // Divides by 1000 to go from mmol/L to mol/L before taking the log.
    return i ? std::log10(species[i].activity_mmol_l / 1000.0) : 0.0;
}

std::string ComputeSummary::mean_balance_label() const {
    if (rows_total <= 0) return {};
    // Divides by rows_total, so rows without a balance count as 0: a sum of 10 over 4 rows gives
    // 2.5, shown as "2".
    return " Bal% = " + whole_even(statistics.balance.sum / rows_total) + " % ";
}

std::string ComputeSummary::mean_deviation_label() const {
    if (rows_total <= 0) return {};
    return "  cC% = " + whole_even(statistics.conductivity_deviation.sum / rows_total) + " % ";
}

std::string ComputeSummary::balance_range_label() const {
    const PassStatistic& s = statistics.balance;
    if (s.count == 0) return {};
    // The range is maximum − minimum over the rows that added a value.
    return " étendue = " + whole_even(s.maximum - s.minimum) + " % ";
}

std::string ComputeSummary::deviation_range_label() const {
    const PassStatistic& s = statistics.conductivity_deviation;
    if (s.count == 0) return {};
    return " étendue = " + whole_even(s.maximum - s.minimum) + " % ";
}

std::string balance_text(double bal) {
    // −0.4 gives "+0%" and 5.26 gives "+5%"; −0.5 goes to the else branch, where llround gives "
    // -1%".
    if (bal > -0.5) return "+" + whole(std::abs(bal)) + "%";
    return " " + whole(bal) + "%";
}

IonColumns find_ion_columns(const AnalysisTable& table, const IonTable& ions,
                            bool tds_without_sio2) {
    IonColumns cols;
    cols.ca = table.find_column("Ca");
    cols.sio2 = table.find_column("SiO2");
    cols.h4sio4 = table.find_column("H4SiO4");
    if (!cols.valid()) return cols;
    // With tds_without_sio2 the reading range stops one column before SiO2; columns after SiO2 up
    // to H4SiO4 are always outside the reading range.
    const int reading_end = tds_without_sio2 ? cols.sio2 - 1 : cols.sio2;
    const int activity_end = cols.h4sio4 > cols.sio2 ? cols.h4sio4 : cols.sio2;
    for (int c = cols.ca; c <= activity_end; ++c) {
        const int sp = ions.index_of(table.header(c));
        if (!sp) continue;
        if (c <= reading_end) cols.reading.push_back({c, sp, c - cols.ca});
        // SiO2 itself is never evaluated for activity; the other known species up to H4SiO4 always
        // are.
        if (sp != ion::SiO2) cols.activity.push_back({c, sp, c - cols.ca});
    }
    return cols;
}

std::vector<double> default_correction_factors(const AnalysisTable& table) {
    const int ca = table.find_column("Ca"), sio2 = table.find_column("SiO2");
    // Ca at column 5 and SiO2 at 20 give 16 ones; an absent column or SiO2 before Ca gives an
    // empty vector.
    if (ca < 0 || sio2 < ca) return {};
    return std::vector<double>(static_cast<std::size_t>(sio2 - ca + 1), 1.0);
}

ComputeSummary recalcule(AnalysisTable& table, const IonTable& ions, const ConstantTable& constants,
                         const ComputeOptions& options) {
    ComputeSummary summary;
    summary.rows_total = table.analysis_count();
    // Each early return leaves ran false and explains why in message.
    if (summary.rows_total <= 0) {
        summary.message = "No analysis to compute: the table is empty.";
        return summary;
    }
    const IonColumns columns = find_ion_columns(table, ions, options.tds_without_sio2);
    if (!columns.valid()) {
        summary.message =
            "The table has no ion columns (\"Ca\" to \"SiO2\"): nothing was computed.";
        return summary;
    }
    // A stop request still pending before the first row ends the pass without touching the table.
    if (progress().stop_requested()) {
        summary.stopped = true;
        summary.message = "Computation stopped by the user.";
        return summary;
    }
    const auto start = Clock::now();
    summary.ran = true;
    Pass pass(table, ions, constants, options, columns, summary);
    // A stopped pass keeps the rows already written and skips the concentration factor and the
    // status texts.
    if (!pass.run_rows()) {
        summary.message = "Computation stopped by the user after analysis " +
                          std::to_string(summary.rows_computed) + ".";
        summary.compute_seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return summary;
    }
    progress().set_text(message(options, 968));
    if (options.concentration_factor && !pass.concentration_factor()) {
        summary.stopped = true;
        summary.message = "Computation stopped by the user during the concentration factor.";
        summary.compute_seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return summary;
    }
    progress().set_text(message(options, 966));
    summary.compute_seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // A row that failed is reported in both message and status_line, even though the pass reached
    // its end.
    if (summary.failed_row) {
        summary.message = summary.failure;
        summary.status_line = summary.failure;
    } else if (options.after_file_read) {
        summary.status_line = "OK =>  " + message(options, 972) + " : " +
                              seconds_text(options.read_seconds) + " " + "     " +
                              message(options, 971) + " : " + seconds_text(summary.compute_seconds);
    } else {
        summary.status_line =
            "OK     " + message(options, 971) + " : " + seconds_text(summary.compute_seconds);
    }
    progress().set_text(summary.status_line);
    // "TOTAL" and the long-run notice count from the start of the file reading.
    const double total =
        (options.after_file_read ? options.read_seconds : 0.0) + summary.compute_seconds;
    summary.total_label = "TOTAL   " + time_of_day(total);
    // The long-run notice is shown only when quiet is off and the total exceeds 30 s.
    if (!options.quiet && total > 30)
        user_prompt().ask_user("    \n" + message(options, 972) + ", " + message(options, 971), "N",
                               "\n\n       " + message(options, 973), "Ok");
    return summary;
}

}  // namespace hydrales
