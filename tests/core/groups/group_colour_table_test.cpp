/*
 * Checks the default fill and border colours of the group colour table and the fallback to entry 0
 * for group numbers such as 31 and -1. Also checks the black-or-white text colour chosen over a
 * group's fill.
 */
#include "core/groups/group_colour_table.h"

#include <gtest/gtest.h>

#include "core/table/analysis_table.h"
#include "core/table/view_rules.h"

namespace hydrales {
namespace {

TEST(GroupColourTableTest, DefaultsAndOutOfRangeGroupsUseEntryZero) {
    GroupColourTable t;
    EXPECT_EQ(t.fill(0), (Rgb{255, 255, 255}));
    EXPECT_EQ(t.border(0), (Rgb{0, 0, 128}));
    EXPECT_EQ(t.fill(1), (Rgb{255, 115, 50}));
    EXPECT_EQ(t.fill(30), (Rgb{71, 145, 209}));
    EXPECT_EQ(t.border(30), (Rgb{13, 130, 115}));
    EXPECT_EQ(t.fill(31), t.fill(0));
    EXPECT_EQ(t.fill(-1), t.fill(0));
    t.set_fill(6, {1, 2, 3});
    t.set_border(6, {4, 5, 6});
    EXPECT_EQ(t.fill(6), (Rgb{1, 2, 3}));
    EXPECT_EQ(t.border(6), (Rgb{4, 5, 6}));
    // A write to an out-of-range group changes nothing, not even entry 0, which reads fall back
    // to.
    t.set_fill(31, {9, 9, 9});  // ignored
    EXPECT_EQ(t.fill(0), (Rgb{255, 255, 255}));
}

TEST(GroupColourTableTest, TextColourFollowsBrightnessOfTheGroupFill) {
    GroupColourTable t;
    // Group 6 (254,0,6): brightness 125 → white text; group 3 (255,229,61) → black.
    EXPECT_EQ(readable_text_colour(t.fill(6)), (Rgb{255, 255, 255}));
    EXPECT_EQ(readable_text_colour(t.fill(3)), (Rgb{0, 0, 0}));
}

}  // namespace
}  // namespace hydrales
