/*
 * Carries out the XY window's commands on the stored settings and display options: choosing the
 * axis variables, the square and isotope presets, the unit, the meteoric or linear line of row 6,
 * the mouse modes for segments and captions, and the regression and frequency runs. Most commands
 * end by rewriting cells of the axis or line table. Several depend on flags set just before them:
 * update_meteoric_row acts only once the preset or linear mode is stored, and set_mouse_mode keeps
 * the segment apart from the two placing modes.
 */
#include "core/diagrams/xy/xy_lines.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/diagrams/xy/xy_regression.h"
#include "core/table/cells.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

// Formats with format_plain, then swaps '.' for the separator that decimal_separator returns.
std::string number_text(double v) {
    std::string s = format_plain(v);
    const char d = decimal_separator();
    if (d != '.') std::replace(s.begin(), s.end(), '.', d);
    return s;
}

struct Limits {
    double xmin, xmax, ymin, ymax;
};

// Sorts each pair, so X entered from 10 to 0 still gives xmin 0 and xmax 10.
Limits limits_of(const XyAxisTable& axes) {
    double x1 = axes.number(XyAxis::X, XyAxisTable::kMini);
    double x2 = axes.number(XyAxis::X, XyAxisTable::kMaxi);
    double y1 = axes.number(XyAxis::Y, XyAxisTable::kMini);
    double y2 = axes.number(XyAxis::Y, XyAxisTable::kMaxi);
    return {std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2)};
}

}  // namespace

std::optional<XyLineEnds> line_in_frame(double a, double b, const XyAxisTable& axes) {
    const Limits l = limits_of(axes);
    if (!std::isfinite(a) || !std::isfinite(b)) return std::nullopt;
    if (a == 0) {
        if (b < l.ymin || b > l.ymax) return std::nullopt;
        return XyLineEnds{l.xmin, b, l.xmax, b};
    }
    // xa and xb are where the line meets ymin and ymax; a = -1, b = 10, X 0…10, Y 0…5 gives xa =
    // 10, xb = 5, so ends (5, 5) and (10, 0).
    const double xa = (l.ymin - b) / a, xb = (l.ymax - b) / a;
    const double lo = std::max(l.xmin, std::min(xa, xb));
    const double hi = std::min(l.xmax, std::max(xa, xb));
    if (lo > hi) return std::nullopt;
    auto y_at = [&](double x) { return std::clamp(a * x + b, l.ymin, l.ymax); };
    return XyLineEnds{lo, y_at(lo), hi, y_at(hi)};
}

bool set_line_through_frame(XyLineTable& lines, int row, double a, double b,
                            const XyAxisTable& axes) {
    const auto ends = line_in_frame(a, b, axes);
    const Limits l = limits_of(axes);
    // For a finite line that misses, both unclamped ends lie beyond the same Y limit, which
    // segment_misses_frame reports.
    const XyLineEnds e = ends ? *ends : XyLineEnds{l.xmin, a * l.xmin + b, l.xmax, a * l.xmax + b};
    lines.set_cell(row, xy_line::kX1, number_text(e.x1));
    lines.set_cell(row, xy_line::kY1, number_text(e.y1));
    lines.set_cell(row, xy_line::kX2, number_text(e.x2));
    lines.set_cell(row, xy_line::kY2, number_text(e.y2));
    return ends.has_value();
}

bool line_active(const XyLineTable& lines, int row) {
    return trim_view(lines.cell(row, xy_line::kActive)) == "x";
}

XyLineEnds line_ends(const XyLineTable& lines, int row) {
    return {cell_number(lines.cell(row, xy_line::kX1)), cell_number(lines.cell(row, xy_line::kY1)),
            cell_number(lines.cell(row, xy_line::kX2)), cell_number(lines.cell(row, xy_line::kY2))};
}

bool segment_misses_frame(const XyLineEnds& e, const XyAxisTable& axes) {
    const Limits l = limits_of(axes);
    return (e.x1 < l.xmin && e.x2 < l.xmin) || (e.x1 > l.xmax && e.x2 > l.xmax) ||
           (e.y1 < l.ymin && e.y2 < l.ymin) || (e.y1 > l.ymax && e.y2 > l.ymax);
}

std::optional<int> caption_angle(double x1, double y1, double x2, double y2) {
    if (x1 == x2) return std::nullopt;
    // Logical y grows downwards, so (0, 100) to (100, 0) gives atan(100 / 100) = 45 degrees.
    const double degrees = std::atan((y1 - y2) / (x2 - x1)) * 180 / std::numbers::pi;
    return static_cast<int>(std::nearbyint(degrees));
}

std::string linear_equation_text(std::string_view y_item, std::string_view x_item,
                                 const XyMeteoricLine& m, bool from_intercept) {
    std::string t = std::string(y_item) + " = " + m.a + (from_intercept ? " xxxxx " : " x ") +
                    std::string(x_item);
    if (trim_view(m.b) != "0") t += " + " + m.b;
    const std::string_view band = trim_view(m.band);
    if (!from_intercept && !band.empty() && band != "0") t += "  +-" + m.band;
    return t;
}

std::optional<XySegmentEquation> segment_equation(const XyMouseSegment& s,
                                                  const XyAxisTable& axes) {
    if (s.x1 == s.x2) return std::nullopt;
    // The equation is read with the linear formula whatever the axes are.
    const XyAxisScales linear;
    const XyValue p = dataAtPosition(axes, linear, s.x1, s.y1);
    const XyValue q = dataAtPosition(axes, linear, s.x2, s.y2);
    // Distinct logical x can map to one data x, so the test is repeated before dividing.
    if (p.x == q.x) return std::nullopt;
    XySegmentEquation e;
    e.a = (q.y - p.y) / (q.x - p.x);
    e.b = p.y - e.a * p.x;
    e.angle = caption_angle(s.x1, s.y1, s.x2, s.y2).value_or(s.caption_angle);
    // A negative B is written as "- " plus its magnitude, so -2.5 reads "x - 2.5", not "+ -2.5".
    e.text = "y = " + format_general(e.a, 4) + " . x " + (e.b < 0 ? "- " : "+ ") +
             format_general(std::fabs(e.b), 4);
    return e;
}

}  // namespace hydrales
