/*
 * Builds the list of columns for a new analysis table. A fixed list of standard headers, each
 * tagged with its kind, is built once on the first call and then shared. with_extras_file collects
 * extra headers from a user file, and columns() copies the standard list and appends those extras
 * as measured columns.
 */
#include "core/table/parameter_catalogue.h"

#include <system_error>

#include "core/text/files.h"
#include "core/text/strings.h"

namespace hydrales {

const std::vector<ColumnSpec>& standard_columns() {
    using K = ColumnKind;
    // The lambda runs only on the first call; every later call returns the same static vector,
    // whose order is the table's column order.
    static const std::vector<ColumnSpec> cols = [] {
        std::vector<ColumnSpec> v;
        // Appends each name in the order given, all with one kind, so the groups below must stay
        // in table order; moving a group moves its columns in every new table.
        auto add = [&v](K k, std::initializer_list<const char*> names) {
            for (const char* n : names) v.push_back({n, k});
        };
        add(K::Identity, {"n", "Nom", "Libellé", "Date", "Groupe"});
        add(K::Selection, {"Piper", "Schoeller", "Stiff", "XY", "Korjinski", "Phreeq", "Stat"});
        add(K::Computed, {"TDS"});
        add(K::Measured, {"T°C", "pH", "c25°C", "c25Lab"});
        add(K::Computed, {"cCALC", "cC±%", "BCa_ca", "BCa_bic", "BCa_tds", "Bal=0% si HCO3=",
                          "Bal=0% si Ca=", "Balance", "refaire", "Cations[meq]", "Anions[meq]"});
        add(K::Measured,
            {"Ca", "Mg", "Na", "K", "Fer", "Fe(II)", "Fe(III)", "Mn", "Sr", "Li+", "Al", "NH4"});
        add(K::Computed, {"H3O+"});
        add(K::Measured, {"HCO3", "CO3", "Cl", "SO4", "PO4", "NO3", "NO2", "HS-", "S2-"});
        add(K::Computed, {"OH-", "H2SiO4", "H3SiO4"});
        add(K::Measured, {"F", "Br", "CO2", "SiO2", "H4SiO4", "TOC", "18O", "13C", "a_C14", "2H",
                          "3H"});
        add(K::Computed, {"age3H"});
        add(K::Measured, {"eH", "densité", "O2", "Débit", "TAC"});
        // kRyznarLangelierHeader counts as one entry even though it holds four tab-separated
        // labels.
        add(K::Computed, {"dureté[°THf]", "IEB", kRyznarLangelierHeader, "Na+K/Na+K+Ca",
                          "Cl/Cl+HCO3", "Mg/Ca", "Sr/Ca", "Ca/Mg", "Na/K", "Ca+Mg", "Na+K",
                          "Cl/Na", "Br/Cl", "Act.Rés.Ca", "Act.Rés.Ca+Mg", "Ca+Mg-Na-K",
                          "HCO3+CO3-Cl-SO4", "Durov_X_SO4_HCO3", "Durov_Y_NaK_Ca", "IsCalcite",
                          "pHs calcite", "IsAragonite", "pHs aragonite", "IsDolomite",
                          "pHs dolomite", "IsGypse", "IsAnhydrite", "pCO2 éq.[atm]",
                          "H2CO3 éq.[mmol/L]", "CO3calc", "CMTD", "_TAC", "_H2CO3", "_HCO3",
                          "_CO3", "_pCO2", "C14calc", "C13calc", "C13Ouvert", "C13Fermé",
                          "C13gazOuvert", "C13gazFermé", "FI"});
        return v;
    }();
    return cols;
}

ParameterCatalogue ParameterCatalogue::with_extras_file(const std::filesystem::path& file) {
    std::error_code ec;
    // A missing path, a folder or a failed status check gives an empty catalogue instead of an
    // error; an existing file that cannot be read still throws FileError from read_cp1252_lines.
    if (!std::filesystem::is_regular_file(file, ec)) return ParameterCatalogue{};
    std::vector<std::string> extras;
    for (const auto& line : read_cp1252_lines(file)) {
        std::string t = trim(line);
        // Lines starting with an apostrophe are comments; because trimming comes first, an
        // indented comment is skipped too. Duplicate headers are kept as they are.
        if (t.empty() || t[0] == '\'') continue;
        extras.push_back(std::move(t));
    }
    return ParameterCatalogue(std::move(extras));
}

std::vector<ColumnSpec> ParameterCatalogue::columns() const {
    // Copies the shared standard list, so the caller can change the result without touching it.
    std::vector<ColumnSpec> all = standard_columns();
    for (const auto& e : extras_) all.push_back({e, ColumnKind::Measured});
    return all;
}

}  // namespace hydrales
