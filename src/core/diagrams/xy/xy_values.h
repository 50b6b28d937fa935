#pragma once
// The numbers an XY diagram plots: which table column an axis item reads, in which unit, and
// the unit label that goes with it.
#include <optional>
#include <string>
#include <string_view>

namespace hydrales {

class AnalysisTable;
class IonTable;

/// The unit choice of the XY window ("unités").
enum class XyUnit {
    MeqL,        ///< "meq/L": ions converted from mg/L with the ion table
    MgL,         ///< "mg/L": ions as entered
    ConcFactor,  ///< "Fact. Conc.": concentration factor on X, ions in mmol/L on Y
};

/// What one axis of the diagram reads: an item of the variable lists resolved against a table.
struct XyVariable {
    std::string item;       ///< the list item ("n", "TDS", "Ca", "18O", …)
    int column = -1;        ///< the table column; -1 when the table has none of that header
    bool rank = false;      ///< item "n": the analysis' table row
    bool ion = false;       ///< a column of the ion block "Ca" … "SiO2"
    double molar_mass = 0;  ///< in g/mol, 0 when the ion table does not know the species
    int charge = 0;         ///< signed charge of the species
    bool absolute = false;  ///< "Abs.": the absolute value (columns outside the ion block)

    /// Tells whether the item names something the table can give.
    bool found() const { return rank || column >= 0; }
};

/// Resolves a list item against the table: "n" is the row number, the ion block's columns are
/// converted by unit, every other column is read as it is.
XyVariable xy_variable(const AnalysisTable& table, const IonTable& ions, std::string_view item,
                       bool absolute = false);

/// The number of an analysis on an axis when its cell holds one: the value read as a number
/// passes `is_number`; an empty or non-numeric cell gives nothing. Regression and frequencies
/// use only such values.
std::optional<double> axis_sample(const AnalysisTable& table, int row, const XyVariable& v,
                                  bool x_axis, XyUnit unit);

/// The number plotted for an analysis on an axis (`axisValue`): the sample, or whatever
/// `cell_number` makes of the text when it is not a number (0 for an empty cell).
/// Ions: mg/L ÷ molar mass × |charge| in meq/L (÷ molar mass alone for a neutral species),
/// as entered in mg/L; in "Fact. Conc." the concentration factor (field 5) on X and mmol/L on Y.
double axisValue(const AnalysisTable& table, int row, const XyVariable& v, bool x_axis,
                 XyUnit unit);

/// The unit labels of the XY axes, index 0..6: "(meq/L)", "(mg/L)", "(mmol/L)", "",
/// "(µS/cm)", "(mS/cm)", "‰".
inline constexpr const char* kXyUnitLabels[] = {"(meq/L)", "(mg/L)",  "(mmol/L)", "",
                                                "(µS/cm)", "(mS/cm)", "‰"};

/// The unit label of an item by the kind of its column: conductivities in µS/cm, dissolved
/// solids and the blur columns in mg/L, the stable isotopes in ‰, the ion sums in meq/L, the
/// ions and the balance corrections in the unit of the mode, anything else without a unit.
std::string unit_label_for_item(std::string_view item, XyUnit unit);

/// Tells whether a header lies in the ion block of a table ("Ca" … "SiO2", in table order).
bool is_ion_column(const AnalysisTable& table, int column);

}  // namespace hydrales
