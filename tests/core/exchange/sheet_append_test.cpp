/*
 * Tests adding a sheet's analyses to an existing table with append_sheet, importing whole files
 * with import_file, and choosing the group for an appended sheet. SheetAppendTest reads sheet 1 of
 * a two-sheet workbook in SetUp, so its tests start from two analyses, while ImportFileTest starts
 * from an empty table. Both point the program directory at a temporary folder that also holds the
 * import error log. PromptScope installs a ScriptedPrompt as the global user prompt for its
 * lifetime, so scripted answers reply to the questions an import asks.
 */
#include "core/exchange/sheet_append.h"

#include <gtest/gtest.h>

#include "core/app/program_dir.h"
#include "core/app/user_prompt.h"
#include "core/exchange/workbook_file.h"
#include "core/external/process.h"
#include "core/table/cells.h"
#include "core/text/strings.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

class PromptScope {
  public:
    explicit PromptScope(std::string answers = {}) : prompt(std::move(answers)) {
        set_user_prompt(&prompt);
    }
    ~PromptScope() { set_user_prompt(nullptr); }
    ScriptedPrompt prompt;
};

std::filesystem::path fixture(const std::string& name) {
    return test::data_dir() / "workbook" / name;
}

std::string cell(const AnalysisTable& t, int row, const std::string& header) {
    return std::string(trim_view(t.cell(row, t.find_column(header))));
}

class SheetAppendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        set_program_dir(home.path());
        book = open_workbook(fixture("lab_report_two_sheets.ods"));
        ImportOptions first;
        SheetImport r = import_sheet(book.sheet(1), first, Settings{}, ParameterCatalogue{},
                                     HeaderSynonyms{}, log);
        ASSERT_TRUE(r.imported()) << r.message;
        table = std::move(r.table);
    }
    test::TempDir home;
    PromptScope prompt{"O"};
    // Declared after home, so home's folder exists when the log path is built from it.
    ImportErrorLog log{home / "erreur_log.txt"};
    MemoryWorkbook book;
    AnalysisTable table;
};

TEST_F(SheetAppendTest, SecondSheetJoinsInTheGivenGroupAfterTheTable) {
    // The table is changed in place: sheet 2's two analyses follow the fixture's rows in group 5,
    // and the earlier rows keep their values.
    const SheetAppend a =
        append_sheet(table, book.sheet(2), 5, {}, ParameterCatalogue{}, HeaderSynonyms{}, log);
    ASSERT_TRUE(a.appended) << a.message;
    EXPECT_EQ(a.added, 2);
    ASSERT_EQ(table.analysis_count(), 4);
    EXPECT_EQ(cell(table, 2, "Nom"), "F2");
    EXPECT_EQ(cell(table, 3, "Nom"), "S2-A");
    EXPECT_EQ(table.cell(4, table.find_column("n")), padFixed(4, 4, 0));
    EXPECT_EQ(cell(table, 4, "Groupe"), "5");
    EXPECT_EQ(cell(table, 4, "XY"), "oui");
    EXPECT_EQ(cell(table, 4, "Stat"), "");
    EXPECT_EQ(cell(table, 3, "Ca"), "50");
    EXPECT_DOUBLE_EQ(cell_number(cell(table, 1, "Ca")), 102.5);  // the table's rows kept
    EXPECT_DOUBLE_EQ(cell_number(cell(table, 2, "Ca")), 1234.5);
}

TEST_F(SheetAppendTest, FilterIsAnExactCaseSensitiveName) {
    ImportOptions options;
    options.filter = "S2-B";
    // An exact name adds only S2-B, as row 3; the same name in lower case matches nothing and
    // leaves the count at 3.
    ASSERT_TRUE(append_sheet(table, book.sheet(2), 3, options, {}, {}, log).appended);
    ASSERT_EQ(table.analysis_count(), 3);
    EXPECT_EQ(cell(table, 3, "Nom"), "S2-B");
    options.filter = "s2-b";
    EXPECT_EQ(append_sheet(table, book.sheet(2), 3, options, {}, {}, log).added, 0);
    EXPECT_EQ(table.analysis_count(), 3);
}

TEST_F(SheetAppendTest, SheetWithoutNameHeaderLeavesTheTable) {
    const AnalysisTable before = table;
    MemorySheet sheet({{"Ca", "Mg"}, {"12", "3"}});
    // With no Nom header the append is refused with a message, and the existing rows stay as they
    // were.
    const SheetAppend a = append_sheet(table, sheet, 2, {}, {}, {}, log);
    EXPECT_FALSE(a.appended);
    EXPECT_FALSE(a.message.empty());
    EXPECT_EQ(table.analysis_count(), before.analysis_count());
    EXPECT_EQ(cell(table, 2, "Nom"), "F2");
}

// Blank lines between analyses are no end of sheet as long as fewer than 91 follow each other.
TEST_F(SheetAppendTest, ManyBlankLinesBetweenAnalysesLoseNoAnalysis) {
    MemorySheet sheet;
    sheet.set_cell(1, 1, "Nom");
    sheet.set_cell(1, 2, "Na");
    // Analyses sit on even rows 2 to 240, each followed by one blank row, so the last lands at
    // table row 2 + 120 = 122.
    for (int k = 1; k <= 120; ++k) {
        std::string name = "P";
        name += std::to_string(k);
        sheet.set_cell(2 * k, 1, std::move(name));
        sheet.set_cell(2 * k, 2, "10");
    }
    const SheetAppend a = append_sheet(table, sheet, 4, {}, {}, {}, log);
    ASSERT_TRUE(a.appended);
    EXPECT_EQ(a.added, 120);
    EXPECT_EQ(cell(table, 122, "Nom"), "P120");
    // Every appended analysis lacks the other major ions: its group is emptied and logged.
    EXPECT_EQ(cell(table, 3, "Groupe"), "");
}

// Gives the group after a cell's value and wraps 30 to 1; a leading space is accepted, while an
// empty or non-numeric cell such as G2 gives 1.
TEST(NextAppendGroup, FollowsTheLastGroupAndWrapsAfterThirty) {
    EXPECT_EQ(next_append_group("4"), 5);
    EXPECT_EQ(next_append_group(" 30"), 1);
    EXPECT_EQ(next_append_group(""), 1);
    EXPECT_EQ(next_append_group("G2"), 1);
}

class ImportFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        set_program_dir(home.path());
        // Records each path the import asks to open and reports success, so tests can count
        // openings of the error log without launching anything; TearDown clears it.
        set_file_opener([this](const std::filesystem::path& p) {
            opened.push_back(p);
            return true;
        });
    }
    void TearDown() override { set_file_opener(nullptr); }
    // k is the file's position among the n files of one import; sheet picks which sheet of the
    // fixture is read.
    FileImportOutcome run(const std::string& name, int k, int n, int sheet = 1) {
        ImportOptions options;
        options.sheet_index = sheet;
        return import_file(table, fixture(name), k, n, options, Settings{}, {}, {}, log);
    }
    test::TempDir home;
    ImportErrorLog log{home / "erreur_log.txt"};
    AnalysisTable table;
    std::vector<std::filesystem::path> opened;
};

TEST_F(ImportFileTest, FirstFileReplacesOrAppendsAsTheUserSays) {
    PromptScope prompt("NE");
    // The table is empty, so the first file replaces it without asking anything.
    EXPECT_EQ(run("lab_control.xlsx", 1, 1), FileImportOutcome::Replaced);
    EXPECT_TRUE(prompt.prompt.questions.empty());
    ASSERT_EQ(table.analysis_count(), 2);
    // P1 lacks K and left its group: the log lists it and opens in the editor.
    EXPECT_EQ(opened.size(), 1u);

    // No: append, in the group after the last analysis's.
    table.set_cell(2, table.find_column("Groupe"), "7");
    // The table now holds analyses, so the user is asked: the first scripted answer, N, appends,
    // and the group follows the last analysis's 7.
    EXPECT_EQ(run("lab_report_two_sheets.xlsx", 1, 1, 2), FileImportOutcome::Appended);
    ASSERT_EQ(table.analysis_count(), 4);
    EXPECT_EQ(cell(table, 3, "Groupe"), "8");
    // Cancel: nothing read.
    EXPECT_EQ(run("lab_report_two_sheets.xlsx", 1, 1, 2), FileImportOutcome::Cancelled);
    EXPECT_EQ(table.analysis_count(), 4);
}

TEST_F(ImportFileTest, LaterFilesAppendInTheirOwnGroupAndBadFilesChangeNothing) {
    PromptScope prompt;
    EXPECT_EQ(run("lab_report_two_sheets.ods", 1, 3, 2), FileImportOutcome::Replaced);
    // A protected file is not read: the table keeps its two analyses and one message is shown.
    EXPECT_EQ(run("password_protected.ods", 2, 3), FileImportOutcome::NotImported);
    EXPECT_EQ(table.analysis_count(), 2);
    ASSERT_EQ(prompt.prompt.messages.size(), 1u);
    // The third of three files appends in group 3, matching its position, and its row 4 is S2-B,
    // as from the .ods sheet.
    EXPECT_EQ(run("lab_report_two_sheets.xls", 3, 3, 2), FileImportOutcome::Appended);
    ASSERT_EQ(table.analysis_count(), 4);
    EXPECT_EQ(cell(table, 4, "Nom"), "S2-B");
    EXPECT_EQ(cell(table, 4, "Groupe"), "3");
    EXPECT_TRUE(opened.empty());  // nothing logged
}

}  // namespace
}  // namespace hydrales
