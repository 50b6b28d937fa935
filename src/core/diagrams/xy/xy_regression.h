#pragma once
// Least-squares line of Y on X over the analyses of the XY diagram, and the frequency classes
// of the X variable.
#include <array>
#include <string>
#include <string_view>

#include "core/diagrams/xy/xy_values.h"

namespace hydrales {

class AnalysisTable;
class GroupStyleTable;

/// Which analyses take part: every group ("Tous les groupes") or one ("Groupe n°").
struct XyGroupChoice {
    bool all_groups = true;
    std::string group = "1";  ///< compared with the trimmed "Groupe" cell
};

/// The least-squares line y = slope·x + intercept.
struct XyRegression {
    int n = 0;             ///< analyses used
    double slope = 0;      ///< a
    double intercept = 0;  ///< b
    double r2 = 0;         ///< coefficient of determination, 0..1
    double mean_x = 0, mean_y = 0;
};

/// Fits the line through (x, y) pairs with centred sums. An X (or Y) whose variance is below
/// 1e-12 of its mean square counts as constant: a constant X gives slope = intercept = 0 and
/// R² = 0, a constant Y R² = 0.
XyRegression least_squares(const double* x, const double* y, int n);

/// The regression of the XY window: the analyses of the chosen groups that are shown in the
/// style table ("Affiche" set) and whose X and Y cells both hold a number, read with
/// `axis_sample` (the values the diagram plots).
XyRegression regress_xy(const AnalysisTable& table, const GroupStyleTable& styles,
                        const XyVariable& x, const XyVariable& y, XyUnit unit,
                        const XyGroupChoice& groups);

/// A number in general format with `digits` significant digits ("%g").
std::string format_general(double v, int digits);

/// The texts the regression panel shows: "Y = a . x + b" and "R² = …", and the regression
/// title "a . X + b   R²=…".
struct XyRegressionTexts {
    std::string pair;      ///< X item, " / ", Y item
    std::string count;     ///< "n = " and n
    std::string equation;  ///< "Y = ", a, " . x ", sign, |b|
    std::string r2;        ///< "R² = " and R²
    std::string title;     ///< the regression title drawn on the diagram
};
XyRegressionTexts regression_texts(const XyRegression& r, std::string_view x_item,
                                   std::string_view y_item);

/// Most frequency classes.
inline constexpr int kMaxFrequencyClasses = 255;

/// One class of the frequency table.
struct FrequencyClass {
    int count = 0;
    double centre = 0;     ///< in X units
    double frequency = 0;  ///< percent of the analyses counted
};

/// The frequency classes of the X variable ("Calcul").
struct XyFrequencies {
    int classes = 8;   ///< number of classes, 1..255
    double width = 1;  ///< class width in X units
    int total = 0;     ///< analyses counted, including those beyond the last record
    int skipped = 0;   ///< analyses of the chosen groups whose X cell holds no number
    std::array<FrequencyClass, kMaxFrequencyClasses> table{};
    std::string summary;  ///< "8 classes [10]  n=40", empty when nothing was counted
};

/// Clamps a typed class count to 1..255.
int clamp_class_count(int classes);

/// Counts the analyses of the chosen groups by class of width `width` (1 when 0): record k
/// holds trunc(v / width), centre (k + 1)·width − width/2; values whose record lies outside
/// 0..254 count only in the total. Cells without a number are skipped and counted apart.
/// With `cumulative` the first `classes` counts become running sums; frequencies are
/// count × 100 / total. `width_text` is the step as its cell writes it, for the summary.
XyFrequencies frequency_classes(const AnalysisTable& table, const XyVariable& x, XyUnit unit,
                                const XyGroupChoice& groups, int classes, double width,
                                std::string_view width_text, bool cumulative);

}  // namespace hydrales
