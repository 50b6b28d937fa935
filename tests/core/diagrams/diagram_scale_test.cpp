/*
 * DiagramScale maps a logical space of 1000 units onto a width and height in pixels, truncating
 * integer division in both directions. It zooms by a factor of 1.2, refusing to grow past 2500 px
 * or shrink from 150 px or less. Example: toPixels(25) at width 997 is 25·997/1000 = 24.9, which
 * becomes 24.
 */
#include "core/diagrams/diagram_scale.h"

#include <gtest/gtest.h>

namespace hydrales {
namespace {

TEST(DiagramScale, ToPixelsTruncatesTowardsZero) {
    struct Case {
        int width;
        long long logical;
        int pixels;
    } cases[] = {{997, 25, 24},    {1000, 25, 25}, {1502, 9, 13}, {997, -25, -24},
                 {400, 1000, 400}, {0, 500, 0},    {2500, 1, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(DiagramScale(c.width, c.width).toPixels(c.logical), c.pixels)
            << c.logical << " at W=" << c.width;
}

TEST(DiagramScale, FromPixelsTruncatesAndIsZeroForAZeroWidth) {
    EXPECT_EQ(DiagramScale(0, 0).fromPixels(300), 0);
    EXPECT_EQ(DiagramScale(0, 500).fromPixels(-7), 0);
    // fromPixels is pixels·1000/width: 997 gives 1000 and 24 gives 24000/997 = 24.
    EXPECT_EQ(DiagramScale(997, 997).fromPixels(997), 1000);
    EXPECT_EQ(DiagramScale(997, 997).fromPixels(24), 24);  // 24000 div 997
    // fromPixels uses the width only: 300·1000/400 = 750.
    EXPECT_EQ(DiagramScale(400, 300).fromPixels(300), 750);
}

TEST(DiagramScale, ZoomInIsRefusedPast2500Pixels) {
    DiagramScale s(2100, 2100);
    // 2100·1.2 = 2520 exceeds the limit, so the refused zoom leaves the scale unchanged.
    EXPECT_FALSE(s.zoom_in());  // 2520 > 2500
    EXPECT_EQ(s, DiagramScale(2100, 2100));
    DiagramScale t(1000, 2090);
    EXPECT_FALSE(t.zoom_in());  // the height alone passes the limit
    EXPECT_EQ(t, DiagramScale(1000, 2090));
    DiagramScale u(1000, 900);
    EXPECT_TRUE(u.zoom_in());
    EXPECT_EQ(u, DiagramScale(1200, 1080));
}

TEST(DiagramScale, ZoomOutIsRefusedAt150PixelsOrLess) {
    DiagramScale s(151, 151);
    EXPECT_TRUE(s.zoom_out());
    // 151/1.2 = 125.8, truncated to 125. Since that is at or below 150, the next zoom-out is
    // refused.
    EXPECT_EQ(s, DiagramScale(125, 125));
    EXPECT_FALSE(s.zoom_out());
    EXPECT_EQ(s, DiagramScale(125, 125));
    DiagramScale edge(150, 900);
    // A width of 150 is enough to refuse, even though the height could still shrink.
    EXPECT_FALSE(edge.zoom_out());
}

TEST(DiagramScale, StartValueAndSquareOnTheLargerSide) {
    // The start value is 90 % of the given size: 1080 → 972.
    EXPECT_EQ(DiagramScale::start_value(1080), DiagramScale(972, 972));
    DiagramScale s(800, 972);
    s.make_square();
    EXPECT_EQ(s, DiagramScale(972, 972));
}

}  // namespace
}  // namespace hydrales
