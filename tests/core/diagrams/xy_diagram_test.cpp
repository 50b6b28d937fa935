// The XY diagram: the numbers it plots in each unit, the unit labels, the presets, the
// reference lines inside the frame, the least-squares line, the frequency classes, the point
// geometry with its labels and plotted range, and what the drawing sends to the surface.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/chem/ion_table.h"
#include "core/diagrams/recording_surface.h"
#include "core/diagrams/xy/xy_drawing.h"
#include "core/exchange/dataset.h"
#include "core/exchange/dataset_file.h"
#include "core/i18n/message_catalogue.h"

namespace hydrales {
namespace {

using C = XyAxisTable;

// Writes a cell by column header, so tests do not depend on column order. The header must exist
// for find_column to locate it.
void put(AnalysisTable& t, int r, const char* header, const char* value) {
    t.set_cell(r, t.find_column(header), value);
}

// Five waters of group 1 on the line Cl = 2·Na + 1 (mg/L), one seawater of hidden group 2,
// one water of group 1 without chloride.
class XyTable : public ::testing::Test {
  protected:
    void SetUp() override {
        AnalysisTable& t = doc.table;
        t.set_analysis_count(7);
        const char* na[] = {"1", "2", "3", "4", "5"};
        const char* cl[] = {"3", "5", "7", "9", "11"};
        for (int r = 1; r <= 5; ++r) {
            put(t, r, "n", std::to_string(r).c_str());
            put(t, r, "Nom", ("Source " + std::to_string(r)).c_str());
            put(t, r, "Groupe", "1");
            put(t, r, "Na", na[r - 1]);
            put(t, r, "Cl", cl[r - 1]);
        }
        put(t, 6, "Nom", "Mer");
        put(t, 6, "Groupe", "2");
        put(t, 6, "Na", "10770");
        put(t, 6, "Cl", "19350");
        put(t, 7, "Nom", "Sans chlorure");
        put(t, 7, "Groupe", "1");
        put(t, 7, "Na", "6");
        doc.xy.styles.set_cell(2, GroupStyleTable::kShownCol, "");
        ASSERT_TRUE(choose_xy_item(t, doc.xy, o, doc.labels.xy, XyAxis::X, "Na"));
        ASSERT_TRUE(choose_xy_item(t, doc.xy, o, doc.labels.xy, XyAxis::Y, "Cl"));
        // Rows 1–5 (group 1) put Na 1..5 against Cl 3..11 on Cl = 2·Na + 1. Row 6 (group 2, Na
        // 10770, Cl 19350) is hidden by clearing the shown cell of style row 2. Row 7 (group 1)
        // has Na 6 and no Cl. X and Y are chosen as Na and Cl, and the unit is set to mg/L after
        // choosing.
        o.unit = XyUnit::MgL;
    }
    // Draws in File mode on a 1000 × 1000 scale, where logical coordinates map one to one. No
    // frequency result is passed.
    XyDrawResult draw(RecordingSurface& s) {
        DiagramScale scale(1000, 1000);
        return draw_xy(s, scale, RenderMode::File,
                       {doc.table, ions, doc.legend, doc.colours, doc.xy, doc.labels.xy, o});
    }
    Dataset doc;
    IonTable ions;
    XyOptions o;
};

TEST(AxisValue, ConvertsEachKindOfColumnInEachUnit) {
    Dataset doc;
    AnalysisTable& t = doc.table;
    t.set_analysis_count(2);
    // The pipe-separated Ca cell carries several stored values. The expected meq/L below is still
    // computed from the mg/L value 80.16 and the molar mass, not read from the stored 4.
    put(t, 1, "Ca", "80.16|4|0.8|3.2|2.5");  // 2 mmol/L, 4 meq/L, concentration factor 2.5
    put(t, 1, "SiO2", "12.017");             // neutral: 0.2 mmol/L
    put(t, 1, "TDS", "-350");
    put(t, 1, "cCALC", "612 (calc.)");
    const IonTable ions;
    const XyVariable ca = xy_variable(t, ions, "Ca");
    const double mass = ions.molar_mass("Ca");
    struct Case {
        XyVariable v;
        bool x_axis;
        XyUnit unit;
        double expected;
    };
    // Charge 2 doubles Ca in meq/L. ConcFactor reads the stored factor 2.5 on X but gives mmol/L
    // (mg/L over molar mass) on Y. Neutral SiO2 reports mmol/L in meq/L mode. The variable built
    // with the extra true argument turns TDS −350 into 350. The text after "612" in cCALC is
    // ignored.
    const std::vector<Case> cases = {
        {ca, true, XyUnit::MeqL, 80.16 / mass * 2},
        {ca, true, XyUnit::MgL, 80.16},
        {ca, true, XyUnit::ConcFactor, 2.5},
        {ca, false, XyUnit::ConcFactor, 80.16 / mass},
        {xy_variable(t, ions, "SiO2"), true, XyUnit::MeqL, 12.017 / ions.molar_mass("SiO2")},
        {xy_variable(t, ions, "TDS"), true, XyUnit::MgL, -350},
        {xy_variable(t, ions, "TDS", true), true, XyUnit::MeqL, 350},
        {xy_variable(t, ions, "cCALC"), false, XyUnit::MeqL, 612},
        {xy_variable(t, ions, "n"), true, XyUnit::MeqL, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v.item);
        // Rank variables such as "n" give the row number itself, so they are read on row 2 and
        // expected to give 2.
        const int row = c.v.rank ? 2 : 1;
        EXPECT_NEAR(axisValue(t, row, c.v, c.x_axis, c.unit), c.expected, 1e-9);
        ASSERT_TRUE(axis_sample(t, row, c.v, c.x_axis, c.unit).has_value());
        EXPECT_NEAR(*axis_sample(t, row, c.v, c.x_axis, c.unit), c.expected, 1e-9);
    }
    // An empty cell plots at 0 but gives no sample; a missing concentration factor likewise.
    EXPECT_EQ(axisValue(t, 2, ca, true, XyUnit::MeqL), 0);
    EXPECT_FALSE(axis_sample(t, 2, ca, true, XyUnit::MeqL));
    put(t, 2, "Ca", "40");
    // Row 2 now has Ca 40 but no stored concentration factor, so a ConcFactor sample is absent.
    EXPECT_FALSE(axis_sample(t, 2, ca, true, XyUnit::ConcFactor));
    EXPECT_FALSE(xy_variable(t, ions, "Nitrite?").found());
}

TEST(UnitLabel, FollowsTheKindOfTheColumn) {
    struct Case {
        const char* item;
        XyUnit unit;
        const char* label;
    };
    for (const Case& c : std::vector<Case>{{"Ca", XyUnit::MeqL, "(meq/L)"},
                                           {"Ca", XyUnit::MgL, "(mg/L)"},
                                           {"HCO3", XyUnit::ConcFactor, "(mmol/L)"},
                                           {"c25°C", XyUnit::MeqL, "(µS/cm)"},
                                           {"cC±%", XyUnit::MeqL, ""},
                                           {"TDS", XyUnit::MeqL, "(mg/L)"},
                                           {"18O", XyUnit::MgL, "‰"},
                                           {"Cations[meq]", XyUnit::MgL, "(meq/L)"},
                                           {"pH", XyUnit::MgL, ""},
                                           {"3H", XyUnit::MeqL, ""}}) {
        // Labels depend on the column, not only on the unit. Conductivity gets µS/cm whatever the
        // unit, "Cations[meq]" stays in meq/L even in mg/L mode, and pH, tritium and the balance
        // column get none.
        EXPECT_EQ(unit_label_for_item(c.item, c.unit), c.label) << c.item;
    }
}

TEST(LeastSquares, FitsALineAndStaysSoundOnConstantVariables) {
    const double x[] = {1, 2, 3, 4, 5};
    const double y[] = {3, 5, 7, 9, 11};
    // Points on y = 2x + 1 give slope 2, intercept 1 and r² 1.
    const XyRegression r = least_squares(x, y, 5);
    EXPECT_EQ(r.n, 5);
    EXPECT_NEAR(r.slope, 2, 1e-12);
    EXPECT_NEAR(r.intercept, 1, 1e-12);
    EXPECT_NEAR(r.r2, 1, 1e-12);

    // A constant X far from 0: one-pass sums would give a made-up slope.
    const double cx[] = {1e6 + 0.1, 1e6 + 0.1, 1e6 + 0.1, 1e6 + 0.1};
    const double cy[] = {1, 5, 2, 8};
    const XyRegression c = least_squares(cx, cy, 4);
    EXPECT_EQ(c.slope, 0);
    EXPECT_EQ(c.intercept, 0);
    EXPECT_EQ(c.r2, 0);

    const double flat[] = {4, 4, 4, 4};
    // The constant variable is Y here. Slope and intercept are then found normally (0 and 4), and
    // r² is forced to 0.
    const XyRegression f = least_squares(cy, flat, 4);
    EXPECT_NEAR(f.slope, 0, 1e-15);
    EXPECT_NEAR(f.intercept, 4, 1e-12);
    EXPECT_EQ(f.r2, 0);

    const double noisy_y[] = {2.9, 5.3, 6.8, 9.4, 10.7};
    const XyRegression n = least_squares(x, noisy_y, 5);
    EXPECT_GT(n.r2, 0.98);
    EXPECT_LE(n.r2, 1.0);
    // With no points the result reports n = 0 instead of dividing by zero.
    EXPECT_EQ(least_squares(x, y, 0).n, 0);
}

TEST(RegressionTexts, WriteTheEquationAndTheTitle) {
    XyRegression r;
    r.n = 3;
    r.slope = 2.123456;
    r.intercept = -0.5;
    r.r2 = 0.98765;
    // The equation keeps six decimals, while the title rounds the slope to four decimals (2.1235)
    // and r² to two (0.99). A negative intercept is written as "- 0.5".
    const XyRegressionTexts t = regression_texts(r, "Na", "Cl");
    EXPECT_EQ(t.pair, "Na / Cl");
    EXPECT_EQ(t.count, "n = 3");
    EXPECT_EQ(t.equation, "Y = 2.123456 . x - 0.5");
    EXPECT_EQ(t.title, "2.1235 . X - 0.5   R²=0.99");
}

TEST_F(XyTable, RegressionUsesTheShownGroupsAndTheValuesDrawn) {
    // Only visible groups with both X and Y values enter the fit. The five group-1 sources fit
    // exactly on slope 2 and intercept 1.
    const XyRegression r = run_regression(doc.table, ions, doc.xy, o);
    // Seawater is hidden, the water without chloride has no Y value.
    EXPECT_EQ(r.n, 5);
    EXPECT_NEAR(r.slope, 2, 1e-12);
    EXPECT_NEAR(r.intercept, 1, 1e-12);
    // Running the regression also activates the regression row of the line table and stores its
    // generic equation text there.
    EXPECT_TRUE(line_active(doc.xy.lines, xy_line::kRegressionRow));
    EXPECT_EQ(doc.xy.lines.cell(xy_line::kRegressionRow, xy_line::kText), "y = a . x + b");
    EXPECT_EQ(o.regression.drawn_title, "2 . X + 1   R²=1");

    // In meq/L both sides are converted as they are plotted.
    o.unit = XyUnit::MeqL;
    const XyRegression m = run_regression(doc.table, ions, doc.xy, o);
    // Na and Cl both have charge 1, so meq/L is mg/L over molar mass on each side. The slope
    // becomes 2 × M(Na) / M(Cl).
    EXPECT_NEAR(m.slope, 2 * ions.molar_mass("Na") / ions.molar_mass("Cl"), 1e-12);

    // Restricting the regression to group 2, which is hidden, leaves no point.
    o.regression.groups = {false, "2"};
    EXPECT_EQ(run_regression(doc.table, ions, doc.xy, o).n, 0);  // the hidden group
}

TEST(FrequencyClasses, CountByClassAndSkipCellsWithoutNumber) {
    Dataset doc;
    AnalysisTable& t = doc.table;
    // Two cells are not numbers (empty and "abc"), leaving five values. Eight classes of width 10.
    const char* values[] = {"5", "80", "-5", "", "abc", "15", "12"};
    t.set_analysis_count(7);
    for (int r = 1; r <= 7; ++r) put(t, r, "TDS", values[r - 1]);
    const IonTable ions;
    const XyVariable v = xy_variable(t, ions, "TDS");
    XyFrequencies f = frequency_classes(t, v, XyUnit::MeqL, {}, 8, 10, "10", false);
    EXPECT_EQ(f.total, 5);
    EXPECT_EQ(f.skipped, 2);
    // The class index is value / width truncated towards zero: 5 and −5 both go to class 0, 15 and
    // 12 to class 1, and 80 to class 8.
    EXPECT_EQ(f.table[0].count, 2);  // 5 and -5 (truncation towards zero)
    EXPECT_EQ(f.table[1].count, 2);
    EXPECT_EQ(f.table[8].count, 1);  // 80: the ninth record, counted but not drawn
    // Class 0 spans 0..10, so its centre is 5, and its frequency is 2 of 5 values = 40 %.
    EXPECT_EQ(f.table[0].centre, 5);
    EXPECT_EQ(f.table[0].frequency, 40);
    EXPECT_EQ(f.summary, "8 classes [10]  n=5");

    // The last argument true makes counts cumulative up to the last drawn class. Class 1 holds 2 +
    // 2 = 4, class 7 holds 4, and the overflow class 8 keeps its own count.
    f = frequency_classes(t, v, XyUnit::MeqL, {}, 8, 10, "10", true);
    EXPECT_EQ(f.table[1].count, 4);
    EXPECT_EQ(f.table[7].count, 4);
    EXPECT_EQ(f.table[8].count, 1);  // beyond the classes: not accumulated

    // A zero class width or count never divides by zero.
    f = frequency_classes(t, v, XyUnit::MeqL, {}, 0, 0, "0", false);
    EXPECT_EQ(f.classes, 1);
    EXPECT_EQ(f.width, 1);
    EXPECT_EQ(clamp_class_count(300), 255);
    EXPECT_EQ(clamp_class_count(-4), 1);
}

TEST(LineInFrame, ClipsRisingFallingAndLevelLines) {
    XyAxisTable axes;
    auto limits = [&](const char* x0, const char* x1, const char* y0, const char* y1) {
        axes.set_cell(XyAxis::X, C::kMini, x0);
        axes.set_cell(XyAxis::X, C::kMaxi, x1);
        axes.set_cell(XyAxis::Y, C::kMini, y0);
        axes.set_cell(XyAxis::Y, C::kMaxi, y1);
    };
    // Frame X −15..10 and Y −100..100. line_in_frame(a, b) clips y = a·x + b to it.
    limits("-15", "10", "-100", "100");
    // y = 8x + 10 reaches the bottom edge y = −100 at x = −110 / 8 = −13.75, and leaves through
    // the right edge at y = 8·10 + 10 = 90.
    auto e = line_in_frame(8, 10, axes);
    ASSERT_TRUE(e);
    EXPECT_DOUBLE_EQ(e->x1, -13.75);
    EXPECT_DOUBLE_EQ(e->y1, -100);
    EXPECT_DOUBLE_EQ(e->x2, 10);
    EXPECT_DOUBLE_EQ(e->y2, 90);

    // y = −10x: at the top edge y = 100, x = −10; at x = 10, y = −100.
    e = line_in_frame(-10, 0, axes);  // falling: enters at the top, leaves at the bottom
    ASSERT_TRUE(e);
    EXPECT_DOUBLE_EQ(e->x1, -10);
    EXPECT_DOUBLE_EQ(e->y1, 100);
    EXPECT_DOUBLE_EQ(e->x2, 10);
    EXPECT_DOUBLE_EQ(e->y2, -100);

    e = line_in_frame(0, 50, axes);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->y1, 50);
    EXPECT_EQ(e->x1, -15);
    // y = 500 lies above the frame. y = x + 1000 stays above it over the whole X span (at least
    // 985), so neither gives ends.
    EXPECT_FALSE(line_in_frame(0, 500, axes));
    EXPECT_FALSE(line_in_frame(1, 1000, axes));

    XyLineTable lines;
    // Writing a line that misses the frame reports false. The row's ends still describe a segment
    // outside the frame.
    EXPECT_FALSE(set_line_through_frame(lines, 5, 0, 500, axes));
    EXPECT_TRUE(segment_misses_frame(line_ends(lines, 5), axes));
}

TEST(CaptionAngle, RisingLinesArePositiveAndVerticalOnesHaveNone) {
    // Logical y grows downwards, so a segment that goes up the screen from (100, 900) to (900,
    // 100) rises at +45°.
    EXPECT_EQ(caption_angle(100, 900, 900, 100), 45);
    EXPECT_EQ(caption_angle(100, 100, 900, 900), -45);
    // A vertical segment has no caption angle; the result is empty.
    EXPECT_FALSE(caption_angle(300, 100, 300, 900));
}

TEST(SegmentEquation, ReadsTheMouseSegmentInDataUnits) {
    XyAxisTable axes;  // X 1..1070, Y -7..108
    // With both axes 0..800, data X = logical − 100 and data Y = 900 − logical. (100, 800) becomes
    // (0, 100) and (500, 400) becomes (400, 500), so a = 1 and b = 100.
    axes.set_cell(XyAxis::X, C::kMini, "0");
    axes.set_cell(XyAxis::X, C::kMaxi, "800");
    axes.set_cell(XyAxis::Y, C::kMini, "0");
    axes.set_cell(XyAxis::Y, C::kMaxi, "800");
    XyMouseSegment s;
    s.x1 = 100;
    s.y1 = 800;  // (0, 100)
    s.x2 = 500;
    s.y2 = 400;  // (400, 500)
    const auto e = segment_equation(s, axes);
    ASSERT_TRUE(e);
    EXPECT_DOUBLE_EQ(e->a, 1);
    EXPECT_DOUBLE_EQ(e->b, 100);
    EXPECT_EQ(e->angle, 45);
    EXPECT_EQ(e->text, "y = 1 . x + 100");
    // A vertical mouse segment has no slope, so there is no equation.
    s.x2 = s.x1;
    EXPECT_FALSE(segment_equation(s, axes));
}

TEST(Presets, ChooseTheVariablesAndTheirLimits) {
    Dataset doc;
    XyOptions o;
    struct Case {
        XyIsotopePreset preset;
        const char *x, *y, *x_title, *x_min, *x_max, *x_step, *y_min, *y_max, *y_step;
    };
    for (const Case& c : std::vector<Case>{
             {XyIsotopePreset::O18H2, "18O", "2H", "d18O% V-SMOW", "-15", "10", "5", "-100", "100",
              "20"},
             {XyIsotopePreset::O18Cl, "18O", "Cl", "d18O% V-SMOW", "-15", "10", "5", "0", "1000",
              "200"},
             {XyIsotopePreset::ClO18, "Cl", "18O", "Cl mg/L", "0", "1000", "200", "-15", "10", "5"},
             {XyIsotopePreset::SO4O18, "SO4", "18O", "SO4 mg/L", "0", "1000", "200", "-15", "10",
              "5"}}) {
        // Each preset sets the two items, the X title and both axes' limits and steps, and resets
        // the Y origin kDebPas to "0".
        apply_isotope_preset(doc.table, doc.xy, o, doc.labels.xy, c.preset);
        EXPECT_EQ(xy_x_item(doc.table, doc.xy), c.x);
        EXPECT_EQ(xy_y_item(doc.table, doc.xy), c.y);
        EXPECT_EQ(doc.xy.x_title, c.x_title);
        EXPECT_EQ(doc.xy.axes.cell(XyAxis::X, C::kMini), c.x_min);
        EXPECT_EQ(doc.xy.axes.cell(XyAxis::X, C::kMaxi), c.x_max);
        EXPECT_EQ(doc.xy.axes.cell(XyAxis::X, C::kPas), c.x_step);
        EXPECT_EQ(doc.xy.axes.cell(XyAxis::Y, C::kMini), c.y_min);
        EXPECT_EQ(doc.xy.axes.cell(XyAxis::Y, C::kMaxi), c.y_max);
        EXPECT_EQ(doc.xy.axes.cell(XyAxis::Y, C::kPas), c.y_step);
        EXPECT_EQ(doc.xy.axes.cell(XyAxis::Y, C::kDebPas), "0");
        // Only the 18O / 2H plot carries the meteoric water line.
        const bool meteoric = c.preset == XyIsotopePreset::O18H2;
        EXPECT_EQ(line_active(doc.xy.lines, xy_line::kMeteoricRow), meteoric);
        EXPECT_EQ(o.meteoric_panel_open, meteoric);
        if (meteoric) {
            // The meteoric line's stored ends are those of y = 8x + 10 clipped to X −15..10 and Y
            // −100..100, the same numbers as in LineInFrame.
            const XyLineEnds e = line_ends(doc.xy.lines, xy_line::kMeteoricRow);
            EXPECT_DOUBLE_EQ(e.x1, -13.75);
            EXPECT_DOUBLE_EQ(e.y1, -100);
            EXPECT_DOUBLE_EQ(e.x2, 10);
            EXPECT_DOUBLE_EQ(e.y2, 90);
        }
    }
    // The Durov preset only changes the items here. Chadha also sets a title of the form Y=f(X)
    // and the same 0..100 limits with step 10 on both axes.
    apply_durov(doc.table, doc.xy, o, doc.labels.xy);
    EXPECT_EQ(xy_x_item(doc.table, doc.xy), "Durov_X_SO4_HCO3");
    EXPECT_EQ(xy_y_item(doc.table, doc.xy), "Durov_Y_NaK_Ca");
    apply_chadha(doc.table, doc.xy, o, doc.labels.xy);
    EXPECT_EQ(xy_x_item(doc.table, doc.xy), "Ca+Mg-Na-K");
    EXPECT_EQ(xy_y_item(doc.table, doc.xy), "HCO3+CO3-Cl-SO4");
    EXPECT_EQ(o.title, "HCO3+CO3-Cl-SO4=f(Ca+Mg-Na-K)");
    for (XyAxis a : {XyAxis::X, XyAxis::Y}) {
        EXPECT_EQ(doc.xy.axes.cell(a, C::kMini), "0");
        EXPECT_EQ(doc.xy.axes.cell(a, C::kMaxi), "100");
        EXPECT_EQ(doc.xy.axes.cell(a, C::kPas), "10");
    }
}

TEST(LinearMode, DrawsTdsAgainstConductivityAndRestoresTheMeteoricLine) {
    Dataset doc;
    XyOptions o;
    // Linear mode stores the factor as slope a with intercept 0 and builds its caption from the
    // two items.
    set_linear_mode(doc.xy, o, true, 0.65, "c25°C", "TDS");
    EXPECT_EQ(o.meteoric.a, "0.65");
    EXPECT_EQ(o.meteoric.b, "0");
    EXPECT_EQ(o.meteoric.caption, "TDS = 0.65 x c25°C");
    EXPECT_TRUE(line_active(doc.xy.lines, xy_line::kMeteoricRow));
    o.meteoric.band = "20";
    // A band value is appended to the equation as "  +-" followed by the band.
    EXPECT_EQ(linear_equation_text("TDS", "c25°C", o.meteoric), "TDS = 0.65 x c25°C  +-20");
    // Leaving linear mode restores slope 8 and the default caption, and deactivates the meteoric
    // row.
    set_linear_mode(doc.xy, o, false, 0.65, "c25°C", "TDS");
    EXPECT_EQ(o.meteoric.a, "8");
    EXPECT_EQ(o.meteoric.caption, "droite météorique mondiale");
    EXPECT_FALSE(line_active(doc.xy.lines, xy_line::kMeteoricRow));
}

TEST(LineTools, MouseModesExcludeEachOtherAndPlaceTheCurrentLine) {
    Dataset doc;
    XyOptions o;
    // A plain Shift + click draws the mouse segment.
    set_segment_point(doc.xy, o, false, 100, 900);
    EXPECT_TRUE(o.segment.enabled);
    EXPECT_EQ(o.segment.x1, 100);

    // Placing the current line turns the segment off and writes data units into its row.
    o.current_line = 2;
    // PlaceLine mode switches the mouse segment off.
    set_mouse_mode(o, XyMouseMode::PlaceLine, true);
    EXPECT_FALSE(o.segment.enabled);
    // Row 2 is deactivated first, to show that placing the line activates it again.
    doc.xy.lines.set_cell(2, xy_line::kActive, "");
    // Logical (100, 900) and (900, 100) are the frame corners. Under the default limits they
    // convert to data (1, −7) and (1070, 108), stored as text in row 2.
    set_segment_point(doc.xy, o, false, 100, 900);  // the lower left corner: (1, -7)
    set_segment_point(doc.xy, o, true, 900, 100);   // the upper right corner: (1070, 108)
    EXPECT_EQ(doc.xy.lines.cell(2, xy_line::kX1), "1");
    EXPECT_EQ(doc.xy.lines.cell(2, xy_line::kY1), "-7");
    EXPECT_EQ(doc.xy.lines.cell(2, xy_line::kX2), "1070");
    EXPECT_EQ(doc.xy.lines.cell(2, xy_line::kY2), "108");
    EXPECT_TRUE(line_active(doc.xy.lines, 2));
    EXPECT_FALSE(o.segment.enabled);

    // Control + click: the current line's caption, else the segment's, else the meteoric line's.
    set_mouse_mode(o, XyMouseMode::PlaceTexts, true);
    EXPECT_TRUE(set_caption_point(doc.xy, o, 300, 400));
    EXPECT_EQ(doc.xy.lines.cell(2, xy_line::kXt), "300");
    EXPECT_EQ(doc.xy.lines.cell(2, xy_line::kYt), "400");
    // Segment mode clears both placing flags, so the next caption point goes to the segment and
    // row 2 keeps its 300.
    set_mouse_mode(o, XyMouseMode::Segment, true);
    EXPECT_FALSE(o.place_line || o.place_texts);
    EXPECT_TRUE(set_caption_point(doc.xy, o, 310, 410));
    EXPECT_EQ(o.segment.caption_x, 310);
    EXPECT_EQ(doc.xy.lines.cell(2, xy_line::kXt), "300");
    set_mouse_mode(o, XyMouseMode::Segment, false);
    // With the segment off and the meteoric panel closed, no caption point is taken. Opening the
    // panel sends it to the meteoric row.
    EXPECT_FALSE(set_caption_point(doc.xy, o, 320, 420));
    o.meteoric_panel_open = true;
    EXPECT_TRUE(set_caption_point(doc.xy, o, 320, 420));
    EXPECT_EQ(doc.xy.lines.cell(xy_line::kMeteoricRow, xy_line::kXt), "320");
}

TEST_F(XyTable, LayoutPlacesTheShownAnalysesAndWritesTheirRange) {
    RecordingSurface s(1000, 1000);
    const XyDrawResult r = draw(s);
    ASSERT_TRUE(r.drawn_axes);
    // Seawater is hidden; the water without chloride is plotted at Cl = 0.
    ASSERT_EQ(r.layout.points.size(), 6u);
    EXPECT_EQ(r.drawn, 6);
    // The counter reads drawn count, two catalogue texts, then the total of seven analyses.
    EXPECT_EQ(r.drawn_counter, "6" + message_text(729) + message_text(846) + " 7");
    // Drawing records the plotted range in kMinLU/kMaxLU: Na 1..6 and Cl 0..11, the 0 coming from
    // the missing chloride.
    EXPECT_EQ(doc.xy.axes.cell(XyAxis::X, C::kMinLU), "1");
    EXPECT_EQ(doc.xy.axes.cell(XyAxis::X, C::kMaxLU), "6");
    EXPECT_EQ(doc.xy.axes.cell(XyAxis::Y, C::kMinLU), "0");
    EXPECT_EQ(doc.xy.axes.cell(XyAxis::Y, C::kMaxLU), "11");
    // Default axes X 1..1070, Y -7..108: Na 1 at the left edge, Cl 3 at 900 - round(80).
    EXPECT_EQ(r.layout.points[0].x_logical, 100);
    // Cl 3 on the default −7..108: (3 + 7) / 115 × 800 ≈ 69.6, rounded to 70 above the bottom edge
    // at 900.
    EXPECT_EQ(r.layout.points[0].y_logical, 900 - 70);
    // Label records are indexed by row. Row 1's point and its unmoved label both sit at X 100.
    EXPECT_EQ(doc.labels.xy[1].point_x, 100);
    EXPECT_EQ(doc.labels.xy[1].label_x, 100);

    // With skip_missing set, the water without Cl is dropped and counted in missing_y, and the
    // missing counter names the Cl column.
    o.skip_missing = true;
    const XyDrawResult skipped = draw(s);
    EXPECT_EQ(skipped.layout.points.size(), 5u);
    EXPECT_EQ(skipped.layout.missing_y, 1);
    EXPECT_NE(skipped.missing_counter.find("Cl"), std::string::npos);

    // Fitting uses the last recorded range, Na 1..6 and Cl 0..11, giving X 0..6 and Y up to 20.
    ASSERT_EQ(fit_xy(doc.table, ions, doc.xy, o), FitOutcome::kFitted);
    EXPECT_EQ(doc.xy.axes.cell(XyAxis::X, C::kMini), "0");
    EXPECT_EQ(doc.xy.axes.cell(XyAxis::X, C::kMaxi), "6");
    EXPECT_EQ(doc.xy.axes.cell(XyAxis::Y, C::kMaxi), "20");
}

TEST_F(XyTable, NothingPlottedLeavesTheLimitsAsTheyWere) {
    // Hiding group 1 as well leaves nothing to plot.
    doc.xy.styles.set_cell(1, GroupStyleTable::kShownCol, "");
    RecordingSurface s(1000, 1000);
    const XyDrawResult r = draw(s);
    EXPECT_EQ(r.drawn, 0);
    // Nothing was drawn, so kMinLU stays empty. This is what makes fit_xy report kNothingFound and
    // leave the limits unchanged.
    EXPECT_EQ(doc.xy.axes.cell(XyAxis::X, C::kMinLU), "");
    ASSERT_EQ(r.notices.size(), 1u);
    // The single notice names the plotted pair "Na / Cl".
    EXPECT_NE(r.notices[0].find("Na / Cl"), std::string::npos);
    const XyAxisTable before = doc.xy.axes;
    EXPECT_EQ(fit_xy(doc.table, ions, doc.xy, o), FitOutcome::kNothingFound);
    EXPECT_EQ(doc.xy.axes.cell(XyAxis::X, C::kMaxi), before.cell(XyAxis::X, C::kMaxi));
    EXPECT_EQ(doc.xy.axes.cell(XyAxis::Y, C::kMini), before.cell(XyAxis::Y, C::kMini));
}

TEST_F(XyTable, AllNegativeDataFitsToItsOwnRange) {
    // Na becomes −3..−9. Cl is −12 everywhere except row 1 at −3, so the visible Y range is
    // −12..−3.
    for (int r = 1; r <= 7; ++r) {
        put(doc.table, r, "Na", ("-" + std::to_string(r + 2)).c_str());
        put(doc.table, r, "Cl", "-12");
    }
    put(doc.table, 1, "Cl", "-3");
    RecordingSurface s(1000, 1000);
    draw(s);
    EXPECT_EQ(doc.xy.axes.cell(XyAxis::Y, C::kMaxLU), "-3");
    fit_xy(doc.table, ions, doc.xy, o);
    // As with fitAll on −12..−3, the minimum rounds out to −20 while the maximum stays at the
    // data's −3.
    EXPECT_EQ(doc.xy.axes.cell(XyAxis::Y, C::kMini), "-20");
    EXPECT_EQ(doc.xy.axes.cell(XyAxis::Y, C::kMaxi), "-3");
}

TEST_F(XyTable, AMovedLabelKeepsItsPlaceUntilAVariableChanges) {
    // Row 2's XY cell and the Nom label content make "Source 2" the label written for that
    // analysis.
    put(doc.table, 2, "XY", "oui");
    o.label = XyLabelContent::Nom;
    LabelRecord& rec = doc.labels.xy[2];
    rec.moved = true;
    rec.label_x = 600;
    rec.label_y = 300;
    RecordingSurface s(1000, 1000);
    // Drawing twice checks that a redraw does not reset the moved label's position.
    draw(s);
    draw(s);
    EXPECT_TRUE(doc.labels.xy[2].moved);
    EXPECT_EQ(doc.labels.xy[2].label_x, 600);
    bool written_there = false;
    for (const auto& call : s.calls())
        if (call.text.starts_with("Source 2") && !call.points.empty() && call.points[0].x == 600)
            written_there = true;
    EXPECT_TRUE(written_there) << s.transcript();
    // Choosing a different X item clears the moved flag, so labels return to their computed
    // places.
    ASSERT_TRUE(choose_xy_item(doc.table, doc.xy, o, doc.labels.xy, XyAxis::X, "K"));
    EXPECT_FALSE(doc.labels.xy[2].moved);
}

TEST_F(XyTable, SectionsAndLabelRecordsSurviveTheDatasetFile) {
    // The record is set before apply_durov, which clears it, and again after Na/Cl are re-chosen,
    // so it is still moved when saved.
    doc.labels.xy[3] = {0, 0, 420, 250, ' ', true};
    apply_durov(doc.table, doc.xy, o, doc.labels.xy);  // clears moved labels, sets limits
    ASSERT_TRUE(choose_xy_item(doc.table, doc.xy, o, doc.labels.xy, XyAxis::X, "Na"));
    ASSERT_TRUE(choose_xy_item(doc.table, doc.xy, o, doc.labels.xy, XyAxis::Y, "Cl"));
    doc.labels.xy[3] = {0, 0, 420, 250, ' ', true};
    // The regression adds an active line row, so the line table also has content to round-trip.
    run_regression(doc.table, ions, doc.xy, o);
    const std::string bytes = dataset_bytes(doc);
    Dataset back;
    // ReadMode::Complete reads all sections. Axes, lines, styles, chosen item, Y title and
    // moved-label records must equal what was written.
    ASSERT_TRUE(read_dataset_bytes(bytes, "x.hyd", back, ReadMode::Complete).ok);
    EXPECT_EQ(back.xy.axes, doc.xy.axes);
    EXPECT_EQ(back.xy.lines, doc.xy.lines);
    EXPECT_EQ(back.xy.styles, doc.xy.styles);
    EXPECT_EQ(xy_x_item(back.table, back.xy), "Na");
    EXPECT_EQ(back.xy.y_title, "Cl");
    EXPECT_TRUE(back.labels.xy[3].moved);
    EXPECT_EQ(back.labels.xy[3].label_x, 420);
    EXPECT_EQ(back.labels.xy[3].label_y, 250);
}

TEST_F(XyTable, ComputedLinesOutsideTheFrameAreNotDrawn) {
    o.lines_panel_open = true;
    // Counts "line" calls made while the current group is "lines", that is, only the computed
    // reference lines.
    auto line_calls = [&] {
        RecordingSurface s(1000, 1000);
        draw(s);
        int n = 0;
        bool in_lines = false;
        for (const auto& call : s.calls()) {
            if (call.op == "begin_group") in_lines = call.text == "lines";
            if (in_lines && call.op == "line") ++n;
        }
        return n;
    };
    EXPECT_EQ(line_calls(), 0);
    // A level line y = 50 lies inside the −7..108 frame. Once its row is active, exactly one line
    // is drawn.
    set_line_through_frame(doc.xy.lines, 5, 0, 50, doc.xy.axes);  // level, inside
    doc.xy.lines.set_cell(5, xy_line::kActive, "x");
    EXPECT_EQ(line_calls(), 1);
    // The row stays active, but y = 500 is above the frame, so the line is skipped rather than
    // drawn clipped.
    set_line_through_frame(doc.xy.lines, 5, 0, 500, doc.xy.axes);  // level, above the frame
    EXPECT_EQ(line_calls(), 0);
}

TEST_F(XyTable, AnUnknownColumnGivesOneNoticeForTheWholeDrawing) {
    // Index 4000 matches no column. Every analysis would hit it, yet only one notice naming the
    // index is produced.
    doc.xy.y_index = 4000;
    RecordingSurface s(1000, 1000);
    const XyDrawResult r = draw(s);
    int unknown = 0;
    for (const auto& n : r.notices) unknown += n.find("ItemIndex=4000") != std::string::npos;
    EXPECT_EQ(unknown, 1);
}

TEST_F(XyTable, FrequencyPanelDrawsTheClassesInsteadOfTheSymbols) {
    o.frequency.open = true;
    o.frequency.classes = 4;
    // X max 8 with four classes gives a class width, and so a step, of 8 / 4 = 2.
    doc.xy.axes.set_cell(XyAxis::X, C::kMaxi, "8");
    const XyFrequencies f = run_frequencies(doc.table, ions, doc.xy, o);
    EXPECT_EQ(doc.xy.axes.cell(XyAxis::X, C::kPas), "2");
    EXPECT_EQ(doc.xy.y_title, "Fréq. cumulée");
    // Frequency counting ignores group visibility. All seven rows have Na, including hidden
    // seawater.
    EXPECT_EQ(f.total, 7);  // every group counts, hidden ones included
    RecordingSurface s(1000, 1000);
    DiagramScale scale(1000, 1000);
    // Passing the frequency result makes draw_xy draw class polygons inside the "frequencies"
    // group instead of point symbols, so no analysis counts as drawn.
    XyDrawInput in{doc.table, ions, doc.legend, doc.colours, doc.xy, doc.labels.xy, o, &f};
    const XyDrawResult r = draw_xy(s, scale, RenderMode::File, in);
    EXPECT_EQ(r.drawn, 0);
    int polygons = 0;
    bool in_freq = false;
    for (const auto& call : s.calls()) {
        if (call.op == "begin_group") in_freq = call.text == "frequencies";
        if (in_freq && call.op == "polygon") ++polygons;
    }
    EXPECT_EQ(polygons, 4);
}

}  // namespace
}  // namespace hydrales
