#pragma once
// Every option of the settings file, read into one typed object.
#include <filesystem>
#include <string>

#include "core/app/settings_file.h"

namespace hydrales {

/// The options of the settings file with their defaults.
struct Settings {
    std::string langage = "Hydrale_lng.fr.txt";
    bool options_minimum = false;
    std::string tableur = "OpenLibreOffice";
    std::string librairie = "librairie OpenLibreOffice";
    bool feuille1_only = false;
    bool quit_direct = false;
    bool aide_flottante = false;
    bool ne_pas_vider_groupe = false;
    bool calcul_facteur_concentration = false;
    bool tds_sans_sio2 = false;
    double coef_085_tds_ec = 0.85;
    double limite_correction_tds = 20;      ///< in percent
    double floutage_gaussien = 20;
    double balance_limite_correction = 5;   ///< in percent
    double floutage_balance = 5;
    double tritium_c0 = 8.1;                ///< "CO", initial tritium content in TU
    double tritium_half_life = 12.32;       ///< "T1/2", in years
    std::string d3h = "1/12/1960";
    int n_col_lointaine = 50;
    double f_mul = 1;
    double f_div = 1;
    std::string rep_hyd, rep_xls, repertoire_presse_papier, rep_image;

    /// The spreadsheet preference derived from "tableur" and "librairie".
    enum class Spreadsheet { OpenLibreOffice, Excel, TextOnly };
    Spreadsheet spreadsheet() const;
};

/// Reads every key in start-up order, appending missing keys with their defaults; the folder
/// keys default to program_dir. A "langage" naming a missing file falls back to French.
Settings load_settings(SettingsFile& file, const std::filesystem::path& program_dir);

/// Writes the keys that the quit sequence rewrites.
void save_exit_settings(SettingsFile& file, const Settings& s);

/// "true" or "false" as the settings file writes booleans.
inline const char* bool_text(bool b) { return b ? "true" : "false"; }

}  // namespace hydrales
