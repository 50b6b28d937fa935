/*
 * Checks the Stabler bar diagram, from the percentage rule up to the registry entry.
 * stabler_percentages turns five contents into whole percentages. stabler_layout places one bar
 * per water selected by its "Stiff" number, splits the bars into one or two columns by page
 * height, and positions segments and their names. draw_stabler paints that layout on a
 * RecordingSurface whose calls the tests inspect. The helpers build an AnalysisTable whose rows
 * are named W1, W2 and so on, and measure text at 10 units per character so every name position
 * can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "core/chem/ion_table.h"
#include "core/diagrams/diagram_registry.h"
#include "core/diagrams/recording_surface.h"
#include "core/diagrams/stiff/stabler_drawing.h"
#include "core/diagrams/stiff/stabler_layout.h"
#include "core/diagrams/stiff/stiff_drawing.h"
#include "core/exchange/dataset.h"
#include "core/table/analysis_table.h"

namespace hydrales {
namespace {

// Identity order passed to stabler_percentages, so the expected arrays read in the same order as
// the values and the "first ion" of a tie is simply the lowest index.
constexpr std::array<int, 5> kInOrder = {0, 1, 2, 3, 4};

TEST(StablerPercentages, RoundingErrorGoesToTheFirstIonAtTheMaximum) {
    struct Case {
        std::array<double, 5> values;
        std::array<int, 5> expected;
    };
    // Each case also checks the sum. {1, 2, 3, 0, 0} gives 16.7, 33.3 and 50 %, which round to 17
    // + 33 + 50 = 100 with nothing left over. A negative content is dropped before the total, so
    // {−5, 1, 1} shares 100 between two ions.
    for (const Case& c : std::vector<Case>{
             {{1, 1, 1, 0, 0}, {34, 33, 33, 0, 0}},      // 33 + 33 + 33 = 99: Ca takes the 1
             {{0.5, 99.5, 0, 0, 0}, {0, 100, 0, 0, 0}},  // 0.5 % rounds half to even: 0
             {{2, 1, 2, 0, 0}, {40, 20, 40, 0, 0}},
             {{1, 1, 1, 1, 1}, {20, 20, 20, 20, 20}},
             {{1, 2, 3, 0, 0}, {17, 33, 50, 0, 0}},
             {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
             {{4e-6, 4e-6, 0, 0, 0}, {0, 0, 0, 0, 0}},  // total not above 1e−5
             {{-5, 1, 1, 0, 0}, {0, 50, 50, 0, 0}},     // a negative content has no share
         }) {
        const auto p = stabler_percentages(c.values, kInOrder);
        EXPECT_EQ(p, c.expected);
        const int sum = std::accumulate(p.begin(), p.end(), 0);
        // A share exists only when the total is above 1e−5, and then the rounding error is always
        // absorbed, so no other sum is allowed.
        EXPECT_TRUE(sum == 100 || sum == 0);
    }
    // Real waters always add up to exactly 100.
    for (const auto& v : std::vector<std::array<double, 5>>{
             {2.9, 1.23, 0.47, 0.06, 1e-4}, {10.7, 45.2, 0.3, 0.3, 0.2}, {1, 1, 1, 1, 1e-3}}) {
        // For the first water the total is 4.6601 and the rounded shares 62 + 26 + 10 + 1 + 0 make
        // 99, so the rule above must add the missing point for the sum to reach 100.
        const auto p = stabler_percentages(v, kInOrder);
        EXPECT_EQ(std::accumulate(p.begin(), p.end(), 0), 100);
    }
}

// Rows are numbered from 1. Each row gets a "Nom" of W and its row number, then its own cells, set
// by header through find_column.
AnalysisTable table_of(const std::vector<std::vector<std::pair<const char*, std::string>>>& rows) {
    AnalysisTable t;
    t.set_analysis_count(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int row = static_cast<int>(r) + 1;
        t.set_cell(row, t.find_column("Nom"), "W" + std::to_string(row));
        for (const auto& [header, value] : rows[r]) t.set_cell(row, t.find_column(header), value);
    }
    return t;
}

// Every water carries the same calcium content, so each bar has a non-zero cation total.
AnalysisTable numbered(int n) {
    std::vector<std::vector<std::pair<const char*, std::string>>> rows;
    for (int k = 1; k <= n; ++k) rows.push_back({{"Stiff", std::to_string(k)}, {"Ca", "40.08"}});
    return table_of(rows);
}

// Text measure passed to stabler_layout: "Ca" is 20 units wide whatever the font.
int fixed_width(std::string_view text) {
    return 10 * static_cast<int>(text.size());
}

StablerLayout layout_of(const AnalysisTable& t, const StablerOptions& o, int page_height) {
    const IonTable ions;
    return stabler_layout(t, ions, o, page_height, fixed_width);
}

// 21 waters are more than the 13 bars a column holds, so they split 11 and 10, the first column
// taking the extra one. Two columns start at 170 and 670 with bars of 240 units; a single column
// starts at 350 with bars of 300.
TEST(StablerLayout, ColumnsFromTheElementHeight) {
    // "A4 ": 1414 logical units high; (1414 − 80) div 100 = 13 < 21.
    const StablerLayout a4 = layout_of(numbered(21), StablerOptions{}, 1414);
    EXPECT_TRUE(a4.two_columns);
    int first = 0, second = 0;
    for (const auto& b : a4.bars) (b.column == 0 ? first : second)++;
    EXPECT_EQ(first, 11);
    EXPECT_EQ(second, 10);
    // The first, taller column is centred: 11 bars of 100 units leave (1414 − 1100) / 2 = 157
    // units above.
    EXPECT_EQ(a4.top, (1414 - 1100) / 2);
    EXPECT_EQ(a4.x0[0], 170);
    EXPECT_EQ(a4.x0[1], 670);
    EXPECT_EQ(a4.bar_length, 240);
    EXPECT_EQ(a4.bars[11].y, a4.top);  // the second column starts at the top

    // 13 waters fit exactly in one column of 13, so there is no split.
    const StablerLayout one = layout_of(numbered(13), StablerOptions{}, 1414);
    EXPECT_FALSE(one.two_columns);
    EXPECT_EQ(one.x0[0], 350);
    EXPECT_EQ(one.bar_length, 300);
}

// Numbers 0, 41, −2 and 3.6 select nothing. The rest are ordered by number, and unused numbers
// leave no gap, so number 5 is third in the column, 200 units below the top. Each label is the
// "Nom" cell followed by a space.
TEST(StablerLayout, SkipsUnusedNumbersAndIgnoresInvalidOnes) {
    const AnalysisTable t = table_of({{{"Stiff", "5"}},
                                      {{"Stiff", "1"}},
                                      {{"Stiff", "2"}},
                                      {{"Stiff", "0"}},
                                      {{"Stiff", "41"}},
                                      {{"Stiff", "-2"}},
                                      {{"Stiff", "3.6"}}});
    const StablerLayout l = layout_of(t, StablerOptions{}, 1000);
    ASSERT_EQ(l.bars.size(), 3u);
    EXPECT_EQ(l.bars[0].row, 2);
    EXPECT_EQ(l.bars[1].row, 3);
    EXPECT_EQ(l.bars[2].row, 1);  // number 5, third in the column
    EXPECT_EQ(l.bars[2].y, l.top + 200);
    EXPECT_EQ(l.bars[0].label, "W2 ");
}

TEST(StablerLayout, SegmentsAndNamesAlongTheBars) {
    // Ca 1, Mg 1, Na 1 meq/L; HCO3 1, Cl 3 meq/L.
    const AnalysisTable t = table_of({{{"Stiff", "1"},
                                       {"Ca", "20.04"},
                                       {"Mg", "12.1525"},
                                       {"Na", "22.98977"},
                                       {"HCO3", "61.0171"},
                                       {"Cl", "106.359"}}});
    const StablerLayout l = layout_of(t, StablerOptions{}, 1000);
    const StablerBar& b = l.bars[0];
    ASSERT_EQ(b.segments.size(), 10u);
    // Cations in drawing order Ca, Mg, K, Na, H3O+: 34 %, 33 %, 0, 33 %, 0 of 300 units.
    const int starts[5] = {350, 452, 551, 551, 650};
    // Ca takes the leftover point of 33 + 33 + 33. Its 34 % of 300 is 102, so Mg runs from 452 to
    // 551, K is empty, and Na runs from 551 to 650.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(b.segments[k].x_start, starts[k]) << k;
    EXPECT_EQ(b.segments[0].percent, 34);
    EXPECT_EQ(b.segments[2].name, "K");
    EXPECT_EQ(b.segments[2].percent, 0);
    // Anions: alkalinity 25 %, Cl 75 %.
    EXPECT_EQ(b.segments[5].name, "Alcalinité");
    EXPECT_EQ(b.segments[5].percent, 25);
    EXPECT_EQ(b.segments[8].percent, 75);
    // Alkalinity covers 25 % of 300, that is 75 units, and Cl the remaining 225. The two anion
    // segments between them are empty, so Cl ends at the end of the bar.
    EXPECT_EQ(b.segments[8].x_end, 350 + 75 + 225);
    // Names centred on their segment, never left of it nor over the previous name.
    EXPECT_EQ(b.segments[0].name_x, 350 + (102 - 20) / 2);
    for (const StablerSegment& s : b.segments)
        if (s.percent > 0) {
            EXPECT_GE(s.name_x, s.x_start) << s.name;
        }
    // With names outside the bar, cation names sit at the bar's y and anion names 40 units lower;
    // with names inside they move to y + 5 and y + 25.
    EXPECT_TRUE(b.segments[0].name_above);
    EXPECT_EQ(b.segments[0].name_y, b.y);
    EXPECT_EQ(b.segments[5].name_y, b.y + 40);

    // Narrow segments push the next name right of the previous one.
    StablerOptions narrow;
    // This caption is 27 characters, that is 270 units, far wider than the 75-unit alkalinity
    // segment, so the Cl name (segment 8) must start past the end of the caption.
    narrow.alkalinity_caption = "A very long alkalinity name";
    const StablerLayout n = layout_of(t, narrow, 1000);
    const auto& seg = n.bars[0].segments;
    EXPECT_GE(seg[6 + 2].name_x, seg[5].name_x + fixed_width(seg[5].name));

    StablerOptions inside;
    inside.names_outside = false;
    const StablerLayout in = layout_of(t, inside, 1000);
    EXPECT_EQ(in.bars[0].segments[0].name_y, in.bars[0].y + 5);
    EXPECT_EQ(in.bars[0].segments[5].name_y, in.bars[0].y + 25);
}

// HCO3 at 122.0342 mg/L and CO3 at 60.0092 mg/L both give 2 meq/L through the ion table, the
// carbonate through its double charge. The "TDS" column is read as the number it holds, and an
// unknown header gives 0.
TEST(StablerLayout, AlkalinityColumnReadAsIonOrAsPlainNumber) {
    const IonTable ions;
    const AnalysisTable t = table_of({{{"HCO3", "122.0342"}, {"CO3", "60.0092"}, {"TDS", "7.5"}}});
    EXPECT_NEAR(stabler_column_meq(t, 1, "HCO3", ions), 2, 1e-12);
    EXPECT_NEAR(stabler_column_meq(t, 1, "CO3", ions), 2, 1e-12);
    EXPECT_NEAR(stabler_column_meq(t, 1, "TDS", ions), 7.5, 1e-12);
    EXPECT_EQ(stabler_column_meq(t, 1, "no such column", ions), 0);
}

// An empty calcium cell leaves the totals at zero, so every segment has zero length and 0 %.
TEST(StablerLayout, EmptyTotalsGiveEmptyBarsWithoutNames) {
    const StablerLayout l = layout_of(table_of({{{"Stiff", "1"}, {"Ca", ""}}}), {}, 1000);
    ASSERT_EQ(l.bars.size(), 1u);
    for (const auto& s : l.bars[0].segments) {
        EXPECT_EQ(s.percent, 0);
        EXPECT_EQ(s.x_end, s.x_start);
    }
}

// A refused height returns a non-empty message and keeps the previous value, here the default 100.
// An accepted height returns an empty string.
TEST(StablerOptions, RefusesAnElementHeightBelowOne) {
    StablerOptions o;
    EXPECT_FALSE(o.set_element_height(0).empty());
    EXPECT_FALSE(o.set_element_height(-50).empty());
    EXPECT_EQ(o.element_height, 100);
    EXPECT_TRUE(o.set_element_height(60).empty());
    EXPECT_EQ(o.element_height, 60);
}

// Each of the two calcium-only waters gives one full segment, from 350 to 650, 20 units high at
// the top of its bar.
TEST(StablerDrawing, SegmentsFilledInIonColoursAndTheMessageWhenNothingIsSelected) {
    const AnalysisTable t = numbered(2);
    const IonTable ions;
    const StablerOptions o;
    RecordingSurface s(1000, 1000);
    DiagramScale scale;
    const StablerLayout l = draw_stabler(s, scale, RenderMode::File, {t, ions, o, "Arial"});
    EXPECT_FALSE(l.nothing_selected);
    // Calcium only: one full green segment per water on the cation bar.
    std::vector<RecordedCall> green;
    for (const auto& c : s.calls_of("fill_rect"))
        if (c.brush.colour == Rgb{0, 128, 0}) green.push_back(c);
    ASSERT_EQ(green.size(), 2u);
    EXPECT_EQ(green[0].points.front(), (Point{350, l.top}));
    EXPECT_EQ(green[0].points.back(), (Point{650, l.top + 20}));

    // No row has a "Stiff" number, so the layout reports that nothing is selected.
    const AnalysisTable none = table_of({{{"Ca", "40"}}});
    RecordingSurface e(1000, 1000);
    EXPECT_TRUE(
        draw_stabler(e, scale, RenderMode::File, {none, ions, o, "Arial"}).nothing_selected);

    Dataset d;
    d.table = numbered(1);
    // The registry entry gives one point per water, at the end of its calcium segment (650). It
    // passes option values through the same height check, so a height of "0" throws.
    const DiagramEntry* entry = diagram_registry().find("stabler");
    ASSERT_NE(entry, nullptr);
    const auto pts = entry->points({d, {}, {}}, DiagramScale(1062, 1502));
    ASSERT_EQ(pts.size(), 1u);
    EXPECT_EQ(pts[0].part, "Ca");
    EXPECT_DOUBLE_EQ(pts[0].x_logical, 650);
    EXPECT_THROW(entry->points({d, {}, {{"height", "0"}}}, DiagramScale(1062, 1502)),
                 std::invalid_argument);
}

}  // namespace
}  // namespace hydrales
