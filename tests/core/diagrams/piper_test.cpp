// Geometry of the Piper diagram and what its drawing sends to the surface: end-members at the
// triangle corners, the diamond's vertices, the groupings, analyses that cannot be placed, the
// dissolved-solids circles, hidden groups, labels by sub-diagram and the xor highlight.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/chem/ion_table.h"
#include "core/diagrams/piper/piper_drawing.h"
#include "core/diagrams/piper/piper_layout.h"
#include "core/diagrams/piper/piper_mode.h"
#include "core/diagrams/recording_surface.h"
#include "core/diagrams/ternary_point.h"
#include "core/exchange/dataset.h"

namespace hydrales {
namespace {

TEST(PiperTriangle, EndMembersSitAtTheCornersAndThirdsAtTheCentre) {
    const Point o{50, 900};
    const int s = 425;
    const int h = static_cast<int>(std::lround(std::sqrt(3.0) / 2 * s));  // 368
    struct Case {
        PiperAmounts m;
        Point expected;
    };
    PiperAmounts ca, nak, mg, thirds;
    ca.ca = 4;
    nak.na = 1;
    nak.k = 1;
    mg.mg = 3;
    thirds.ca = 2;
    thirds.mg = 2;
    thirds.na = 2;
    for (const Case& c : std::vector<Case>{{ca, {50, 900}},
                                           {nak, {50 + s, 900}},
                                           {mg, {50 + 212, 900 - h}},  // round(212.5) to even
                                           // a = b = round(141.67) = 142: x' = 142 + 71, y' = 123
                                           {thirds, {50 + 213, 900 - 123}}}) {
        const PiperShares sh = piper_shares(c.m, CationGrouping::CaMg, AnionGrouping::ClSO4, false);
        ASSERT_EQ(sh.cation_skip, PiperSkip::None);
        EXPECT_EQ(triangle_pixel(o, s, sh.cation), c.expected);
    }
}

TEST(PiperDiamond, VerticesOfTheDiamond) {
    const Point b{500, 857};
    const int s = 425;
    const int top = static_cast<int>(std::lround(std::sqrt(3.0) / 2 * 2 * s));
    EXPECT_EQ(diamond_pixel(b, s, {100, 100}), (Point{500, 857 - top}));
    EXPECT_EQ(diamond_pixel(b, s, {0, 0}), b);
    EXPECT_EQ(diamond_pixel(b, s, {100, 0}).x, 500 - 212);  // round(212.5) to even
    EXPECT_EQ(diamond_pixel(b, s, {0, 100}).x, 500 + 212);
}

TEST(PiperFrames, GlobalLayoutAndSingleTriangle) {
    const DiagramScale scale(1000, 1000);
    const PiperFrames g = piper_frames(PiperMode::Global, scale, 0);
    ASSERT_TRUE(g.cation && g.anion && g.diamond);
    EXPECT_EQ(g.cation->origin, (Point{50, 900}));
    EXPECT_EQ(g.anion->origin, (Point{525, 900}));
    EXPECT_EQ(g.diamond->bottom, (Point{500, 857}));
    EXPECT_EQ(g.cation->side_px, 425);
    const PiperFrames a = piper_frames(PiperMode::Anions, DiagramScale(2000, 2000), 150);
    EXPECT_FALSE(a.cation || a.diamond);
    EXPECT_EQ(a.anion->origin, (Point{100, 2100}));
    EXPECT_EQ(a.anion->side_px, 1800);
}

TEST(PiperShares, EachGroupingPutsItsIonsOnItsAxes) {
    PiperAmounts m;
    m.ca = 5;
    m.mg = 3;
    m.na = 1.5;
    m.k = 0.5;  // Σc = 10
    m.cl = 2;
    m.no3 = 1;
    m.so4 = 3;
    m.hco3 = 3.5;
    m.co3 = 0.5;  // Σa = 10
    struct Case {
        CationGrouping cg;
        AnionGrouping ag;
        TernaryPoint cation, anion;
        double dp, dq;
    };
    for (const Case& c : std::vector<Case>{
             {CationGrouping::CaMg, AnionGrouping::ClSO4, {20, 30}, {30, 30}, 80, 60},
             {CationGrouping::NaKMg, AnionGrouping::ClHCO3, {50, 20}, {40, 30}, 50, 70},
             {CationGrouping::NaKCa, AnionGrouping::SO4HCO3, {30, 50}, {30, 40}, 70, 70}}) {
        const PiperShares sh = piper_shares(m, c.cg, c.ag, false);
        EXPECT_NEAR(sh.cation.p, c.cation.p, 1e-9);
        EXPECT_NEAR(sh.cation.q, c.cation.q, 1e-9);
        EXPECT_NEAR(sh.anion.p, c.anion.p, 1e-9);
        EXPECT_NEAR(sh.anion.q, c.anion.q, 1e-9);
        EXPECT_NEAR(sh.diamond_p, c.dp, 1e-9);
        EXPECT_NEAR(sh.diamond_q, c.dq, 1e-9);
    }
    // Without nitrate the anion sum is 9 and Cl alone is on the base.
    const PiperShares no_nitrate =
        piper_shares(m, CationGrouping::CaMg, AnionGrouping::ClSO4, true);
    EXPECT_NEAR(no_nitrate.anion.p, 200.0 / 9, 1e-9);
}

// A small table of waters: a calcium bicarbonate water, one without cations, one with a
// negative sulphate, seawater in a hidden group.
class PiperTable : public ::testing::Test {
  protected:
    void SetUp() override {
        AnalysisTable& t = doc.table;
        t.set_analysis_count(4);
        auto put = [&](int r, const char* h, const char* v) { t.set_cell(r, t.find_column(h), v); };
        // mg/L: Ca 80.16 = 4 meq, Mg 12.15 = 1 meq, HCO3 305 = 5 meq
        put(1, "Nom", "Source");
        put(1, "Groupe", "1");
        put(1, "Piper", "CA");
        put(1, "TDS", "500");
        put(1, "Ca", "80.16");
        put(1, "Mg", "12.15");
        put(1, "HCO3", "305");
        put(2, "Nom", "Sans cations");
        put(2, "Groupe", "1");
        put(2, "Cl", "35.45");
        put(3, "Nom", "Sulfate négatif");
        put(3, "Groupe", "1");
        put(3, "Ca", "40");
        put(3, "HCO3", "61");
        put(3, "SO4", "-5");
        put(4, "Nom", "Mer");
        put(4, "Groupe", "2");
        put(4, "Na", "10770");
        put(4, "Cl", "19350");
        doc.piper.styles.set_cell(2, GroupStyleTable::kShownCol, "");
    }
    Dataset doc;
    IonTable ions;
    DiagramScale scale{1000, 1000};
};

TEST_F(PiperTable, AnalysesThatCannotBePlacedAreLeftOutAndCounted) {
    const PiperLayout l = piper_layout(doc.table, ions, scale, {});
    ASSERT_EQ(l.placements.size(), 4u);
    const PiperPlacement& ok = l.placements[0];
    ASSERT_TRUE(ok.cation && ok.anion && ok.diamond);
    EXPECT_EQ(*ok.anion, (Point{525, 900}));  // all HCO3: lower-left corner of the anion triangle
    // No cations: the anion point only; no diamond point.
    EXPECT_FALSE(l.placements[1].cation);
    EXPECT_TRUE(l.placements[1].anion);
    EXPECT_FALSE(l.placements[1].diamond);
    // A negative sulphate puts the point outside the triangle: the anion side is left out.
    EXPECT_TRUE(l.placements[2].cation);
    EXPECT_FALSE(l.placements[2].anion);
    EXPECT_FALSE(l.placements[2].diamond);
    EXPECT_EQ(l.zero_sum_count, 1);
    EXPECT_EQ(l.negative_count, 1);
    // Seawater (Na-Cl) sits at the right vertex of the diamond.
    ASSERT_TRUE(l.placements[3].diamond);
    EXPECT_EQ(l.placements[3].diamond->x, 500 + 212);

    const auto rows = piper_points(doc.table, l, scale, PiperMode::Global);
    int of_row2 = 0;
    for (const auto& r : rows) of_row2 += r.row == 2;
    EXPECT_EQ(of_row2, 1);
    EXPECT_EQ(rows.size(), 3u + 1 + 1 + 3);
}

TEST(PiperCircle, RadiusOfTheDissolvedSolidsCircle) {
    EXPECT_EQ(tds_circle_radius(500, 10, false), 50);
    EXPECT_EQ(tds_circle_radius(500, 10, true), 22);
    EXPECT_EQ(tds_circle_radius(0, 10, false), 0);
    EXPECT_FALSE(tds_circle_radius(-3, 10, false));
    EXPECT_FALSE(tds_circle_radius(std::nan(""), 10, false));
}

TEST_F(PiperTable, DrawsSymbolsCirclesAndLabelsWhereTheyBelong) {
    PiperOptions o;
    o.circles = true;
    o.legend = false;
    o.hide_axis_names = true;
    RecordingSurface s(1000, 1000);
    DiagramScale sc;
    const PiperDrawResult r =
        draw_piper(s, sc, RenderMode::File,
                   {doc.table, ions, doc.legend, doc.colours, doc.piper, &doc.labels, o, "Arial"});
    // Group 2 is hidden: its point is recorded but not drawn. Row 1: three symbols; row 2 one;
    // row 3 one.
    EXPECT_EQ(r.drawn_symbols, 5);
    EXPECT_TRUE(r.layout.placements[3].diamond);
    // Labels of row 1 ("CA") in both triangles, not in the diamond.
    int labels = 0;
    std::string group;
    for (const auto& call : s.calls()) {
        if (call.op == "begin_group") group = call.text;
        if (call.op == "box_text" && call.text == "Source|centre") {
            ++labels;
            EXPECT_NE(group, "diamond");
        }
    }
    EXPECT_EQ(labels, 2);
    // One circle of radius 50 (TDS 500 × 10) per sub-diagram of row 1, with a clear brush.
    int circles = 0;
    for (const auto& e : s.calls_of("ellipse"))
        if (e.points.size() == 2 && e.points[1].x - e.points[0].x == 100) {
            ++circles;
            EXPECT_EQ(e.brush.style, BrushStyle::Clear);
            EXPECT_EQ(e.pen.mode, PenMode::Mask);
        }
    EXPECT_EQ(circles, 3);
}

TEST_F(PiperTable, HighlightIsOneCyanXorLoopThroughTheThreePoints) {
    const PiperLayout l = piper_layout(doc.table, ions, scale, {});
    RecordingSurface s(1000, 1000);
    draw_piper_highlight(s, l.placements[0]);
    draw_piper_highlight(s, l.placements[1]);  // no cation point: nothing
    ASSERT_EQ(s.calls().size(), 1u);
    const RecordedCall& c = s.calls()[0];
    EXPECT_EQ(c.pen.mode, PenMode::Xor);
    EXPECT_EQ(c.pen.colour, (Rgb{0, 255, 255}));
    ASSERT_EQ(c.points.size(), 4u);
    EXPECT_EQ(c.points[0], *l.placements[0].anion);
    EXPECT_EQ(c.points[1], *l.placements[0].diamond);
    EXPECT_EQ(c.points[2], *l.placements[0].cation);
    EXPECT_EQ(c.points[3], c.points[0]);
}

TEST_F(PiperTable, TernaryModeGroupsUngroupedAnalysesAndTellsTheTableChanged) {
    const int g = doc.table.find_column("Groupe");
    doc.table.set_cell(3, g, "");
    const int letters = doc.table.find_column("Piper");
    doc.table.set_cell(1, letters, "");
    EXPECT_TRUE(prepare_ternary_mode(doc.table));
    EXPECT_EQ(doc.table.cell(3, g), "1");
    EXPECT_EQ(doc.table.cell(2, letters), "CA");
    EXPECT_FALSE(prepare_ternary_mode(doc.table));  // nothing left to change

    PiperGeometryOptions o;
    o.mode = PiperMode::Ternaire;
    o.ternary = {TernaryQuantity{"Ca"}, TernaryQuantity{"Na"}, TernaryQuantity{"Mg"}};
    const PiperLayout l = piper_layout(doc.table, ions, scale, o);
    ASSERT_TRUE(l.placements[3].cation);
    EXPECT_EQ(*l.placements[3].cation, (Point{950, 900}));  // pure Na: lower right of 900 side
    EXPECT_FALSE(l.placements[3].anion);
}

TEST(PiperTitle, NonDefaultGroupingsMarkTheTitleOnce) {
    const std::string marked = title_for_groupings("Diagramme de Piper", false);
    EXPECT_EQ(marked, "Diagramme de Piper (modifié)");
    EXPECT_EQ(title_for_groupings(marked, false), marked);
    EXPECT_EQ(title_for_groupings(marked, true), "Diagramme de Piper");
    EXPECT_EQ(title_for_groupings("Vallée", true), "Vallée");
}

TEST(PiperOptionsText, UnknownValuesAreRefusedWithTheAllowedOnes) {
    EXPECT_EQ(piper_options_from({{"mode", "Cations"}}, PiperMode::Global).geometry.mode,
              PiperMode::Cations);
    EXPECT_EQ(piper_options_from({{"anions", "so4-hco3"}}, PiperMode::Global).geometry.anions,
              AnionGrouping::SO4HCO3);
    try {
        piper_options_from({{"mode", "ternaire"}}, PiperMode::Global);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("global|cations|anions"), std::string::npos);
    }
    EXPECT_THROW(piper_options_from({{"columns", "Ca,Na"}}, PiperMode::Ternaire),
                 std::invalid_argument);
    EXPECT_THROW(piper_options_from({{"tds-factor", "x"}}, PiperMode::Global),
                 std::invalid_argument);
}

}  // namespace
}  // namespace hydrales
