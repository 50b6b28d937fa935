/*
 * Holds the constants grid as rows of text and turns rows into log K values. Built-in carbonate,
 * mineral and silicic-acid rows are appended with their n° set to the row index and a "x" in
 * Log(K(25)) computed from the analytical coefficients. form() picks the rule from which cells are
 * blank, law() reads that rule's numbers with cell_number, and LogKLaw::at evaluates it.
 * calcul_tous_les_KT writes the results back into the Log(K(T)) and K(T) columns. Cells outside
 * the grid read as empty and ignore writes, so lookups with a missing row never index past the
 * rows.
 */
#include "core/chem/constant_table.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "core/table/cells.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

constexpr double kKelvin25 = 298.15;
// Bound on |log K| that calcul_tous_les_KT writes in place of larger or non-numeric values.
constexpr double kLogKLimit = 4000.0;
// Van 't Hoff factor: dH in kcal/mol, 4.18 J/cal, R = 8.3143 J/(mol·K).
constexpr double kCalToJoule = 4.18;
constexpr double kGasConstant = 8.3143;

// cell() returns a reference, so out-of-grid reads need an empty string that outlives the call.
const std::string kEmpty;

bool is_blank(std::string_view s) {
    return trim_view(s).empty();
}

std::vector<std::string> make_row(std::initializer_list<const char*> cells) {
    std::vector<std::string> row;
    for (const char* c : cells) row.emplace_back(c);
    row.resize(ConstantTable::kColumnCount);
    return row;
}

// 10^log_k as the grid shows it: ten decimals at most, and an exponent once the integer part
// no longer fits in eighteen digits (10^4000 is beyond a double).
std::string format_k(double log_k) {
    // Below 18 the plain decimal form is used, so a K under 5e-11 prints as "0"; for example log K
    // = -12 gives "0.0000000000", trimmed to "0".
    if (log_k < 18.0) return format_decimals(std::pow(10.0, log_k), 10);
    const double whole = std::floor(log_k);
    double mantissa = std::pow(10.0, log_k - whole);
    int exponent = static_cast<int>(whole);
    // %.14g would round a mantissa this close to 10 up to "10"; shifting it keeps one digit before
    // the point, so log K 20.99999999999999 prints as 1E+21 instead of 10E+20.
    if (mantissa >= 9.9999999999995) {
        mantissa /= 10.0;
        ++exponent;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14g", mantissa);
    std::string text = buf;
    for (char& c : text)
        if (c == '.') c = decimal_separator();
    return text + "E+" + std::to_string(exponent);
}

}  // namespace

std::string format_decimals(double x, int max_decimals) {
    // A NaN is the only value unequal to itself, so it prints as "NAN" and the infinities by sign.
    if (!std::isfinite(x)) return x != x ? "NAN" : (x > 0 ? "INF" : "-INF");
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", max_decimals, x);
    std::string text = buf;
    const std::size_t dot = text.find('.');
    if (dot != std::string::npos) {
        std::size_t end = text.size();
        while (end > dot + 1 && text[end - 1] == '0') --end;
        // When every decimal was zero the separator goes too; 3.00 with 2 decimals gives "3".
        if (end == dot + 1) --end;
        text.resize(end);
        if (text.size() > dot) text[dot] = decimal_separator();
    }
    // A small negative value rounds to "-0"; for example -0.001 with 2 decimals is "-0.00",
    // trimmed to "-0" and shown as "0".
    if (text == "-0") text = "0";
    return text;
}

const std::vector<std::string>& ConstantTable::header_texts() {
    static const std::vector<std::string> headers = {
        "n°",   "minéral_ions", "équilibre", "cste", "Log(K(T))", "Log(K(25))",
        "K(T)", "dH[kcal/Mol]", "A",         "B",    "C",         "D",
        "E"};
    return headers;
}

namespace {

// The carbonate rows, always present (rows 1-3).
const std::vector<std::vector<std::string>>& carbonate_rows() {
    static const std::vector<std::vector<std::string>> rows = {
        make_row({"1", "Carbone", "H2O + CO2  <=> H2CO3", "K0", "x", "x", "x", "-4.776", "108.3865",
                  "0.01985076", "-6919.53", "-40.45154", "669365.0"}),
        make_row({"2", "Carbone", "H2CO3 + H2O <=> H3O+  +  HCO3-", "K1", "x", "x", "x", "2.247",
                  "-356.3094", "-0.06091960", "21834.37", "126.8339", "-1684915.0"}),
        make_row({"3", "Carbone", "HCO3- + H2O <=> H3O+  +  CO3--", "K2", "x", "x", "x", "3.561",
                  "-107.8871", "-0.03252849", "5151.79", "38.92561", "-563713.9"}),
    };
    return rows;
}

}  // namespace

ConstantTable::ConstantTable() {
    // The header goes first so that append_builtin_row numbers the carbonate rows 1 to 3.
    rows_.push_back(header_texts());
    for (const auto& row : carbonate_rows()) append_builtin_row(row);
}

namespace {

// The built-in rows of the minerals (used when no database is read) and of the silicic-acid
// constants with the values of the USGS WATEQ4F database, so that silica speciation never runs
// with K = 1 when the database file lacks them.
const std::vector<std::vector<std::string>>& extra_builtin_rows() {
    static const std::vector<std::vector<std::string>> rows = {
        make_row({"", "calcite", "CaCO3(c) <=> Ca++   +   CO3--", "Kc", "x", "-8.48", "x", "-2.297",
                  "-171.9065", "-0.077993", "2839.319", "71.595", "0.0"}),
        make_row({"", "aragonite", "CaCO3(c) <=> Ca++   +   CO3--", "Kr", "x", "-8.336", "x",
                  "-2.589", "-171.9773", "-0.077993", "2903.293", "71.595", "0.0"}),
        make_row({"", "dolomite", "CaMg(CO3)2 <=> Ca++ + Mg++  + 2 CO3--", "Kd", "x", "-16.54", "x",
                  "-11.09", "", "", "", "", ""}),
        make_row({"", "gypse", "CaSO4.H2O(g) <=> Ca++  +  SO4--", "Kg", "x", "-4.58", "x", "-0.109",
                  "68.2401", "0.0", "-3221.51", "-25.0627", "0.0"}),
        make_row({"", "anhydrite", "CaSO4(an) <=> Ca++  +  SO4--", "Ka", "x", "-4.36", "x", "-1.71",
                  "197.52", "0.0", "-8669.8", "-69.835", "0.0"}),
        make_row({"", "H3SiO4-", "H4SiO4 = H3SiO4- + H+", "Ki13", "x", "-9.83", "x", "6.12",
                  "-302.3724", "-0.050698", "15669.69", "108.18466", "-1119669"}),
        make_row({"", "H2SiO4-2", "H4SiO4 = H2SiO4-2 + 2 H+", "Ki14", "x", "-23", "x", "17.6",
                  "-294.0184", "-0.07265", "11204.49", "108.18466", "-1119669"}),
    };
    return rows;
}
// The first five entries of extra_builtin_rows are the minerals; the rest are the silicic-acid
// rows.
constexpr std::size_t kMineralRowCount = 5;

}  // namespace

void ConstantTable::append_builtin_row(const std::vector<std::string>& row) {
    rows_.push_back(row);
    const int r = row_count() - 1;
    rows_.back()[kNumber] = std::to_string(r);
    // A row's n° is replaced by its actual index, so built-in rows stay numbered even after file
    // rows. The "x" check works because rows with "x" carry A..E, so form() reads them as
    // Analytical.
    if (cell(r, kLogK25) == "x")
        rows_.back()[kLogK25] = format_decimals(calcul_log_K(r, kKelvin25), 2);
}

void ConstantTable::add_builtin_mineral_rows() {
    const auto& rows = extra_builtin_rows();
    for (std::size_t i = 0; i < kMineralRowCount; ++i) append_builtin_row(rows[i]);
}

int ConstantTable::add_missing_silica_rows() {
    int added = 0;
    const auto& rows = extra_builtin_rows();
    for (std::size_t i = kMineralRowCount; i < rows.size(); ++i) {
        // Matching is by the exact "cste" text, so a file row named Ki13 keeps its own values.
        if (has_constant(rows[i][kConstant])) continue;
        append_builtin_row(rows[i]);
        ++added;
    }
    return added;
}

std::vector<std::string> ConstantTable::add_missing_builtin_rows() {
    std::vector<std::string> added;
    // The carbonate rows are included because a saved copy or database replacing the grid may lack
    // K0, K1 or K2; minerals are added the same way.
    std::vector<std::vector<std::string>> all = carbonate_rows();
    all.insert(all.end(), extra_builtin_rows().begin(), extra_builtin_rows().end());
    for (const auto& row : all) {
        if (has_constant(row[kConstant])) continue;
        append_builtin_row(row);
        added.push_back(row[kConstant]);
    }
    return added;
}

void ConstantTable::set_row_count(int n) {
    // At least the header row is kept; new rows get kColumnCount empty cells and no n°.
    if (n < 1) n = 1;
    rows_.resize(static_cast<std::size_t>(n), std::vector<std::string>(kColumnCount));
}

int ConstantTable::append_row() {
    rows_.emplace_back(kColumnCount);
    const int r = row_count() - 1;
    rows_.back()[kNumber] = std::to_string(r);
    return r;
}

void ConstantTable::assign_rows(std::vector<std::vector<std::string>> rows) {
    rows_ = std::move(rows);
    if (rows_.empty()) rows_.push_back(header_texts());
    // resize pads short rows and also cuts rows longer than kColumnCount, so every row has exactly
    // 13 cells.
    for (auto& r : rows_) r.resize(kColumnCount);
}

const std::string& ConstantTable::cell(int row, int col) const {
    if (row < 0 || row >= row_count() || col < 0 || col >= kColumnCount) return kEmpty;
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void ConstantTable::set_cell(int row, int col, std::string text) {
    if (row < 0 || row >= row_count() || col < 0 || col >= kColumnCount) return;
    rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = std::move(text);
}

int ConstantTable::column_index(std::string_view header) const {
    for (int c = 0; c < kColumnCount; ++c)
        if (cell(0, c) == header) return c;
    return -1;
}

int ConstantTable::find_row(std::string_view name) const {
    for (int r = 1; r < row_count(); ++r)
        if (cell(r, kConstant) == name) return r;
    return -1;
}

ConstantTable::Form ConstantTable::form(int row) const {
    const bool a_blank = is_blank(cell(row, kA));
    const bool dh_blank = is_blank(cell(row, kDeltaH));
    // A blank A with an enthalpy means Van 't Hoff; a blank enthalpy with a 25 °C value means
    // constant; anything else is read as the analytical fit. The dolomite row (A blank, dH -11.09)
    // is Van 't Hoff, the carbonate rows are analytical.
    if (a_blank && !dh_blank) return Form::VantHoff;
    if (dh_blank && !is_blank(cell(row, kLogK25))) return Form::Constant;
    return Form::Analytical;
}

ConstantTable::LogKLaw ConstantTable::law(int row) const {
    LogKLaw l;
    // The default LogKLaw is Constant with log_k25 0, which is why an out-of-grid row gives 0 at
    // any temperature.
    if (row < 0 || row >= row_count()) return l;
    l.form = form(row);
    switch (l.form) {
        case Form::VantHoff:
            l.log_k25 = cell_number(cell(row, kLogK25));
            l.delta_h = cell_number(cell(row, kDeltaH));
            break;
        case Form::Constant:
            l.log_k25 = cell_number(cell(row, kLogK25));
            break;
        case Form::Analytical:
            l.a = cell_number(cell(row, kA));
            l.b = cell_number(cell(row, kB));
            l.c = cell_number(cell(row, kC));
            l.d = cell_number(cell(row, kD));
            l.e = cell_number(cell(row, kE));
            break;
    }
    return l;
}

double ConstantTable::LogKLaw::at(double t_kelvin) const {
    // The negated test also catches NaN, so it too falls back to 298.15 K.
    if (!(t_kelvin > 0.0)) t_kelvin = kKelvin25;
    switch (form) {
        case Form::VantHoff:
            // log K(T) = log K25 - (1/T - 1/298.15) * dH * 1000 * 4.18 / 8.3143 / ln 10; at 298.15
            // K the bracket is 0, so dolomite stays at -16.54.
            return log_k25 - (1.0 / t_kelvin - 1.0 / kKelvin25) * delta_h * 1000.0 * kCalToJoule /
                                 kGasConstant / std::log(10.0);
        case Form::Constant:
            return log_k25;
        case Form::Analytical: {
            // An expression is empty only when every coefficient is; A = 0 alone is a valid fit.
            if (a == 0 && b == 0 && c == 0 && d == 0 && e == 0) return 0.0;
            const double t = t_kelvin;
            return a + b * t + c / t + d * std::log10(t) + e / (t * t);
        }
    }
    return 0.0;
}

double ConstantTable::calcul_log_K(int row, double t_kelvin) const {
    return law(row).at(t_kelvin);
}

std::optional<double> ConstantTable::find_log_k(std::string_view name, double t_kelvin) const {
    const int row = find_row(name);
    if (row < 0) return std::nullopt;
    if (!(t_kelvin > 0.0)) t_kelvin = kKelvin25;
    return calcul_log_K(row, t_kelvin);
}

double ConstantTable::log_k_kelvin(std::string_view name, double t_kelvin) const {
    return find_log_k(name, t_kelvin).value_or(0.0);
}

double ConstantTable::log_k(std::string_view name, double t_celsius) const {
    // Celsius becomes Kelvin here; anything at or below -273.15 °C then falls back to 298.15 K.
    return log_k_kelvin(name, t_celsius + 273.15);
}

std::vector<int> ConstantTable::calcul_tous_les_KT(double t_celsius) {
    double t = t_celsius + 273.15;
    if (!(t > 0.0)) t = kKelvin25;
    std::vector<int> clamped;
    for (int r = 1; r < row_count(); ++r) {
        double log_k = calcul_log_K(r, t);
        // Written as a negated <= so NaN also counts as out of range; the clamped value is always
        // +4000.
        if (!(std::fabs(log_k) <= kLogKLimit)) {
            clamped.push_back(r);
            log_k = kLogKLimit;
        }
        // K(T) comes from the clamped log K, so both columns of a clamped row agree.
        set_cell(r, kKT, format_k(log_k));
        set_cell(r, kLogKT, format_decimals(log_k, 4));
    }
    return clamped;
}

}  // namespace hydrales
