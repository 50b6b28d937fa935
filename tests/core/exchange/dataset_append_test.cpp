/*
 * Exercises append_dataset, which reads a dataset file and adds its analyses after those already
 * in a table. Columns are matched by header without regard to case, and appended rows are
 * renumbered on from the table's current count. A refused file leaves the table's count and first
 * label as they were.
 */
#include <gtest/gtest.h>

#include "core/exchange/dataset_file.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

std::filesystem::path fixture(const std::string& name) {
    return test::data_dir() / "dataset" / name;
}

// One analysis whose number is right-aligned to seven characters, the same form the appended rows
// are expected to get when renumbered.
AnalysisTable table_with_one_analysis() {
    AnalysisTable t;
    t.set_analysis_count(1);
    t.set_cell(1, 0, "      1");
    t.set_cell(1, 1, "Source A");
    t.set_cell(1, t.find_column("Ca"), "95");
    return t;
}

TEST(DatasetAppend, MatchesHeadersWithoutRegardToCaseAndRenumbers) {
    AnalysisTable t = table_with_one_analysis();
    ASSERT_TRUE(append_dataset(fixture("append_other_case_headers.hyd"), t));
    ASSERT_EQ(t.analysis_count(), 3);  // the empty line among the rows is skipped
    EXPECT_EQ(t.cell(2, 0), "      2");
    EXPECT_EQ(t.cell(3, 0), "      3");
    EXPECT_EQ(t.cell(2, 1), "Source C");
    EXPECT_EQ(t.cell(2, 2), "karst");
    // Case-insensitive header matching puts values into the table's own Ca and Mg columns even
    // though the file spells those headers differently.
    EXPECT_EQ(t.cell(2, t.find_column("Ca")), "101");
    EXPECT_EQ(t.cell(3, t.find_column("Mg")), "33");
    EXPECT_EQ(t.column_count(), 113);  // "Inconnu" is not a column of the table
    EXPECT_EQ(t.cell(1, 1), "Source A");
}

TEST(DatasetAppend, ReadsTheOldLayoutUpToTheTildeLine) {
    AnalysisTable t;  // an empty table: its blank row becomes the first analysis
    ASSERT_TRUE(append_dataset(fixture("append_old_layout.hyd"), t));
    ASSERT_EQ(t.analysis_count(), 2);
    EXPECT_EQ(t.cell(1, 1), "Source E");
    EXPECT_EQ(t.cell(2, t.find_column("Ca")), "78");
}

// Each case copies its table, so the count and first label can be compared with the untouched
// original after the failed call.
TEST(DatasetAppend, RefusesBadFilesAndTooManyAnalysesBeforeChangingAnything) {
    AnalysisTable full;
    // One analysis below kMaxAnalyses, so appending the fixture's analyses goes past the limit and
    // must be refused as a whole, not cut short.
    full.set_analysis_count(kMaxAnalyses - 1);
    const struct {
        AnalysisTable table;
        std::filesystem::path path;
        std::string message_part;
    } cases[] = {
        {full, fixture("append_other_case_headers.hyd"), "au-delà de la limite de 10496"},
        {table_with_one_analysis(), fixture("foreign_first_line.hyd"),
         "il n'y pas <n,Nom,Libellé,Groupe...(1)"},
        {table_with_one_analysis(), fixture("data_count_past_end.hyd"), "annonce 12 ligne(s)"},
        {table_with_one_analysis(), fixture("binary.hyd"), "n'est pas un fichier texte"},
        {table_with_one_analysis(), fixture("absent.hyd"), "n'existe pas"},
    };
    for (const auto& c : cases) {
        AnalysisTable t = c.table;
        const ReadResult r = append_dataset(c.path, t);
        EXPECT_FALSE(r);
        EXPECT_NE(r.message.find(c.message_part), std::string::npos) << r.message;
        EXPECT_EQ(t.analysis_count(), c.table.analysis_count());
        EXPECT_EQ(t.cell(1, 1), c.table.cell(1, 1));
    }
}

}  // namespace
}  // namespace hydrales
