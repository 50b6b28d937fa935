#pragma once
// The compute pass: one sweep over every analysis of the table that reads the measured
// columns and writes every computed column of the row (equivalents, sums, ionic balance,
// activities, ionic strength, and the conductivity, carbonate and ratio steps).
#include <string>
#include <string_view>
#include <vector>

#include "core/chem/activity.h"
#include "core/chem/carbonate_state.h"
#include "core/chem/compute_options.h"
#include "core/chem/constant_table.h"
#include "core/chem/ion_state.h"

namespace hydrales {

class AnalysisTable;
class IonTable;

/// Sum, minimum and maximum of a quantity over the analyses of one pass.
struct PassStatistic {
    int count = 0;
    double sum = 0;
    double minimum = 300000;
    double maximum = -300000;
    void add(double x);
};

/// Statistics of one pass: the ionic balance and the conductivity deviation cC, in percent.
struct PassStatistics {
    PassStatistic balance;
    PassStatistic conductivity_deviation;
};

/// Where the ion columns of the table are.
struct IonColumns {
    struct Column {
        int col;      ///< table column
        int species;  ///< IonTable index
        int offset;   ///< position counted from "Ca" (the index of its correction factor)
    };
    std::vector<Column> reading;   ///< "Ca".."SiO2" (or the column before "SiO2"), species only
    std::vector<Column> activity;  ///< "Ca".."H4SiO4" without "SiO2", species only
    int ca = -1, sio2 = -1, h4sio4 = -1;
    bool valid() const { return ca >= 0 && sio2 > ca; }
};

/// Everything a step of the pass sees of the analysis being computed.
struct RowContext {
    RowContext(AnalysisTable& t, const IonTable& i, const ConstantTable& k, const ComputeOptions& o,
               const IonColumns& c, PassStatistics& s)
        : table(t), ions(i), constants(k), options(o), columns(c), statistics(s) {}

    AnalysisTable& table;
    const IonTable& ions;
    const ConstantTable& constants;
    const ComputeOptions& options;
    const IonColumns& columns;
    PassStatistics& statistics;
    int row = 0;
    double temperature_c = 25;
    /// Temperature of the constants: 298.15 K during the 25 °C evaluation, the sample's after.
    double temperature_k = 298.15;
    double ph = 7;
    bool ph_valid = true;  ///< false for a pH outside 0–14 (then ph = 7 for the pH steps)
    SpeciesState species;
    RowSums sums;
    DebyeHuckelConstants dh;
    double balance_percent = 0;
    bool balance_written = false;
    /// The computed conductivity (µS/cm) the later steps use: the raw 25 °C sum until the
    /// conductivity step adjusts it.
    double conductivity_us_cm = 0;
    /// The H3O+ content of the last ion reading, mg/L (0 in "sans H+").
    double h3o_mg_l = 0;
    /// Set by the silica step when it rewrote the "SiO2" cell from its first field.
    bool silica_written = false;
    /// Set once per pass by the BCa step after its first notice.
    bool* bca_notice_shown = nullptr;

    /// The carbonate system of this analysis (saturation step), read by the isotope step.
    CarbonateState carbonate;

    /// Returns log K of a constant at the current constant temperature.
    double log_k(const char* name) const { return log_k_at(name, temperature_k); }
    /// Returns log K of a constant at t_kelvin; 0 when no row carries the name. The law of each
    /// constant is read from the table once per pass.
    double log_k_at(std::string_view name, double t_kelvin) const;
    /// Returns the activity (mmol/L) of a species by name; 0 for a name the ion table lacks.
    double activity(std::string_view name) const;
    /// Returns log10 of the activity in mol/L, log10(a ÷ 1000); 0 for a name the ion table
    /// lacks (−∞ for a species of zero activity: callers test a > 0 first).
    double log_activity(std::string_view name) const;
    /// Returns the equivalents (meq/L, mmol/L when neutral) of a species index.
    double meq(int species_index) const { return species[species_index].equivalents_meq_l; }

  private:
    struct NamedLaw {
        std::string name;
        ConstantTable::LogKLaw law;
    };
    mutable std::vector<NamedLaw> laws_;
};

/// The outcome of a pass, with the texts of its summary.
struct ComputeSummary {
    bool ran = false;      ///< false when nothing was computed (see `message`)
    bool stopped = false;  ///< the user stopped the pass; the end-of-pass steps did not run
    int rows_total = 0;
    int rows_computed = 0;
    /// The analysis whose ionic strength was not ≥ 0 (0 when none) and why.
    int failed_row = 0;
    std::string failure;
    /// Why nothing was computed, or what went wrong; empty after a clean pass.
    std::string message;
    PassStatistics statistics;
    double compute_seconds = 0;

    /// " Bal% = N % " — mean balance over the whole table.
    std::string mean_balance_label() const;
    /// "  cC% = N % " — mean conductivity deviation over the whole table.
    std::string mean_deviation_label() const;
    /// " étendue = N % " for the balance; empty when no balance was computed.
    std::string balance_range_label() const;
    /// " étendue = N % " for cC; empty when no deviation was computed.
    std::string deviation_range_label() const;
    /// The final line: "OK …" with the times, or the failure.
    std::string status_line;
    /// "TOTAL   hh:mm:ss": the time since the start of the file reading (or of the pass).
    std::string total_label;
};

/// Finds the ion columns of the table (the reading range ends before "SiO2" when
/// `tds_without_sio2`).
IonColumns find_ion_columns(const AnalysisTable& table, const IonTable& ions,
                            bool tds_without_sio2);

/// Runs the compute pass over every analysis of the table. Reports progress and honours the
/// stop request through `progress()`; shows the pH messages through `user_prompt()`. Never
/// throws on a bad cell: unreadable numbers read as 0.
ComputeSummary recalcule(AnalysisTable& table, const IonTable& ions, const ConstantTable& constants,
                         const ComputeOptions& options);

/// Returns one factor of 1 per column from "Ca" to "SiO2" (the fresh factor row).
std::vector<double> default_correction_factors(const AnalysisTable& table);

/// Returns the text of a balance in percent: "+N%" above −0.5, else " -N%".
std::string balance_text(double balance_percent);

}  // namespace hydrales
