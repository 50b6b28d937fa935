// The mouse tools of the Piper window without a window: which analysis a click finds, where
// moved labels and the legend go, and which analyses a painted selection holds.
#include "core/diagrams/piper/piper_tools.h"

#include <gtest/gtest.h>

#include <map>

#include "core/diagrams/diagram_settings.h"
#include "core/diagrams/piper/piper_drawing.h"
#include "core/groups/batch_selection.h"
#include "core/table/analysis_table.h"

namespace hydrales {
namespace {

// Three analyses: row 1 in all three sub-diagrams, row 2 only in the anion triangle (its cation
// sum was zero), row 3 in the cation triangle and the diamond.
PiperLayout three_analyses() {
    PiperLayout l;
    l.placements.push_back({1, Point{100, 500}, Point{600, 500}, Point{400, 300}});
    l.placements.push_back({2, std::nullopt, Point{610, 500}, std::nullopt});
    l.placements.push_back({3, Point{104, 500}, std::nullopt, Point{800, 800}});
    return l;
}

TEST(PiperPointSearch, NearestRecordedPointInRowOrderStrictlyNearer) {
    const PiperLayout l = three_analyses();
    const PiperGeometryOptions global;
    struct Case {
        Point press;
        PiperPick expected;
    };
    for (const Case& c :
         std::vector<Case>{{{101, 500}, {1, 'C', {100, 500}}},
                           {{103, 500}, {3, 'C', {104, 500}}},
                           {{102, 500}, {1, 'C', {100, 500}}},  // a tie keeps the earlier row
                           {{605, 500}, {1, 'A', {600, 500}}},  // a tie keeps the earlier point
                           {{608, 501}, {2, 'A', {610, 500}}},
                           {{400, 310}, {1, 'B', {400, 300}}}}) {
        const auto p = piper_nearest_point(l, global, c.press);
        ASSERT_TRUE(p) << c.press.x << "," << c.press.y;
        EXPECT_EQ(*p, c.expected) << c.press.x << "," << c.press.y;
    }
    // Squared distance 500,000 and beyond finds nothing.
    EXPECT_FALSE(piper_nearest_point({}, global, {0, 0}));
    PiperLayout far;
    far.placements.push_back({1, Point{0, 0}, std::nullopt, std::nullopt});
    EXPECT_FALSE(piper_nearest_point(far, global, {500, 500}));  // 500,000
    EXPECT_TRUE(piper_nearest_point(far, global, {500, 499}));
    // A mirrored ternary triangle records under 'A'.
    PiperGeometryOptions mirrored;
    mirrored.mode = PiperMode::Ternaire;
    mirrored.mirror = true;
    EXPECT_EQ(piper_nearest_point(far, mirrored, {1, 1})->letter, 'A');
}

TEST(PiperLabelTool, MovesALabelAndFindsItAgainAtItsNewPlace) {
    const PiperLayout l = three_analyses();
    const PiperGeometryOptions global;
    const DiagramScale scale(1000, 1000);
    DiagramLabels labels;
    // Squared distance below 1000 to the point while the label is beside it.
    EXPECT_FALSE(piper_label_pick(l, global, labels, scale, {400 + 32, 300}));
    const auto pick = piper_label_pick(l, global, labels, scale, {400 + 31, 300});
    ASSERT_TRUE(pick);
    EXPECT_EQ(*pick, (PiperPick{1, 'B', {400, 300}}));
    // Released where it was pressed: nothing moves.
    EXPECT_FALSE(piper_move_label(labels, *pick, scale, {400, 300}));
    EXPECT_TRUE(piper_move_label(labels, *pick, scale, {450, 250}));
    const LabelRecord& rec = labels.piper_diamond[1];
    EXPECT_TRUE(rec.moved);
    EXPECT_EQ(rec.letter, 'B');
    EXPECT_EQ((Point{rec.label_x, rec.label_y}), (Point{450, 250}));
    EXPECT_EQ((Point{rec.point_x, rec.point_y}), (Point{400, 300}));
    EXPECT_EQ(labels.piper_cations.moved_count(), 0);
    // The moved label is now found at its own place, no longer at its point.
    EXPECT_EQ(piper_label_pick(l, global, labels, scale, {452, 251})->row, 1);
    EXPECT_FALSE(piper_label_pick(l, global, labels, scale, {400, 300}));
    // The second tool puts every label back.
    labels.piper_cations[3].moved = true;
    EXPECT_EQ(piper_reset_labels(labels), 2);
    EXPECT_EQ(labels.piper_diamond.moved_count() + labels.piper_cations.moved_count(), 0);
}

TEST(PiperLegendTool, MovesOnlyInsideTheDrawing) {
    const DiagramScale scale(500, 500);  // two logical units per pixel
    PiperOptions o;
    EXPECT_TRUE(piper_move_legend(o, scale, {100, 250}));
    EXPECT_EQ(o.legend_x, 200);
    EXPECT_EQ(o.legend_y, 500);
    EXPECT_FALSE(piper_move_legend(o, scale, {501, 10}));
    EXPECT_FALSE(piper_move_legend(o, scale, {-1, 10}));
    EXPECT_EQ(o.legend_x, 200);
}

TEST(PiperPickTexts, LetterNumberNameAndBalance) {
    AnalysisTable t;
    t.set_analysis_count(2);
    t.set_cell(2, t.find_column("Nom"), "Source du Lez");
    t.set_cell(2, t.find_column("Balance"), " 2.4");
    EXPECT_EQ(piper_label_pick_text(t, {2, 'B', {}}), "L 2 Source du Lez");
    EXPECT_EQ(piper_label_pick_text(t, {2, 'C', {}}), "C 2 Source du Lez");
    EXPECT_EQ(piper_point_pick_text(t, {2, 'A', {}}), "2 Source du Lez 2.4");
}

// A surface that keeps the pixels the painting pen covers.
class PaintedPixels : public PlotSurface {
  public:
    PaintedPixels() : PlotSurface(1000, 1000) {}
    void text_out(int, int, std::string_view) override {}
    std::optional<Rgb> read_pixel(int x, int y) const override {
        const auto it = pixels_.find({x, y});
        return it == pixels_.end() ? Rgb{255, 255, 255} : it->second;
    }

  protected:
    void draw_path(const Path& path) override {
        const int r = pen().width / 2;
        for (const Point& p : path.points)
            for (int dx = -r; dx <= r; ++dx)
                for (int dy = -r; dy <= r; ++dy) pixels_[{p.x + dx, p.y + dy}] = pen().colour;
    }

  private:
    std::map<std::pair<int, int>, Rgb> pixels_;
};

TEST(PiperBatchSelection, HoldsTheAnalysesWithAnyPointUnderThePaint) {
    const PiperLayout l = three_analyses();
    PaintedPixels s;
    BatchSelection sel;
    EXPECT_TRUE(piper_rows_in_selection(sel, s, l, {}).empty());
    sel.paint(s, 610, 500, 6);  // only row 2's anion point
    EXPECT_EQ(piper_rows_in_selection(sel, s, l, {}), std::vector<int>{2});
    sel.paint(s, 800, 800, 6);  // row 3's diamond point
    EXPECT_EQ(piper_rows_in_selection(sel, s, l, {}), (std::vector<int>{2, 3}));
}

}  // namespace
}  // namespace hydrales
