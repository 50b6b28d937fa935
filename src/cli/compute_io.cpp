/*
 * Runs the compute pass for the command line: it turns flags into ComputeOptions, runs the pass
 * over a document with the program folder's constants and settings, and reports the balance
 * summary. take_compute_flag is called by a subcommand's argument loop one argument at a time.
 * compute_document loads the constants and the settings coefficients, forces quiet mode, runs
 * recalcule and prints the report. The two read functions read the file through read_input and
 * then call compute_document with after_file_read set; the quiet one sends the report to a buffer
 * it discards.
 */
#include "cli/compute_io.h"

#include <chrono>
#include <cstdio>
#include <ostream>
#include <sstream>

#include <filesystem>
#include "cli/dataset_io.h"
#include "core/app/program_dir.h"
#include "core/app/settings.h"
#include "core/app/settings_file.h"
#include "core/chem/bca.h"
#include "core/chem/compute_pass.h"
#include "core/chem/constant_database.h"
#include "core/chem/constant_table.h"
#include "core/chem/ion_table.h"
#include "core/chem/load_and_compute.h"
#include "core/groups/grouping.h"
#include "core/table/cells.h"
#include "core/text/strings.h"

namespace hydrales::cli {

// The help text for exactly the flags take_compute_flag accepts, for subcommands to add to their
// usage.
const char* const kComputeFlagsUsage =
    "Compute-pass options:\n"
    "  -t, --temperature C     temperature (°C) of analyses without \"T°C\" (default 25)\n"
    "  --without-h             leave H3O+ and OH- out of the balance (\"sans H+\")\n"
    "  --activity MODEL        wateq (default), simple, debye-huckel, guntelberg, davies\n"
    "  --concentration-factor  append c / c_min to every ion cell\n"
    "  --tds-without-sio2      leave SiO2 out of the ion reading\n"
    "  --bca                   run the \"Calcul précipitation BCa\" correction\n"
    "  --bca-above-limit       correct classes 2 and 3 (default: class 2 only)\n"
    "  --reassign-groups       the BCa class becomes the analysis group\n"
    "  --seed N                seed of the BCa blurs, for results that repeat\n";

// Returns 1 after taking a flag (and its value, if it has one), 0 when args[i] is not a compute
// flag so the caller can try its own options, and -1 after writing an error to err.
int take_compute_flag(const std::vector<std::string>& args, std::size_t& i, ComputeOptions& options,
                      std::ostream& err) {
    const std::string& a = args[i];
    // Moves i onto the value only when one exists, so after a taken flag i points at the last
    // argument it used.
    auto value = [&](std::string& out) {
        if (i + 1 >= args.size()) {
            err << a << " needs a value\n";
            return false;
        }
        out = args[++i];
        return true;
    };
    if (a == "-t" || a == "--temperature") {
        std::string v;
        // A missing value returns -1 without changing options.
        if (!value(v)) return -1;
        if (!is_number(v)) {
            err << "the temperature must be a number of °C, not '" << v << "'\n";
            return -1;
        }
        // is_number has already accepted the text, and cell_number converts it.
        options.default_temperature_c = cell_number(v);
        return 1;
    }
    if (a == "--without-h") {
        options.hplus = HplusMode::WithoutHplus;
        return 1;
    }
    if (a == "--activity") {
        std::string v;
        if (!value(v)) return -1;
        if (v == "wateq")
            options.activity = ActivityModel::WateqDebyeHuckel;
        else if (v == "simple")
            options.activity = ActivityModel::SimpleDebyeHuckel;
        else if (v == "debye-huckel")
            options.activity = ActivityModel::DebyeHuckel;
        else if (v == "guntelberg")
            options.activity = ActivityModel::Guntelberg;
        else if (v == "davies")
            options.activity = ActivityModel::Davies;
        else {
            err << "unknown activity model '" << v
                << "': use wateq, simple, debye-huckel, guntelberg or davies\n";
            return -1;
        }
        return 1;
    }
    if (a == "--concentration-factor") {
        options.concentration_factor = true;
        return 1;
    }
    if (a == "--bca") {
        options.bca_precipitation = true;
        return 1;
    }
    if (a == "--bca-above-limit") {
        options.bca.correct_above_limit = true;
        return 1;
    }
    if (a == "--reassign-groups") {
        options.bca.reassign_groups = true;
        return 1;
    }
    if (a == "--seed") {
        std::string v;
        if (!value(v)) return -1;
        const std::string t = trim(v);
        // At most 19 digits keeps stoull within range: the largest, 9999999999999999999, is below
        // 2^64 (about 1.8e19); an empty or blank value, a sign or a decimal point is refused.
        if (t.empty() || t.size() > 19 || t.find_first_not_of("0123456789") != std::string::npos) {
            err << "the seed must be a whole number, not '" << v << "'\n";
            return -1;
        }
        options.bca.seed = std::stoull(t);
        return 1;
    }
    if (a == "--tds-without-sio2") {
        options.tds_without_sio2 = true;
        return 1;
    }
    // Any other argument is left to the caller, with i unchanged.
    return 0;
}

namespace {

// Writes the pass summary to err and returns whether the command may go on.
bool report(const ComputeSummary& s, std::ostream& err) {
    if (!s.ran || s.stopped) {
        err << s.message << '\n';
        // A pass that did not run or was stopped prints only its message; it counts as success
        // only when it was not stopped and the table had no rows.
        return !s.stopped && s.rows_total == 0;  // an empty table is not an error
    }
    err << s.mean_balance_label() << s.balance_range_label() << '\n';
    // The conductivity deviation lines are printed only when at least one analysis had a
    // deviation.
    if (s.statistics.conductivity_deviation.count > 0)
        err << s.mean_deviation_label() << s.deviation_range_label() << '\n';
    // A row that failed ends the report with its failure text and a false result, after the
    // balance lines.
    if (s.failed_row) {
        err << s.failure << '\n';
        return false;
    }
    char seconds[32];
    // The time is shown to three decimals; for example, 0.12345 s prints as "0.123".
    std::snprintf(seconds, sizeof seconds, "%.3f", s.compute_seconds);
    err << "OK: " << s.rows_computed << " analyses computed in " << seconds << " s\n";
    return true;
}

}  // namespace

// Computes the document in place and returns report's verdict; the constant and settings messages
// go to err first.
bool compute_document(Dataset& doc, const ComputeOptions& options, std::ostream& err) {
    const IonTable ions;
    // The constants as the program starts with them: the saved copy or the database of the
    // program folder, else the built-in rows.
    ConstantTable constants;
    // Each message from loading the constants is printed, but the pass runs whatever the messages
    // say.
    for (const std::string& m : load_constant_table(constants, program_dir()).messages)
        err << m << '\n';
    ComputeOptions o = options;
    // The coefficients of the settings file drive the BCa correction and the tritium ages, as
    // in the program; a missing file leaves their defaults.
    const auto settings_path = program_dir() / kSettingsFileName;
    std::error_code ec;
    // The settings are read only when the file exists as a regular file; a bad file prints the
    // exception text and the pass keeps its default coefficients.
    if (std::filesystem::is_regular_file(settings_path, ec)) {
        try {
            SettingsFile file(settings_path);
            apply_pass_settings(load_settings(file, program_dir()), o);
        } catch (const std::exception& e) {
            err << e.what() << " (the pass keeps its default coefficients)\n";
        }
    }
    // Quiet is set on the copy o, so any quiet value the caller passed is overridden.
    o.quiet = true;  // a script waits for no notice about long passes
    // With --reassign-groups the BCa classes name the groups of an empty legend.
    if (!o.bca.legend) o.bca.legend = &doc.legend;
    // The legend is copied before the pass so a change made by the BCa reassignment can be
    // detected afterwards.
    const LegendTable legend_before = doc.legend;
    const bool ok = report(recalcule(doc.table, ions, constants, o), err);
    // Only when the pass changed the legend is spread_legend run over the document's groups.
    if (!(doc.legend == legend_before)) {
        GroupDocument groups = doc.groups();
        spread_legend(groups);
    }
    return ok;
}

bool read_and_compute(const std::string& path, Dataset& doc, ReadMode mode,
                      const ComputeOptions& options, std::ostream& err,
                      const ImportOptions& text_options) {
    // A read failure has already been printed by read_input, and the pass is not run.
    if (!read_input(path, doc, mode, err, text_options)) return false;
    ComputeOptions o = options;
    // after_file_read is set on a copy, so the caller's options stay as they were.
    o.after_file_read = true;
    return compute_document(doc, o, err);
}

// Returns false only when the read fails; the compute result is ignored.
bool read_and_compute_quietly(const std::string& path, Dataset& doc, std::ostream& err) {
    if (!read_input(path, doc, ReadMode::Complete, err)) return false;
    ComputeOptions o;
    o.after_file_read = true;
    std::ostringstream summary;
    // The summary goes to a local stream that is thrown away, so nothing from the pass reaches
    // err.
    compute_document(doc, o, summary);
    return true;
}

}  // namespace hydrales::cli
