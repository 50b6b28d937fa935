/*
 * Exercises the grouping commands on small named documents: matching analysis names against
 * comma-separated legend keys, proposing legends from shared names, and sorting, copying and
 * pasting legends. It also covers keeping the three style grids in step and double-click editing
 * of table cells. The undo tests chain commands on one document. undo_grouping reverts the latest
 * recorded command by analysis, and can_undo_grouping refuses once the table or legends no longer
 * fit that record. Every command is also checked to set the document's modified flag.
 */
#include "core/groups/grouping.h"

#include <gtest/gtest.h>

#include <functional>

#include "group_fixture.h"

namespace hydrales {
namespace {

using test::groups_of;
using test::named_document;

// One row of the matching table: the comparison and case setting, the legend put on group 4, the
// single analysis name, and whether that name should take group 4.
struct MatchCase {
    LegendComparison comparison;
    bool fold_case;
    std::string legend;
    std::string name;
    bool matches;
};

TEST(AssignGroupsFromLegends, ComparesKeysAsTheOptionsSay) {
    using C = LegendComparison;
    // Folding covers accents as well as case, and a name's surrounding spaces are ignored in
    // complete comparison. "rive" misses "La Rivière" because the folded name holds "riv" but not
    // "rive". Legends made only of commas and blanks match nothing, even by prefix.
    const MatchCase cases[] = {
        {C::Prefix, true, "Font", "Fontaine 1", true},
        {C::Prefix, true, "Font", "Font", true},
        {C::Prefix, true, "Font", "La Font", false},
        {C::Prefix, true, "font", "FONTAINE", true},
        {C::Prefix, false, "font", "FONTAINE", false},
        {C::Prefix, true, "Eté", "ÉTÉ 2024", true},
        {C::Complete, true, "source à l'évêché", "SOURCE A L'EVECHE", true},
        {C::Complete, true, "Puits", "Puits 2", false},
        {C::Complete, false, "Puits", "  Puits  ", true},
        {C::Complete, false, "été", "ete", false},
        {C::Contains, true, "ü", "Mühle", true},
        {C::Contains, true, "rive", "La Rivière", false},
        {C::Contains, true, "riv", "La Rivière", true},
        {C::Complete, true, "A,", "", false},
        {C::Contains, true, ", B", "xyz", false},
        {C::Prefix, true, " , ,", "anything", false},
    };
    for (const auto& c : cases) {
        Dataset doc = named_document({c.name});
        auto g = doc.groups();
        doc.legend.set_legend(4, c.legend);
        AssignFromLegendsOptions o;
        o.comparison = c.comparison;
        o.fold_case = c.fold_case;
        const auto res = assign_groups_from_legends(g, o);
        EXPECT_EQ(groups_of(doc)[0], c.matches ? "4" : "")
            << "legend '" << c.legend << "' name '" << c.name << "'";
        EXPECT_EQ(res.correspondences, c.matches ? 1 : 0);
    }
}

TEST(AssignGroupsFromLegends, SplitsAtCommasAndLetsLaterLegendsWin) {
    Dataset doc = named_document({"Alpha", "Beta", "Cyx", "Bob", "Zed"});
    auto g = doc.groups();
    // The key list splits into "A" and "B": the empty piece between the commas is skipped and the
    // spaces before B are trimmed.
    doc.legend.set_legend(1, "A,,  B");
    doc.legend.set_legend(2, "Bob");
    AssignFromLegendsOptions o;
    o.comparison = LegendComparison::Contains;
    const auto res = assign_groups_from_legends(g, o);
    // Bob first takes group 1 from key B, then group 2 from the later legend "Bob"; Cyx and Zed
    // contain no key.
    EXPECT_EQ(groups_of(doc), (std::vector<std::string>{"1", "1", "", "2", ""}));
    // Alpha (A), Beta (A and B), Bob (B, then Bob)
    EXPECT_EQ(res.correspondences, 5);
    // changes counts the three analyses whose group ends up different, not the five matches.
    EXPECT_EQ(res.changes, 3);
    EXPECT_EQ(res.message, "5  correspondances  trouvées et 3 modifications effectuées");
    EXPECT_TRUE(doc.modified);
}

TEST(AssignGroupsFromLegends, EmptiesFirstOrAddressesOnlyUngroupedAnalyses) {
    Dataset doc = named_document({"P1", "P2", "P3"});
    auto g = doc.groups();
    const int col = doc.table.find_column("Groupe");
    doc.table.set_cell(1, col, "7");
    doc.table.set_cell(2, col, "99");  // not a listed group: counts as ungrouped
    doc.legend.set_legend(3, "P");
    AssignFromLegendsOptions o;
    o.comparison = LegendComparison::Prefix;
    // With the Unassigned target, P1 keeps its listed group 7. P2, whose 99 is unlisted, and the
    // empty P3 both take group 3.
    o.target = GroupTarget::Unassigned;
    assign_groups_from_legends(g, o);
    EXPECT_EQ(groups_of(doc), (std::vector<std::string>{"7", "3", "3"}));

    doc.table.set_cell(1, col, "7");
    doc.legend.set_legend(3, "P3");
    o.comparison = LegendComparison::Complete;
    // Emptying first clears every group before matching, so P1 loses its 7 even though the target
    // is still Unassigned. changes is 2 because P3 holds 3 both before and after.
    o.empty_first = true;
    const auto res = assign_groups_from_legends(g, o);
    EXPECT_EQ(groups_of(doc), (std::vector<std::string>{"", "", "3"}));
    EXPECT_EQ(res.changes, 2);
}

TEST(LegendsFromNames, ProposesSharedNamesFromTheCurrentLegendRowOn) {
    Dataset doc = named_document({"P1", "Q", "P1", "", "Q", "R", "", "Q"});
    auto g = doc.groups();
    doc.legend.set_legend(1, "kept one");
    doc.legend.set_legend(2, "kept two");
    doc.legend.set_legend(3, "replaced");
    doc.legend.set_legend(30, "replaced too");
    LegendsFromNamesOptions o;
    o.legend_row = 3;
    // From legend row 3 on, the keys are the names shared by at least two analyses, in order of
    // first appearance: P1, Q and the empty name. R appears only once and is dropped.
    const auto res = legends_from_names(g, o);
    EXPECT_EQ(res.written, 3);
    EXPECT_EQ(res.comparison, LegendComparison::Complete);
    EXPECT_EQ(res.message, "3 groupes générés, composés au minimum de 2 échantillons");
    EXPECT_EQ(doc.legend.legend(1), "kept one");
    EXPECT_EQ(doc.legend.legend(2), "kept two");
    EXPECT_EQ(doc.legend.legend(3), "P1");
    EXPECT_EQ(doc.legend.legend(4), "Q");
    EXPECT_EQ(doc.legend.legend(5), "");  // the empty name is a key like any other
    // Legends after the last written one are emptied up to legend 30, while legends before
    // legend_row are kept.
    EXPECT_EQ(doc.legend.legend(6), "");
    EXPECT_EQ(doc.legend.legend(30), "");
    // The new legends are also copied into the legend column of the Piper and Riverside style
    // grids.
    EXPECT_EQ(doc.piper.styles.cell(4, GroupStyleTable::kLegendCol), "Q");
    EXPECT_EQ(doc.riverside_styles.cell(3, GroupStyleTable::kLegendCol), "P1");
}

TEST(LegendsFromNames, CutsKeysToTheirLeadingCharacters) {
    Dataset doc = named_document({"Éa1", "Éa2", "Éb1", "Éb2", "Éc"});
    auto g = doc.groups();
    LegendsFromNamesOptions o;
    // Cutting to two characters counts É as one character, giving the keys Éa, Éa, Éb, Éb and Éc.
    // Éc is alone and gets no legend, and the comparison switches to prefix.
    o.characters = "2";
    const auto res = legends_from_names(g, o);
    EXPECT_EQ(res.comparison, LegendComparison::Prefix);
    EXPECT_EQ(res.written, 2);
    EXPECT_EQ(doc.legend.legend(1), "Éa");
    EXPECT_EQ(doc.legend.legend(2), "Éb");
    EXPECT_EQ(doc.legend.legend(3), "");
}

TEST(LegendsFromNames, CountsOnlyTheFirstThirtyDistinctKeys) {
    std::vector<std::string> names = {"A", "A"};
    for (int k = 1; k <= 29; ++k) names.push_back("S" + std::to_string(k));
    names.push_back("S29");  // the 30th distinct key is still counted
    names.push_back("Late");
    names.push_back("Late");  // the 31st distinct key counts 0
    Dataset doc = named_document(names);
    auto g = doc.groups();
    // Only A and S29 reach two counted occurrences. Late also appears twice, but as the 31st
    // distinct key it counts none.
    const auto res = legends_from_names(g, {});
    EXPECT_EQ(res.written, 2);
    EXPECT_EQ(doc.legend.legend(1), "A");
    EXPECT_EQ(doc.legend.legend(2), "S29");
    EXPECT_EQ(doc.legend.legend(3), "");
}

TEST(NamesToLegends, GivesTheFirstAnalysesTheirOwnGroupAndLegend) {
    Dataset doc = named_document({"S1", "S2", "S3"});
    auto g = doc.groups();
    doc.legend.set_legend(4, "untouched");
    // By label, legends come from the "Libellé" cells and analysis r takes group r. Legend 4 has
    // no analysis of its own and is left untouched.
    names_to_legends(g, /*by_label=*/true);
    EXPECT_EQ(groups_of(doc), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(doc.legend.legend(2), "lab S2");
    EXPECT_EQ(doc.legend.legend(4), "untouched");
    EXPECT_EQ(doc.xy.styles.cell(3, GroupStyleTable::kLegendCol), "lab S3");
}

TEST(UndoGrouping, PutsBackEachCommandByAnalysisEvenAfterRowsMoved) {
    Dataset doc = named_document({"Apple", "Bean", "Avocado"});
    auto g = doc.groups();
    const int col = doc.table.find_column("Groupe");
    doc.table.set_cell(2, col, "5");
    doc.legend.set_legend(1, "kept");
    EXPECT_FALSE(can_undo_grouping(g));

    LegendsFromNamesOptions lo;
    lo.min_count = "1";
    lo.legend_row = 2;
    legends_from_names(g, lo);  // legends 2..4: Apple, Bean, Avocado
    doc.legend.set_legend(2, "A");
    doc.legend.set_legend(3, "");
    doc.legend.set_legend(4, "");
    AssignFromLegendsOptions o;
    o.comparison = LegendComparison::Prefix;
    // Prefix "A" puts Apple and Avocado in group 2, and Bean keeps its 5 since no key matches it.
    assign_groups_from_legends(g, o);
    EXPECT_EQ(groups_of(doc), (std::vector<std::string>{"2", "5", "2"}));

    // The user sorts the table: the third analysis comes first.
    std::swap(doc.table.row(1), doc.table.row(3));
    ASSERT_TRUE(can_undo_grouping(g));
    // Undo is matched by analysis, not by row, so after the swap both A names still lose group 2
    // and Bean keeps 5.
    ASSERT_TRUE(undo_grouping(g));
    EXPECT_EQ(groups_of(doc), (std::vector<std::string>{"", "5", ""}));
    // Legends were not touched by "Traiter ": they stay as the user left them.
    EXPECT_EQ(doc.legend.legend(2), "A");

    // The legends the user edited after the first command no longer fit its record.
    EXPECT_FALSE(can_undo_grouping(g));
    EXPECT_FALSE(undo_grouping(g));
    EXPECT_EQ(doc.legend.legend(2), "A");
    EXPECT_EQ(doc.legend.legend(1), "kept");
}

TEST(UndoGrouping, RefusesWhenAnAnalysisIsGoneOrRegrouped) {
    Dataset doc = named_document({"A1", "A2", "B1"});
    auto g = doc.groups();
    const int col = doc.table.find_column("Groupe");
    doc.legend.set_legend(1, "A");
    AssignFromLegendsOptions o;
    o.comparison = LegendComparison::Prefix;
    assign_groups_from_legends(g, o);
    doc.table.set_cell(2, col, "9");
    // A group changed by hand after the command blocks undo, and putting back the same value
    // allows it again.
    EXPECT_FALSE(can_undo_grouping(g));
    doc.table.set_cell(2, col, "1");
    EXPECT_TRUE(can_undo_grouping(g));
    doc.table.remove_rows(1, 1);
    // Removing an analysis that the command touched blocks undo. The refused undo leaves A2 with
    // group 1 and B1 empty.
    EXPECT_FALSE(can_undo_grouping(g));
    EXPECT_FALSE(undo_grouping(g));
    EXPECT_EQ(groups_of(doc), (std::vector<std::string>{"1", ""}));
}

TEST(UnassignAll, EmptiesEveryGroupUndoably) {
    Dataset doc = named_document({"A", "B"});
    auto g = doc.groups();
    const int col = doc.table.find_column("Groupe");
    doc.table.set_cell(1, col, "3");
    doc.table.set_cell(2, col, " 12 ");
    unassign_all(g);
    EXPECT_EQ(groups_of(doc), (std::vector<std::string>{"", ""}));
    ASSERT_TRUE(undo_grouping(g));
    // Undo restores the exact earlier text, spaces included. With nothing earlier recorded, no
    // further undo remains.
    EXPECT_EQ(groups_of(doc), (std::vector<std::string>{"3", " 12 "}));
    EXPECT_FALSE(can_undo_grouping(g));
}

TEST(SortLegends, SortsWithinTheRangeItTook) {
    Dataset doc = named_document({"A"});
    auto g = doc.groups();
    doc.legend.set_legend(1, "zeta");
    doc.legend.set_legend(2, "alpha");
    doc.legend.set_legend(3, "mu");
    doc.legend.set_legend(5, "beta");
    doc.legend.set_legend(30, "gamma");
    // Legends 2 to 30 are sorted with the non-empty ones packed first (alpha, beta, gamma, mu),
    // followed by the blanks. Legend 1 lies before the range and stays.
    sort_legends(g, 2);
    EXPECT_EQ(doc.legend.legend(1), "zeta");
    EXPECT_EQ(doc.legend.legend(2), "alpha");
    EXPECT_EQ(doc.legend.legend(3), "beta");
    EXPECT_EQ(doc.legend.legend(4), "gamma");
    EXPECT_EQ(doc.legend.legend(5), "mu");
    EXPECT_EQ(doc.legend.legend(6), "");
    EXPECT_EQ(doc.legend.legend(30), "");
    EXPECT_EQ(doc.piper.styles.cell(3, GroupStyleTable::kLegendCol), "beta");
}

TEST(LegendClipboard, CopiesUpToTwoEmptyLegendsAndPastesFromTheCurrentRow) {
    Dataset doc = named_document({"A"});
    auto g = doc.groups();
    doc.legend.set_legend(1, "one");
    doc.legend.set_legend(3, "three");
    doc.legend.set_legend(6, "six");
    // Legend 2 is copied as an empty line, but copying ends before legend 6, after the empty
    // legends 4 and 5. Each line ends with CR LF.
    EXPECT_EQ(copy_legends(doc.legend), "one\r\n\r\nthree\r\n");

    // Lines split at CR LF or a bare LF. Pasting from legend 29 fits only x and y before legend
    // 30, so z is dropped and 2 is returned.
    EXPECT_EQ(paste_legends(g, "x\r\ny\nz\r\n", 29), 2);
    EXPECT_EQ(doc.legend.legend(29), "x");
    EXPECT_EQ(doc.legend.legend(30), "y");
    EXPECT_EQ(doc.xy.styles.cell(30, GroupStyleTable::kLegendCol), "y");
}

TEST(StyleGrids, StayInStepWhenOneLosesFocus) {
    Dataset doc = named_document({"A"});
    auto g = doc.groups();
    set_style_cell(g, StyleWindow::Xy, 5, GroupStyleTable::kSizeCol, "14");
    set_style_cell(g, StyleWindow::Xy, 5, GroupStyleTable::kLegendCol, "Karst");
    ASSERT_TRUE(toggle_style_cell(g, StyleWindow::Xy, 5, GroupStyleTable::kCrossCol));
    // Toggling the cross column succeeds, while the size column cannot be toggled and returns
    // false.
    EXPECT_FALSE(toggle_style_cell(g, StyleWindow::Xy, 5, GroupStyleTable::kSizeCol));
    // Edits stay in the XY grid until it is spread, so Piper still holds 9.
    EXPECT_EQ(doc.piper.styles.cell(5, GroupStyleTable::kSizeCol), "9");
    spread_style_grid(g, StyleWindow::Xy);
    // Spreading copies the whole XY grid into the Piper and Riverside grids, and its legend column
    // into the legend table.
    EXPECT_EQ(doc.piper.styles, doc.xy.styles);
    EXPECT_EQ(doc.riverside_styles, doc.xy.styles);
    EXPECT_EQ(doc.legend.legend(5), "Karst");

    copy_style_down(g, StyleWindow::Piper, 28, GroupStyleTable::kGroupCol);
    // Copying the group column down from row 28 carries the fill colour to row 30 but not the
    // border.
    EXPECT_EQ(doc.colours.fill(30), doc.colours.fill(28));
    EXPECT_NE(doc.colours.border(30), doc.colours.border(28));
    copy_style_down(g, StyleWindow::Piper, 29, GroupStyleTable::kSidesCol);
    EXPECT_EQ(doc.piper.styles.cell(30, GroupStyleTable::kSidesCol), "1");
}

TEST(GroupingCommands, EverySetsTheModifiedFlag) {
    // Each command runs on a fresh two-analysis document, so the flag can only come from that one
    // command.
    const std::vector<std::pair<const char*, std::function<void(GroupDocument&)>>> commands = {
        {"toggle group", [](GroupDocument& g) { toggle_group_cell(g, 1, 3); }},
        {"group named", [](GroupDocument& g) { assign_group_to_named(g, 3); }},
        {"ungroup named", [](GroupDocument& g) { clear_groups_of_named(g); }},
        {"legends from names", [](GroupDocument& g) { legends_from_names(g, {}); }},
        {"names to legends", [](GroupDocument& g) { names_to_legends(g, false); }},
        {"process", [](GroupDocument& g) { assign_groups_from_legends(g, {}); }},
        {"unassign", [](GroupDocument& g) { unassign_all(g); }},
        {"paste", [](GroupDocument& g) { paste_legends(g, "a", 1); }},
        {"sort", [](GroupDocument& g) { sort_legends(g, 1); }},
        {"copy down", [](GroupDocument& g) { copy_legend_down(g, 1); }},
        {"spread legend", [](GroupDocument& g) { spread_legend(g); }},
        {"spread styles", [](GroupDocument& g) { spread_style_grid(g, StyleWindow::Piper); }},
        {"colour",
         [](GroupDocument& g) {
             set_group_colour(g, 2, true, {1, 2, 3});
         }},
        {"style text", [](GroupDocument& g) { set_style_cell(g, StyleWindow::Xy, 1, 4, "3"); }},
    };
    for (const auto& [name, command] : commands) {
        Dataset doc = named_document({"A", "B"});
        auto g = doc.groups();
        command(g);
        EXPECT_TRUE(doc.modified) << name;
    }
}

TEST(GroupCells, DoubleClickTogglesTheCurrentGroupAndNamedRowsStopAtAnEmptyName) {
    Dataset doc = named_document({"A", "B", "", "D"});
    auto g = doc.groups();
    // Double-clicking a group cell with current group 7 writes 7, and a second double-click on the
    // same group empties it.
    toggle_group_cell(g, 2, 7);
    EXPECT_EQ(groups_of(doc)[1], "7");
    toggle_group_cell(g, 2, 7);
    EXPECT_EQ(groups_of(doc)[1], "");
    // Named rows are filled from the top and stop at the first empty name, so D, after the blank
    // name, stays ungrouped.
    assign_group_to_named(g, 4);
    EXPECT_EQ(groups_of(doc), (std::vector<std::string>{"4", "4", "", ""}));
    // strip_group_cell keeps the leading digits. group_number trims spaces and gives 0 for text
    // that is not a number.
    EXPECT_EQ(strip_group_cell("12a"), "12");
    EXPECT_EQ(group_number(" 7 "), 7);
    EXPECT_EQ(group_number("x"), 0);
}

TEST(GroupCells, DoubleClickActsByColumnAndFlagsOnlyRealChanges) {
    struct Case {
        const char* header;
        std::string before, after;
        bool changed;
    };
    // Per column: Groupe toggles or replaces with current group 3, and Piper cycles its letters
    // but leaves CLA as it is. XY blanks its first field, Stat and Phreeq toggle "oui", and Nom
    // and TDS never change.
    const Case cases[] = {
        {"Groupe", "", "3", true},        {"Groupe", " 3 ", "", true},
        {"Groupe", "12", "3", true},      {"Piper", "", "CAL", true},
        {"Piper", "CLA", "CLA", false},   {"XY", "oui,2,3", "     ,2,3", true},
        {"Stat", "", "oui", true},        {"Phreeq", "oui", "", true},
        {"Nom", "Puits", "Puits", false}, {"TDS", "12", "12", false},
    };
    for (const Case& c : cases) {
        Dataset doc = named_document({"Puits"});
        auto g = doc.groups();
        const int col = doc.table.column_index(c.header);
        doc.table.set_cell(1, col, c.before);
        // The return value and the modified flag both report whether the cell text really changed.
        EXPECT_EQ(double_click_table_cell(g, doc.schoeller, doc.stiff, 1, col, 3), c.changed)
            << c.header << " " << c.before;
        EXPECT_EQ(doc.table.cell(1, col), c.after) << c.header << " " << c.before;
        EXPECT_EQ(doc.modified, c.changed) << c.header << " " << c.before;
    }
    // The Schoeller and Stiff cells keep their lists; rows outside the table change nothing.
    Dataset doc = named_document({"A", "B"});
    auto g = doc.groups();
    const int stiff = doc.table.column_index("Stiff");
    // A Stiff cell takes the next position from the Stiff list, so the first one is 1. Row 3 lies
    // past the two analyses and is refused.
    EXPECT_TRUE(double_click_table_cell(g, doc.schoeller, doc.stiff, 2, stiff, 1));
    EXPECT_EQ(doc.table.cell(2, stiff), "1");
    EXPECT_EQ(doc.stiff.entries_in_use, 1);
    EXPECT_FALSE(double_click_table_cell(g, doc.schoeller, doc.stiff, 3, stiff, 1));
}

}  // namespace
}  // namespace hydrales
