/*
 * Turns the settings file into a Settings object and writes a subset of it back at quit.
 * load_settings reads every key through SettingsFile, which appends a missing key with its
 * default. The order of the reads here is therefore the order of the lines that a new file gets.
 * Afterwards it reconciles the options that depend on each other. save_exit_settings rewrites only
 * some keys: calcul_facteur_concentration, the tritium values, d3H, n_col_lointaine and the
 * folders are read but not written back here.
 */
#include "core/app/settings.h"

#include <cmath>
#include <system_error>

#include "core/table/cells.h"

namespace hydrales {
namespace {

// Numbers are written with '.' whatever D is, so that a file moves between machines.
std::string number_text(double v) { return format_plain(v); }

}  // namespace

Settings::Spreadsheet Settings::spreadsheet() const {
    if (tableur == "Excel") return Spreadsheet::Excel;
    if (tableur == "OpenLibreOffice") return Spreadsheet::OpenLibreOffice;
    // Any other tableur text, including "Texte" or an empty value, means text-only.
    return Spreadsheet::TextOnly;
}

Settings load_settings(SettingsFile& f, const std::filesystem::path& program_dir) {
    Settings s;
    const std::string dir = program_dir.string();
    // Each helper passes its default as text, so a missing key is written to the file with that
    // value.
    auto text = [&f](const char* key, const std::string& def) { return f.read_setting(key, def); };
    auto flag = [&f](const char* key, bool def) {
        // Only the exact text "true" is true; "True" or "1" read as false.
        return f.read_setting(key, bool_text(def)) == "true";
    };
    auto number = [&f](const char* key, const char* def) {
        return cell_number(f.read_setting(key, def));
    };

    s.langage = text("langage", s.langage);
    std::error_code ec;
    // A language file missing from ProgramDir falls back to the French file in memory; the setting
    // on disk is not changed here.
    if (!std::filesystem::is_regular_file(program_dir / s.langage, ec))
        s.langage = "Hydrale_lng.fr.txt";
    s.options_minimum = flag("options_minimum", false);
    s.tableur = text("tableur", s.tableur);
    s.librairie = text("librairie", s.librairie);
    s.feuille1_only = flag("Feuille1-Only", false);
    s.quit_direct = flag("quit_direct", false);
    s.aide_flottante = flag("aide_flottante", false);
    s.ne_pas_vider_groupe = flag("ne_pas_vider_groupe", false);
    s.calcul_facteur_concentration = flag("calcul_facteur_concentration", false);
    s.tds_sans_sio2 = flag("TDS_sans_SiO2", false);
    s.coef_085_tds_ec = number("coef_085_TDS_EC", "0.85");
    s.limite_correction_tds = number("limite_correction_TDS", "20");
    s.floutage_gaussien = number("floutage_gaussien", "20");
    s.balance_limite_correction = number("balance_limite_correction", "5");
    s.floutage_balance = number("floutage_balance", "5");
    s.tritium_c0 = number("CO", "8.1");
    s.tritium_half_life = number("T1/2", "12.32");
    s.d3h = text("d3H", s.d3h);
    // Rounded to the nearest integer in the current rounding mode, so 50.6 becomes 51.
    s.n_col_lointaine = static_cast<int>(std::nearbyint(number("n_col_lointaine", "50")));
    s.f_mul = number("f_mul", "1");
    s.f_div = number("f_div", "1");
    // The folder keys default to ProgramDir written as text.
    s.rep_hyd = text("rep_hyd", dir);
    s.rep_xls = text("rep_xls", dir);
    s.repertoire_presse_papier = text("repertoire_presse_papier", dir);
    s.rep_image = text("rep_image", dir);
    // librairie wins over tableur: tableur "Excel" with librairie "librairie OpenLibreOffice"
    // loads as OpenLibreOffice. An unknown librairie leaves tableur as it was read.
    if (s.librairie == "librairie Excel") s.tableur = "Excel";
    else if (s.librairie == "librairie OpenLibreOffice") s.tableur = "OpenLibreOffice";
    // Minimal options force ne_pas_vider_groupe on, whatever the file holds.
    if (s.options_minimum) s.ne_pas_vider_groupe = true;
    return s;
}

void save_exit_settings(SettingsFile& f, const Settings& s) {
    f.write_setting("langage", s.langage);
    f.write_setting("options_minimum", bool_text(s.options_minimum));
    const auto sheet = s.spreadsheet();
    // tableur and librairie are written as a matching pair derived from spreadsheet(), so a file
    // edited into a mismatched pair is consistent again after quit.
    f.write_setting("tableur", sheet == Settings::Spreadsheet::Excel ? "Excel"
                               : sheet == Settings::Spreadsheet::OpenLibreOffice
                                   ? "OpenLibreOffice"
                                   : "Texte");
    f.write_setting("librairie", sheet == Settings::Spreadsheet::Excel ? "librairie Excel"
                                 : sheet == Settings::Spreadsheet::OpenLibreOffice
                                     ? "librairie OpenLibreOffice"
                                     : "librairie texte");
    f.write_setting("Feuille1-Only", bool_text(s.feuille1_only));
    f.write_setting("quit_direct", bool_text(s.quit_direct));
    f.write_setting("aide_flottante", bool_text(s.aide_flottante));
    f.write_setting("ne_pas_vider_groupe", bool_text(s.ne_pas_vider_groupe));
    f.write_setting("TDS_sans_SiO2", bool_text(s.tds_sans_sio2));
    f.write_setting("coef_085_TDS_EC", number_text(s.coef_085_tds_ec));
    f.write_setting("limite_correction_TDS", number_text(s.limite_correction_tds));
    f.write_setting("floutage_gaussien", number_text(s.floutage_gaussien));
    f.write_setting("balance_limite_correction", number_text(s.balance_limite_correction));
    f.write_setting("floutage_balance", number_text(s.floutage_balance));
    f.write_setting("f_mul", number_text(s.f_mul));
    f.write_setting("f_div", number_text(s.f_div));
}

}  // namespace hydrales
