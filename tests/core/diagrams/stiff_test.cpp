/*
 * Checks the Stiff diagram end to end: which rows the "Stiff" column selects, the polygon columns,
 * vertices and clamping, compact mode, scale lines and option checks, zoom-all rounding,
 * graph-paper rulings, drawing and the registry entry. Water holds one row's cells as text in
 * mg/L, and table_of writes all of them, empty ones included. stiff_layout works in logical units
 * from the table, ion table, legend and options. draw_stiff sends that layout to a
 * RecordingSurface, and DrawFixture keeps its inputs so a test can change one before drawing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/chem/ion_table.h"
#include "core/diagrams/diagram_registry.h"
#include "core/diagrams/recording_surface.h"
#include "core/diagrams/stiff/stiff_drawing.h"
#include "core/diagrams/stiff/stiff_layout.h"
#include "core/exchange/dataset.h"
#include "core/groups/group_colour_table.h"
#include "core/groups/legend_table.h"
#include "core/table/analysis_table.h"

namespace hydrales {
namespace {

// One water: its "Stiff" cell and ion values in mg/L (empty for a missing value).
struct Water {
    std::string stiff;
    // Tests fill these members by position: stiff, ca, mg, na, k, cl, so4, hco3, co3, no3, group.
    // Their order must therefore stay as it is. The default calcium is twice the 20.04 mg/L that
    // the registry test reads as 1 meq/L, so every numbered water has a visible polygon.
    std::string ca = "40.08", mg = {}, na = {}, k = {}, cl = {}, so4 = {}, hco3 = {}, co3 = {},
                no3 = {}, group = {};
};

// Rows are numbered from 1 and named W1, W2 and so on. Every column is written, so an empty member
// clears its cell.
AnalysisTable table_of(const std::vector<Water>& waters) {
    AnalysisTable t;
    t.set_analysis_count(static_cast<int>(waters.size()));
    int r = 1;
    for (const Water& w : waters) {
        // Captures r by reference, so each call writes to the row being filled.
        auto put = [&](const char* h, const std::string& v) { t.set_cell(r, t.find_column(h), v); };
        put("Nom", "W" + std::to_string(r));
        put("Stiff", w.stiff);
        put("Ca", w.ca);
        put("Mg", w.mg);
        put("Na", w.na);
        put("K", w.k);
        put("Cl", w.cl);
        put("SO4", w.so4);
        put("HCO3", w.hco3);
        put("CO3", w.co3);
        put("NO3", w.no3);
        put("Groupe", w.group);
        ++r;
    }
    return t;
}

// n waters at positions 1..n.
AnalysisTable numbered(int n) {
    std::vector<Water> w;
    for (int k = 1; k <= n; ++k) w.push_back({std::to_string(k)});
    return table_of(w);
}

// Uses a default ion table and an empty legend.
StiffLayout layout_of(const AnalysisTable& t, const StiffOptions& o, int page_height) {
    const IonTable ions;
    const LegendTable legend;
    return stiff_layout(t, ions, legend, o, page_height);
}

// Only whole numbers from 1 to 40 count. rows[k] holds the table row at position k, or 0 when
// none, and when two rows give the same number the later row wins. rebuild_stiff_entries copies
// the same selection into the settings, with entry k − 1 holding position k's text and row.
TEST(StiffPositions, OnlyWholeNumbersFromOneToFortySelectAWater) {
    const AnalysisTable t =
        table_of({{"1"}, {"0"}, {"-3"}, {"41"}, {"2.5"}, {"abc"}, {" 7 "}, {"40"}, {"7"}, {""}});
    const auto rows = stiff_positions(t);
    EXPECT_EQ(rows[1], 1);
    EXPECT_EQ(rows[7], 9);  // two rows name position 7: the last one holds it
    EXPECT_EQ(rows[40], 8);
    int used = 0;
    for (int k = 1; k <= kStiffPositions; ++k) used += rows[static_cast<std::size_t>(k)] != 0;
    EXPECT_EQ(used, 3);

    StiffSettings s;
    rebuild_stiff_entries(t, s);
    EXPECT_EQ(s.entries_in_use, 3);
    EXPECT_EQ(s.entries[6], (SelectionEntry{"7", 9}));
}

// Each case turns a page format into a logical page height, lays out numbered waters and checks
// the split. Two columns start at 160 and 660 with a width of 240; one column starts at 350 with a
// width of 300. Where only 9 fit, 13 waters split 7 and 6, the first column taking the extra one.
TEST(StiffLayout, SplitsIntoColumnsByPageHeight) {
    struct Case {
        int waters;
        PageFormat format;
        int base_px;
        int first, second;
    };
    // "carré": page height 1000, (1000 − 80) div 100 = 9 < 13. "A4 " with base 972: W = 687,
    // page height 972 · 1000 div 687 = 1414, (1414 − 80) div 100 = 13 ≥ 13.
    for (const Case& c : std::vector<Case>{{13, PageFormat::Square, 1502, 7, 6},
                                           {13, PageFormat::A4, 972, 13, 0},
                                           {14, PageFormat::A4, 972, 7, 7},
                                           {9, PageFormat::Square, 1502, 9, 0}}) {
        const PageSizePx size = page_size(c.format, c.base_px);
        const DiagramScale scale(size.width, size.height);
        const int ph = page_height_logical(scale, c.format);
        const StiffLayout l = layout_of(numbered(c.waters), StiffOptions{}, ph);
        ASSERT_EQ(l.columns.size(), c.second ? 2u : 1u) << c.waters;
        EXPECT_EQ(l.columns[0].count, c.first);
        if (c.second) {
            EXPECT_EQ(l.columns[1].count, c.second);
            EXPECT_EQ(l.columns[0].left, 160);
            EXPECT_EQ(l.columns[1].left, 660);
            EXPECT_EQ(l.columns[1].width, 240);
        } else {
            EXPECT_EQ(l.columns[0].left, 350);
            EXPECT_EQ(l.columns[0].width, 300);
        }
        // The first column is centred vertically. For example, with a height of 1414 and 13
        // polygons of 100, (1414 − 1300) / 2 = 57 units are left above.
        EXPECT_EQ(l.top, (ph - c.first * 100) / 2);
    }
    EXPECT_EQ(page_size(PageFormat::A4, 972).width, 687);
    EXPECT_EQ(page_height_logical(DiagramScale(687, 972), PageFormat::A4), 1414);
}

// Polygons come out in ascending position, one per used position, whatever the row order. Unused
// positions leave no gap, so position 5 is third in both cases.
TEST(StiffLayout, PolygonsFollowThePositionOrderEachOnce) {
    for (const auto& cells :
         std::vector<std::vector<std::string>>{{"5", "1", "2"}, {"3", "5", "1"}}) {
        std::vector<Water> w;
        for (const auto& c : cells) w.push_back({c});
        const StiffLayout l = layout_of(table_of(w), StiffOptions{}, 1000);
        ASSERT_EQ(l.polygons.size(), 3u);
        std::vector<int> positions;
        for (const auto& p : l.polygons) positions.push_back(p.position);
        std::vector<int> expected;
        // Builds the expected order by walking positions 1 to 5 and keeping those present in the
        // cells.
        for (int k = 1; k <= 5; ++k)
            for (const auto& c : cells)
                if (c == std::to_string(k)) expected.push_back(k);
        EXPECT_EQ(positions, expected);
        // The third polygon of the column is the largest position, third from the top.
        EXPECT_EQ(l.polygons[2].top, l.top + 2 * 100);
        EXPECT_EQ(l.polygons[2].row, cells[0] == "5" ? 1 : 2);
    }
}

TEST(StiffLayout, VerticesInDrawingOrderScaledToTheFrame) {
    // Per row: Na 1 + K 0.5 meq/L, Ca 3, Mg 1.5 / Cl 0.6, HCO3 1 + CO3 0.5, SO4 and NO3 none.
    const AnalysisTable t = table_of(
        {{"1", "60.12", "18.22875", "22.98977", "19.54915", "21.2718", "", "61.0171", "15.0023"}});
    const StiffLayout l = layout_of(t, StiffOptions{}, 1000);
    ASSERT_EQ(l.polygons.size(), 1u);
    const StiffPolygon& p = l.polygons[0];
    const int xm = l.columns[0].centre;
    EXPECT_EQ(xm, 500);
    // h(v) = round(v · 300 / 6): 3 meq/L reaches 150, 1.5 reaches 75; no sulphate or nitrate puts
    // the lower-right vertex on the axis.
    const auto v = p.vertices(xm);
    const int y = p.top;
    // Vertices run down the left side and then up the right. Left: Na + K 1.5 → 75 → 425, Ca 3 →
    // 150 → 350, Mg 1.5 → 425. Right: SO4 + NO3 0 on the axis at 500, HCO3 + CO3 1.5 → 575, Cl 0.6
    // → 30 → 530. The three vertex levels are 30 units apart, starting 30 below the top.
    const std::array<std::array<int, 2>, 6> expected = {
        {{425, y + 30}, {350, y + 60}, {425, y + 90}, {500, y + 90}, {575, y + 60}, {530, y + 30}}};
    EXPECT_EQ(v, expected);
    // values_read is the largest value met, Ca's 3 meq/L.
    EXPECT_NEAR(l.values_read, 3, 1e-9);

    // A value above Max draws outside the frame.
    StiffOptions o;
    // With a Max of 1 meq/L, the Ca vertex is 3 · 300 / 2 = 450 units left of 500, at 50, past the
    // frame's left edge at 350.
    ASSERT_TRUE(o.set_scale(1, 0.5).empty());
    const StiffLayout big = layout_of(t, o, 1000);
    EXPECT_LT(big.polygons[0].vertices(xm)[1][0], big.columns[0].left);
}

// The half-width is round(value · width / (2 · max)), so 3 and 1.5 on 300 with Max 3 give 150 and
// 75. Huge values stop at 1 000 000, and NaN or a Max of 0 give 0, so a vertex is always a finite
// integer.
TEST(StiffLayout, HalfWidthStaysFiniteForHugeOrBrokenValues) {
    EXPECT_EQ(stiff_half_width(3, 300, 3), 150);
    EXPECT_EQ(stiff_half_width(1.5, 300, 3), 75);
    EXPECT_EQ(stiff_half_width(1e300, 300, 3), 1000000);
    EXPECT_EQ(stiff_half_width(std::numeric_limits<double>::quiet_NaN(), 300, 3), 0);
    EXPECT_EQ(stiff_half_width(1, 300, 0), 0);
}

// Compact mode stacks every polygon of a column at one top, 40 − 150 units from the layout's top.
// The name list starts 200 − 30 units right of the frame's left edge. Names are 36 units apart,
// with a higher index lower down: y = top − 36 · (5 − index).
TEST(StiffLayout, CompactSuperimposesThePolygonsWithANameList) {
    StiffOptions o;
    o.compact = true;
    const StiffLayout one = layout_of(numbered(3), o, 1000);
    ASSERT_EQ(one.columns.size(), 1u);
    EXPECT_EQ(one.spacing, 150);
    EXPECT_EQ(one.row_spacing, 130);
    EXPECT_EQ(one.top, (1000 - 300) / 2);
    EXPECT_EQ(one.columns[0].left, 250);
    EXPECT_EQ(one.columns[0].width, 500);
    EXPECT_EQ(one.title_offset, 50);
    for (const auto& p : one.polygons) {
        EXPECT_EQ(p.top, one.top + 40 - 150);
        EXPECT_EQ(p.name_list_x, 250 - 30 + 200);
        EXPECT_EQ(p.name_list_y, one.top - 36 * (3 - p.index + 2));
    }

    // More waters than "eaux maximum pour la 1ère colonne": two frames side by side.
    o.first_column_max = 2;
    const StiffLayout two = layout_of(numbered(3), o, 1000);
    ASSERT_EQ(two.columns.size(), 2u);
    EXPECT_EQ(two.columns[0].count, 2);
    EXPECT_EQ(two.columns[1].count, 1);
    EXPECT_NE(two.columns[0].left, two.columns[1].left);
    EXPECT_LE(two.columns[1].left + two.columns[1].width, 1000);
    EXPECT_EQ(two.polygons[2].name_list_x, 660 - 30 + 100);
}

// Ten steps of 0.3 must reach the Max of 3 even though sums of steps can fall short in double
// precision. The fourth label reads "0.9", not the 0.8999999999999999 that 3 · 0.3 gives in
// doubles. The first line is the centre axis, and the last is 150 units out, the full half-width.
TEST(StiffScale, LinesFromZeroToMaxWithoutFloatingDrift) {
    StiffOptions o;
    ASSERT_TRUE(o.set_scale(3, 0.3).empty());
    const StiffLayout l = layout_of(numbered(1), o, 1000);
    ASSERT_EQ(l.scale.size(), 11u);  // 0, 0.3, ..., 3: the last line is not lost to rounding
    EXPECT_TRUE(l.scale.front().centre);
    EXPECT_EQ(l.scale.back().offset, 150);
    EXPECT_EQ(l.scale[3].text, "0.9");
}

// Each refused pair returns a message and leaves the defaults 3 and 0.5 untouched. The refused
// pairs are a Max not above 0, a step not above 0, an infinite Max and a step of 1e−9. Spacing
// follows the same rule with a default of 100, and turning "polygons only" on switches
// transparency off.
TEST(StiffScale, RefusesImpossibleValuesAndKeepsThePreviousOnes) {
    StiffOptions o;
    const double inf = std::numeric_limits<double>::infinity();
    for (auto [max, step] : std::vector<std::pair<double, double>>{
             {0, 0.5}, {-3, 0.5}, {3, 0}, {3, -1}, {inf, 1}, {3, 1e-9}}) {
        EXPECT_FALSE(o.set_scale(max, step).empty()) << max << " " << step;
        EXPECT_EQ(o.max_meq, 3);
        EXPECT_EQ(o.step_meq, 0.5);
    }
    EXPECT_TRUE(o.set_scale(10, 1).empty());
    EXPECT_EQ(o.max_meq, 10);

    EXPECT_FALSE(o.set_spacing(0).empty());
    EXPECT_FALSE(o.set_spacing(-100).empty());
    EXPECT_EQ(o.spacing, 100);

    o.set_polygons_only(true);
    EXPECT_FALSE(o.transparent);
}

TEST(StiffZoomAll, RoundsTheLargestValueDownToOneSignificantDigit) {
    struct Case {
        const char* read;
        const char* max;
        const char* step;
    };
    for (const Case& c : std::vector<Case>{{"3.7", "3", "0.3"},
                                           {"0.37", "0.3", "0.03"},
                                           {"1070", "1000", "100"},
                                           {"12,5", "10", "1"}}) {
        const auto z = stiff_zoom_all(c.read);
        ASSERT_TRUE(z) << c.read;
        EXPECT_EQ(z->max_text, c.max);
        EXPECT_EQ(z->step_text, c.step);
    }
    for (const char* nothing : {"0", "0.000001", "", "abc", "-5"})
        EXPECT_FALSE(stiff_zoom_all(nothing)) << nothing;
}

// The check compares the spacing with the drawing's size in pixels, and a refused setting also
// yields no lines.
TEST(StiffGraphPaper, RefusesSpacingBelowOnePixel) {
    GraphPaperOptions g;
    g.spacing = 1;  // 1 logical unit on a 500-pixel drawing is half a pixel
    EXPECT_FALSE(check_graph_paper(g, 500).empty());
    EXPECT_TRUE(graph_paper_lines(g, 500, 500).lines.empty());
    EXPECT_TRUE(check_graph_paper(g, 1000).empty());
    g.spacing = 0;
    EXPECT_FALSE(check_graph_paper(g, 1000).empty());
    // The millimetre ruling works in thirds of the spacing.
    g.kind = GraphPaper::Millimetre;
    g.spacing = 4;
    EXPECT_FALSE(check_graph_paper(g, 500).empty());  // 2 pixels: a unit of 0
    g.spacing = 25;
    // A divisor of 0 is refused as well.
    g.divisor = 0;
    EXPECT_FALSE(check_graph_paper(g, 500).empty());
}

TEST(StiffGraphPaper, RulingsAndTheirLineCap) {
    GraphPaperOptions g;
    g.spacing = 25;
    // y = −2000, −1975, ... < 3000: 200 horizontal lines, every second one with two slants.
    const PaperGeometry h = graph_paper_lines(g, 1000, 1000);
    EXPECT_EQ(h.lines.size(), 200u + 2 * 100u);
    EXPECT_FALSE(h.truncated);
    // The second line is a slant whose rise on the 1000-pixel picture is 1732, that is 1000 · √3
    // rounded.
    EXPECT_EQ(h.lines[1].y2 - h.lines[1].y1, 1732);

    g.kind = GraphPaper::Angles90_135;
    const PaperGeometry v = graph_paper_lines(g, 1000, 1000);
    // This ruling is vertical: 240 lines, every second one with two slants, and the second line
    // runs 2000 pixels across.
    EXPECT_EQ(v.lines.size(), 240u + 2 * 120u);
    EXPECT_EQ(v.lines[1].x2 - v.lines[1].x1, 2000);

    // Millimetre ruling: unit p = 75 div 3 = 25 pixels, margin 250; every tenth line bold.
    g.kind = GraphPaper::Millimetre;
    g.spacing = 75;
    const PaperGeometry mm = graph_paper_lines(g, 1000, 1000);
    ASSERT_FALSE(mm.lines.empty());
    EXPECT_TRUE(mm.lines[0].bold);
    EXPECT_FALSE(mm.lines[1].bold);
    EXPECT_EQ(mm.lines[0].y1, 750);
    EXPECT_EQ(mm.lines[0].x2, 750);  // ((1000 − 250) div 250) · 250

    // A divisor far above the multiple repeats lines in place: the count stops at the cap.
    g.spacing = 3;
    g.divisor = 1000000;
    const PaperGeometry capped = graph_paper_lines(g, 1000, 1000);
    EXPECT_TRUE(capped.truncated);
    // The line count stops exactly at kMaxDiagramLines, and truncated tells the caller that lines
    // were dropped.
    EXPECT_EQ(static_cast<int>(capped.lines.size()), kMaxDiagramLines);
}

// Holds every input draw_stiff reads, so tests can change the legend, colours, settings or options
// after construction. Each draw uses a fresh default DiagramScale in File mode.
struct DrawFixture {
    explicit DrawFixture(AnalysisTable t) : table(std::move(t)) {}
    AnalysisTable table;
    IonTable ions;
    LegendTable legend;
    GroupColourTable colours;
    StiffSettings settings;
    StiffOptions options;
    StiffLayout draw(RecordingSurface& s) {
        DiagramScale scale;
        return draw_stiff(s, scale, RenderMode::File,
                          {table, ions, legend, colours, settings, options, "Arial"});
    }
};

// By Water's positional order, water 1 has Ca 3, Na 1, Cl 1, SO4 1 and NO3 1 meq/L, and water 2
// has only the default calcium. Transparent drawing is the default, so the pen uses Mask mode and
// no white rectangle is filled.
TEST(StiffDrawing, PolygonsInMaskModeWithPixelVertices) {
    DrawFixture f{table_of(
        {{"1", "60.12", "", "22.98977", "", "35.453", "48.0288", "", "", "62.0049"}, {"2"}})};
    RecordingSurface s(1000, 1000);
    const StiffLayout l = f.draw(s);
    const auto polygons = s.calls_of("polygon");
    ASSERT_EQ(polygons.size(), 2u);
    const auto& p = polygons[0];
    EXPECT_EQ(p.pen.mode, PenMode::Mask);
    EXPECT_EQ(p.brush.colour, (Rgb{128, 255, 255}));
    EXPECT_EQ(p.pen.colour, (Rgb{10, 32, 135}));
    // Left side: Na 1 → 450, Ca 3 → 350, Mg 0 → 500. Right side, going up: SO4 + NO3 2 → 600, HCO3
    // + CO3 0 → 500, Cl 1 → 550.
    const int y = l.polygons[0].top;
    // SO4 1 + NO3 1 meq/L: 50 + 50 logical units right of the axis.
    EXPECT_EQ(p.points, (std::vector<Point>{{450, y + 30},
                                            {350, y + 60},
                                            {500, y + 90},
                                            {600, y + 90},
                                            {500, y + 60},
                                            {550, y + 30}}));
    // Transparent: no white background anywhere.
    EXPECT_TRUE(s.calls_of("fill_rect").empty());
}

// Only polygons and their group brackets are drawn, even with the title switched on.
TEST(StiffDrawing, PolygonsOnlyDrawsNothingElse) {
    DrawFixture f{numbered(3)};
    f.options.set_polygons_only(true);
    f.options.title_on = true;
    RecordingSurface s(1000, 1000);
    f.draw(s);
    EXPECT_EQ(s.calls_of("polygon").size(), 3u);
    for (const auto& c : s.calls())
        EXPECT_TRUE(c.op == "polygon" || c.op == "begin_group" || c.op == "end_group") << c.op;
    // "Transparent" went off with it: the polygons replace what is under them.
    EXPECT_EQ(s.calls_of("polygon")[0].pen.mode, PenMode::Copy);
}

// Row 1's group "2" is in legend row 2, so it takes group 2's fill. Row 2's "unlisted" group falls
// back to entry 0.
TEST(StiffDrawing, GroupColourFillsEachPolygonWithItsGroup) {
    DrawFixture f{table_of({{"1", "40", {}, {}, {}, {}, {}, {}, {}, {}, "2"},
                            {"2", "40", {}, {}, {}, {}, {}, {}, {}, {}, "unlisted"}})};
    f.legend.set_cell(2, LegendTable::kGroupCol, "2");
    f.colours.set_fill(2, {200, 10, 10});
    f.colours.set_fill(0, {1, 2, 3});
    f.options.colour_mode = StiffColourMode::GroupColour;
    RecordingSurface s(1000, 1000);
    f.draw(s);
    const auto polygons = s.calls_of("polygon");
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[0].brush.colour, (Rgb{200, 10, 10}));
    EXPECT_EQ(polygons[1].brush.colour, (Rgb{1, 2, 3}));

    // Black and white: white polygons with black outlines.
    f.options.colour_mode = StiffColourMode::BlackAndWhite;
    RecordingSurface bw(1000, 1000);
    f.draw(bw);
    EXPECT_EQ(bw.calls_of("polygon")[0].brush.colour, (Rgb{255, 255, 255}));
    EXPECT_EQ(bw.calls_of("polygon")[0].pen.colour, (Rgb{0, 0, 0}));
}

// "" and "x" select no position, so no polygon is drawn. The frame and its texts are still drawn,
// and the caller is asked to show the message. A table with no analyses is not flagged.
TEST(StiffDrawing, EmptySelectionDrawsTheFrameAndAsksForTheMessage) {
    DrawFixture f{table_of({{""}, {"x"}})};
    RecordingSurface s(1000, 1000);
    const StiffLayout l = f.draw(s);
    EXPECT_TRUE(l.nothing_selected);
    EXPECT_TRUE(s.calls_of("polygon").empty());
    EXPECT_FALSE(s.calls_of("text").empty());  // "Stiff" and the frame texts

    // An empty table asks for nothing.
    DrawFixture empty{AnalysisTable{}};
    RecordingSurface e(1000, 1000);
    EXPECT_FALSE(empty.draw(e).nothing_selected);
}

TEST(StiffRegistry, PointsPerVertexAndOptionChecks) {
    Dataset d;
    d.table = table_of({{"2", "60.12"}, {"1", "20.04"}});
    const DiagramEntry* e = diagram_registry().find("stiff");
    ASSERT_NE(e, nullptr);
    const auto pts = e->points({d, {}, {}}, DiagramScale(1062, 1502));
    ASSERT_EQ(pts.size(), 12u);
    EXPECT_EQ(pts[0].row, 2);  // position 1 first
    EXPECT_EQ(pts[1].part, "Ca");
    EXPECT_DOUBLE_EQ(pts[1].x_logical, 500 - 50);

    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"max", "0"}, {"step", "-1"}, {"spacing", "0"}, {"format", "letter"}, {"max", "x"}})
        EXPECT_THROW(e->points({d, {}, {{key, value}}}, DiagramScale(1062, 1502)),
                     std::invalid_argument)
            << key << "=" << value;
    EXPECT_EQ(e->size_for_options({{"format", "carre"}}), (std::pair<int, int>{1502, 1502}));
}

}  // namespace
}  // namespace hydrales
