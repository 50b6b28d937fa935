// The editing controls of the main table, driven as a user would: typing in global input mode,
// the cell entry box, the keys of the table, its mouse questions and the panels.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/chem/composite_cell.h"
#include "core/i18n/message_catalogue.h"
#include "core/table/cells.h"
#include "gui/analysis_table_model.h"
#include "gui/analysis_table_view.h"
#include "gui/compute_controls.h"
#include "gui/table_editing_controls.h"
#include "gui_fixture.h"

namespace hydrales::test {
namespace {

using gui::MainWindow;
using gui::TableEditingControls;

class TableEditingTest : public MainWindowTest {
  protected:
    MainWindow& open() {
        MainWindow& w = open_window();
        // With '.' as the separator, typed commas become dots, so the tests can compare text such
        // as "200.5" and "13.5".
        set_decimal_separator('.');
        controls = w.findChild<TableEditingControls*>(QStringLiteral("table_editing_controls"));
        EXPECT_NE(controls, nullptr);
        w.show();
        return w;
    }
    // Two analyses of a calcium bicarbonate water, computed once.
    void fill_two_waters(MainWindow& w) {
        // Table rows start at 1. Column 0 holds the analysis number and column 1 the name. The
        // other values are placed by header.
        AnalysisTable& t = w.state().table;
        t.set_analysis_count(2);
        for (int r = 1; r <= 2; ++r) {
            t.set_cell(r, 0, format_analysis_number(r));
            t.set_cell(r, 1, r == 1 ? "Source" : "Forage");
            for (const auto& [h, v] : {std::pair{"T°C", "12"},
                                       {"pH", "7.4"},
                                       {"Ca", "80"},
                                       {"Mg", "10"},
                                       {"Na", "12"},
                                       {"K", "2"},
                                       {"HCO3", "250"},
                                       {"Cl", "20"},
                                       {"SO4", "30"},
                                       {"NO3", "8"}})
                t.set_cell(r, t.find_column(h), v);
        }
        w.table_changed();
        // The rows are computed once so that Balance and H3O+ have values. modified is cleared
        // afterwards, so that only the test's own edit can set it again.
        controls->recompute(true);
        w.state().modified = false;
    }
    QModelIndex cell(MainWindow& w, int row, const char* header) {
        // The model counts rows from 0 and the table from 1. For example, table row 2 is model row
        // 1.
        return w.table_model().index(row - 1, w.state().table.find_column(header));
    }
    std::string text(MainWindow& w, int row, const char* header) {
        return w.state().table.cell(row, w.state().table.find_column(header));
    }
    TableEditingControls* controls = nullptr;
};

TEST_F(TableEditingTest, TypingInGlobalModeRecomputesTheRowAndQuitAsksToSave) {
    MainWindow& w = open();
    fill_two_waters(w);
    const std::string balance_before = text(w, 1, "Balance");
    ASSERT_FALSE(balance_before.empty());

    w.findChild<QRadioButton*>(QStringLiteral("mode_global"))->click();
    // Global mode frees every column for typing. Cell mode keeps two fixed (see 669).
    EXPECT_EQ(w.state().table.fixed_columns, 0);
    gui::AnalysisTableView& view = w.table_view();
    view.setFocus();
    view.setCurrentIndex(cell(w, 1, "Na"));
    // The first key opens the cell editor already holding "2". The rest typed into it gives
    // "200,5", which is stored as "200.5". Only five characters are compared because the stored
    // text may carry more after the number.
    QTest::keyClick(&view, Qt::Key_2);
    auto* editor = view.findChild<QLineEdit*>(QStringLiteral("grid_cell_editor"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "00,5");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the delegate commits after the key

    EXPECT_EQ(text(w, 1, "Na").substr(0, 5), "200.5");
    // A changed Balance shows that the edit recomputed the row.
    EXPECT_NE(text(w, 1, "Balance"), balance_before);
    EXPECT_TRUE(w.state().modified);

    prompt = ScriptedPrompt("EN");  // cancel the save question, then stay
    // sortie returns false when the user stays. Its first question is two carriage returns
    // followed by message 99.
    EXPECT_FALSE(w.sortie());
    ASSERT_FALSE(prompt.questions.empty());
    EXPECT_EQ(prompt.questions.front(), "\r\r" + message_text(99));
}

TEST_F(TableEditingTest, AnEditRecomputesWithTheChoicesOfTheComputeControls) {
    MainWindow& w = open();
    fill_two_waters(w);
    gui::ComputeControls* compute = gui::find_compute_controls(w);
    ASSERT_NE(compute, nullptr);
    auto hydronium = [&] { return cell_number(cellField(text(w, 1, "H3O+"), 1)); };
    ASSERT_GT(hydronium(), 0);
    // With "sans" ticked, each later recompute sets H3O+ to 0. This holds even after a value of 1
    // has been typed into that cell.
    compute->without_hplus_box()->click();  // "sans": H3O+ and OH- count as 0
    ASSERT_EQ(hydronium(), 0);
    w.state().table.set_cell(1, w.state().table.find_column("H3O+"), "1");
    controls->recompute(true);
    EXPECT_EQ(hydronium(), 0);
}

TEST_F(TableEditingTest, CellModeKeepsTheGridReadOnlyExceptTheGroupColumn) {
    MainWindow& w = open();
    fill_two_waters(w);
    const auto& model = w.table_model();
    // In cell mode the grid refuses typing in Na, but the Groupe column stays editable.
    EXPECT_FALSE(model.flags(cell(w, 1, "Na")) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(cell(w, 1, "Groupe")) & Qt::ItemIsEditable);
    EXPECT_EQ(w.state().table.fixed_columns, 2);
}

TEST_F(TableEditingTest, CellEntryBoxStoresTheFormulaAndEscapeRestores) {
    MainWindow& w = open();
    fill_two_waters(w);
    gui::AnalysisTableView& view = w.table_view();
    view.setCurrentIndex(cell(w, 2, "Mg"));
    // Moving the cursor shows the cell's current value in the previous box.
    EXPECT_EQ(controls->previous_box()->text(), QStringLiteral("10"));
    controls->cell_entry()->setText(QString());
    QTest::keyClicks(controls->cell_entry(), "3*4,5");
    EXPECT_EQ(controls->cell_entry()->text(), QStringLiteral("3*4.5"));
    QTest::keyClick(controls->cell_entry(), Qt::Key_Return);
    // Return works out the formula 3*4.5 and stores 13.5 in field 1 of the cell. The result box
    // shows the same value.
    EXPECT_EQ(cellField(text(w, 2, "Mg"), 1), "13.5");
    EXPECT_EQ(controls->result_box()->text().left(4), QStringLiteral("13.5"));
    EXPECT_TRUE(w.state().modified);

    QTest::keyClick(&view, Qt::Key_Escape);
    // Escape on the table puts back the value that was there before the entry, 10.
    EXPECT_EQ(cellField(text(w, 2, "Mg"), 1), "10");
}

TEST_F(TableEditingTest, KeysClearFillAndCopyAfterTheirQuestions) {
    MainWindow& w = open();
    fill_two_waters(w);
    gui::AnalysisTableView& view = w.table_view();
    view.setCurrentIndex(cell(w, 1, "T°C"));
    // The cell is changed directly, so F9 has a known value, 15, to fill down into row 2.
    w.state().table.set_cell(1, w.state().table.find_column("T°C"), "15");
    prompt = ScriptedPrompt("O");
    QTest::keyClick(&view, Qt::Key_F9);
    EXPECT_EQ(text(w, 2, "T°C"), "15");
    QTest::keyClick(&view, Qt::Key_F8);
    // F8 copies the column with its header first, one line per row, with CRLF line ends.
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("T°C\r\n15\r\n15")));
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_EQ(text(w, 1, "T°C"), "");
    // Each of the three keys asks one question before it acts.
    EXPECT_EQ(prompt.questions.size(), 3u);
}

TEST_F(TableEditingTest, RightClickAsksTheColumnQuestion) {
    MainWindow& w = open();
    fill_two_waters(w);
    gui::AnalysisTableView& view = w.table_view();
    // The view must be scrolled first: visualRect of a cell outside the viewport gives a point the
    // click cannot reach.
    view.scrollTo(cell(w, 1, "XY"));
    prompt = ScriptedPrompt("O");
    QTest::mouseClick(view.viewport(), Qt::RightButton, {},
                      view.visualRect(cell(w, 1, "XY")).center());
    // Answering Yes to the column question writes "oui" into both rows.
    EXPECT_EQ(text(w, 1, "XY"), "oui");
    EXPECT_EQ(text(w, 2, "XY"), "oui");
    EXPECT_TRUE(w.state().modified);

    view.scrollTo(cell(w, 2, "Ca"));
    prompt = ScriptedPrompt("N");
    QTest::mouseClick(view.viewport(), Qt::RightButton, {},
                      view.visualRect(cell(w, 2, "Ca")).center());
    ASSERT_EQ(prompt.questions.size(), 1u);
    // On the Ca cell, the question names the water of that row. Answering No still leads to one
    // message.
    EXPECT_NE(prompt.questions[0].find("Forage"), std::string::npos);
    EXPECT_EQ(prompt.messages.size(), 1u);
}

TEST_F(TableEditingTest, InsertAndDeleteButtonsKeepTheCountLabelInStep) {
    MainWindow& w = open();
    fill_two_waters(w);
    w.table_view().setCurrentIndex(cell(w, 2, "Nom"));
    prompt = ScriptedPrompt("N");
    w.findChild<QPushButton*>(QStringLiteral("insert_analysis"))->click();
    EXPECT_EQ(w.state().table.analysis_count(), 3);
    EXPECT_EQ(w.table_model().rowCount(), 3);
    // The cursor lands on the new row, model row 2, and the table switches to global mode.
    EXPECT_EQ(w.table_view().currentIndex().row(), 2);
    EXPECT_TRUE(w.findChild<QRadioButton*>(QStringLiteral("mode_global"))->isChecked());

    w.table_view().setCurrentIndex(cell(w, 1, "Nom"));
    prompt = ScriptedPrompt("NO");
    w.findChild<QPushButton*>(QStringLiteral("delete_down"))->click();
    // With "NO", the analyses from row 1 down are deleted, so all three go. The model still shows
    // one empty row, and the count label shows 0.
    EXPECT_EQ(w.state().table.analysis_count(), 0);
    EXPECT_EQ(w.table_model().rowCount(), 1);
    EXPECT_NE(w.count_label()->text().toStdString().find('0'), std::string::npos);
}

TEST_F(TableEditingTest, SearchAndColumnButtonsMoveTheCursor) {
    MainWindow& w = open();
    fill_two_waters(w);
    w.table_view().setCurrentIndex(cell(w, 1, "Nom"));
    controls->search_box()->setText(QStringLiteral("forage"));
    // The search ignores case: "forage" finds "Forage". The cursor moves to view row 1, column 2.
    QTest::keyClick(controls->search_box(), Qt::Key_Return);
    EXPECT_EQ(w.table_view().currentIndex().row(), 1);
    EXPECT_EQ(w.table_view().currentIndex().column(), 2);
    w.findChild<QPushButton*>(QStringLiteral("column_anions"))->click();
    EXPECT_EQ(w.table_view().currentIndex().column(), w.state().table.find_column("HCO3"));
}

TEST_F(TableEditingTest, LargeTableHidesTheControlsAndGivesThemBack) {
    MainWindow& w = open();
    auto* panel = w.findChild<QWidget*>(QStringLiteral("table_editing_panel"));
    ASSERT_TRUE(panel->isVisible());
    // In large-table mode the editing panel and the cell entry are hidden and the menu action is
    // checked. Turning the mode off shows the panel again.
    controls->set_large_table(true);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(controls->cell_entry()->isVisible());
    EXPECT_TRUE(controls->large_table_action()->isChecked());
    controls->set_large_table(false);
    EXPECT_TRUE(panel->isVisible());
}

}  // namespace
}  // namespace hydrales::test
