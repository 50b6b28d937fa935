/*
 * Checks the Schoeller diagram. schoeller_y places a value on a log scale between a minimum and a
 * maximum, and schoeller_axis_ticks builds the tick marks. schoeller_layout reads a table into one
 * water per selection slot, summing Na with K and HCO3 with CO3 in meq/L before placing them.
 * Slots come from the "Schoeller" column, which holds at most twenty-five. The tests also cover
 * styles, marker spacing, drawing with a dotted bridge over a missing value, picking by legend row
 * or nearest point, and the command-line registry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/chem/ion_table.h"
#include "core/diagrams/recording_surface.h"
#include "core/diagrams/schoeller/schoeller_drawing.h"
#include "core/diagrams/schoeller/schoeller_layout.h"
#include "core/exchange/dataset.h"
#include "core/table/analysis_table.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

// These are the default limits: 0.001 to 300 meq/L, a ratio of 300000.
constexpr double kMin = 0.001, kMax = 300;

// Positions worked out by hand: 980 − round(log10(v / 0.001) / log10(300000) × 861).
TEST(SchoellerAxis, PlacesMeqValuesOnTheDefaultScale) {
    // For 1 meq/L: log10(1000) / log10(300000) = 3 / 5.477 = 0.548, times 861 gives 471.6, rounded
    // to 472, so y = 980 − 472 = 508. For 300 meq/L the ratio is 1, so y = 980 − 861 = 119, the
    // top of the axis.
    struct Case {
        double meq;
        int y;
    };
    for (const Case& c : std::vector<Case>{{1, 508}, {0.01, 823}, {100, 194}, {300, 119}})
        EXPECT_EQ(schoeller_y(c.meq, kMin, kMax), c.y) << c.meq;
    // 20.05 mg/L of Ca is 1 meq/L: the same height on the Ca axis as on the meq/L axes.
    EXPECT_EQ(schoeller_y(20.05, kMin * 20.05, kMax * 20.05), 508);
    // Outside the scale the value is drawn beyond the axis ends.
    EXPECT_LT(schoeller_y(3000, kMin, kMax), 119);
    // Values are not clamped, so 0.0001 falls below the bottom at 980.
    EXPECT_GT(schoeller_y(0.0001, kMin, kMax), 980);
}

// On the default scale the labelled majors run from "0.002" to "100". The only other labelled tick
// is "300" at the top end, and no tick lies above y = 119. The calcium axis multiplies both limits
// by 20.05. A zero minimum or equal limits give no ticks.
TEST(SchoellerAxis, TicksOfTheMeqAxisAndOfTheCalciumAxis) {
    const SchoellerAxisGeometry g = schoeller_axis_ticks(kMin, kMax);
    std::vector<std::string> major_labels, other_labels;
    for (const auto& t : g.ticks) {
        if (t.major)
            major_labels.push_back(t.label);
        else if (!t.label.empty())
            other_labels.push_back(t.label);
        EXPECT_GE(t.y, 119);
    }
    EXPECT_EQ(major_labels, (std::vector<std::string>{"0.002", "0.01", "0.1", "1", "10", "100"}));
    EXPECT_EQ(other_labels, std::vector<std::string>{"300"});
    EXPECT_EQ(g.ticks.back().y, 119);

    const SchoellerAxisGeometry ca = schoeller_axis_ticks(kMin * 20.05, kMax * 20.05);
    EXPECT_DOUBLE_EQ(ca.lo, 0.02005);
    EXPECT_DOUBLE_EQ(ca.hi, 6015);
    EXPECT_EQ(ca.ticks.front().label, "0.03");

    EXPECT_TRUE(schoeller_axis_ticks(0, 300).ticks.empty());
    EXPECT_TRUE(schoeller_axis_ticks(5, 5).ticks.empty());
}

// set_scale returns non-empty error text for a zero or negative minimum, equal or reversed limits
// and an infinite maximum, and leaves both limits unchanged; it returns empty text on success.
TEST(SchoellerScale, RefusesImpossibleLimitsAndKeepsThePreviousOnes) {
    SchoellerOptions o;
    for (auto [min, max] :
         std::vector<std::pair<double, double>>{{0, 300},
                                                {-1, 300},
                                                {5, 5},
                                                {10, 1},
                                                {0.001, std::numeric_limits<double>::infinity()}}) {
        EXPECT_FALSE(o.set_scale(min, max).empty()) << min << " " << max;
        EXPECT_EQ(o.min_meq, 0.001);
        EXPECT_EQ(o.max_meq, 300);
    }
    EXPECT_TRUE(o.set_scale(0.01, 100).empty());
    EXPECT_EQ(o.min_meq, 0.01);
}

// A table with the standard columns and one water per entry of `waters`: ion values in mg/L
// (empty text for a missing value) and the "Schoeller" cell.
struct Water {
    // Members are filled in order by aggregate initialisation, so a brace list that stops after
    // the Ca value leaves every later ion empty.
    std::string name, schoeller, ca, mg = {}, na = {}, k = {}, cl = {}, so4 = {}, hco3 = {},
                                     co3 = {}, no3 = {};
};

// Rows are numbered from 1, and every column is written, even with empty text, so a missing value
// is always an empty cell.
AnalysisTable table_of(const std::vector<Water>& waters) {
    AnalysisTable t;
    t.set_analysis_count(static_cast<int>(waters.size()));
    int r = 1;
    for (const Water& w : waters) {
        auto put = [&](const char* h, const std::string& v) { t.set_cell(r, t.find_column(h), v); };
        put("Nom", w.name);
        put("Schoeller", w.schoeller);
        put("Ca", w.ca);
        put("Mg", w.mg);
        put("Na", w.na);
        put("K", w.k);
        put("Cl", w.cl);
        put("SO4", w.so4);
        put("HCO3", w.hco3);
        put("CO3", w.co3);
        put("NO3", w.no3);
        ++r;
    }
    return t;
}

// Each mg/L value is one equivalent weight: Ca 40.08 is 2 meq, Na and K are 1 meq each, HCO3 is 1
// meq, CO3 60.0092 is 2 meq and NO3 6.20049 is 0.1 meq. The label gains a leading space, and slot
// 1's legend sits at y 230.
TEST(SchoellerLayout, AddsSodiumPotassiumAndCarbonatesInMilliequivalents) {
    // 1 meq/L each of Na and K, 1 meq/L of HCO3 and 2 meq/L of CO3; no sulphate.
    const AnalysisTable t = table_of({{"Source A", "1", "40.08", "12.1525", "22.98977", "39.0983",
                                       "35.453", "", "61.0171", "60.0092", "6.20049"}});
    const IonTable ions;
    const SchoellerStyleTable styles;
    SchoellerOptions o;
    const SchoellerLayout l = schoeller_layout(t, ions, o, styles);
    ASSERT_EQ(l.waters.size(), 1u);
    const SchoellerWater& w = l.waters[0];
    EXPECT_EQ(w.label, " Source A");
    EXPECT_EQ(w.legend_y, 230);
    // Each axis is scaled so that a height means one meq/L value everywhere.
    EXPECT_EQ(w.points[0].y, schoeller_y(2, kMin, kMax));  // Ca 2 meq/L (mg/L as stored)
    EXPECT_EQ(w.points[2].y, schoeller_y(2, kMin, kMax));  // Na+K
    EXPECT_NEAR(w.points[2].value_mg_l, 46, 1e-9);         // 2 meq/L × 23
    EXPECT_EQ(w.points[5].y, schoeller_y(3, kMin, kMax));  // HCO3+CO3
    EXPECT_NEAR(w.points[5].meq_l, 3, 1e-9);
    EXPECT_FALSE(w.points[4].present);  // no sulphate
    EXPECT_NEAR(l.read_max, 3, 1e-9);
    EXPECT_NEAR(l.read_min, 0.1, 1e-9);  // NO3

    // With "cellule vide (meq) =" on, the empty sulphate is drawn at 0.001 meq/L.
    o.empty_cell_on = true;
    const SchoellerLayout filled = schoeller_layout(t, ions, o, styles);
    const SchoellerPoint& so4 = filled.waters[0].points[4];
    ASSERT_TRUE(so4.present);
    EXPECT_NEAR(so4.value_mg_l, 0.001 * 96.0576 / 2, 1e-12);
    EXPECT_NEAR(filled.read_min, 0.001, 1e-12);
}

// A computed cell with '|' separators yields its second field as meq/L. A plain or '<'-prefixed
// number is divided by the ion's equivalent weight; 48.0288 is half of 96.0576, so 1 meq. An empty
// cell or an unknown ion gives 0.
TEST(SchoellerLayout, ReadsTheEquivalentsOfComputedIonCells) {
    const IonTable ions;
    EXPECT_DOUBLE_EQ(ion_meq_per_litre("46|2.5|0.9|2.1", "Na", ions), 2.5);
    EXPECT_NEAR(ion_meq_per_litre("22.98977", "Na", ions), 1, 1e-12);
    EXPECT_NEAR(ion_meq_per_litre("<48.0288", "SO4", ions), 1, 1e-12);
    EXPECT_EQ(ion_meq_per_litre("", "K", ions), 0);
    EXPECT_EQ(ion_meq_per_litre("12", "Unknown", ions), 0);
}

// slots is indexed by slot number and holds the row. "30" is out of range and " 3 " duplicates row
// 1's slot, so only slot 3 is held. Rows 4 to 27 are 24 rows for the 24 free slots, filled lowest
// first, so row 4 takes 1 and row 27 takes 25. A refused row keeps its old cell.
// fill_schoeller_rows writes each slot's row number into column 1.
TEST(SchoellerSlots, SelectionColumnFillsAtMostTwentyFiveSlots) {
    std::vector<Water> waters;
    for (int i = 1; i <= 27; ++i) waters.push_back({"w" + std::to_string(i), "", "10"});
    waters[0].schoeller = "3";
    waters[1].schoeller = "30";   // outside 1..25: ignored
    waters[2].schoeller = " 3 ";  // slot already held by the first row
    AnalysisTable t = table_of(waters);
    auto slots = schoeller_slots(t);
    EXPECT_EQ(slots[3], 1);
    EXPECT_EQ(std::count_if(slots.begin(), slots.end(), [](int r) { return r != 0; }), 1);

    int last = 0;
    for (int r = 4; r <= 27; ++r) last = select_for_schoeller(t, r);
    EXPECT_EQ(last, 25);
    EXPECT_EQ(t.cell(4, t.find_column("Schoeller")), "1");
    EXPECT_EQ(select_for_schoeller(t, 1), 3);  // already selected: keeps its slot
    EXPECT_EQ(select_for_schoeller(t, 2), 0);  // the 26th selection is refused
    EXPECT_EQ(t.cell(2, t.find_column("Schoeller")), "30");
    slots = schoeller_slots(t);
    EXPECT_EQ(std::count_if(slots.begin(), slots.end(), [](int r) { return r != 0; }), 25);

    SchoellerStyleTable styles;
    fill_schoeller_rows(styles, slots);
    EXPECT_EQ(styles.cell(3, 1), "1");
    EXPECT_EQ(styles.cell(1, 1), "4");
}

// Entries are indexed by slot minus one and hold the slot text and the row. The duplicate "2" of
// row 4 is skipped, and every entry not rebuilt, including the stale seventh, is cleared, leaving
// two in use.
TEST(SchoellerSlots, TheStoredSlotListFollowsTheSelectionColumn) {
    std::vector<Water> waters(4, Water{"w", "", "10"});
    waters[0].schoeller = "2";
    waters[2].schoeller = "25";
    waters[3].schoeller = "2";  // held by the first row already
    const AnalysisTable t = table_of(waters);
    SchoellerSettings s;
    s.entries[6] = {"7", 4};  // a stale entry of an earlier selection
    s.entries_in_use = 9;
    rebuild_schoeller_entries(s, t);
    EXPECT_EQ(s.entries_in_use, 2);
    EXPECT_EQ(s.entries[1], (SelectionEntry{"2", 1}));
    EXPECT_EQ(s.entries[24], (SelectionEntry{"25", 3}));
    EXPECT_EQ(s.entries[6], SelectionEntry{});
}

// Column 2 holds the style: untyped, it is the slot mod 15, so 25 gives 10; 37 is clamped to 14,
// and a blank falls back to the default. Column 3 holds the width: 1E300 is clamped to 1000 and
// 2.6 rounds to 3.
TEST(SchoellerStyles, DefaultToSlotModFifteenAndClampTypedValues) {
    SchoellerStyleTable styles;
    EXPECT_EQ(schoeller_style(styles, 7), 7);
    EXPECT_EQ(schoeller_style(styles, 15), 0);
    EXPECT_EQ(schoeller_style(styles, 25), 10);
    styles.set_cell(4, 2, "37");
    EXPECT_EQ(schoeller_style(styles, 4), 14);
    styles.set_cell(20, 2, " ");
    EXPECT_EQ(schoeller_style(styles, 20), 5);

    // Absurd typed widths are kept within the drawing.
    AnalysisTable t = table_of({{"A", "1", "40"}, {"B", "2", "40"}});
    styles.set_cell(1, 3, "1E300");
    styles.set_cell(2, 3, "2.6");
    const SchoellerLayout l = schoeller_layout(t, IonTable{}, {}, styles);
    EXPECT_EQ(l.waters[0].width, 1000);
    EXPECT_EQ(l.waters[1].width, 3);
}

// Points start at the second argument and end at the first. Length 100 with spacing 30 gives
// round(3.33) = 3 steps and so 4 points. A segment shorter than the spacing, or of zero length,
// still gives its two ends.
TEST(SchoellerMarkers, SpacingLongerThanTheSegmentStillGivesOneStep) {
    const auto short_segment = marker_points({10, 0}, {0, 0}, 100);
    ASSERT_EQ(short_segment.size(), 2u);
    EXPECT_EQ(short_segment[0].x, 0);
    EXPECT_EQ(short_segment[1].x, 10);
    const auto pts = marker_points({0, 0}, {0, 100}, 30);  // round(3.33) = 3 steps from q
    ASSERT_EQ(pts.size(), 4u);
    EXPECT_NEAR(pts[1].y, 100 - 100.0 / 3, 1e-9);
    EXPECT_EQ(marker_points({0, 0}, {0, 0}, 15).size(), 2u);
}

// The row has no SO4 and no CO3. HCO3 alone keeps the combined carbonate point, so six points are
// drawn, and the single dotted line bridges the sulphate gap from Cl to HCO3+CO3. In the point
// list, index 4 is therefore HCO3+CO3.
TEST(SchoellerDrawing, BridgesAMissingValueWithADottedSegmentAndListsItsPoints) {
    AnalysisTable t =
        table_of({{"Source A", "2", "40", "12", "23", "39", "35", "", "61", "", "6"}});
    const IonTable ions;
    const SchoellerOptions o;
    const SchoellerSettings settings;
    RecordingSurface s(1000, 1000);
    DiagramScale scale;
    draw_schoeller(s, scale, RenderMode::File, {t, ions, o, settings});
    const auto& axis_info = schoeller_axes();
    int dotted = 0;
    for (const auto& c : s.calls_of("line"))
        if (c.pen.style == PenStyle::Dotted) {
            ++dotted;
            EXPECT_EQ(c.points.front().x, axis_info[4].x);  // from Cl
            EXPECT_EQ(c.points.back().x, axis_info[6].x);   // to HCO3+CO3
        }
    EXPECT_EQ(dotted, 1);
    EXPECT_EQ(s.calls_of("ellipse").size(), 6u);  // one circle per recorded point

    const auto points = schoeller_points(t, schoeller_layout(t, ions, o, settings.styles));
    ASSERT_EQ(points.size(), 6u);
    EXPECT_EQ(points[0].part, "Ca");
    EXPECT_EQ(points[2].part, "Na+K");
    EXPECT_EQ(points[4].part, "HCO3+CO3");
    EXPECT_EQ(points[0].x_logical, 140);
    EXPECT_EQ(points[0].name, "Source A");

    // The printer page moves everything down by 150 units.
    RecordingSurface page(1000, 1000);
    draw_schoeller(page, scale, RenderMode::Printer, {t, ions, o, settings});
    // Unshifted, the first axis line starts at y = 120.
    const auto first_axis = page.calls_of("line").front();
    EXPECT_EQ(first_axis.points.front().y, 120 + 150);
}

// The pick returns the water's slot number, not its table row. At x = 800 it reads legend rows 30
// units apart from y = 230, and an empty or absent row gives 0. Otherwise the nearest point wins:
// x 142 lies near the Ca axis at 140, within 3 units of B's Ca.
TEST(SchoellerPick, ChoosesByLegendRowOrNearestPoint) {
    const AnalysisTable t =
        table_of({{"A", "1", "40", "12", "23", "39", "35", "", "61", "", "6"},
                  {"B", "4", "400", "120", "230", "390", "350", "480", "610", "", "60"}});
    const IonTable ions;
    const SchoellerLayout l = schoeller_layout(t, ions, {}, SchoellerStyleTable{});
    EXPECT_EQ(schoeller_pick(l, 800, 230, 1.0), 1);   // legend row 1
    EXPECT_EQ(schoeller_pick(l, 800, 320, 1.0), 4);   // legend row 4
    EXPECT_EQ(schoeller_pick(l, 800, 260, 1.0), 0);   // row 2 is free
    EXPECT_EQ(schoeller_pick(l, 800, 1000, 1.0), 0);  // row 27 does not exist
    const SchoellerWater& b = l.waters[1];
    EXPECT_EQ(schoeller_pick(l, 142, b.points[0].y + 3, 1.0), 4);
    // A missing value counts as a point at the top edge: A has no sulphate.
    EXPECT_EQ(schoeller_pick(l, 460, 0, 1.0), 1);
    EXPECT_EQ(schoeller_pick(SchoellerLayout{}, 142, 500, 1.0), 0);
}

// All seven axes have a value here, including SO4, so the registered points callback returns seven
// points.
TEST(SchoellerDrawing, IsRegisteredForTheCommandLine) {
    const DiagramEntry* e = diagram_registry().find("schoeller");
    ASSERT_NE(e, nullptr);
    Dataset doc;
    doc.table = table_of({{"Source A", "1", "40", "12", "23", "39", "35", "96", "61", "", "6"}});
    const auto pts = e->points({doc, {}}, DiagramScale(1000, 1000));
    EXPECT_EQ(pts.size(), 7u);
}

}  // namespace
}  // namespace hydrales
