/*
 * Tests open_workbook_files, which opens one or more workbooks into a Dataset, and
 * open_dataset_in_workbook_command. Questions are answered by a ScriptedPrompt that PromptScope
 * installs for its lifetime. The fixture points the program directory at a temporary home and
 * stubs the file opener to report success. It also copies two fixture workbooks into a temporary
 * folder, so the tests work on copies. Results show what the caller should do next: nothing, show
 * a sheet chooser, or hand over to the dataset open.
 */
#include "core/exchange/workbook_open.h"

#include <gtest/gtest.h>

#include "core/app/program_dir.h"
#include "core/app/user_prompt.h"
#include "core/exchange/dataset_file.h"
#include "core/external/process.h"
#include "core/table/cells.h"
#include "core/text/strings.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

// Installs a prompt with scripted answers for the scope's lifetime and removes it on destruction,
// so a later test never sees leftover answers.
class PromptScope {
  public:
    explicit PromptScope(std::string answers = {}) : prompt(std::move(answers)) {
        set_user_prompt(&prompt);
    }
    ~PromptScope() { set_user_prompt(nullptr); }
    ScriptedPrompt prompt;
};

std::string cell(const AnalysisTable& t, int row, const std::string& header) {
    return std::string(trim_view(t.cell(row, t.find_column(header))));
}

class WorkbookOpenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        set_program_dir(home.path());
        // Stubbed to report success for any path.
        set_file_opener([](const std::filesystem::path&) { return true; });
        for (const char* f : {"lab_control.xlsx", "lab_report_two_sheets.ods"})
            std::filesystem::copy_file(test::data_dir() / "workbook" / f, dir / f);
    }
    void TearDown() override { set_file_opener(nullptr); }
    WorkbookOpenResult run(std::vector<std::filesystem::path> paths) {
        return open_workbook_files(std::move(paths), doc, settings, {}, {}, {}, log);
    }
    test::TempDir home, dir;
    ImportErrorLog log{home / "erreur_log.txt"};
    Dataset doc;
    Settings settings;
};

// Several files: the unit is asked once, the files are read in alphabetical order, the first
// fills the table and the next one is appended in group 2, each naming its group's legend.
TEST_F(WorkbookOpenTest, SeveralWorkbooksAreReadInOrderIntoTheirGroups) {
    PromptScope prompt("2");  // meq/L
    // Passed in reverse order, the files are still read alphabetically: lab_control.xlsx gives
    // analyses 1 and 2 and group 1's legend, and the .ods gives analyses 3 and 4.
    const auto r = run({dir / "lab_report_two_sheets.ods", dir / "lab_control.xlsx"});
    EXPECT_EQ(r.next, WorkbookOpenResult::Next::Nothing);
    EXPECT_EQ(r.files_read, 2);
    EXPECT_TRUE(r.modified);
    ASSERT_EQ(doc.table.analysis_count(), 4);
    EXPECT_EQ(cell(doc.table, 1, "Nom"), "P1");
    EXPECT_EQ(cell(doc.table, 3, "Nom"), "F1");
    EXPECT_EQ(doc.legend.legend(1), "lab_control.xlsx");
    EXPECT_EQ(doc.legend.legend(2), "lab_report_two_sheets.ods");
    // 12.4 meq/L of magnesium (z = 2, 24.305 g/mol).
    EXPECT_TRUE(test::near_rel(cell_number(cell(doc.table, 1, "Mg")), 12.4 / 2 * 24.305, 1e-3));
    // The folder of the opened files is remembered in the settings.
    EXPECT_EQ(settings.rep_xls, dir.path().string());
    EXPECT_NE(r.file_label.find(dir.path().string()), std::string::npos);
    // With several files, no recent-file entry is proposed.
    EXPECT_TRUE(r.recent_file.empty());
}

TEST_F(WorkbookOpenTest, OneWorkbookIsListedForTheSheetChooser) {
    PromptScope prompt;
    const auto r = run({dir / "lab_report_two_sheets.ods"});
    // A single workbook is not imported yet: the caller must let the user pick one of its sheets,
    // so the table stays empty.
    EXPECT_EQ(r.next, WorkbookOpenResult::Next::ShowSheetChooser);
    EXPECT_EQ(r.sheet_names, (std::vector<std::string>{"Rapport", "Campagne 2"}));
    EXPECT_EQ(r.file_label, "Tableur ( lab_report_two_sheets.ods )");
    EXPECT_EQ(r.recent_file, dir / "lab_report_two_sheets.ods");
    EXPECT_EQ(doc.table.analysis_count(), 0);
}

TEST_F(WorkbookOpenTest, ClosingTheUnitQuestionReadsNothing) {
    // An answer that is none of the offered choices counts as closing the question, and no file is
    // read.
    PromptScope prompt("x");
    const auto r = run({dir / "lab_report_two_sheets.ods", dir / "lab_control.xlsx"});
    EXPECT_EQ(r.files_read, 0);
    EXPECT_EQ(doc.table.analysis_count(), 0);
}

TEST_F(WorkbookOpenTest, TextOnlyModeHandsOverToTheDatasetOpen) {
    PromptScope prompt;
    // These two settings select the text-only spreadsheet mode, in which workbooks are not opened
    // and one message is shown.
    settings.tableur = "Texte";
    settings.librairie = "librairie texte";
    EXPECT_EQ(run({dir / "lab_control.xlsx"}).next, WorkbookOpenResult::Next::DatasetOpen);
    EXPECT_EQ(prompt.prompt.messages.size(), 1u);
}

// A dataset chosen in the workbook dialog: replace (Yes), append (No) or nothing (Cancel).
TEST_F(WorkbookOpenTest, DatasetFileReplacesOrAppendsOnTheUsersAnswer) {
    Dataset saved;
    saved.table.set_analysis_count(1);
    saved.table.set_cell(1, saved.table.find_column("Nom"), "Forage");
    write_dataset(dir / "base.hyd", saved);
    {
        PromptScope prompt;
        // Into an empty dataset the file loads without any question.
        EXPECT_TRUE(open_dataset_in_workbook_command(dir / "base.hyd", doc, false));
        EXPECT_TRUE(prompt.prompt.questions.empty());
    }
    // The scripted answers are consumed in order, one per call below, and give append, cancel and
    // replace in turn.
    PromptScope prompt("NEO");
    EXPECT_TRUE(open_dataset_in_workbook_command(dir / "base.hyd", doc, false));
    // Appended: one analysis already loaded plus one from the file.
    EXPECT_EQ(doc.table.analysis_count(), 2);
    // Cancelled: the call returns false and the table keeps its two analyses.
    EXPECT_FALSE(open_dataset_in_workbook_command(dir / "base.hyd", doc, false));
    EXPECT_EQ(doc.table.analysis_count(), 2);
    EXPECT_TRUE(open_dataset_in_workbook_command(dir / "base.hyd", doc, true));
    // Replaced: only the file's single analysis remains.
    EXPECT_EQ(doc.table.analysis_count(), 1);
    ASSERT_EQ(prompt.prompt.questions.size(), 3u);
}

}  // namespace
}  // namespace hydrales
