/*
 * Maps XY plot values to frame positions and back, checks and repairs the axis table before a
 * drawing, builds the tick lists of linear and logarithmic axes, and computes automatic limits and
 * steps. Every routine reads the limits afresh from the text cells of XyAxisTable through
 * number(), so a repair written with set_number or set_cell is seen at once by the next check or
 * position. The expected order is check_axes on the edited table, then axis_geometry on the table
 * it leaves, whose ticks take their positions from plotPosition. fitAll and apply_step_rule
 * rewrite cells that the next check and drawing read. Limits and steps are rounded to one
 * significant digit through leading_exponent and leadingDigit.
 */
#include "core/diagrams/xy/xy_axes.h"

#include <algorithm>
#include <cmath>

#include "core/table/cells.h"

namespace hydrales {
namespace {

constexpr double kTiny = 1e-5;            // below this a rounded limit counts as zero
constexpr double kSmallestLogMin = 1e-8;  // the decade search of a log axis stops here
// Positions are clamped to ±1e9 before the int conversion, so the fraction of an extreme value
// still yields a representable position.
constexpr double kPositionLimit = 1e9;

// Rounds to the nearest integer, ties to even, kept within a range an int can hold.
int round_position(double v) {
    // A NaN, as from 0/0, gives 0, so the value lands on the frame's origin edge.
    if (std::isnan(v)) return 0;
    v = std::clamp(v, -kPositionLimit, kPositionLimit);
    return static_cast<int>(std::nearbyint(v));
}

// The text of a number as the axis cells and labels write it: shortest general text with the
// system decimal separator.
std::string number_text(double v) {
    std::string s = format_plain(v);
    const char d = decimal_separator();
    // Every '.' of the formatted text becomes the system separator; nothing else in the text
    // changes.
    if (d != '.') std::replace(s.begin(), s.end(), '.', d);
    return s;
}

const char* axis_letter(XyAxis axis) {
    return axis == XyAxis::X ? "X" : "Y";
}

// The decimal exponent of the leading power of ten (see leadingPowerOfTen).
int leading_exponent(double v) {
    // Worked values: 1070 → l = 3.03 → 3; 5 → 0.70 − 1 = −0.30 → trunc 0; 0.05 → −1.30 − 1 = −2.30
    // → −2; 0.1 → −1 exactly, left alone → −1.
    double l = std::log10(std::fabs(v));
    // trunc rounds towards zero, so a fractional logarithm below 1 is lowered by one to act as
    // floor; values within 1e-4 of an integer are taken as exact powers of ten.
    if (l < 1 && std::fabs(l - std::round(l)) > 1e-4) l -= 1;
    return static_cast<int>(std::trunc(l));
}

// digit × sign × 10^e, dividing by an exact power of ten for negative exponents so that 5 ×
// 10^-2 reads back as 0.05 and not 0.05000000000000001.
double scaled(int digit, double sign, int e) {
    if (e >= 0) return sign * digit * std::pow(10.0, e);
    return sign * digit / std::pow(10.0, -e);
}

// A tenth of a span rounded to one significant digit: the step of a span.
double step_of_span(double span) {
    // Zero, negative, NaN and infinite spans give 0, which callers read as no usable step.
    // Example: span 1069 → digit 1, exponent 3 → 1 × 10^2 = 100; span 115 → 10.
    if (!(span > 0) || !std::isfinite(span)) return 0;
    return scaled(leadingDigit(span), 1.0, leading_exponent(span) - 1);
}

struct Limits {
    double min = 0, max = 0, range = 0;
};

Limits limits_of(const XyAxisTable& t, XyAxis axis) {
    Limits l;
    l.min = t.number(axis, XyAxisTable::kMini);
    l.max = t.number(axis, XyAxisTable::kMaxi);
    l.range = l.max - l.min;
    // Equal limits get a range of 1000 so the linear fraction never divides by zero; every value
    // then sits at (value − min)/1000 of the frame.
    if (l.range == 0) l.range = 1000;
    return l;
}

// The fraction (0 at the minimum, 1 at the maximum) of a value along an axis.
double axis_fraction(const Limits& l, bool logarithmic, double value, bool& degenerate) {
    degenerate = false;
    // Values outside the limits give fractions below 0 or above 1 and are placed outside the
    // frame.
    if (!logarithmic) return (value - l.min) / l.range;
    if (value <= 0 || l.min <= 0 || l.max <= 0) {
        degenerate = true;
        return 0;
    }
    // Example: limits 1..1000 give 3 decades; value 10 → log10(10)/3 = 1/3, an X position of 100 +
    // round(266.7) = 367.
    const double decades = std::log10(l.max / l.min);
    if (decades == 0 || !std::isfinite(decades)) {
        degenerate = true;
        return 0;
    }
    return std::log10(value / l.min) / decades;
}

// Y positions grow downwards, so fraction 0 is the frame bottom at 900 and fraction 1 the top at
// 100.
int position_of_fraction(XyAxis axis, double f) {
    return axis == XyAxis::X ? kFrameLeft + round_position(f * kFrameSize)
                             : kFrameBottom - round_position(f * kFrameSize);
}

// A piece with number 0 is literal text; compose looks up only positive numbers.
AxisMessage::Piece lit(std::string s) {
    return {0, std::move(s)};
}
AxisMessage::Piece msg(int n) {
    return {n, {}};
}

// Repairs a logarithmic axis whose minimum is not positive: maxi := |maxi| (100 when 0),
// mini := maxi / 100; the message says which axis and which minimum was refused.
AxisMessage repair_log_minimum(XyAxisTable& t, XyAxis axis) {
    // The message is built from the refused minimum before the row is rewritten. Example: maxi −50
    // → maxi 50, mini 0.5; maxi 0 → maxi 100, mini 1.
    const double min = t.number(axis, XyAxisTable::kMini);
    AxisMessage m;
    m.pieces = {msg(1067), lit(std::string(axis_letter(axis)) + " ! " + number_text(min) + "\n\n"),
                msg(1068)};
    double max = std::fabs(t.number(axis, XyAxisTable::kMaxi));
    if (max == 0) max = 100;
    t.set_number(axis, XyAxisTable::kMaxi, max);
    t.set_number(axis, XyAxisTable::kMini, max / 100);
    return m;
}

// Why the limits of an axis cannot be drawn at all, empty when they can.
std::string impossible_limits(const XyAxisTable& t, const XyAxisScales& s, XyAxis axis) {
    const double min = t.number(axis, XyAxisTable::kMini);
    const double max = t.number(axis, XyAxisTable::kMaxi);
    const double step = t.number(axis, XyAxisTable::kPas);
    const double origin = t.number(axis, XyAxisTable::kDebPas);
    if (!std::isfinite(min) || !std::isfinite(max) || !std::isfinite(step) ||
        !std::isfinite(origin))
        return "valeur non finie";
    // A linear axis is refused only for non-finite cells; equal or negative limits are drawable
    // there.
    if (!s.is_log(axis)) return {};
    if (min == max) return "mini = maxi";
    if (min < kSmallestLogMin || max < kSmallestLogMin) return "mini < 1E-8";
    return {};
}

// Only the four limit and step columns are taken back; minLU, maxLU, taille and modulo keep their
// edited text.
void restore_row(XyAxisTable& t, const XyAxisTable& accepted, XyAxis axis) {
    for (auto col :
         {XyAxisTable::kMini, XyAxisTable::kMaxi, XyAxisTable::kPas, XyAxisTable::kDebPas})
        t.set_cell(axis, col, accepted.cell(axis, col));
}

bool whole_number(double q) {
    // The tolerance is relative for large quotients: 1e-6 up to |q| = 1, then 1e-6 × |q|, so
    // 3.0000001 counts as whole.
    return std::isfinite(q) && std::fabs(q - std::round(q)) <= 1e-6 * std::max(1.0, std::fabs(q));
}

AxisGeometry linear_geometry(const XyAxisTable& t, const XyAxisScales& s, XyAxis axis,
                             AxisGeometry g) {
    const double step = t.number(axis, XyAxisTable::kPas);
    // A modulo below 1 is treated as 1, every tick then major, and k % modulo stays defined.
    const int modulo = std::max(1, t.integer(axis, XyAxisTable::kModulo));
    g.min_label = number_text(g.min);
    g.max_label = number_text(g.max);
    // Without a positive step only the end labels are set and the tick list stays empty.
    if (!(step > 0)) return g;
    const double origin = tick_origin(t, axis);
    // Example with the default X row (1..1070, step 100, origin 0): k = 0 gives 0 and is skipped,
    // 100 through 1000 become ticks, 1100 ends the loop.
    for (int k = 0;; ++k) {
        const double v = origin + k * step;
        if (v > g.max) break;
        // Values at or below the minimum are skipped because the minimum has its own label and
        // grid line from min_position; a value equal to the maximum is kept.
        if (v <= g.min) continue;
        if (static_cast<int>(g.ticks.size()) >= kMaxAxisTicks) {
            g.truncated = true;
            break;
        }
        AxisTick tick;
        tick.value = v;
        tick.position = plotPosition(t, s, axis, v);
        // Majors are counted from the tick origin, not from the first drawn tick, so with modulo 2
        // and origin 0 the majors fall on 0, 200, 400….
        tick.mark = k % modulo == 0 ? AxisMark::kMajorTick : AxisMark::kMinorTick;
        tick.label = tick.mark == AxisMark::kMajorTick;
        if (tick.label) tick.label_text = number_text(v);
        g.ticks.push_back(std::move(tick));
    }
    return g;
}

AxisGeometry log_geometry(const XyAxisTable& t, const XyAxisScales& s, XyAxis axis,
                          AxisGeometry g) {
    g.min_label = number_text(g.min);
    double step = t.number(axis, XyAxisTable::kPas);
    const double origin = tick_origin(t, axis);
    const int far_end = axis == XyAxis::X ? kFrameLeft + kFrameSize : kFrameBottom - kFrameSize;
    // A label is kept only strictly between positions 130 and 870 or exactly at the far end of the
    // frame (900 for X, 100 for Y).
    auto label_fits = [&](int p) { return (p > 130 && p < 870) || p == far_end; };

    // Decade start: the largest n·10^k (k from 11 down to −8, n from 10 down to 1) not above
    // the minimum.
    double start = 0, h = 0;
    int multiplier = 0;
    // Example: minimum 0.5 fails every n at k ≥ 0, then at k = −1 finds 5 × 0.1, giving start 0.5,
    // h 0.1, multiplier 5.
    for (int k = 11; k >= -8 && multiplier == 0; --k) {
        const double p = std::pow(10.0, k);
        for (int n = 10; n >= 1; --n) {
            if (n * p <= g.min) {
                start = n * p;
                h = p;
                multiplier = n;
                break;
            }
        }
    }
    if (multiplier == 0) return g;  // below 1e-8: refused by the checks

    double v = start;
    bool passed_max = false;
    // Each pass of the outer loop walks one decade in steps of h. From start 0.5 the first pass
    // gives 0.6 … 1.0, the second 2 … 10, with m = 9 landing on each power of ten, the major tick.
    while (v <= g.max && !passed_max && !g.truncated) {
        for (int m = multiplier; m <= 9; ++m) {
            v += h;
            if (v > g.max) {
                passed_max = true;
                break;
            }
            if (static_cast<int>(g.ticks.size()) >= kMaxAxisTicks) {
                g.truncated = true;
                break;
            }
            AxisTick tick;
            tick.value = v;
            tick.position = plotPosition(t, s, axis, v);
            if (m == 9) {
                tick.mark = AxisMark::kMajorTick;
                tick.major_grid = true;
                tick.label = true;
            } else {
                tick.mark = AxisMark::kMinorTick;
                // A minor tick is labelled when it lies a whole number of steps from the tick
                // origin: step 0.2 from origin 0 labels 0.6 and 0.8.
                tick.label = step > 0 && whole_number((v - origin) / step);
            }
            tick.label = tick.label && label_fits(tick.position);
            if (tick.label) tick.label_text = number_text(v);
            g.ticks.push_back(std::move(tick));
        }
        h *= 10;
        // The step grows tenfold with h, so the same step 0.2 labels 2, 4, 6, 8 in the next
        // decade.
        step *= 10;
        multiplier = 1;
        // Stops when h overflows to infinity, which would otherwise keep v from ever exceeding the
        // maximum.
        if (!std::isfinite(h)) break;
    }
    // A pass that overshot the maximum ends the axis with a closing tick at the maximum itself;
    // after a truncation no closing tick is added.
    if (passed_max) {
        AxisTick tick;
        tick.value = g.max;
        tick.position = plotPosition(t, s, axis, g.max);
        tick.mark = AxisMark::kClosingTick;
        tick.label = label_fits(tick.position);
        if (tick.label) tick.label_text = number_text(g.max);
        g.ticks.push_back(std::move(tick));
    }
    return g;
}

}  // namespace

XyAxisTable::XyAxisTable() : TextGrid(kRows, kColumns) {
    fill_row(0, {"", "mini", "maxi", "pas", "déb pas", "minLU", "maxLU", "taille", "modulo"});
    fill_row(1, {"X", "1", "1070", "100", "0", "", "", "22", "1"});
    fill_row(2, {"Y", "-7", "108", "10", "0", "", "", "22", "1"});
}

double XyAxisTable::number(XyAxis axis, Column col) const {
    return cell_number(cell(axis, col));
}

// trunc cuts towards zero: 2.9 → 2, −2.9 → −2.
int XyAxisTable::integer(XyAxis axis, Column col) const {
    const double v = number(axis, col);
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::trunc(std::clamp(v, -1e9, 1e9)));
}

void XyAxisTable::set_number(XyAxis axis, Column col, double value) {
    set_cell(axis, col, number_text(value));
}

void XyAxisTable::make_steps_positive() {
    for (auto axis : {XyAxis::X, XyAxis::Y}) {
        const double step = number(axis, kPas);
        // Only a negative step changes; zero and unreadable steps are left for check_axes to
        // report.
        if (step < 0) set_number(axis, kPas, -step);
    }
}

int plotPosition(const XyAxisTable& table, const XyAxisScales& scales, XyAxis axis, double value) {
    bool degenerate = false;
    const double f = axis_fraction(limits_of(table, axis), scales.is_log(axis), value, degenerate);
    // A degenerate logarithmic case uses fraction 0, the axis origin edge.
    return position_of_fraction(axis, degenerate ? 0.0 : f);
}

XyValue dataAtPosition(const XyAxisTable& table, const XyAxisScales& scales, double px, double py) {
    auto invert = [&](XyAxis axis, double fraction) {
        const Limits l = limits_of(table, axis);
        // Example for a log axis with limits 1..1000: fraction 1/3 → 1 × 1000^(1/3) = 10, the
        // inverse of the plotPosition example.
        if (!scales.is_log(axis)) return l.min + fraction * l.range;
        // Degenerate logarithmic limits return the minimum for every position.
        if (l.min <= 0 || l.max <= 0 || l.min == l.max) return l.min;
        return l.min * std::pow(l.max / l.min, fraction);
    };
    // The Y fraction is measured up from the frame bottom, matching the downward logical y.
    return {invert(XyAxis::X, (px - kFrameLeft) / kFrameSize),
            invert(XyAxis::Y, (kFrameBottom - py) / kFrameSize)};
}

std::string AxisMessage::compose(const std::function<std::string(int)>& lookup) const {
    std::string out;
    for (const auto& p : pieces) out += p.number > 0 ? lookup(p.number) : p.text;
    return out;
}

AxisCheck check_axes(XyAxisTable& table, const XyAxisScales& scales, const XyAxisTable& accepted) {
    AxisCheck result;
    // Log minimum repairs come first, so the later checks see the repaired limits; result.redraw
    // is set only in the branch where X was repaired.
    auto log_min_bad = [&](XyAxis a) {
        return scales.is_log(a) && table.number(a, XyAxisTable::kMini) <= 0;
    };
    if (log_min_bad(XyAxis::X)) {
        result.messages.push_back(repair_log_minimum(table, XyAxis::X));
        if (log_min_bad(XyAxis::Y)) result.messages.push_back(repair_log_minimum(table, XyAxis::Y));
        result.redraw = true;
    } else if (log_min_bad(XyAxis::Y)) {
        result.messages.push_back(repair_log_minimum(table, XyAxis::Y));
    }

    // A refused row takes back the accepted values; the drawing is stopped only when the accepted
    // values are refused too.
    for (auto axis : {XyAxis::X, XyAxis::Y}) {
        const std::string why = impossible_limits(table, scales, axis);
        if (why.empty()) continue;
        AxisMessage m;
        m.pieces = {lit("Échelle impossible sur l'axe " + std::string(axis_letter(axis)) + " : " +
                        why + " (mini = " + table.cell(axis, XyAxisTable::kMini) +
                        ", maxi = " + table.cell(axis, XyAxisTable::kMaxi) + ")\n\n" +
                        "les valeurs précédentes sont conservées")};
        result.messages.push_back(std::move(m));
        restore_row(table, accepted, axis);
        if (!impossible_limits(table, scales, axis).empty()) result.draw = false;
    }

    // The step check runs after the restore, so a step brought back from the accepted table is
    // checked as well; a NaN step also fails step > 0.
    for (auto axis : {XyAxis::X, XyAxis::Y}) {
        const double step = table.number(axis, XyAxisTable::kPas);
        if (step > 0) continue;
        AxisMessage m;
        m.pieces = {msg(1069), lit(std::string(" ") + axis_letter(axis) + " "), msg(1070),
                    lit("  " + table.cell(axis, XyAxisTable::kPas) + "\n\n"), msg(1068)};
        result.messages.push_back(std::move(m));
        // A usable accepted step is copied back as its text; otherwise this drawing is stopped.
        if (accepted.number(axis, XyAxisTable::kPas) > 0)
            table.set_cell(axis, XyAxisTable::kPas, accepted.cell(axis, XyAxisTable::kPas));
        else
            result.draw = false;
    }
    return result;
}

double tick_origin(const XyAxisTable& table, XyAxis axis) {
    const double origin = table.number(axis, XyAxisTable::kDebPas);
    const double step = table.number(axis, XyAxisTable::kPas);
    const double min = table.number(axis, XyAxisTable::kMini);
    // An origin at or below the minimum, or a step that is not positive, is returned unchanged.
    if (origin <= min || !(step > 0)) return origin;
    // Example: origin 250, minimum 1, step 100 → ceil(2.49) = 3 steps → origin −50.
    const double steps = std::ceil((origin - min) / step);
    double v = origin - steps * step;
    // Guard against rounding leaving the origin a hair above the minimum.
    if (v > min) v -= step;
    return v;
}

AxisGeometry axis_geometry(const XyAxisTable& table, const XyAxisScales& scales, XyAxis axis) {
    AxisGeometry g;
    g.axis = axis;
    g.logarithmic = scales.is_log(axis);
    g.min = table.number(axis, XyAxisTable::kMini);
    g.max = table.number(axis, XyAxisTable::kMaxi);
    g.min_position = plotPosition(table, scales, axis, g.min);
    g.max_position = plotPosition(table, scales, axis, g.max);
    // Non-finite limits yield only the end positions, with no labels and no ticks.
    if (!std::isfinite(g.min) || !std::isfinite(g.max)) return g;
    return g.logarithmic ? log_geometry(table, scales, axis, std::move(g))
                         : linear_geometry(table, scales, axis, std::move(g));
}

double leadingPowerOfTen(double v) {
    if (v == 0 || !std::isfinite(v)) return 0;
    return scaled(1, v < 0 ? -1.0 : 1.0, leading_exponent(v));
}

int leadingDigit(double v) {
    const std::string s = format_plain(v);
    for (char c : s) {
        // Example: −12 formats with first digit 1, and the negative adds one, giving 2; digits
        // after an exponent mark are never read.
        if (c >= '1' && c <= '9') return (c - '0') + (v < 0 ? 1 : 0);
        if (c == 'E' || c == 'e') break;
    }
    return 0;
}

FitOutcome fitAll(XyAxisTable& table, bool x_chosen, bool y_chosen,
                  const std::function<void()>& redraw) {
    using C = XyAxisTable;
    // The cells are compared as text, so "1" and "1.0" count as different limits and only a step
    // written exactly "0" blocks the first redraw.
    auto drawable = [&](XyAxis a) {
        return table.cell(a, C::kMini) != table.cell(a, C::kMaxi) && table.cell(a, C::kPas) != "0";
    };
    // This redraw comes first so that minLU and maxLU describe what is currently plotted before
    // they are read.
    if (drawable(XyAxis::X) && drawable(XyAxis::Y) && redraw) redraw();

    auto has_range = [&](XyAxis a) {
        const std::string& lo = table.cell(a, C::kMinLU);
        const std::string& hi = table.cell(a, C::kMaxLU);
        if (lo.empty() || hi.empty() || lo == hi) return false;
        const double l = cell_number(lo), h = cell_number(hi);
        return std::isfinite(l) && std::isfinite(h) && l < h;
    };
    if (!x_chosen || !y_chosen || !has_range(XyAxis::X) || !has_range(XyAxis::Y))
        return FitOutcome::kNothingFound;

    // Example: minLU 1, maxLU 1070 → lower 1 → 0; upper digit 1 + 1 = 2 at exponent 3 → 2000; span
    // 2000 → step 2 × 10^2 = 200. Negative limits round outwards: −12 → −20 below, −12 → −10
    // above.
    for (auto axis : {XyAxis::X, XyAxis::Y}) {
        const double lo = table.number(axis, C::kMinLU);
        const double hi = table.number(axis, C::kMaxLU);
        double lo_r = 0, hi_r = 0;
        if (std::fabs(lo) > kTiny)
            lo_r = scaled(leadingDigit(lo), lo < 0 ? -1.0 : 1.0, leading_exponent(lo));
        if (std::fabs(hi) > kTiny) {
            const int d = leadingDigit(hi) + (hi > 0 ? 1 : -1);
            hi_r = scaled(d, hi < 0 ? -1.0 : 1.0, leading_exponent(hi));
        }
        if (lo_r == 0 && hi_r == 0) lo_r = lo;
        // A lower limit that is positive or within 1e-5 of zero becomes 0.
        if (lo_r > -kTiny) lo_r = 0;

        if (hi_r > lo_r) {
            table.set_number(axis, C::kMini, lo_r);
            table.set_number(axis, C::kMaxi, hi_r);
            // The span is read back from the written cells so the step matches the limits as
            // stored.
            const double span =
                std::fabs(table.number(axis, C::kMaxi) - table.number(axis, C::kMini));
            const int e = span <= kTiny ? 0 : leading_exponent(span);
            table.set_number(axis, C::kPas, scaled(leadingDigit(span), 1.0, e - 1));
        } else {
            // Everything within ±1e-5 rounds to an empty span: keep the data's own range.
            table.set_cell(axis, C::kMini, table.cell(axis, C::kMinLU));
            table.set_cell(axis, C::kMaxi, table.cell(axis, C::kMaxLU));
            table.set_number(axis, C::kPas, step_of_span(hi - lo));
        }
        table.set_cell(axis, C::kDebPas, "0");
    }
    if (redraw) redraw();
    return FitOutcome::kFitted;
}

// Example with the default Y row: span 115, step 10 → 11.5 steps, over 10, so the rule computes
// 10, equal to the step, and returns false.
bool apply_step_rule(XyAxisTable& table, XyAxis axis) {
    using C = XyAxisTable;
    const double d = std::fabs(table.number(axis, C::kMaxi) - table.number(axis, C::kMini));
    const double step = table.number(axis, C::kPas);
    if (!(d > 0) || !std::isfinite(d)) return false;
    // A zero step counts as infinitely many steps, and a negative step as a negative count, so
    // both get a new step.
    const double steps = step == 0 ? INFINITY : d / step;
    // Between 2 and 10 steps inclusive the step is kept.
    if (steps <= 10 && steps >= 2) return false;
    const double new_step = step_of_span(d);
    if (!(new_step > 0) || new_step == step) return false;
    table.set_number(axis, C::kPas, new_step);
    return true;
}

}  // namespace hydrales
