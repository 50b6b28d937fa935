/*
 * Turns an axis item of the XY diagram into numbers read from an analysis table. xy_variable
 * resolves the item once into an XyVariable holding rank, column and ion data. axis_sample or
 * axisValue then read each row's cell through value_text and convert it through convert according
 * to the chosen unit. axis_sample gives nothing for a non-numeric cell, while axisValue falls back
 * to 0. unit_label_for_item picks the matching label from kXyUnitLabels.
 */
#include "core/diagrams/xy/xy_values.h"

#include <cmath>

#include "core/chem/composite_cell.h"
#include "core/chem/ion_table.h"
#include "core/table/analysis_table.h"
#include "core/table/cells.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

// The first blank-separated word of a field: "cCALC" and the balance corrections carry a note
// after their number.
std::string first_word(std::string_view field) {
    // Only a blank or a tab ends the word, so "12.5 calc" gives "12.5" and an empty field gives an
    // empty string.
    const std::string_view t = trim_view(field);
    const auto blank = t.find_first_of(" \t");
    return std::string(blank == std::string_view::npos ? t : t.substr(0, blank));
}

// The text an axis reads from a cell, before any conversion.
std::string value_text(const AnalysisTable& table, int row, const XyVariable& v, bool x_axis,
                       XyUnit unit) {
    const std::string& cell = table.cell(row, v.column);
    // Only an ion on the X axis in concentration-factor mode reads field 5 of the composite cell;
    // every other case reads field 1.
    if (v.ion && unit == XyUnit::ConcFactor && x_axis) return first_word(cellField(cell, 5));
    return first_word(cellField(cell, 1));
}

double convert(double value, const XyVariable& v, bool x_axis, XyUnit unit) {
    if (v.ion) {
        // In mg/L mode, and for the concentration factor on X, the value is used as read, without
        // the ion table.
        if (unit == XyUnit::MgL || (unit == XyUnit::ConcFactor && x_axis)) return value;
        // An ion with no molar mass in the ion table (0) passes through unconverted instead of
        // being divided by zero.
        if (v.molar_mass <= 0) return value;
        // Dividing by molar mass gives mmol/L, which is also used in meq mode for a neutral
        // species. Otherwise meq/L multiplies by |charge|, so 80 with molar mass 40 and charge 2
        // gives 4.
        if (unit == XyUnit::ConcFactor || v.charge == 0) return value / v.molar_mass;
        return value / v.molar_mass * std::abs(v.charge);
    }
    // Ions have returned above, so absolute applies only to columns outside the ion block.
    return v.absolute ? std::fabs(value) : value;
}

}  // namespace

// This relies on the table's column order: a column counts when it lies between "Ca" and "SiO2".
// If either header is missing, or SiO2 comes before Ca, no column counts.
bool is_ion_column(const AnalysisTable& table, int column) {
    const int first = table.find_column("Ca");
    const int last = table.find_column("SiO2");
    return first >= 0 && last >= first && column >= first && column <= last;
}

XyVariable xy_variable(const AnalysisTable& table, const IonTable& ions, std::string_view item,
                       bool absolute) {
    XyVariable v;
    v.item = std::string(item);
    v.absolute = absolute;
    // Item "n" keeps column -1; found() is still true through rank.
    if (item == "n") {
        v.rank = true;
        return v;
    }
    v.column = table.find_column(item);
    // Molar mass and charge are looked up only for ion columns; other columns keep 0, and convert
    // never reads them there.
    v.ion = v.column >= 0 && is_ion_column(table, v.column);
    if (v.ion) {
        v.molar_mass = ions.molar_mass(item);
        v.charge = ions.charge(item);
    }
    return v;
}

std::optional<double> axis_sample(const AnalysisTable& table, int row, const XyVariable& v,
                                  bool x_axis, XyUnit unit) {
    // The rank gives the row index whatever the cells hold.
    if (v.rank) return static_cast<double>(row);
    if (v.column < 0) return std::nullopt;
    const std::string text = value_text(table, row, v, x_axis, unit);
    // The test runs on the first word only, so a trailing note does not make a cell non-numeric.
    if (!is_number(text)) return std::nullopt;
    const double value = convert(cell_number(text), v, x_axis, unit);
    // A conversion that gives infinity or NaN counts as no sample.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

double axisValue(const AnalysisTable& table, int row, const XyVariable& v, bool x_axis,
                 XyUnit unit) {
    if (v.rank) return static_cast<double>(row);
    // Unlike axis_sample, a missing column, non-numeric text or a non-finite result plots as 0
    // instead of being left out.
    if (v.column < 0) return 0;
    const double value =
        convert(cell_number(value_text(table, row, v, x_axis, unit)), v, x_axis, unit);
    return std::isfinite(value) ? value : 0;
}

// Items are compared trimmed and case-sensitively. The fixed lists come before the mode-dependent
// one, so "TDS" is always mg/L.
std::string unit_label_for_item(std::string_view item, XyUnit unit) {
    const std::string_view h = trim_view(item);
    for (const char* s : {"TDS", "BCa_ca", "BCa_bic", "BCa_tds"})
        if (h == s) return kXyUnitLabels[1];
    for (const char* s : {"c25°C", "c25Lab", "cCALC"})
        if (h == s) return kXyUnitLabels[4];
    for (const char* s : {"18O", "13C", "2H"})
        if (h == s) return kXyUnitLabels[6];
    if (h == "Cations[meq]" || h == "Anions[meq]") return kXyUnitLabels[0];
    // The ions, the balance corrections and the silica species share the unit of the mode.
    static const char* const in_mode[] = {"Bal=0% si HCO3=",
                                          "Bal=0% si Ca=",
                                          "Ca",
                                          "Mg",
                                          "Na",
                                          "K",
                                          "Fer",
                                          "Fe(II)",
                                          "Fe(III)",
                                          "Mn",
                                          "Sr",
                                          "Li+",
                                          "Al",
                                          "NH4",
                                          "H3O+",
                                          "HCO3",
                                          "CO3",
                                          "Cl",
                                          "SO4",
                                          "PO4",
                                          "NO3",
                                          "NO2",
                                          "HS-",
                                          "S2-",
                                          "OH-",
                                          "H2SiO4",
                                          "H3SiO4",
                                          "F",
                                          "Br",
                                          "CO2",
                                          "SiO2",
                                          "H4SiO4"};
    for (const char* s : in_mode)
        if (h == s) {
            // meq mode, and any other unit value, fall to the default "(meq/L)".
            switch (unit) {
                case XyUnit::MgL:
                    return kXyUnitLabels[1];
                case XyUnit::ConcFactor:
                    return kXyUnitLabels[2];
                default:
                    return kXyUnitLabels[0];
            }
        }
    // Any item on none of the lists gets the empty label.
    return kXyUnitLabels[3];
}

}  // namespace hydrales
