#include "core/diagrams/picture_size.h"

#include <gtest/gtest.h>

namespace hydrales {
namespace {

TEST(PictureSize, SquareDiagramsAre1502UnitsAt100PercentAndScaleWithTheField) {
    const int a = picture_base_width("Piper", 900, 900);
    EXPECT_EQ(a, 39720);
    EXPECT_EQ(picture_size(a, 100), (PictureSize{1502, 1502}));
    EXPECT_EQ(picture_size(a, 40), (PictureSize{600, 600}));
    EXPECT_EQ(picture_size(a, 200), (PictureSize{3004, 3004}));
    // A size field below 1 counts as 10 %.
    EXPECT_EQ(picture_size(a, 0), picture_size(a, 10));
    EXPECT_EQ(picture_size(a, -5), (PictureSize{150, 150}));
}

TEST(PictureSize, StiffAndStablerKeepTheProportionsOfTheirLastRender) {
    EXPECT_EQ(picture_base_width("Stiff", 1200, 600), 79440);
    EXPECT_EQ(picture_base_width("Stadler", 500, 1000), 19860);
    // Multiplying first keeps the width that dividing first lost: 39720 div 997 · 1000 would
    // be 39000, 1.8 % short.
    EXPECT_EQ(picture_base_width("Stiff", 1000, 997), 39839);
    EXPECT_EQ(picture_base_width("Stiff", 100000, 1), kMaxPictureBaseWidth);
    EXPECT_EQ(picture_base_width("Schoeller", 1200, 600), 39720);
    // A Stiff window never drawn has no proportions: the square base is taken, not a division
    // by zero.
    EXPECT_EQ(picture_base_width("Stiff", 0, 0), 39720);
    const auto s = picture_size(picture_base_width("Stiff", 1200, 600), 100);
    EXPECT_EQ(s, (PictureSize{3005, 1502}));  // 79440 · 100 div 2643 = 3005
}

TEST(PictureSize, PreviewWidthFollowsTheBaseWidth) {
    EXPECT_EQ(picture_preview_width(39720, 300), 300);
    EXPECT_EQ(picture_preview_width(79440, 300), 600);
}

TEST(PictureFileName, ChosenExtensionReplacesOrIsAppended) {
    struct Case {
        const char* typed;
        const char* ext;
        const char* expected;
    } cases[] = {{"carte", ".jpg", "carte.jpg"},
                 {"carte.emf", ".bmp", "carte.bmp"},
                 {"/tmp/piper.v2.wmf", ".emf", "/tmp/piper.v2.emf"},
                 {"/data/relev\xc3\xa9s.2024/carte", ".wmf", "/data/relev\xc3\xa9s.2024/carte.wmf"},
                 {"carte.", ".jpg", "carte.jpg"}};
    for (const auto& c : cases) EXPECT_EQ(picture_file_name(c.typed, c.ext), c.expected) << c.typed;
}

}  // namespace
}  // namespace hydrales
