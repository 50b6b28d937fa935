/*
 * Checks how an analysis's symbol is built from its trimmed "Groupe" cell, the Piper style grid,
 * the legend and the colour table. Also checks how each colour mode changes symbol and text
 * colours. A row gets no symbol when its group cell is empty, is 31, or names a group that is not
 * shown.
 */
#include <gtest/gtest.h>

#include "core/groups/colour_mode.h"
#include "core/groups/group_style_table.h"
#include "group_fixture.h"

namespace hydrales {
namespace {

TEST(AnalysisSymbol, FollowsTheTrimmedGroupAndItsShownMark) {
    Dataset doc = test::named_document({"a", "b", "c", "d"});
    const int col = doc.table.find_column("Groupe");
    doc.table.set_cell(1, col, " 7 ");
    doc.table.set_cell(2, col, "31");
    doc.table.set_cell(3, col, "");
    doc.table.set_cell(4, col, "13");
    auto symbol = [&](int row, ColourMode mode = ColourMode::Colour) {
        return analysis_symbol(doc.table, row, doc.piper.styles, doc.legend, doc.colours, mode);
    };
    ASSERT_TRUE(symbol(1));
    EXPECT_EQ(symbol(1)->fill, (Rgb{52, 245, 244}));
    EXPECT_EQ(symbol(1)->border, (Rgb{10, 135, 137}));
    EXPECT_EQ(symbol(1)->sides, 9);
    // Group 31 and an empty cell give no symbol at all, unlike the colour table, which falls back
    // to entry 0 for 31.
    EXPECT_FALSE(symbol(2));
    EXPECT_FALSE(symbol(3));
    EXPECT_EQ(symbol(4)->sides, 0);  // group 13's default is a circle

    EXPECT_EQ(symbol(1, ColourMode::BlackAndWhite)->fill, (Rgb{255, 255, 255}));
    EXPECT_EQ(symbol(1, ColourMode::Grey)->fill, (Rgb{180, 180, 180}));
    EXPECT_EQ(symbol(1, ColourMode::Grey)->border, (Rgb{0, 0, 0}));

    doc.piper.styles.toggle(7, GroupStyleTable::kShownCol);
    EXPECT_FALSE(symbol(1));
}

TEST(ColourModes, TurnTextColoursAsTheModeSays) {
    EXPECT_EQ(mode_text_colour(ColourMode::BlackAndWhite, {255, 255, 255}), (Rgb{255, 255, 255}));
    // In black-and-white mode only pure white stays white; even 255,255,254 turns black.
    EXPECT_EQ(mode_text_colour(ColourMode::BlackAndWhite, {255, 255, 254}), (Rgb{0, 0, 0}));
    EXPECT_EQ(mode_text_colour(ColourMode::Grey, {30, 60, 91}), (Rgb{60, 60, 60}));
    EXPECT_EQ(mode_text_colour(ColourMode::Transparent, {30, 60, 91}), (Rgb{30, 60, 91}));
    EXPECT_EQ(colour_mode_from_index(1), ColourMode::BlackAndWhite);
    EXPECT_EQ(colour_mode_from_index(9), ColourMode::Colour);
}

// Repeats the colour table checks, adding entries 16 and 20 from the middle of the defaults.
TEST(GroupColourTable, HoldsTheDefaultsAndFallsBackToEntryZero) {
    GroupColourTable t;
    EXPECT_EQ(t.fill(0), (Rgb{255, 255, 255}));
    EXPECT_EQ(t.border(0), (Rgb{0, 0, 128}));
    EXPECT_EQ(t.fill(16), (Rgb{1, 231, 101}));
    EXPECT_EQ(t.border(20), (Rgb{124, 22, 86}));
    EXPECT_EQ(t.fill(30), (Rgb{71, 145, 209}));
    EXPECT_EQ(t.fill(31), t.fill(0));
}

}  // namespace
}  // namespace hydrales
