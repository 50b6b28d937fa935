/*
 * Tests the analysis table's standard column layout, optional extra columns read from a file,
 * column lookup by header with its prompt and halt paths, and adding, removing and renumbering
 * analysis rows. The view-rule tests check which cells take a group colour, the text colour chosen
 * for readability, the header block of each column and how many columns stay fixed after a header
 * double-click. The row count is one more than the analysis count, and an empty table still keeps
 * one blank analysis row.
 */
#include "core/table/analysis_table.h"

#include <gtest/gtest.h>

#include "core/app/user_prompt.h"
#include "core/table/cells.h"
#include "core/table/colour.h"
#include "core/table/view_rules.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

TEST(FreshTable, HasTheStandardColumnsAndOneBlankRow) {
    AnalysisTable t;
    // Columns run from 0 ("n") to 112 ("FI"), so extra columns start at 113.
    EXPECT_EQ(t.column_count(), 113);
    EXPECT_EQ(t.row_count(), 2);
    EXPECT_EQ(t.analysis_count(), 0);
    EXPECT_EQ(t.header(0), "n");
    EXPECT_EQ(t.header(1), "Nom");
    EXPECT_EQ(t.header(12), "TDS");
    EXPECT_EQ(t.header(28), "Ca");
    EXPECT_EQ(t.header(57), "H4SiO4");
    EXPECT_EQ(t.header(72), kRyznarLangelierHeader);
    EXPECT_EQ(t.header(112), "FI");
    EXPECT_EQ(t.group_column(), 4);
    EXPECT_EQ(t.balance_column(), 24);
    EXPECT_EQ(t.balance_percent_column(), 18);
}

TEST(FreshTable, ExtraColumnsFollowFI) {
    test::TempDir dir;
    // The comment line and the blank line are skipped and names are trimmed, so two columns are
    // added, at 113 and 114.
    test::write_bytes(dir / kExtraColumnsFile, "' comment\r\n  Uranium  \r\n\r\nRadon\r\n");
    AnalysisTable t(ParameterCatalogue::with_extras_file(dir / kExtraColumnsFile));
    ASSERT_EQ(t.column_count(), 115);
    EXPECT_EQ(t.header(113), "Uranium");
    EXPECT_EQ(t.header(114), "Radon");
}

TEST(ColumnIndex, MatchesTrimmedHeadersExactlyAndTheLastWins) {
    AnalysisTable t;
    ScriptedPrompt prompt("O");
    set_user_prompt(&prompt);
    // The argument is trimmed before an exact, case-sensitive match; an unknown header raises one
    // question, and the scripted answer lets the lookup return -1.
    EXPECT_EQ(t.column_index(" Ca "), 28);
    EXPECT_EQ(t.column_index("ca"), -1);  // case matters; the user chose to continue
    EXPECT_EQ(prompt.questions.size(), 1u);
    EXPECT_NE(prompt.questions[0].find("La colonne <ca> n'existe pas"), std::string::npos);
    const int dup = t.append_column("Ca");
    // With two equal headers the later column wins.
    EXPECT_EQ(t.column_index("Ca"), dup);
    EXPECT_EQ(t.column_index("   "), -1);
    set_user_prompt(nullptr);
}

TEST(ColumnIndex, CreateModeReusesOnlyAFullyEmptyColumn) {
    AnalysisTable t;
    t.create_missing_columns = true;
    t.set_analysis_count(2);
    const int blank_header_with_data = t.append_column("");
    t.set_cell(2, blank_header_with_data, "12.5");
    // In create mode an unknown header is not placed in a column whose header is blank but that
    // holds data; a new column is made and the data stays.
    const int created = t.column_index("Uranium");
    EXPECT_NE(created, blank_header_with_data);
    EXPECT_EQ(t.header(created), "Uranium");
    EXPECT_EQ(t.cell(2, blank_header_with_data), "12.5");

    const int empty_col = t.append_column("  ");
    // A column whose header is only spaces and that holds no data is reused for the new header.
    EXPECT_EQ(t.column_index("Radon"), empty_col);
}

TEST(ColumnIndex, NoHaltsAfterTheBeforeHaltHook) {
    AnalysisTable t;
    ScriptedPrompt prompt("N");
    set_user_prompt(&prompt);
    bool hook_ran = false;
    set_before_halt_hook([&] { hook_ran = true; });
    // The answer "N" runs the hook and then throws HaltRequested; the hook and prompt are reset
    // afterwards so later tests see neither.
    EXPECT_THROW(t.column_index("Uranium"), HaltRequested);
    EXPECT_TRUE(hook_ran);
    set_before_halt_hook(nullptr);
    set_user_prompt(nullptr);
}

TEST(AnalysisRows, InsertRemoveAndRenumber) {
    AnalysisTable t;
    t.insert_rows(1, 3);
    EXPECT_EQ(t.analysis_count(), 3);
    EXPECT_EQ(t.row_count(), 4);
    t.set_cell(1, 1, "A");
    t.set_cell(3, 1, "C");
    // Inserting one row at 2 shifts rows 2 and 3 down, so "C" moves from row 3 to row 4.
    t.insert_rows(2, 1);
    EXPECT_EQ(t.cell(4, 1), "C");
    t.renumber();
    // renumber writes each row's number into column 0 padded as format_analysis_number does, two
    // spaces per digit short of four: 4 gets six spaces.
    EXPECT_EQ(t.cell(4, 0), "      4");
    t.remove_rows(1, 4);
    EXPECT_EQ(t.analysis_count(), 0);
    EXPECT_EQ(t.row_count(), 2);  // an empty table keeps one blank analysis row
}

TEST(ViewRules, GroupColoursAndReadableText) {
    AnalysisTable t;
    t.set_analysis_count(2);
    t.set_cell(1, t.group_column(), "3");
    t.set_cell(2, t.group_column(), "x");
    // The fourth argument is the current row: a cell of a numeric group takes the colour except in
    // the current row, where only the group column does; a non-numeric group such as "x" and
    // column 1 take none.
    EXPECT_TRUE(cell_takes_group_colour(t, 1, t.group_column(), 1));
    EXPECT_TRUE(cell_takes_group_colour(t, 1, 0, 2));
    EXPECT_FALSE(cell_takes_group_colour(t, 1, 0, 1));  // the current row keeps its highlight
    EXPECT_FALSE(cell_takes_group_colour(t, 2, t.group_column(), 1));
    EXPECT_FALSE(cell_takes_group_colour(t, 1, 1, 2));
    t.set_cell(1, t.group_column(), "31");
    // A group of 31 gives colour index 0.
    EXPECT_EQ(group_colour_index(t, 1), 0);

    EXPECT_EQ(brightness(Rgb{255, 255, 255}), 255);
    EXPECT_EQ(readable_text_colour(Rgb{255, 255, 0}), (Rgb{0, 0, 0}));
    EXPECT_EQ(readable_text_colour(Rgb{0, 0, 255}), (Rgb{255, 255, 255}));
    // The low byte is red and the next is green, so 255 + 256 * 128 gives {255, 128, 0}.
    EXPECT_EQ(Rgb::from_number(255 + 256 * 128), (Rgb{255, 128, 0}));
}

TEST(ViewRules, HeaderBlocks) {
    AnalysisTable t;
    const auto b = header_blocks(t);
    EXPECT_EQ(b[static_cast<std::size_t>(t.find_column("Groupe"))], HeaderBlock::Identity);
    EXPECT_EQ(b[static_cast<std::size_t>(t.find_column("Piper"))], HeaderBlock::Selection);
    // TDS and Fer share the Identity block with Groupe, and IEB falls with the anions.
    EXPECT_EQ(b[static_cast<std::size_t>(t.find_column("TDS"))], HeaderBlock::Identity);
    EXPECT_EQ(b[static_cast<std::size_t>(t.find_column("pH"))], HeaderBlock::FieldMeasures);
    EXPECT_EQ(b[static_cast<std::size_t>(t.find_column("Mg"))], HeaderBlock::Cations);
    EXPECT_EQ(b[static_cast<std::size_t>(t.find_column("Fer"))], HeaderBlock::Identity);
    EXPECT_EQ(b[static_cast<std::size_t>(t.find_column("Cl"))], HeaderBlock::Anions);
    EXPECT_EQ(b[static_cast<std::size_t>(t.find_column("IEB"))], HeaderBlock::Anions);
}

TEST(FixedColumns, HeaderDoubleClickToggles) {
    // For the first columns, a double-click on the last fixed column unfixes it (n with 1 fixed
    // gives 0, Nom with 2 gives 1), any other fixes every column through it (Date with 1 gives 4);
    // other headers such as Ca leave the count unchanged.
    EXPECT_EQ(fixed_columns_after_header_double_click("n", 1), 0);
    EXPECT_EQ(fixed_columns_after_header_double_click("n", 2), 1);
    EXPECT_EQ(fixed_columns_after_header_double_click("Nom", 2), 1);
    EXPECT_EQ(fixed_columns_after_header_double_click("Nom", 0), 2);
    EXPECT_EQ(fixed_columns_after_header_double_click("Libellé", 3), 2);
    EXPECT_EQ(fixed_columns_after_header_double_click("Date", 1), 4);
    EXPECT_EQ(fixed_columns_after_header_double_click("Groupe", 5), 4);
    EXPECT_EQ(fixed_columns_after_header_double_click("Ca", 2), 2);
}

}  // namespace
}  // namespace hydrales
