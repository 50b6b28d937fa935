/*
 * Checks the cell editing helpers for label letters and for the Stiff, Schoeller, XY and yes/no
 * columns. The Stiff and Schoeller helpers keep the table cells and a numbered entry list in step.
 * Each of their tests therefore checks the column text together with the list's entries and count.
 */
#include "core/groups/selection_columns.h"

#include <gtest/gtest.h>

#include "core/groups/label_letters.h"
#include "group_fixture.h"

namespace hydrales {
namespace {

// Reads one named column for every analysis, in row order.
std::vector<std::string> column(const Dataset& doc, const char* name) {
    std::vector<std::string> v;
    const int col = doc.table.find_column(name);
    for (int r = 1; r <= doc.table.analysis_count(); ++r) v.push_back(doc.table.cell(r, col));
    return v;
}

TEST(LabelLettersCell, DoubleClickCyclesAndLeavesOtherContent) {
    // A double-click cycles "" to CAL, C, A, L, CA, CL, AL and back to "". A cell outside the
    // cycle, such as CLA or x, stays as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"", "CAL"},  {"CAL", "C"}, {"C", "A"}, {"A", "L"},     {"L", "CA"},
        {"CA", "CL"}, {"CL", "AL"}, {"AL", ""}, {"CLA", "CLA"}, {"x", "x"},
    };
    for (const auto& [from, to] : cases) EXPECT_EQ(LabelLetters::cycle(from), to) << from;
}

TEST(LabelLettersCell, KeysToggleOneLetterAndRewriteInCalOrder) {
    struct Case {
        const char* cell;
        char key;
        std::optional<std::string> result;
    };
    // Keys are case-insensitive and the result is rewritten in C, A, L order, so "al" with C gives
    // CAL. A key that is not a label letter, such as X or 1, gives nullopt.
    const Case cases[] = {
        {"CLA", 'A', "CL"}, {"CLA", 'c', "AL"},        {"", 'l', "L"},          {"L", 'C', "CL"},
        {"al", 'C', "CAL"}, {"CA", 'X', std::nullopt}, {"", '1', std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LabelLetters::toggle_key(c.cell, c.key), c.result) << c.cell;
    // Letter 'B' adds, removes and tests for L.
    EXPECT_EQ(LabelLetters::add("C", 'B'), "CL");
    EXPECT_EQ(LabelLetters::remove("CAL", 'B'), "CA");
    EXPECT_TRUE(LabelLetters::shows("CLA", 'B'));
    EXPECT_FALSE(LabelLetters::shows("CA", 'L'));
}

TEST(StiffColumn, RemovingAPositionMovesTheLaterOnesDown) {
    Dataset doc = test::named_document({"a", "b", "c", "d", "e", "f"});
    // Positions follow the click order: row 6 is 1, row 2 is 2, row 4 is 3, row 1 is 4 and row 5
    // is 5.
    for (int r : {6, 2, 4, 1, 5}) ASSERT_TRUE(toggle_stiff_cell(doc.table, doc.stiff, r));
    EXPECT_EQ(column(doc, "Stiff"), (std::vector<std::string>{"4", "2", "", "3", "5", "1"}));
    // Removing position 3 moves positions 4 and 5 down to 3 and 4, in both the cells and the
    // entries, and the freed last entry is reset.
    ASSERT_TRUE(toggle_stiff_cell(doc.table, doc.stiff, 4));  // position 3 of 5
    EXPECT_EQ(column(doc, "Stiff"), (std::vector<std::string>{"3", "2", "", "", "4", "1"}));
    EXPECT_EQ(doc.stiff.entries_in_use, 4);
    EXPECT_EQ(doc.stiff.entries[2], (SelectionEntry{"3", 1}));
    EXPECT_EQ(doc.stiff.entries[3], (SelectionEntry{"4", 5}));
    EXPECT_EQ(doc.stiff.entries[4], SelectionEntry{});
}

TEST(StiffColumn, RefusesAFortyFirstPositionAndFillsFromTheCurrentRow) {
    std::vector<std::string> names(45, "w");
    Dataset doc = test::named_document(names);
    // Filling from row 3 numbers rows 3 to 42 as 1 to 40 and stops at the limit of 40.
    fill_stiff_column(doc.table, doc.stiff, 3, true);
    EXPECT_EQ(doc.stiff.entries_in_use, 40);
    EXPECT_EQ(column(doc, "Stiff")[2], "1");
    EXPECT_EQ(column(doc, "Stiff")[41], "40");
    EXPECT_FALSE(toggle_stiff_cell(doc.table, doc.stiff, 44));
    EXPECT_EQ(column(doc, "Stiff")[43], "");
    fill_stiff_column(doc.table, doc.stiff, 1, false);
    EXPECT_EQ(doc.stiff.entries_in_use, 0);
    EXPECT_EQ(column(doc, "Stiff")[2], "");
}

TEST(SchoellerColumn, TakesTheLowestFreeSlotAndRefusesATwentySixth) {
    std::vector<std::string> names(30, "w");
    Dataset doc = test::named_document(names);
    for (int r = 1; r <= 3; ++r) toggle_schoeller_cell(doc.table, doc.schoeller, r);
    // Slots are reused: after row 2 frees slot 2, row 10 takes it rather than slot 4.
    toggle_schoeller_cell(doc.table, doc.schoeller, 2);  // frees slot 2
    toggle_schoeller_cell(doc.table, doc.schoeller, 10);
    EXPECT_EQ(doc.table.cell(10, doc.table.find_column("Schoeller")), "2");
    EXPECT_EQ(doc.schoeller.entries[1], (SelectionEntry{"2", 10}));
    EXPECT_EQ(doc.schoeller.entries_in_use, 3);

    // Filling from row 2 renumbers from 1 there and clears row 1's earlier slot. It fills rows 2
    // to 26, up to the limit of 25.
    fill_schoeller_column(doc.table, doc.schoeller, 2, true);
    EXPECT_EQ(doc.schoeller.entries_in_use, 25);
    EXPECT_EQ(column(doc, "Schoeller")[0], "");
    EXPECT_EQ(column(doc, "Schoeller")[25], "25");
    EXPECT_FALSE(toggle_schoeller_cell(doc.table, doc.schoeller, 30));
    EXPECT_EQ(column(doc, "Schoeller")[29], "");
}

TEST(LabelColumns, XyAndYesCellsToggle) {
    Dataset doc = test::named_document({"a"});
    const int xy = doc.table.column_index("XY");
    toggle_xy_cell(doc.table, 1);
    EXPECT_EQ(doc.table.cell(1, xy), "oui");
    toggle_xy_cell(doc.table, 1);
    EXPECT_EQ(doc.table.cell(1, xy), "     ");
    // With a comma list, only the first field is toggled, after trimming, and the numbers after it
    // stay.
    doc.table.set_cell(1, xy, " oui ,12,30");
    toggle_xy_cell(doc.table, 1);
    EXPECT_EQ(doc.table.cell(1, xy), "     ,12,30");
    const int stat = doc.table.column_index("Stat");
    toggle_yes_cell(doc.table, 1, stat);
    EXPECT_EQ(doc.table.cell(1, stat), "oui");
    toggle_yes_cell(doc.table, 1, stat);
    EXPECT_EQ(doc.table.cell(1, stat), "");
}

}  // namespace
}  // namespace hydrales
