/*
 * Checks the drawing helpers against a RecordingSurface that logs every call with its pen, brush,
 * font and points. The tests cover where regular-polygon vertices fall and how they round, group
 * symbols drawn as a polygon or a circle with an optional cross, the strict reading of symbol
 * settings from cells, straight and turned label text, grey conversion, the guard that restores
 * surface state, and measuring on a NullSurface. Screen y grows downwards, so angles taken with
 * atan2 on vertices turn clockwise on screen.
 */
#include "core/diagrams/drawing_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/diagrams/recording_surface.h"
#include "core/diagrams/render_start.h"

namespace hydrales {
namespace {

constexpr double kPi = std::numbers::pi;

double angle_of(Point p, int cx, int cy) {
    return std::atan2(p.y - cy, p.x - cx);
}

TEST(RegularPolygon, FirstVertexAngleFollowsSidesAndRotation) {
    // A square starts at 3π/4 (lower left with y downwards); tilted by π/4 it starts at π.
    const auto square = regular_polygon_vertices(4, 500, 500, 100, 0);
    ASSERT_EQ(square.size(), 4u);
    EXPECT_EQ(square[0], (Point{429, 571}));
    EXPECT_NEAR(angle_of(square[0], 500, 500), 3 * kPi / 4, 0.01);
    const auto tilted = regular_polygon_vertices(4, 500, 500, 100, kPi / 4);
    EXPECT_EQ(tilted[0], (Point{400, 500}));
    EXPECT_EQ(tilted[1], (Point{500, 400}));
    // A triangle points its free vertex up: vertices at 5π/6, 3π/2 (top) and π/6.
    const auto tri = regular_polygon_vertices(3, 0, 0, 10, 0);
    EXPECT_EQ(tri[1], (Point{0, -10}));
    EXPECT_EQ(tri[0], (Point{-9, 5}));
    EXPECT_EQ(tri[2], (Point{9, 5}));
}

TEST(RegularPolygon, RoundsHalvesToEven) {
    // With n = 2 the vertices lie at angles π and 2π, so a radius ending in .5 puts them exactly
    // on a half pixel.
    const auto v = regular_polygon_vertices(2, 0, 0, 2.5, 0);
    EXPECT_EQ(v[0].x, -2);  // -2.5 → -2
    EXPECT_EQ(v[1].x, 2);   //  2.5 → 2
    const auto w = regular_polygon_vertices(2, 0, 0, 3.5, 0);
    EXPECT_EQ(w[0].x, -4);
    EXPECT_EQ(w[1].x, 4);
}

TEST(RegularPolygon, VertexCountIsLimitedTo50) {
    // 80 sides are capped at 50 vertices, zero sides give none, and drawRegularPolygon issues a
    // single polygon call.
    EXPECT_EQ(regular_polygon_vertices(80, 0, 0, 10, 0).size(), 50u);
    EXPECT_TRUE(regular_polygon_vertices(0, 0, 0, 10, 0).empty());
    RecordingSurface rec(100, 100);
    drawRegularPolygon(rec, 5, 50, 50, 20, 0);
    ASSERT_EQ(rec.calls_of("polygon").size(), 1u);
    EXPECT_EQ(rec.calls()[0].points.size(), 5u);
}

// Fixed colours and sizes, so only the sides vary between cases.
GroupSymbol symbol(int sides) {
    GroupSymbol g;
    g.size_logical = 9;
    g.sides = sides;
    g.thickness_logical = 2;
    g.fill = {255, 115, 50};
    g.border = {112, 50, 3};
    return g;
}

TEST(GroupSymbolDrawing, FewerThanThreeOrMoreThan49SidesGiveACircle) {
    const DiagramScale scale(1000, 1000);
    struct Case {
        int sides;
        const char* op;
        std::size_t vertices;
    } cases[] = {{0, "ellipse", 2},   {1, "ellipse", 2},  {2, "ellipse", 2}, {3, "polygon", 3},
                 {49, "polygon", 49}, {50, "ellipse", 2}, {-4, "ellipse", 2}};
    for (const auto& c : cases) {
        RecordingSurface rec(1000, 1000);
        draw_group_symbol(rec, scale, 300, 400, symbol(c.sides), {255, 255, 255});
        ASSERT_EQ(rec.calls().size(), 1u) << c.sides;
        EXPECT_EQ(rec.calls()[0].op, c.op) << c.sides;
        EXPECT_EQ(rec.calls()[0].points.size(), c.vertices) << c.sides;
    }
    RecordingSurface rec(1000, 1000);
    draw_group_symbol(rec, scale, 300, 400, symbol(0), {255, 255, 255});
    // Size 9 at scale 1000 is 9 px, so the box reaches 9 px on each side of (300, 400).
    EXPECT_EQ(rec.calls()[0].points, (std::vector<Point>{{291, 391}, {309, 409}}));
}

TEST(GroupSymbolDrawing, StyleGivesPenModeWidthColoursCrossAndTilt) {
    const DiagramScale scale(997, 997);
    GroupSymbol g = symbol(4);
    // 25·997/1000 = 24.9 truncates to 24 px, and 3 gives 2 px.
    g.size_logical = 25;      // 24 px
    g.thickness_logical = 3;  // 2 px
    g.opaque = false;
    g.cross = true;
    g.tilted = true;
    RecordingSurface rec(997, 997);
    draw_group_symbol(rec, scale, 100, 200, g, {10, 20, 30});
    ASSERT_EQ(rec.calls().size(), 3u);
    const auto& shape = rec.calls()[0];
    EXPECT_EQ(shape.op, "polygon");
    // A tilted square starts at angle π, so 100 - 24 = 76.
    EXPECT_EQ(shape.points[0], (Point{76, 200}));  // tilted square starts at π
    // A non-opaque symbol draws with the Mask pen mode, and an opaque one with Copy.
    EXPECT_EQ(shape.pen, (Pen{{112, 50, 3}, 2, PenStyle::Solid, PenMode::Mask}));
    EXPECT_EQ(shape.brush, (Brush{{255, 115, 50}, BrushStyle::Solid}));
    // The cross adds a horizontal and a vertical line, each running 24 px either side of the
    // centre.
    EXPECT_EQ(rec.calls()[1].points, (std::vector<Point>{{76, 200}, {124, 200}}));
    EXPECT_EQ(rec.calls()[2].points, (std::vector<Point>{{100, 176}, {100, 224}}));
    // The brush is left in the window's background colour.
    EXPECT_EQ(rec.brush().colour, (Rgb{10, 20, 30}));
    g.opaque = true;
    RecordingSurface rec2(997, 997);
    draw_group_symbol(rec2, scale, 100, 200, g, {10, 20, 30});
    EXPECT_EQ(rec2.calls()[0].pen.mode, PenMode::Copy);
}

TEST(GroupSymbolDrawing, CellsAreReadStrictlyAndCheckBoxesWhenNotBlank) {
    // The arguments are size, sides, tilted, opaque, thickness and cross. A check box is set when
    // its cell is not blank, and blank includes spaces only.
    const auto g = GroupSymbol::from_cells("9", "5", "x", "", "2", " x ", {1, 2, 3}, {4, 5, 6});
    EXPECT_EQ(g.size_logical, 9);
    EXPECT_EQ(g.sides, 5);
    EXPECT_TRUE(g.tilted);
    EXPECT_FALSE(g.opaque);
    EXPECT_TRUE(g.cross);
    EXPECT_EQ(g.thickness_logical, 2);
    EXPECT_EQ(GroupSymbol::from_cells("9", "5", "  ", "x", "2", "", {}, {}).tilted, false);
    // A number cell that is empty or not an integer throws IntegerSettingError instead of being
    // read as 0.
    EXPECT_THROW(GroupSymbol::from_cells("9.5", "5", "", "", "2", "", {}, {}), IntegerSettingError);
    EXPECT_THROW(GroupSymbol::from_cells("9", "", "", "", "2", "", {}, {}), IntegerSettingError);
}

TEST(LabelText, NothingForAnEmptyText) {
    RecordingSurface rec(100, 100);
    drawLabelText(rec, 1, 2, PenMode::Copy, false, {1, 1, 1}, {2, 2, 2}, 0, "");
    EXPECT_TRUE(rec.calls().empty());
}

TEST(LabelText, StraightTextIsCentredInItsOwnBoxAndStateIsRestored) {
    RecordingSurface rec(1000, 1000);
    rec.set_pen(Pen{{0, 0, 0}, 1, PenStyle::Solid, PenMode::Mask});
    rec.set_brush(Brush{{9, 9, 9}, BrushStyle::Clear});
    Font f;
    f.height = 20;
    rec.set_font(f);
    drawLabelText(rec, 100, 50, PenMode::Copy, false, {200, 210, 220}, {255, 0, 0}, 0, "Abc");
    ASSERT_EQ(rec.calls().size(), 1u);
    const auto& c = rec.calls()[0];
    EXPECT_EQ(c.op, "box_text");
    const int w = rec.text_width("Abc"), h = rec.text_height("M");
    // The box runs from the given point over the text's width and the height of "M", filled with
    // the background colour.
    EXPECT_EQ(c.points, (std::vector<Point>{{100, 50}, {100 + w, 50 + h}}));
    EXPECT_EQ(c.brush, (Brush{{200, 210, 220}, BrushStyle::Solid}));
    EXPECT_EQ(c.pen.mode, PenMode::Copy);
    EXPECT_EQ(c.font.colour, (Rgb{255, 0, 0}));
    // The brush and pen set before the call are back in place afterwards.
    EXPECT_EQ(rec.brush(), (Brush{{9, 9, 9}, BrushStyle::Clear}));
    EXPECT_EQ(rec.pen().mode, PenMode::Mask);
}

TEST(LabelText, TurnedTextTakesTheAngleBoldAndFirstCharacterHeight) {
    RecordingSurface rec(1000, 1000);
    Font f;
    f.face = "Liberation Sans";
    f.height = 30;
    f.bold = true;
    rec.set_font(f);
    // 450 tenths is 45°. Turned text is a plain text call with a clear brush that keeps face,
    // height and bold, and the font angle is reset to 0 afterwards.
    drawLabelText(rec, 10, 20, PenMode::Copy, true, {0, 0, 0}, {0, 0, 255}, 450, "\xc3\x89tang");
    ASSERT_EQ(rec.calls().size(), 1u);
    const auto& c = rec.calls()[0];
    EXPECT_EQ(c.op, "text");
    EXPECT_EQ(c.points[0], (Point{10, 20}));
    EXPECT_EQ(c.font.angle_tenths, 450);
    EXPECT_TRUE(c.font.bold);
    EXPECT_EQ(c.font.face, "Liberation Sans");
    EXPECT_EQ(c.font.height, 30);
    EXPECT_EQ(c.brush.style, BrushStyle::Clear);
    EXPECT_EQ(rec.font().angle_tenths, 0);
}

TEST(GreyOf, AveragesTheChannelsWithIntegerDivision) {
    // (255 + 115 + 50) / 3 = 140, and (1 + 1 + 0) / 3 truncates to 0.
    EXPECT_EQ(greyOf({255, 115, 50}), (Rgb{140, 140, 140}));
    EXPECT_EQ(greyOf({1, 1, 0}), (Rgb{0, 0, 0}));
    EXPECT_EQ(greyOf({255, 255, 255}), (Rgb{255, 255, 255}));
}

TEST(SurfaceStateGuard, PutsPenBrushAndFontBack) {
    RecordingSurface rec(10, 10);
    const Pen pen{{1, 2, 3}, 4, PenStyle::Dotted, PenMode::Xor};
    rec.set_pen(pen);
    {
        // On leaving the scope the guard restores the pen, the default solid brush and the black
        // font colour.
        SurfaceStateGuard guard(rec);
        rec.set_pen(Pen{});
        rec.set_brush_style(BrushStyle::Clear);
        rec.set_font_colour({9, 9, 9});
    }
    EXPECT_EQ(rec.pen(), pen);
    EXPECT_EQ(rec.brush().style, BrushStyle::Solid);
    EXPECT_EQ(rec.font().colour, (Rgb{0, 0, 0}));
}

TEST(NullSurface, MeasuresTextWithoutDrawing) {
    NullSurface s(100, 100);
    Font f;
    f.height = 20;
    s.set_font(f);
    EXPECT_EQ(s.text_width(""), 0);
    EXPECT_GT(s.text_width("Hydrales"), s.text_width("Hy"));
    // Accented letters count once, not per byte.
    EXPECT_EQ(s.text_width("\xc3\x89t\xc3\xa9"), s.text_width("Ete"));
    EXPECT_EQ(s.text_height("M"), 20);
    s.text_out(0, 0, "x");
    s.rectangle(0, 0, 5, 5);
    // NullSurface draws nothing, so read_pixel has no pixel to return.
    EXPECT_EQ(s.read_pixel(0, 0), std::nullopt);
}

}  // namespace
}  // namespace hydrales
