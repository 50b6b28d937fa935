// Importing from the main window: text files (also handed over by the dataset open), the
// workbook-open command and its sheet chooser, and what a replacing import changes beside the
// table.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>

#include "core/exchange/dataset_file.h"
#include "core/exchange/workbook_file.h"
#include "core/exchange/workbook_import.h"
#include "core/groups/group_style_table.h"
#include "core/i18n/message_catalogue.h"
#include "core/table/analysis_table.h"
#include "core/table/cells.h"
#include "gui/command_groups.h"
#include "gui/sheet_chooser.h"
#include "gui_fixture.h"

namespace hydrales::test {
namespace {

// Looks up the column by its header and reads that cell of the 1-based analysis row. When
// find_column returns a negative index, it gives "<no column>" instead, so a missing header fails
// the comparison with a readable value.
std::string cell(const AnalysisTable& t, int row, const char* header) {
    const int col = t.find_column(header);
    return col >= 0 ? t.cell(row, col) : std::string("<no column>");
}

class ImportCommandsTest : public MainWindowTest {
  protected:
    // The window, with the desktop's opener replaced by a list of the files it was given.
    gui::MainWindow& open_window() {
        auto& w = MainWindowTest::open_window();
        // From here on, every path handed to the desktop opener is appended to opened and reported
        // as opened. "Voir Excel" can then be checked by the path it was given.
        set_default_application_opener([this](const std::filesystem::path& p) {
            opened.push_back(p);
            return true;
        });
        return w;
    }
    void TearDown() override {
        // The opener lambda captures this, so it is removed before the fixture goes away.
        set_default_application_opener(nullptr);
        MainWindowTest::TearDown();
    }
    static std::filesystem::path fixture(const char* folder, const char* name) {
        // HYDRALES_SOURCE_DIR is a build-time macro, so fixtures are read from the source tree
        // under tests/data/<folder>/<name>.
        return std::filesystem::path(HYDRALES_SOURCE_DIR) / "tests" / "data" / folder / name;
    }
    // A workbook of `n` analyses with a "Groupe" column and two legend texts under it.
    std::filesystem::path grouped_workbook(int n) {
        MemorySheet sheet;
        sheet.add_row({"Nom", "Groupe", "Ca", "Mg", "Na", "K", "HCO3", "Cl", "SO4"});
        for (int i = 1; i <= n; ++i)
            sheet.add_row({"S" + std::to_string(i), std::to_string(1 + i % 2), "40", "10", "12",
                           "2", "150", "20", "30"});
        // A blank row, then two texts in the "Groupe" column. The chooser test expects them as the
        // legends of groups 1 and 2, not as analyses.
        sheet.add_row({});
        sheet.add_row({"", "Calcaires"});
        sheet.add_row({"", "Alluvions"});
        MemoryWorkbook book;
        // The first sheet has no header row. ASheetThatCannotBeImported selects it to make an
        // import fail.
        book.add_sheet("Résumé", MemorySheet({{"rien ici"}}));
        book.add_sheet("Analyses", std::move(sheet));
        const auto path = home / "grouped.xlsx";
        save_workbook(path, book);
        return path;
    }
    // A table of one analysis with a Schoeller slot and a Stiff position.
    void one_marked_analysis(gui::MainWindow& w) {
        auto& t = w.state().table;
        t.set_analysis_count(1);
        // Column 1 is "Nom" here: the tests read it back as cell(t, 1, "Nom").
        t.set_cell(1, 1, "Source A");
        t.set_cell(1, t.column_index("Schoeller"), "1");
        // These Schoeller marks let a test tell a replacing import, where entries_in_use drops to
        // 0, from a refused one, where it stays 1.
        w.state().schoeller.entries[0] = {"1", 1};
        w.state().schoeller.entries_in_use = 1;
    }
    std::vector<std::filesystem::path> opened;
};

TEST_F(ImportCommandsTest, ATextFileHandedOverByTheDatasetOpenReplacesTheTableAndIsComputed) {
    auto& w = open_window();
    one_marked_analysis(w);
    ASSERT_TRUE(gui::open_dataset_document(w, fixture("import", "lab_report_title_block.txt")));
    const auto& t = w.state().table;
    ASSERT_EQ(t.analysis_count(), 2);
    EXPECT_EQ(cell(t, 1, "Nom"), "F1");
    EXPECT_FALSE(cell(t, 1, "Balance").empty());  // the compute pass has run
    // The old table's selections went with it.
    EXPECT_EQ(w.state().schoeller.entries_in_use, 0);
    // Comparing find to 0 requires place_text to begin with this text, not merely contain it.
    EXPECT_EQ(w.state().place_text.find("Source du Pr"), 0u) << w.state().place_text;
    EXPECT_NE(w.findChild<QLabel*>("text_file_label")->text().indexOf("lab_report"), -1);
}

TEST_F(ImportCommandsTest, TextFilesThatCannotBeImportedLeaveTheTableAndSayWhy) {
    auto& w = open_window();
    for (const char* name : {"empty.txt", "binary.txt", "missing.txt"}) {
        SCOPED_TRACE(name);
        // The table and its mark are set again on each pass, so each file is judged against the
        // same starting table.
        one_marked_analysis(w);
        prompt.messages.clear();
        EXPECT_FALSE(gui::import_text_document(w, fixture("import", name)));
        // Exactly one message per refused file: the reason is given once.
        EXPECT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(w.state().table.analysis_count(), 1);
        EXPECT_EQ(cell(w.state().table, 1, "Nom"), "Source A");
        EXPECT_EQ(w.state().schoeller.entries_in_use, 1);
    }
}

TEST_F(ImportCommandsTest, OneWorkbookOpensTheSheetChooserAndItsChoicesImportTheSheet) {
    auto& w = open_window();
    const auto book = grouped_workbook(3);
    gui::open_workbook_command(w, {book});
    gui::SheetChooser& chooser = gui::sheet_chooser(w);
    ASSERT_TRUE(chooser.isVisible());
    EXPECT_FALSE(w.isEnabled());  // the main window waits for the chooser
    // The list shows both sheets. List items are 0-based, so item 1 is the second sheet,
    // "Analyses".
    ASSERT_EQ(chooser.sheet_list()->count(), 2);
    EXPECT_EQ(chooser.sheet_list()->item(1)->text(), QString::fromUtf8("Analyses"));

    // A row box that is not a whole number is refused before anything is read.
    chooser.select_sheet(2);
    chooser.set_range("deux", "");
    chooser.process_button()->click();
    EXPECT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_EQ(w.state().table.analysis_count(), 0);

    // Empty range boxes take the whole sheet.
    chooser.set_range("", "");
    chooser.set_unit(ImportUnit::MeqPerLitre);
    chooser.process_button()->click();
    const auto& t = w.state().table;
    ASSERT_EQ(t.analysis_count(), 3);
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_TRUE(w.isEnabled());
    // 40 meq/L of Ca (z = 2, 40.08 g/mol) is 801.6 mg/L.
    EXPECT_NEAR(cell_number(cell(t, 1, "Ca")), 801.6, 0.1);
    // The texts under the "Groupe" column became the legends of groups 1 and 2.
    EXPECT_EQ(w.state().legend.legend(1), "Calcaires");
    EXPECT_EQ(w.state().legend.legend(2), "Alluvions");
    // The new legend also reaches the Piper group-style grid, not only the legend table.
    EXPECT_EQ(w.state().piper.styles.cell(2, GroupStyleTable::kLegendCol), "Alluvions");
    // A small table goes on the Stiff and Schoeller diagrams whole.
    EXPECT_EQ(w.state().stiff.entries_in_use, 3);
    EXPECT_EQ(w.state().schoeller.entries_in_use, 3);
    // The Stiff column holds each analysis's position, so analysis 3 is marked "3".
    EXPECT_EQ(cell(t, 3, "Stiff"), "3");
    EXPECT_FALSE(cell(t, 1, "Balance").empty());

    // "Voir Excel" opens the workbook imported last.
    EXPECT_TRUE(gui::view_last_workbook(w));
    ASSERT_EQ(opened.size(), 1u);
    // The recorded path is the workbook's own path as imported.
    EXPECT_EQ(opened[0], book);
}

TEST_F(ImportCommandsTest, ASheetThatCannotBeImportedKeepsTheChooserAndTheTable) {
    auto& w = open_window();
    one_marked_analysis(w);
    const auto book = grouped_workbook(2);
    gui::open_workbook_command(w, {book});
    gui::SheetChooser& chooser = gui::sheet_chooser(w);
    ASSERT_TRUE(chooser.isVisible());
    chooser.select_sheet(1);  // a sheet without any header
    prompt.messages.clear();
    // The import is called directly, not through the button, so its false result can be checked.
    EXPECT_FALSE(gui::import_chosen_sheet(w));
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_EQ(cell(w.state().table, 1, "Nom"), "Source A");
    EXPECT_EQ(w.state().schoeller.entries_in_use, 1);
    // Closing the chooser without importing is enough to enable the main window again.
    chooser.close();
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(ImportCommandsTest, SeveralWorkbooksAreImportedInTurnAndNameTheirGroups) {
    auto& w = open_window();
    // Both copies go under names that sort a before b. The call below passes b first, so the
    // expected row order shows the paths are sorted.
    const auto a = home / "a_control.xlsx";
    const auto b = home / "b_report.ods";
    std::filesystem::copy_file(fixture("workbook", "lab_control.xlsx"), a);
    std::filesystem::copy_file(fixture("workbook", "lab_report_two_sheets.ods"), b);
    // One answer serves the single unit question asked for all the files; "1" picks mg/L.
    prompt = ScriptedPrompt("1");  // the unit question: mg/L
    set_user_prompt(&prompt);
    gui::open_workbook_command(w, {b, a});
    const auto& st = w.state();
    // With several files no sheet is chosen by hand, so the chooser stays hidden.
    EXPECT_FALSE(gui::sheet_chooser(w).isVisible());
    ASSERT_EQ(st.table.analysis_count(), 4);
    EXPECT_EQ(cell(st.table, 1, "Nom"), "P1");  // alphabetical order of the paths
    EXPECT_EQ(cell(st.table, 3, "Nom"), "F1");
    // Each file becomes one group, and its legend is the file name with its extension.
    EXPECT_EQ(st.legend.legend(1), "a_control.xlsx");
    EXPECT_EQ(st.legend.legend(2), "b_report.ods");
    EXPECT_TRUE(st.modified);
}

TEST_F(ImportCommandsTest, ADatasetChosenInTheWorkbookCommandIsReadWithItsOwnGroupsAndComputed) {
    auto& w = open_window();
    const auto example =
        std::filesystem::path(HYDRALES_SOURCE_DIR) / "examples" / "eaux_naturelles.hyd";
    Dataset expected;
    // The same file is read directly with read_dataset, giving the reference for the legend and
    // the diagram selections compared below.
    ASSERT_TRUE(read_dataset(example, expected, ReadMode::Complete).ok);
    gui::open_workbook_command(w, {example});
    const auto& st = w.state();
    EXPECT_FALSE(gui::sheet_chooser(w).isVisible());
    ASSERT_EQ(st.table.analysis_count(), 48);
    EXPECT_EQ(st.legend, expected.legend);
    EXPECT_EQ(st.schoeller.entries_in_use, expected.schoeller.entries_in_use);
    EXPECT_EQ(st.stiff.entries_in_use, expected.stiff.entries_in_use);
    EXPECT_FALSE(cell(st.table, 1, "Balance").empty());
    EXPECT_NE(w.windowTitle().indexOf("eaux_naturelles.hyd"), -1);
}

TEST_F(ImportCommandsTest, ClosingTheUnitQuestionOfSeveralFilesImportsNothing) {
    auto& w = open_window();
    // "x" is not one of the unit choices: the question counts as closed, so the table stays empty
    // and unmodified.
    prompt = ScriptedPrompt("x");
    set_user_prompt(&prompt);
    gui::open_workbook_command(w, {fixture("workbook", "lab_control.xlsx"),
                                   fixture("workbook", "lab_report_two_sheets.xlsx")});
    EXPECT_EQ(w.state().table.analysis_count(), 0);
    EXPECT_FALSE(w.state().modified);
}

TEST_F(ImportCommandsTest, WorkbookCommandsSayWhenThereIsNothingToDo) {
    auto& w = open_window();
    // The first call only checks that one message is given.
    EXPECT_FALSE(gui::view_last_workbook(w));  // nothing imported yet
    ASSERT_EQ(prompt.messages.size(), 1u);
    // With the text-only spreadsheet preference, the refusal is message 897. The opener is still
    // never called.
    w.state().settings.tableur = "texte";
    prompt.messages.clear();
    EXPECT_FALSE(gui::view_last_workbook(w));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0], message_text(897));
    EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace hydrales::test
