/*
 * Tests the XY axis table and the pure functions built on it. plotPosition maps data values to the
 * logical frame, which runs from 100 to 900 on each axis. dataAtPosition maps them back.
 * check_axes vets typed limits against the last accepted table. axis_geometry lays out ticks.
 * apply_step_rule and fitAll choose steps and limits. draw_xy_axes renders onto a
 * RecordingSurface, whose recorded calls are inspected. Each test builds its own table, and the
 * one global setting it changes, the decimal separator, is restored before anything else runs.
 */
#include "core/diagrams/xy/xy_axes.h"

#include "core/diagrams/recording_surface.h"
#include "core/diagrams/xy/xy_axes_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/table/cells.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

using C = XyAxisTable;

// Builds a table whose six limit cells (kMini, kMaxi and kPas on both axes) are overwritten. Every
// other cell keeps the default that the default-constructed XyAxisTable starts with. The Y
// defaults 0..100 step 10 let tests that only care about X pass three strings.
XyAxisTable axes(std::string xmin, std::string xmax, std::string xstep, std::string ymin = "0",
                 std::string ymax = "100", std::string ystep = "10") {
    XyAxisTable t;
    t.set_cell(XyAxis::X, C::kMini, std::move(xmin));
    t.set_cell(XyAxis::X, C::kMaxi, std::move(xmax));
    t.set_cell(XyAxis::X, C::kPas, std::move(xstep));
    t.set_cell(XyAxis::Y, C::kMini, std::move(ymin));
    t.set_cell(XyAxis::Y, C::kMaxi, std::move(ymax));
    t.set_cell(XyAxis::Y, C::kPas, std::move(ystep));
    return t;
}

// Stands in for the message catalogue: message number n composes as "<n>". Composed messages can
// then be compared by structure without depending on catalogue texts.
std::string catalogue(int n) {
    return "<" + std::to_string(n) + ">";
}

// Row 0 holds column headers, while rows XyAxis::X and XyAxis::Y hold each axis's cells. Reading a
// cell outside the grid yields an empty string rather than failing.
TEST(XyAxisTable, StartsWithTheDefaultLimitsAndHeaders) {
    XyAxisTable t;
    EXPECT_EQ(t.cell(0, C::kDebPas), "déb pas");
    EXPECT_EQ(t.cell(XyAxis::X, C::kMaxi), "1070");
    EXPECT_EQ(t.cell(XyAxis::Y, C::kMini), "-7");
    EXPECT_EQ(t.cell(XyAxis::Y, C::kTaille), "22");
    EXPECT_EQ(t.cell(5, 5), "");  // outside the table
}

// The logical frame spans 800 units, from 100 to 900; Y is measured upwards from 900.
TEST(PlotPosition, MapsLinearAndLogarithmicValuesIntoTheFrame) {
    const XyAxisTable lin = axes("0", "1000", "100", "0", "100", "10");
    const XyAxisScales linear;
    EXPECT_EQ(plotPosition(lin, linear, XyAxis::X, 0), 100);
    EXPECT_EQ(plotPosition(lin, linear, XyAxis::X, 1000), 900);
    // 250 on 0..1000 is a quarter of the range, so 100 + 0.25 × 800 = 300.
    EXPECT_EQ(plotPosition(lin, linear, XyAxis::X, 250), 300);
    // 25 on 0..100 is a quarter, so the position is 900 − 200 = 700.
    EXPECT_EQ(plotPosition(lin, linear, XyAxis::Y, 25), 700);
    // 0.5625 × 800 = 450 exactly, 0.000625 × 800 = 0.5 rounds to even 0.
    EXPECT_EQ(plotPosition(lin, linear, XyAxis::X, 0.625), 100);

    // Three decades from 1 to 1000, each taking 800 / 3 ≈ 266.67 logical units.
    const XyAxisTable log = axes("1", "1000", "1", "1", "1000", "1");
    const XyAxisScales both{true, true};
    // log10(10) / 3 × 800 = 266.67, which rounds to 267.
    EXPECT_EQ(plotPosition(log, both, XyAxis::X, 10), 100 + 267);
    EXPECT_EQ(plotPosition(log, both, XyAxis::X, 1000), 900);
    // log10(100) / 3 × 800 = 533.33, which rounds to 533, counted down from the bottom edge at
    // 900.
    EXPECT_EQ(plotPosition(log, both, XyAxis::Y, 100), 900 - 533);
    // Values that have no logarithm (zero or negative) are pinned to the low edge of the frame
    // instead of producing NaN.
    EXPECT_EQ(plotPosition(log, both, XyAxis::X, 0), 100);   // not on a log axis
    EXPECT_EQ(plotPosition(log, both, XyAxis::Y, -5), 900);  // the bottom edge
}

// With kMini equal to kMaxi the span is taken as 1000 starting at the minimum, so the division
// always has a non-zero divisor.
TEST(PlotPosition, EqualLimitsUseARangeOfAThousandAndNeverDivideByZero) {
    const XyAxisTable t = axes("0", "0", "10", "5", "5", "1");
    // 0 + 500 / 1000 × 800 gives an offset of 400, so the position is 100 + 400 = 500.
    EXPECT_EQ(plotPosition(t, {}, XyAxis::X, 500), 500);
    EXPECT_EQ(plotPosition(t, {}, XyAxis::Y, 5), 900);
    // A log axis whose minimum equals its maximum also lands the minimum on the bottom edge rather
    // than dividing by a zero log span.
    EXPECT_EQ(plotPosition(t, {true, true}, XyAxis::Y, 5), 900);  // log with min = max
    // 1e300 / 1000 × 800 would overflow an int, so the offset is capped at 1 000 000 000 logical
    // units.
    EXPECT_EQ(plotPosition(t, {}, XyAxis::X, 1e300), 100 + 1000000000);
}

// The logical point (500, 500) is the centre of the frame, 400 units from each low edge.
TEST(DataAtPosition, InvertsThePlotPositionOnEachKindOfAxis) {
    const XyAxisTable t = axes("1", "1000", "1", "-7", "108", "10");
    const XyValue lin = dataAtPosition(t, {}, 500, 500);
    // X: 1 + 400 × (1000 − 1) / 800. Y: −7 + 400 × (108 − (−7)) / 800.
    EXPECT_NEAR(lin.x, 1 + 400 * 999.0 / 800, 1e-9);
    EXPECT_NEAR(lin.y, -7 + 400 * 115.0 / 800, 1e-9);

    const XyAxisTable lt = axes("1", "1000", "1", "0.01", "100", "1");
    const XyAxisScales logs{true, true};
    // On log axes the centre is half the decade span: X 1..1000 gives 10^1.5, and Y 0.01..100
    // (four decades) gives 10^(−2 + 2) = 1.
    const XyValue v = dataAtPosition(lt, logs, 500, 500);
    EXPECT_TRUE(test::near_rel(v.x, std::pow(10.0, 1.5), 1e-12));
    EXPECT_TRUE(test::near_rel(v.y, 1.0, 1e-12));
    for (double x : {1.0, 3.0, 47.0, 999.0}) {
        const int px = plotPosition(lt, logs, XyAxis::X, x);
        // One logical unit is 3/800 of a decade: the round trip is within that.
        EXPECT_NEAR(std::log10(dataAtPosition(lt, logs, px, 900).x), std::log10(x), 3.0 / 800);
    }
}

// Both axes are logarithmic with a non-positive minimum. X also has a negative maximum, so both
// get repaired in place and the diagram is drawn and redrawn.
TEST(AxisChecks, RepairALogarithmicAxisWithANonPositiveMinimum) {
    XyAxisTable t = axes("0", "-500", "1", "-3", "20", "1");
    const XyAxisTable accepted;
    const AxisCheck c = check_axes(t, {true, true}, accepted);
    EXPECT_TRUE(c.draw);
    EXPECT_TRUE(c.redraw);
    ASSERT_EQ(c.messages.size(), 2u);
    // One message per repaired axis, naming the axis and the rejected minimum between two
    // catalogue entries.
    EXPECT_EQ(c.messages[0].compose(catalogue), "<1067>X ! 0\n\n<1068>");
    EXPECT_EQ(c.messages[1].compose(catalogue), "<1067>Y ! -3\n\n<1068>");
    // The negative maximum −500 is turned into 500. The new minimum is then a hundredth of the
    // maximum: 500 / 100 = 5, and for Y 20 / 100 = 0.2.
    EXPECT_EQ(t.cell(XyAxis::X, C::kMaxi), "500");
    EXPECT_EQ(t.cell(XyAxis::X, C::kMini), "5");
    EXPECT_EQ(t.cell(XyAxis::Y, C::kMini), "0.2");

    // With both limits 0 on a log X axis, the maximum becomes 100 and the minimum 100 / 100 = 1.
    XyAxisTable zero = axes("0", "0", "1");
    check_axes(zero, {true, false}, accepted);
    EXPECT_EQ(zero.cell(XyAxis::X, C::kMaxi), "100");
    EXPECT_EQ(zero.cell(XyAxis::X, C::kMini), "1");
}

// Each case is a table that cannot be drawn. check_axes restores the whole table to the accepted
// one, reports exactly one message, and still draws, because the restored table is drawable.
TEST(AxisChecks, RefuseImpossibleScalesAndKeepThePreviousValues) {
    const XyAxisTable accepted = axes("1", "1000", "1", "1", "100", "10");
    struct Case {
        const char* what;
        XyAxisTable typed;
        XyAxisScales scales;
    };
    // 1E999 parses as infinity, so an infinite limit is refused like a zero or negative step. A
    // log minimum of 1E-9 falls below the 1e-8 floor.
    const std::vector<Case> cases = {
        {"log axis with min = max", axes("10", "10", "1", "1", "100", "10"), {true, false}},
        {"log axis below 1e-8", axes("1E-9", "10", "1", "1", "100", "10"), {true, false}},
        {"step of zero", axes("1", "1000", "0", "1", "100", "10"), {false, false}},
        {"negative step", axes("1", "1000", "-5", "1", "100", "10"), {false, false}},
        {"infinite limit", axes("1", "1E999", "1", "1", "100", "10"), {false, false}},
    };
    for (const auto& c : cases) {
        XyAxisTable t = c.typed;
        const AxisCheck r = check_axes(t, c.scales, accepted);
        EXPECT_EQ(r.messages.size(), 1u) << c.what;
        EXPECT_TRUE(r.draw) << c.what;
        // The whole table, not just the offending cell, must equal the accepted table afterwards.
        EXPECT_EQ(t, accepted) << c.what;
    }

    // The step message names the axis and the step typed.
    XyAxisTable t = axes("1", "1000", "1", "1", "100", "0");
    const AxisCheck r = check_axes(t, {}, accepted);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].compose(catalogue), "<1069> Y <1070>  0\n\n<1068>");

    // With nothing drawable to go back to, nothing is drawn.
    XyAxisTable first = axes("1", "1000", "0");
    // Passing the same invalid table as the accepted one leaves nothing valid to fall back on, so
    // draw is false.
    EXPECT_FALSE(check_axes(first, {}, first).draw);
}

// Log X axis from 1 to 1000 with step 1.
TEST(AxisTicks, LogarithmicAxisFromOneToAThousand) {
    XyAxisTable t = axes("1", "1000", "1");
    const AxisGeometry g = axis_geometry(t, {true, false}, XyAxis::X);
    std::vector<double> majors, minors, closing;
    // Ticks are classified by mark. Anything neither major nor minor is the closing mark at the
    // far end.
    for (const auto& tick : g.ticks) {
        if (tick.mark == AxisMark::kMajorTick) {
            majors.push_back(tick.value);
            EXPECT_TRUE(tick.major_grid);
        } else if (tick.mark == AxisMark::kMinorTick) {
            minors.push_back(tick.value);
        } else {
            closing.push_back(tick.value);
        }
    }
    // Majors fall on the powers of ten above the minimum. The minimum 1 itself gets no tick and is
    // reported through min_label instead.
    EXPECT_EQ(majors, (std::vector<double>{10, 100, 1000}));
    std::vector<double> expected_minors;
    for (double decade : {1.0, 10.0, 100.0})
        for (int n = 2; n <= 9; ++n) expected_minors.push_back(n * decade);
    EXPECT_EQ(minors, expected_minors);
    // The closing mark sits at 1000 in addition to the major at 1000. It is the last entry and
    // lies on the frame edge at 900.
    EXPECT_EQ(closing, std::vector<double>{1000});
    EXPECT_EQ(g.ticks.back().position, 900);
    EXPECT_TRUE(g.ticks.back().label);  // on the far end
    // Labels only well inside the axis: the tick at 2 (x = 184) is labelled with step 1, the
    // tick at 900 (x = 876) is too close to the end.
    EXPECT_EQ(g.ticks[0].label_text, "2");
    // Tick order is 8 minors, major 10, 8 minors, major 100, 8 minors, major 1000, closing. That
    // is 28 entries, so size − 3 is the minor at 900.
    EXPECT_FALSE(g.ticks[g.ticks.size() - 3].label);
    EXPECT_EQ(g.min_label, "1");
}

// Linear X axis 0..1 with step 0.25. Modulo 2 makes every second step from the origin a major
// tick.
TEST(AxisTicks, LinearAxisHonoursOriginModuloAndDecimalSeparator) {
    XyAxisTable t = axes("0", "1", "0.25", "-7", "108", "10");
    t.set_cell(XyAxis::X, C::kModulo, "2");
    t.set_cell(XyAxis::X, C::kDebPas, "10");  // moved down to the minimum by whole steps
    // The separator is global state. It is set back to '.' immediately after the geometry is
    // built, so a failing assertion cannot leak ',' into later tests.
    set_decimal_separator(',');
    const AxisGeometry g = axis_geometry(t, {}, XyAxis::X);
    set_decimal_separator('.');
    ASSERT_EQ(g.ticks.size(), 4u);
    // The origin 10 moves down to 0, so the ticks are 0.25, 0.5, 0.75 and 1. 0.25 is step 1
    // (minor), and 100 + 0.25 × 800 = 300.
    EXPECT_EQ(g.ticks[0].value, 0.25);
    EXPECT_EQ(g.ticks[0].position, 300);
    EXPECT_EQ(g.ticks[0].mark, AxisMark::kMinorTick);
    // 0.5 is step 2 from the origin, and 2 modulo 2 is 0, so it is major and labelled with the ','
    // separator that was active.
    EXPECT_EQ(g.ticks[1].mark, AxisMark::kMajorTick);
    EXPECT_EQ(g.ticks[1].label_text, "0,5");
    EXPECT_EQ(g.max_label, "1");

    t.set_cell(XyAxis::Y, C::kModulo, "1E300");  // a huge modulo: only k = 0 would be major
    const AxisGeometry y = axis_geometry(t, {}, XyAxis::Y);
    for (const auto& tick : y.ticks) EXPECT_EQ(tick.mark, AxisMark::kMinorTick);
    EXPECT_EQ(y.ticks.front().value, 0);  // origin 0 is above −7: first tick inside at 0
    EXPECT_EQ(y.ticks.back().value, 100);
}

// 1070 / 1e-6 would be over a billion ticks. The list stops at kMaxAxisTicks and flags truncation.
TEST(AxisTicks, TinyStepsAndFarOriginsStayBounded) {
    XyAxisTable t = axes("0", "1070", "1E-6");
    const AxisGeometry g = axis_geometry(t, {}, XyAxis::X);
    EXPECT_TRUE(g.truncated);
    EXPECT_EQ(static_cast<int>(g.ticks.size()), kMaxAxisTicks);

    XyAxisTable far = axes("0", "10", "1");
    far.set_cell(XyAxis::X, C::kDebPas, "1E15");
    // An origin 1e15 away from an axis spanning 0..10 is replaced by 0. Stepping back over 1e15
    // whole steps would be impractical.
    EXPECT_EQ(tick_origin(far, XyAxis::X), 0);
    // Steps of 1 from origin 0 inside 0..10 yield ten ticks.
    EXPECT_EQ(axis_geometry(far, {}, XyAxis::X).ticks.size(), 10u);
}

// leadingPowerOfTen keeps the sign of the value (−12 gives −10), and zero gives 0 for both the
// power and the digit.
TEST(LeadingRules, PowerOfTenAndDigit) {
    struct Case {
        double v, power;
        int digit;
    };
    for (const Case& c : std::vector<Case>{{1070, 1000, 1},
                                           {5, 1, 5},
                                           {0.05, 0.01, 5},
                                           {0.1, 0.1, 1},
                                           {87, 10, 8},
                                           {-12, -10, 2},
                                           {-3, -1, 4},
                                           {0, 0, 0}}) {
        EXPECT_EQ(leadingPowerOfTen(c.v), c.power) << c.v;
        EXPECT_EQ(leadingDigit(c.v), c.digit) << c.v;
    }
}

// Strings fed to fitAll: the plotted range (lo, hi) and the expected kMini, kMaxi and kPas
// afterwards.
struct FitCase {
    const char* lo;
    const char* hi;
    const char* mini;
    const char* maxi;
    const char* pas;
};

// Case 0.05..0.73: the range rounds out to 0..0.8, and the step is (0.8 − 0) / 10 = 0.08. Case
// 3..87: 0..90 with step 9.
TEST(FitAll, RoundsThePlottedRangeOutwardsAndSetsATenthStep) {
    for (const FitCase& c : std::vector<FitCase>{{"3", "87", "0", "90", "9"},
                                                 {"-12", "-3", "-20", "-3", "1"},
                                                 {"0.05", "0.73", "0", "0.8", "0.08"},
                                                 // all within ±1e-5: the data's own range
                                                 {"-3E-6", "8E-6", "-3E-6", "8E-6", "1E-6"}}) {
        XyAxisTable t;
        t.set_cell(XyAxis::X, C::kMinLU, c.lo);
        t.set_cell(XyAxis::X, C::kMaxLU, c.hi);
        // Y needs a valid plotted range too, otherwise fitAll would not report kFitted.
        t.set_cell(XyAxis::Y, C::kMinLU, "1");
        t.set_cell(XyAxis::Y, C::kMaxLU, "2");
        t.set_cell(XyAxis::X, C::kDebPas, "5");
        // The callback passed to fitAll is counted. Each fit asks for exactly two redraws.
        int redraws = 0;
        EXPECT_EQ(fitAll(t, true, true, [&] { ++redraws; }), FitOutcome::kFitted);
        EXPECT_EQ(redraws, 2);
        EXPECT_EQ(t.cell(XyAxis::X, C::kMini), c.mini) << c.lo;
        EXPECT_EQ(t.cell(XyAxis::X, C::kMaxi), c.maxi) << c.lo;
        EXPECT_EQ(t.cell(XyAxis::X, C::kPas), c.pas) << c.lo;
        // The X origin cell kDebPas is reset to "0" by the fit, whatever it held.
        EXPECT_EQ(t.cell(XyAxis::X, C::kDebPas), "0");
        EXPECT_GT(t.number(XyAxis::X, C::kPas), 0);
    }
}

// fitAll relies on kMinLU/kMaxLU, the range recorded by the last drawing. Without a usable range
// it changes no limit.
TEST(FitAll, KeepsTheLimitsWhenNothingWasPlotted) {
    XyAxisTable t;
    const XyAxisTable before = t;
    EXPECT_EQ(fitAll(t, true, true, {}), FitOutcome::kNothingFound);  // minLU/maxLU empty
    // Minimum 1E+30 above maximum −1E+30 is the state left when no value was recorded, so it
    // counts as nothing found.
    t.set_cell(XyAxis::X, C::kMinLU, "1E+30");                        // nothing passed
    t.set_cell(XyAxis::X, C::kMaxLU, "-1E+30");
    t.set_cell(XyAxis::Y, C::kMinLU, "1");
    t.set_cell(XyAxis::Y, C::kMaxLU, "2");
    EXPECT_EQ(fitAll(t, true, true, {}), FitOutcome::kNothingFound);
    // kNothingFound is also reported when the first flag passed to fitAll is false.
    EXPECT_EQ(fitAll(t, false, true, {}), FitOutcome::kNothingFound);
    EXPECT_EQ(t.cell(XyAxis::X, C::kMaxi), before.cell(XyAxis::X, C::kMaxi));
    EXPECT_EQ(t.cell(XyAxis::Y, C::kPas), before.cell(XyAxis::Y, C::kPas));
}

// The step is kept when the span holds between 2 and 10 steps. Otherwise it becomes a tenth of the
// span, rounded to a round value.
TEST(StepRule, RescalesTheStepOnlyOutsideTwoToTenSteps) {
    struct Case {
        const char* mini;
        const char* maxi;
        const char* pas;
        const char* expected;
    };
    // 1070 / 10 = 107 steps, too many, so the step becomes 100. 1070 / 200 = 5.35 steps, kept. A
    // zero step is rescaled too. 0.5 / 1 = 0.5 steps, too few, so the step becomes 0.05.
    for (const Case& c : std::vector<Case>{{"0", "1070", "10", "100"},
                                           {"0", "1070", "200", "200"},
                                           {"0", "1070", "0", "100"},
                                           {"0", "0.5", "1", "0.05"},
                                           {"1070", "0", "10", "100"},  // reversed axis
                                           {"5", "5", "1", "1"}}) {     // empty span: unchanged
        XyAxisTable t = axes(c.mini, c.maxi, c.pas);
        apply_step_rule(t, XyAxis::X);
        EXPECT_EQ(t.cell(XyAxis::X, C::kPas), c.expected) << c.maxi << " " << c.pas;
    }
}

// Negative steps are turned positive; positive ones stay as typed.
TEST(XyAxisTable, LeavingTheTableMakesStepsPositive) {
    XyAxisTable t = axes("0", "10", "-2", "0", "10", "3");
    t.make_steps_positive();
    EXPECT_EQ(t.cell(XyAxis::X, C::kPas), "2");
    EXPECT_EQ(t.cell(XyAxis::Y, C::kPas), "3");
}

// Log X axis 1..1000 drawn on a 1000 × 1000 surface at scale 1000, so logical and pixel
// coordinates coincide.
TEST(AxisDrawing, DecadesGetDarkGridLinesAndSmallFontsNoLabels) {
    XyAxisTable t = axes("1", "1000", "1", "0", "100", "10");
    // kTaille of Y is set to 5; at that size no Y labels are drawn.
    t.set_cell(XyAxis::Y, C::kTaille, "5");  // 5 pixels on a 1000-pixel drawing: no labels
    RecordingSurface s(1000, 1000);
    const DiagramScale scale(1000, 1000);
    draw_xy_axes(s, scale, t, {true, false}, {});
    std::vector<int> decade_x;
    for (const auto& c : s.calls_of("line"))
        if (c.pen.colour == Rgb{100, 100, 100}) decade_x.push_back(c.points.front().x);
    // Decade grid lines are drawn in grey 100,100,100, at 100 + 267 = 367, 100 + 533 = 633 and
    // 900.
    EXPECT_EQ(decade_x, (std::vector<int>{367, 633, 900}));
    // Every text lies at or below the X axis, so only X labels were written.
    for (const auto& c : s.calls_of("text")) EXPECT_GE(c.points.front().y, 900);  // X labels only

    // Grey colour mode turns every colour.
    RecordingSurface grey(1000, 1000);
    XyAxisLook look;
    // colour_mode receives every colour before drawing. Copying red into all channels makes any
    // line whose green differs from its red detectable.
    look.colour_mode = [](Rgb c) { return Rgb{c.r, c.r, c.r}; };
    draw_xy_axes(grey, scale, t, {}, look);
    for (const auto& c : grey.calls_of("line")) EXPECT_EQ(c.pen.colour.g, c.pen.colour.r);
}

}  // namespace
}  // namespace hydrales
