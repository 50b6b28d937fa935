/*
 * Checks extraction of one table column into one text column per group, headed by the group
 * numbers and legends, with the lines also written to a result file and a work file in a given
 * folder. Options choose the column, the '|' field, whether numbers are padded, and a width text.
 * The result carries ok, the lines and a message. Also checks the list of columns offered for
 * extraction and the confirmed writing of the column-header list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/group_extraction.h"
#include "core/app/user_prompt.h"
#include "core/groups/legend_table.h"
#include "core/table/analysis_table.h"
#include "core/table/cells.h"
#include "core/text/files.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

// Five analyses in groups 1, 2, 3, 2, 5 with calcium cells holding value|meq fields.
struct Fixture {
    // Group 5 has no legend, "n.d." is a non-numeric calcium cell, "12,5" uses a decimal comma,
    // and the labels mix text and numbers.
    Fixture() {
        t.set_analysis_count(5);
        const int ca = t.find_column("Ca"), lib = t.find_column("Libellé");
        const std::vector<std::string> groups{"1", "2", "3", "2", "5"};
        const std::vector<std::string> ca_cells{"40|1.996", "12,5|0.624", "n.d.", "8|0.4",
                                                "1|0.05"};
        const std::vector<std::string> labels{"F1", "7", "P3", "2,5", "x"};
        for (int r = 1; r <= 5; ++r) {
            t.set_cell(r, 1, "S" + std::to_string(r));
            t.set_cell(r, t.group_column(), groups[static_cast<std::size_t>(r - 1)]);
            t.set_cell(r, ca, ca_cells[static_cast<std::size_t>(r - 1)]);
            t.set_cell(r, lib, labels[static_cast<std::size_t>(r - 1)]);
        }
        legend.set_legend(1, "Karst");
        legend.set_legend(2, "Alluvions");
        legend.set_legend(3, "Socle");
    }
    AnalysisTable t;
    LegendTable legend;
    test::TempDir dir;
};

TEST(GroupExtraction, OneColumnPerGroupWithLegendSideBySide) {
    // The decimal separator is global, so it is set to '.' for padFixed to match the extracted
    // numbers.
    set_decimal_separator('.');
    Fixture f;
    ExtractionOptions o;
    o.column = "Ca";
    const auto r = extract_by_group(f.t, f.legend, o, f.dir.path());
    ASSERT_TRUE(r.ok) << r.message;
    // Header lines, then the values of each group in table order, then blanks.
    ASSERT_GE(r.lines.size(), 4u);
    // Only groups 1 to 3, the ones with legends, get a column; group 5's analysis does not appear.
    EXPECT_EQ(r.lines[0], "1      \t2      \t3     ");
    EXPECT_EQ(r.lines[1], "Karst \tAlluvions \tSocle");
    // First value of each group: 40, then "12,5" read as 12.5, and group 3's "n.d." left blank.
    EXPECT_EQ(r.lines[2], padFixed(40, 5, 2) + " \t" + padFixed(12.5, 5, 2) + " \t ");
    // Only group 2 has a second analysis (8); the other columns are blank.
    EXPECT_EQ(r.lines[3], " \t" + padFixed(8, 5, 2) + " \t");
    // m = 2 analyses in the largest group: lines up to m + 5 stay, later blank ones go.
    EXPECT_EQ(r.lines.size(), 7u);
    EXPECT_EQ(read_cp1252_lines(f.dir / kExtractionResultFile), r.lines);
    // The work file keeps one line more than the result file.
    EXPECT_EQ(read_cp1252_lines(f.dir / kExtractionWorkFile).size(), 8u);
    EXPECT_NE(r.message.find("extrait2.txt"), std::string::npos);
}

TEST(GroupExtraction, FieldChoiceAndPrecisionOff) {
    set_decimal_separator('.');
    Fixture f;
    ExtractionOptions o;
    o.column = "Ca";
    // Field 2 is the meq part after the '|'. Group 3's "n.d." has no such field and comes out
    // empty.
    o.field = 2;
    o.precision = false;
    auto r = extract_by_group(f.t, f.legend, o, f.dir.path());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.lines[2], "1.996 \t0.624 \t");
    o.column = "Libellé";
    o.field = 1;
    r = extract_by_group(f.t, f.legend, o, f.dir.path());
    // With precision off, labels are copied as text.
    EXPECT_EQ(r.lines[2], "F1 \t7 \tP3");
    o.precision = true;
    r = extract_by_group(f.t, f.legend, o, f.dir.path());
    // With precision on, the non-numeric labels F1 and P3 become blanks, while "7" and "2,5" are
    // padded as numbers.
    EXPECT_EQ(r.lines[2], "  \t" + padFixed(7, 5, 2) + " \t ");
    EXPECT_EQ(r.lines[3], " \t" + padFixed(2.5, 5, 2) + " \t");
}

TEST(GroupExtraction, GroupOneWithoutLegendLeavesAnEmptyFirstColumn) {
    Fixture f;
    // A legend of spaces only still gives group 1 a column, but every line then starts with an
    // empty first field.
    f.legend.set_legend(1, "  ");
    ExtractionOptions o;
    o.column = "Ca";
    const auto r = extract_by_group(f.t, f.legend, o, f.dir.path());
    ASSERT_TRUE(r.ok);
    for (const auto& line : r.lines) EXPECT_EQ(line.rfind(" \t", 0), 0u) << line;
}

TEST(GroupExtraction, FailuresSayWhyAndReachNoClipboard) {
    Fixture f;
    ExtractionOptions o;
    o.column = "Ca";
    // A non-numeric width fails before any output: no lines, the text quoted between <>, and an
    // empty result file.
    o.width_text = "5a";
    auto r = extract_by_group(f.t, f.legend, o, f.dir.path());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.lines.empty());
    EXPECT_NE(r.message.find("<5a>"), std::string::npos);
    EXPECT_EQ(read_file_bytes(f.dir / kExtractionResultFile), "");

    o.width_text = "5";
    LegendTable no_legends;
    // With no legend at all, no group column exists and the message says "Aucun résultat".
    r = extract_by_group(f.t, no_legends, o, f.dir.path());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("Aucun résultat"), std::string::npos);

    // A folder that does not exist makes the extraction fail with a message.
    r = extract_by_group(f.t, f.legend, o, f.dir / "missing" / "folder");
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.empty());
}

TEST(ExtractionColumns, IdentityFirstThenEveryColumnFromTemperature) {
    AnalysisTable t;
    // A fresh table offers "n", then "Libellé" at index 2 and "T°C" at index 3, and ends with the
    // table's last header.
    const auto cols = extraction_columns(t);
    ASSERT_GE(cols.size(), 5u);
    EXPECT_EQ(cols[0], "n");
    EXPECT_EQ(cols[2], "Libellé");
    EXPECT_EQ(cols[3], "T°C");
    EXPECT_EQ(cols.back(), t.header(t.column_count() - 1));
    // An empty extraction folder falls back to the program dir.
    EXPECT_EQ(extraction_directory("", "/prog"), std::filesystem::path("/prog"));
}

TEST(ExtraColumnList, WritesTheHeaderListAfterConfirmation) {
    test::TempDir dir;
    AnalysisTable t;
    ScriptedPrompt no("N");
    // Answering 'N' writes no list file.
    EXPECT_FALSE(write_extra_column_list(t, no, dir.path()).written);
    EXPECT_FALSE(std::filesystem::exists(dir / "liste_mots_reserves.txt"));
    ScriptedPrompt yes("O");
    const auto list = write_extra_column_list(t, yes, dir.path());
    ASSERT_TRUE(list.written) << list.error;
    const auto lines = read_cp1252_lines(list.list_file);
    // One header line and a blank line come first, then one line per column, with the 1-based
    // index padded, a tab and the header.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(t.column_count()) + 2);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "1  \tn");
    EXPECT_EQ(lines[3], "2  \tNom");
    EXPECT_TRUE(std::filesystem::exists(list.extras_file));
    // The clipboard copy uses CRLF line ends.
    EXPECT_NE(list.clipboard_text.find("2  \tNom\r\n"), std::string::npos);
}

}  // namespace
}  // namespace hydrales
