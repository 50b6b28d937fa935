/*
 * Builds the species table from a built-in list of texts by passing it through the same grid
 * reader that takes the constants window's edits, so built-in and edited values are parsed by one
 * set of rules. Each record keeps its numbers and, for molar mass and conductivity, the text they
 * came from. The charge, size and b texts sit in parallel arrays, so to_grid can give back what
 * was typed rather than a reformatted number. Name lookups scan records 1..31 in order, and the
 * property getters turn an unknown name into 0.
 */
#include "core/chem/ion_table.h"

#include <cassert>
#include <cmath>

#include "core/table/cells.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

// Six texts in the column order read_grid expects. A " " text marks a property the model lacks,
// and it reads as 0.
struct Row {
    const char* name;
    const char* mass;
    const char* charge;
    const char* conductivity;
    const char* size;
    const char* b;
};

// WATEQ Debye-Hückel parameters (å, b) of Truesdell and Jones where the model has them.
// Dissolved manganese is Mn2+; SO4 and Cl carry the Truesdell-Jones values of the model.
constexpr Row kBuiltIn[IonTable::kSpeciesCount] = {
    {"Cl", "35.453", "-1", "68", "3.5", "0.015"},
    {"F", "18.998403", "-1", "55.4", "3.5", "0.0"},
    {"Br", "79.904", "-1", "78.1", "4", "0.0"},
    {"SO4", "96.0576", "-2", "76", "5.0", "-0.04"},
    {"PO4", "94.97136", "-3", "57", "5", "0.0"},
    {"NO3", "62.0049", "-1", "71.44", "2.5", "0.0"},
    {"NO2", "46.0055", "-1", "72", "2.5", "0.0"},
    {"NH4", "18.0383", "+1", "73.4", "2.5", "0"},
    {"Ca", "40.08", "+2", "56", "5", "0.165"},
    {"Mg", "24.305", "+2", "53.1", "5.5", "0.20"},
    {"Na", "22.98977", "+1", "50.11", "4", "0.075"},
    {"K", "39.0983", "+1", "73.5", "3.5", "0.015"},
    {"Fer", "55.847", "+3", "70", "9", "0"},
    {"Fe(II)", "55.847", "+2", "70", "9", "0"},
    {"Fe(III)", "55.847", "+3", "70", "9", "0"},
    {"Mn", "54.9", "+2", " ", "9", "0.0"},
    {"Sr", "87.62", "+2", "59.45", " ", "0.0"},
    {"Li+", "6.941", "+1", "38.7", " ", "0.0"},
    {"SiO2", "60.0843", "0", " ", " ", "0"},
    {"HCO3", "61.0171", "-1", "44.5", "5.4", "0.0"},
    {"CO3", "60.0092", "-2", "72", "5.4", "0.0"},
    {"H2CO3", "62.025", "0", " ", " ", "0"},
    {"H3O+", "19.02322", "+1", "349.85", " ", "0"},
    {"OH-", "17.00734", "-1", "199.18", " ", "0"},
    {"CO2", "44.00", "0", " ", " ", "0"},
    {"Al", "26.9815", "+3", "70", " ", "0"},
    {"H2SiO4", "94.0843", "-2", "70", " ", "0"},
    {"H3SiO4", "95.0843", "-1", "45", " ", "0"},
    {"H4SiO4", "96.0843", "0", " ", " ", "0"},
    {"HS-", "33.073", "-1", "70", " ", "0"},
    {"S2-", "32.065", "-2", "70", " ", "0"},
};

// A blank or non-numeric text is 0; either decimal mark is accepted.
double text_number(std::string_view text) {
    // Trimming first lets the " " placeholders of the built-in rows give 0 without reaching
    // cell_number.
    const std::string_view t = trim_view(text);
    if (t.empty()) return 0;
    return cell_number(t);
}

// Turns an empty or whitespace-only text into the single space the built-in rows use, so no cell
// of the grid is empty.
std::string blank_if_empty(std::string s) {
    return trim_view(s).empty() ? " " : s;
}

}  // namespace

IonTable::IonTable() {
    // Row 0 stays empty as the header slot because read_grid reads species from rows 1..31. Entry
    // 0 of kBuiltIn ("Cl") lands in row 1, matching ion::Cl = 1.
    std::vector<std::vector<std::string>> grid(kSpeciesCount + 1);
    for (int i = 0; i < kSpeciesCount; ++i) {
        const Row& r = kBuiltIn[i];
        grid[static_cast<std::size_t>(i + 1)] = {r.name,         r.mass, r.charge,
                                                 r.conductivity, r.size, r.b};
    }
    read_grid(grid);
}

const IonRecord& IonTable::record(int index) const {
    // Slot 0 of records_ is unused, so valid indices are 1..31.
    assert(index >= 1 && index <= kSpeciesCount);
    return records_[static_cast<std::size_t>(index)];
}

int IonTable::index_of(std::string_view name) const {
    // Stored names were trimmed by read_grid, so only the query needs trimming. The first match
    // wins, so a name typed twice resolves to the lower index.
    const std::string_view n = trim_view(name);
    for (int i = 1; i <= kSpeciesCount; ++i)
        if (records_[static_cast<std::size_t>(i)].name == n) return i;
    return 0;
}

double IonTable::molar_mass(std::string_view name) const {
    const int i = index_of(name);
    // Index 0 means unknown, so each getter returns 0 instead of reading the unused slot.
    return i ? record(i).molar_mass : 0;
}
int IonTable::charge(std::string_view name) const {
    const int i = index_of(name);
    return i ? record(i).charge : 0;
}
double IonTable::molar_conductivity(std::string_view name) const {
    const int i = index_of(name);
    return i ? record(i).molar_conductivity : 0;
}
double IonTable::ion_size(std::string_view name) const {
    const int i = index_of(name);
    return i ? record(i).ion_size : 0;
}
double IonTable::b(std::string_view name) const {
    const int i = index_of(name);
    return i ? record(i).b : 0;
}

std::vector<std::vector<std::string>> IonTable::to_grid() const {
    std::vector<std::vector<std::string>> grid;
    // read_grid never reads row 0, so these header texts only label the window.
    grid.push_back({"espèce", "g/Mol", "charge", "Cond Mol.", "R[nm]", "coef-b"});
    for (int i = 1; i <= kSpeciesCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const IonRecord& r = records_[k];
        // Mass and conductivity come from the record's own texts, and charge, size and b from the
        // parallel arrays. The grid echoes what was typed, for example "+2" rather than "2".
        grid.push_back({blank_if_empty(r.name), blank_if_empty(r.molar_mass_text),
                        blank_if_empty(texts_charge_[k]), blank_if_empty(r.molar_conductivity_text),
                        blank_if_empty(texts_size_[k]), blank_if_empty(texts_b_[k])});
    }
    return grid;
}

void IonTable::read_grid(const std::vector<std::vector<std::string>>& grid) {
    // A missing or short row gives " ", so a truncated grid sets the remaining properties to 0
    // instead of failing.
    auto text = [&grid](int row, int col) -> std::string {
        const auto r = static_cast<std::size_t>(row), c = static_cast<std::size_t>(col);
        if (r >= grid.size() || c >= grid[r].size()) return " ";
        return grid[r][c];
    };
    for (int i = 1; i <= kSpeciesCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        IonRecord r;
        r.index = i;
        // Trimmed so that index_of, which compares trimmed names exactly, finds it.
        r.name = trim(text(i, 0));
        r.molar_mass_text = text(i, 1);
        r.molar_mass = text_number(r.molar_mass_text);
        texts_charge_[k] = text(i, 2);
        // lround rounds to the nearest whole charge, halves away from zero: "+2" gives 2, "-1.6"
        // gives -2 and "2.5" gives 3.
        r.charge = static_cast<int>(std::lround(text_number(texts_charge_[k])));
        r.molar_conductivity_text = text(i, 3);
        r.molar_conductivity = text_number(r.molar_conductivity_text);
        texts_size_[k] = text(i, 4);
        r.ion_size = text_number(texts_size_[k]);
        texts_b_[k] = text(i, 5);
        r.b = text_number(texts_b_[k]);
        // Each record is replaced whole, so a cell the user blanked puts its property back to 0.
        records_[k] = std::move(r);
    }
}

}  // namespace hydrales
