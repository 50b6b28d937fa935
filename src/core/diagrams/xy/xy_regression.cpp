/*
 * Gathers the (X, Y) values of the XY diagram's shown analyses and fits a least-squares line to
 * them. It also formats that line for the regression panel and title, and counts X values into
 * fixed-width frequency classes. regress_xy and frequency_classes both walk table rows 1 to
 * analysis_count, filter them by group through in_groups and read numbers through axis_sample.
 * regress_xy then passes its two equal-length vectors to least_squares, and regression_texts turns
 * the resulting XyRegression into strings.
 */
#include "core/diagrams/xy/xy_regression.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/chem/constant_table.h"
#include "core/groups/group_style_table.h"
#include "core/table/analysis_table.h"
#include "core/table/cells.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

// Relative variance below which a variable counts as constant.
constexpr double kConstantVariance = 1e-12;

// With no "Groupe" column (group_col < 0), every row's group reads as empty, so only a blank
// chosen group matches. Both sides are trimmed before comparing.
bool in_groups(const AnalysisTable& table, int group_col, int row, const XyGroupChoice& g) {
    if (g.all_groups) return true;
    const std::string_view group = group_col >= 0 ? trim_view(table.cell(row, group_col)) : "";
    return group == trim_view(g.group);
}

// The sign becomes its own spaced word and the magnitude text must already be positive, so b = -3
// with text "3" gives " - 3".
std::string sign_and_magnitude(double b, const std::string& magnitude_text) {
    return (b < 0 ? " - " : " + ") + magnitude_text;
}

}  // namespace

XyRegression least_squares(const double* x, const double* y, int n) {
    XyRegression r;
    r.n = n;
    if (n <= 0) return r;
    double sx = 0, sy = 0;
    for (int i = 0; i < n; ++i) {
        sx += x[i];
        sy += y[i];
    }
    r.mean_x = sx / n;
    r.mean_y = sy / n;
    // Sums are taken around the means. Example x = {1,2,3}, y = {2,4,6}: sxx = 2, sxy = 4, syy =
    // 8, so slope 2, intercept 4 - 2·2 = 0, R² = 16/(2·8) = 1.
    double sxx = 0, syy = 0, sxy = 0;
    for (int i = 0; i < n; ++i) {
        const double dx = x[i] - r.mean_x, dy = y[i] - r.mean_y;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
    }
    // Variance is judged against the raw sum of squares (sxx + n·mean²), so large equal values and
    // all-zero values both count as constant. An sxx of exactly 0 never passes.
    const bool x_varies = sxx > kConstantVariance * (sxx + n * r.mean_x * r.mean_x);
    const bool y_varies = syy > kConstantVariance * (syy + n * r.mean_y * r.mean_y);
    // A constant X leaves slope, intercept and R² at 0 but keeps n and the means.
    if (!x_varies) return r;
    r.slope = sxy / sxx;
    r.intercept = r.mean_y - r.slope * r.mean_x;
    // The clamp keeps rounding from pushing R² outside 0..1. With a constant Y, slope and
    // intercept are still set but R² stays 0.
    if (y_varies) r.r2 = std::clamp(sxy * sxy / (sxx * syy), 0.0, 1.0);
    return r;
}

XyRegression regress_xy(const AnalysisTable& table, const GroupStyleTable& styles,
                        const XyVariable& x, const XyVariable& y, XyUnit unit,
                        const XyGroupChoice& groups) {
    std::vector<double> xs, ys;
    const int group_col = table.find_column("Groupe");
    for (int row = 1; row <= table.analysis_count(); ++row) {
        if (!in_groups(table, group_col, row, groups)) continue;
        // A group with no style row (0 or less) or with its shown flag cleared drops the row, so
        // the fit uses only what the diagram displays.
        const int style = styles.row_of_group(group_col >= 0 ? table.cell(row, group_col) : "");
        if (style <= 0 || !styles.is_set(style, GroupStyleTable::kShownCol)) continue;
        const auto vx = axis_sample(table, row, x, true, unit);
        const auto vy = axis_sample(table, row, y, false, unit);
        // A row must give a number on both axes, which keeps xs and ys the same length.
        if (!vx || !vy) continue;
        xs.push_back(*vx);
        ys.push_back(*vy);
    }
    return least_squares(xs.data(), ys.data(), static_cast<int>(xs.size()));
}

std::string format_general(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    return buf;
}

XyRegressionTexts regression_texts(const XyRegression& r, std::string_view x_item,
                                   std::string_view y_item) {
    XyRegressionTexts t;
    t.pair = std::string(x_item) + " / " + std::string(y_item);
    t.count = "n = " + std::to_string(r.n);
    t.equation = "Y = " + format_plain(r.slope) + " . x" +
                 sign_and_magnitude(r.intercept, format_plain(std::fabs(r.intercept)));
    t.r2 = "R² = " + format_plain(r.r2);
    t.title = format_decimals(r.slope, 4) + " . X" +
              sign_and_magnitude(r.intercept, format_decimals(std::fabs(r.intercept), 4)) +
              "   R²=" + format_decimals(r.r2, 2);
    return t;
}

int clamp_class_count(int classes) {
    return std::clamp(classes, 1, kMaxFrequencyClasses);
}

XyFrequencies frequency_classes(const AnalysisTable& table, const XyVariable& x, XyUnit unit,
                                const XyGroupChoice& groups, int classes, double width,
                                std::string_view width_text, bool cumulative) {
    XyFrequencies f;
    // The class count is clamped, but only a zero or non-finite width falls back to 1; a negative
    // width is kept.
    f.classes = clamp_class_count(classes);
    f.width = width == 0 || !std::isfinite(width) ? 1 : width;
    // Centres are filled for all 255 records, not only the chosen classes. Width 10 gives record 0
    // centre 5 and record 3 centre 35, the class from 30 to 40.
    for (int k = 0; k < kMaxFrequencyClasses; ++k)
        f.table[static_cast<std::size_t>(k)].centre = (k + 1) * f.width - f.width / 2;
    const int group_col = table.find_column("Groupe");
    for (int row = 1; row <= table.analysis_count(); ++row) {
        if (!in_groups(table, group_col, row, groups)) continue;
        const auto v = axis_sample(table, row, x, true, unit);
        if (!v) {
            ++f.skipped;
            continue;
        }
        // total counts every numeric value, even one that fits no record, so the frequencies can
        // sum to less than 100.
        ++f.total;
        // trunc rounds toward zero. v = 37 with width 10 gives record 3. v = -5 gives -0, which
        // passes k >= 0 and lands in record 0. v = -15 gives -1 and is only totalled.
        const double k = std::trunc(*v / f.width);
        if (k >= 0 && k < kMaxFrequencyClasses) ++f.table[static_cast<std::size_t>(k)].count;
    }
    // With nothing counted, the summary stays empty and every frequency stays 0, and the division
    // by total below is never reached.
    if (f.total == 0) return f;
    // Running sums cover only the first f.classes records; later records keep their own counts,
    // though every record still gets a frequency.
    if (cumulative)
        for (int k = 1; k < f.classes; ++k)
            f.table[static_cast<std::size_t>(k)].count +=
                f.table[static_cast<std::size_t>(k - 1)].count;
    for (auto& c : f.table) c.frequency = c.count * 100.0 / f.total;
    f.summary = std::to_string(f.classes) + " classes [" + std::string(width_text) +
                "]  n=" + std::to_string(f.total);
    return f;
}

}  // namespace hydrales
