// Shapes the Qt back-end copies from their earlier drawings must leave the very pixels the
// painter would have drawn, whatever the pen mode, size, position or what lies underneath.
#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>
#include <QThreadPool>

#include "core/chem/ion_table.h"
#include "core/diagrams/drawing_helpers.h"
#include "core/diagrams/piper/piper_drawing.h"
#include "core/diagrams/render_start.h"
#include "core/exchange/dataset_file.h"
#include "every_operation.h"
#include "render/picture_export.h"
#include "render/qt_surface.h"
#include "render/svg_surface.h"

namespace hydrales {
namespace {

// The painter is ended before the image is returned, so everything drawn through the surface is in
// the pixels being compared; the only difference between the two renderings is the shape-reuse
// flag.
QImage draw_with(bool reuse, int w, int h, const std::function<void(PlotSurface&)>& draw) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QtPainterSurface s(painter, w, h, true, &image);
    s.set_shape_reuse(reuse);
    draw(s);
    painter.end();
    return image;
}

// The number of pixels that differ, and the first of them for the failure message.
std::pair<int, QPoint> differences(const QImage& a, const QImage& b) {
    // n++ == 0 holds only for the first differing pixel, so first is the earliest in row order,
    // and stays (-1, -1) when the pictures match; both images have the same size because they come
    // from draw_with with the same w and h.
    int n = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && n++ == 0) first = {x, y};
    return {n, first};
}

// The drawing runs twice, so it must draw the same thing each time; the lambdas below keep their
// random state inside, so both runs start again from the same seed.
void expect_same_pixels(int w, int h, const std::function<void(PlotSurface&)>& draw) {
    const QImage plain = draw_with(false, w, h, draw);
    const QImage reused = draw_with(true, w, h, draw);
    const auto [n, first] = differences(plain, reused);
    EXPECT_EQ(n, 0) << "first difference at " << first.x() << "," << first.y();
}

class ShapeReuse : public ::testing::Test {
  protected:
    void SetUp() override { ensure_gui_application(); }
};

// Every symbol look, circles in mask mode over coloured ground and crosses, each drawn at many
// places (some cut by the picture's edge), over shapes drawn earlier.
TEST_F(ShapeReuse, SymbolsCirclesAndLinesMatchThePainterPixelForPixel) {
    expect_same_pixels(420, 330, [](PlotSurface& s) {
        DiagramScale scale;
        begin_render(s, scale, RenderMode::File);
        // A coloured band puts non-white ground under part of the symbols, so mask-mode pens are
        // tested over colour as well as over white.
        s.set_brush({{0, 200, 220}, BrushStyle::Solid});
        s.fill_rect(0, 100, 420, 200);
        unsigned seed = 7;
        // next(n) returns a value in [0, n) from the upper bits of a linear congruential step.
        auto next = [&seed](unsigned n) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 16) % n);
        };
        for (int i = 0; i < 1500; ++i) {
            GroupSymbol g;
            // The moduli cycle the looks: 0 to 16 sides, sizes 6, 14, 22 and 30, thicknesses 1, 4
            // and 7.
            g.sides = i % 17;
            g.tilted = i % 2 == 0;
            g.opaque = i % 3 != 0;
            g.cross = i % 5 == 0;
            g.size_logical = 6 + i % 4 * 8;
            g.thickness_logical = 1 + i % 3 * 3;
            // The casts wrap modulo 256; at i = 10 the fill is (114, 110, 200).
            g.fill = {static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(i * 11), 200};
            g.border = {static_cast<std::uint8_t>(i * 5), 30, static_cast<std::uint8_t>(i * 3)};
            // x falls in [-20, 439] and y in [-20, 349], so some symbols lie partly outside the
            // 420 by 330 picture.
            const int x = next(460) - 20, y = next(370) - 20;
            draw_group_symbol(s, scale, x, y, g, {255, 255, 255});
            // Every fourth symbol gets a mask-mode ring of radius 3 to 42 and a cross; the brush
            // is set back to solid so later symbols are drawn as they would be without this
            // branch.
            if (i % 4 == 0) {
                const int r = 3 + i % 40;
                s.set_pen({g.border, 1 + i % 3, PenStyle::Solid, PenMode::Mask});
                s.set_brush_style(BrushStyle::Clear);
                s.ellipse(x - r, y - r, x + r, y + r);
                s.set_brush_style(BrushStyle::Solid);
                draw_segment(s, {x - r, y}, {x + r, y});
                draw_segment(s, {x, y - r}, {x, y + r});
            }
            // Every seventh gets a line: dotted when i is an odd multiple of 7, dashed at i = 0,
            // 14, 28.
            if (i % 7 == 0) {
                s.set_pen(
                    {{0, 0, 0}, 1, i % 14 ? PenStyle::Dotted : PenStyle::Dashed, PenMode::Copy});
                draw_segment(s, {x, y}, {x + 30, y + 12});
            }
        }
    });
    // Three passes of every operation, so the second and third can copy shapes drawn in the first.
    expect_same_pixels(test::kDrawingWidth, test::kDrawingHeight, [](PlotSurface& s) {
        for (int k = 0; k < 3; ++k) test::draw_every_operation(s);
    });
}

TEST_F(ShapeReuse, PiperDiagramWithCirclesAndLabelsIsUnchanged) {
    Dataset doc;
    ASSERT_TRUE(read_dataset(
        std::filesystem::path(HYDRALES_SOURCE_DIR) / "examples" / "eaux_naturelles.hyd", doc,
        ReadMode::Complete));
    const IonTable ions;
    for (const bool area : {false, true}) {
        PiperOptions o;
        o.circles = true;
        o.circle_area = area;
        // The second rendering flips both circle_area and example_after, so each of the two option
        // sets is compared.
        o.example_after = !area;
        expect_same_pixels(700, 700, [&](PlotSurface& s) {
            DiagramScale scale;
            draw_piper(
                s, scale, RenderMode::File,
                {doc.table, ions, doc.legend, doc.colours, doc.piper, &doc.labels, o, "Arial"});
        });
    }
}

TEST_F(ShapeReuse, BitmapDrawnOnAPoolThreadPassesItsFailureBack) {
    // The rectangle is drawn before strict_integer throws, so the exception leaves a drawing
    // already under way and must still reach the caller as IntegerSettingError.
    EXPECT_THROW(render_image(40, 40,
                              [](PlotSurface& s) {
                                  s.rectangle(0, 0, 10, 10);
                                  (void)strict_integer("x");
                              }),
                 IntegerSettingError);
    // Called from a pool thread itself, the drawing runs where it is.
    QImage from_pool;
    QThreadPool::globalInstance()->start([&] {
        from_pool = render_image(40, 40, [](PlotSurface& s) {
            s.set_brush({{10, 20, 30}, BrushStyle::Solid});
            s.fill_rect(5, 5, 15, 15);
        });
    });
    // waitForDone makes the pool task's write to from_pool finish before the pixel is read.
    QThreadPool::globalInstance()->waitForDone();
    // Pixel (8, 8) lies inside the area filled from (5, 5), so it must carry the brush colour
    // exactly.
    EXPECT_EQ(from_pool.pixel(8, 8), qRgb(10, 20, 30));
}

TEST_F(ShapeReuse, SvgFinishGivesTheDocument) {
    // The group is left open; the test expects finish to return exactly the text document() gave
    // just before.
    SvgSurface s(100, 80, "a & b");
    s.begin_group("part");
    test::draw_every_operation(s);
    const std::string doc = s.document();
    EXPECT_EQ(s.finish(), doc);
}

}  // namespace
}  // namespace hydrales
