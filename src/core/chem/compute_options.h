#pragma once
// The choices the user makes for the compute pass, in one plain value so that the main window,
// the command line and the tests set them alike.
#include <functional>
#include <string>
#include <vector>

#include "core/chem/activity.h"

namespace hydrales {

/// Whether H3O+ and OH- are computed from the pH and enter the ionic balance.
enum class HplusMode {
    WithHplus,     ///< "avec H+"
    WithoutHplus,  ///< "sans H+"
};

/// How HCO3 is replaced before the last ion reading of an analysis.
enum class Hco3Rule : int {
    FromHplus = 0,  ///< "HCO3 = H+"
    FromCo2 = 1,    ///< "HCO3 = ka1 x CO2 / H+   (si CO2<>0)"
    Keep = 2,       ///< "ne pas modifier"
    Zero = 3,       ///< "HCO3 = 0"
    Balance = 4,    ///< "HCO3 tel que Bal=0%"
};

/// How Al is replaced after the ion readings of an analysis.
enum class AlRule : int {
    FromHplus = 0,       ///< "Al 3+ = H+"
    FourTimesHplus = 1,  ///< "Al 3+ = 4 H+ Al(OH)4-"
    Keep = 2,            ///< "ne pas modifier"
    Zero = 3,            ///< "Al 3+ = 0"
};

struct ComputeOptions {
    /// Temperature in °C of analyses whose "T°C" cell is empty.
    double default_temperature_c = 25.0;
    HplusMode hplus = HplusMode::WithHplus;
    ActivityModel activity = ActivityModel::WateqDebyeHuckel;

    /// "Facteurs correctifs ": multiply each ion by its factor.
    bool correct_ions = false;
    /// One factor per column from "Ca" to "SiO2", by position counted from "Ca"; a missing
    /// factor reads as 0, as a blank one does.
    std::vector<double> correction_factors;

    /// "Calcul de HCO3-": the HCO3 rule applies only while this is set.
    bool compute_hco3 = false;
    Hco3Rule hco3_rule = Hco3Rule::Keep;
    /// "Calcul de Al 3+": the Al rule applies only while this is set.
    bool compute_al = false;
    AlRule al_rule = AlRule::Keep;

    /// "Calcul précipitation BCa".
    bool bca_precipitation = false;
    /// "TDS sans SiO2": silica stays out of the ion reading (ionic strength and TDS).
    bool tds_without_sio2 = false;
    /// "calcul du facteur de concentration": append c ÷ c_min to every ion cell.
    bool concentration_factor = false;

    /// Shows the message about a pH outside 0–14 (off while the XY frequency panel is open).
    bool report_bad_ph = true;
    /// The pass follows a file reading (changes the time display of the summary).
    bool after_file_read = false;
    /// Seconds the file reading took, for the time display after a reading.
    double read_seconds = 0;

    /// No notice after a pass of more than 30 s (a reading of several files at once).
    bool quiet = false;
    /// The text of a catalogue message; when empty the process's message catalogue.
    std::function<std::string(int)> message;

    /// Returns the HCO3 rule in force: the neutral rule while "Calcul de HCO3-" is unchecked.
    Hco3Rule effective_hco3_rule() const { return compute_hco3 ? hco3_rule : Hco3Rule::Keep; }
    /// Returns the Al rule in force: the neutral rule while "Calcul de Al 3+" is unchecked.
    AlRule effective_al_rule() const { return compute_al ? al_rule : AlRule::Keep; }
};

}  // namespace hydrales
