// The group window: giving a group to one analysis or to a painted selection, the labels of the
// calling diagram, and the style grid with its colours kept in step across the diagrams.
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>

#include "core/groups/group_style_table.h"
#include "core/i18n/message_catalogue.h"
#include "core/table/analysis_table.h"
#include "gui/analysis_table_model.h"
#include "gui/analysis_table_view.h"
#include "gui/group_style_grid.h"
#include "gui/group_window.h"
#include "gui_fixture.h"

namespace hydrales::test {
namespace {

// Builds a main window with four analyses and reads table cells by column header, which the group
// window tests compare before and after each action.
class GroupWindowTest : public MainWindowTest {
  protected:
    // Four analyses: groups 1, 2, none, 3; group 2 is hidden on the diagrams.
    gui::MainWindow& window_with_analyses() {
        auto& w = open_window();
        auto& t = w.state().table;
        t.set_analysis_count(4);
        // Columns are looked up by header so the test does not depend on their positions.
        const int name = t.column_index("Nom"), group = t.column_index("Groupe");
        // The blanks around 2 check that the current group is found after trimming, while the cell
        // itself is left untouched.
        const char* groups[] = {"1", " 2 ", "", "3"};
        for (int r = 1; r <= 4; ++r) {
            t.set_cell(r, name, "S" + std::to_string(r));
            t.set_cell(r, group, groups[r - 1]);
        }
        // Clearing the Shown cell of group 2 in both diagrams' style tables hides that group on
        // both.
        for (auto* styles : {&w.state().piper.styles, &w.state().xy.styles})
            styles->set_cell(2, GroupStyleTable::kShownCol, "");
        // The window is told of the direct edits before any test opens the group window.
        w.table_changed();
        return w;
    }
    // Reads from the current window, so it follows the window made by window_with_analyses.
    std::string cell(const char* header, int row) {
        const auto& t = window->state().table;
        return t.cell(row, t.find_column(header));
    }
};

TEST_F(GroupWindowTest, OkGivesTheAnalysisTheSelectedGroupAndCloses) {
    auto& w = window_with_analyses();
    auto& gw = gui::group_window(w);
    // The letter names the clicked sub-diagram; calls without it are openings from the table.
    gw.open_for_analysis(StyleWindow::Piper, 2, 'A');
    ASSERT_TRUE(gw.isVisible());
    EXPECT_EQ(gw.selected_group(), 2);  // its current group, found with the blanks trimmed
    EXPECT_EQ(gw.findChild<QLabel*>("group_window_name")->text(), QStringLiteral("S2"));
    gw.select_group(7);
    // The spy starts after the opening, so only the redraws caused by Ok are counted.
    QSignalSpy redraw(&gw, &gui::GroupWindow::redraw_requested);
    gw.findChild<QPushButton*>("group_window_ok")->click();
    EXPECT_EQ(cell("Groupe", 2), "7");
    EXPECT_TRUE(w.state().modified);
    EXPECT_FALSE(gw.isVisible());
    EXPECT_GE(redraw.count(), 1);

    // An analysis without a group opens with no row chosen, and Ok then changes nothing.
    w.state().modified = false;
    // Row 3 has no group, so no row is chosen and give_group has nothing to write; the window
    // stays open and the table stays unmodified.
    gw.open_for_analysis(StyleWindow::Piper, 3);
    EXPECT_EQ(gw.selected_group(), 0);
    EXPECT_FALSE(gw.give_group());
    EXPECT_TRUE(gw.isVisible());
    EXPECT_EQ(cell("Groupe", 3), "");
    EXPECT_FALSE(w.state().modified);
    gw.close();
}

TEST_F(GroupWindowTest, ABatchSelectionRegroupsOnlyTheAnalysesDrawnOnTheDiagram) {
    auto& w = window_with_analyses();
    auto& gw = gui::group_window(w);
    QSignalSpy finished(&gw, &gui::GroupWindow::batch_finished);
    // All four rows are offered, but only the ones drawn on the Piper diagram can be regrouped.
    gw.open_for_selection(StyleWindow::Piper, {1, 2, 3, 4}, 'B');
    EXPECT_TRUE(gw.batch_mode());
    // In batch mode the number label shows message 549 instead of one analysis number.
    EXPECT_EQ(gw.findChild<QLabel*>("group_window_number")->text().toStdString(),
              message_text(549));
    gw.select_group(5);
    EXPECT_TRUE(gw.give_group());
    // Group 2 is hidden and row 3 has no group: neither was drawn, so neither was picked.
    EXPECT_EQ(cell("Groupe", 1), "5");
    EXPECT_EQ(cell("Groupe", 2), " 2 ");
    EXPECT_EQ(cell("Groupe", 3), "");
    EXPECT_EQ(cell("Groupe", 4), "5");
    EXPECT_EQ(finished.count(), 1);
    // Batch mode ends with the give, and batch_finished is emitted once.
    EXPECT_FALSE(gw.batch_mode());
}

TEST_F(GroupWindowTest, LabelButtonsChangeTheCallersLabelsOnly) {
    auto& w = window_with_analyses();
    auto& gw = gui::group_window(w);
    gw.open_for_analysis(StyleWindow::Piper, 1, 'B');  // the diamond is the L letter
    gw.findChild<QPushButton*>("group_window_show_label")->click();
    // The label goes to the Piper column only, as the letter L for this sub-diagram.
    EXPECT_EQ(cell("Piper", 1), "L");
    gw.open_for_selection(StyleWindow::Piper, {1, 4}, 'C');
    // Row 1 already had L, so adding C gives CL; row 4 had nothing and gets just C.
    gw.set_label(true);
    EXPECT_EQ(cell("Piper", 1), "CL");
    EXPECT_EQ(cell("Piper", 4), "C");
    // The XY window writes to the XY column and leaves the Piper labels as they were.
    gw.open_for_analysis(StyleWindow::Xy, 4, 'X');
    gw.set_label(true);
    EXPECT_EQ(cell("XY", 4).substr(0, 3), "oui");
    EXPECT_EQ(cell("Piper", 4), "C");

    // From the table there is no clicked sub-diagram: the label buttons stay off.
    gw.open_for_analysis(StyleWindow::Piper, 2);
    EXPECT_FALSE(gw.findChild<QPushButton*>("group_window_show_label")->isEnabled());
    gw.close();
}

TEST_F(GroupWindowTest, EveryLabelChangesOnlyAfterYesAndTheWindowClosesEitherWay) {
    auto& w = window_with_analyses();
    auto& gw = gui::group_window(w);
    // The scripted answers are taken in order: no for the first question, yes for the second.
    prompt = ScriptedPrompt("NO");
    set_user_prompt(&prompt);
    gw.open_for_analysis(StyleWindow::Piper, 1, 'A');
    gw.findChild<QPushButton*>("group_window_show_all")->click();
    // After No the window still closes, but no cell changes and the state is not marked modified.
    EXPECT_FALSE(gw.isVisible());
    EXPECT_EQ(cell("Piper", 2), "");
    EXPECT_FALSE(w.state().modified);
    gw.open_for_analysis(StyleWindow::Piper, 1, 'A');
    gw.findChild<QPushButton*>("group_window_show_all")->click();
    // After Yes all four rows get the same label, including the hidden group and the row without a
    // group.
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(cell("Piper", r), "CAL");
    EXPECT_TRUE(w.state().modified);
    EXPECT_EQ(prompt.questions.size(), 2u);
}

TEST_F(GroupWindowTest, StyleGridEditsReachEveryDiagramAndTheColourTable) {
    auto& w = window_with_analyses();
    auto& gw = gui::group_window(w);
    gw.open_for_analysis(StyleWindow::Xy, 1, 'X');
    gui::GroupStyleGrid* grid = gw.style_grid();
    auto& st = w.state();

    // A double-click on a check-box cell toggles it in the three copies.
    grid->cell_double_clicked(0, GroupStyleTable::kCrossCol);
    // The toggle reaches the Piper, XY and Riverside style tables alike.
    for (auto* styles : {&st.piper.styles, &st.xy.styles, &st.riverside_styles})
        EXPECT_EQ(styles->cell(1, GroupStyleTable::kCrossCol), "x");
    EXPECT_TRUE(st.modified);
    EXPECT_TRUE(gw.isVisible());  // toggling is not choosing a group

    // A typed legend goes to the legend table too.
    grid->item(3, GroupStyleTable::kLegendCol)->setText(QStringLiteral("Karst"));
    EXPECT_EQ(st.legend.legend(4), "Karst");
    EXPECT_EQ(st.piper.styles.cell(4, GroupStyleTable::kLegendCol), "Karst");

    // Right-click on "Gr." and "Bord": the chosen colour, or nothing when the chooser is closed.
    std::optional<Rgb> answer = Rgb{10, 20, 30};
    // The colour chooser is replaced by a hook so no dialog opens; returning the empty optional
    // plays a chooser closed without a choice.
    grid->choose_colour = [&](Rgb, const QString&) { return answer; };
    grid->cell_right_clicked(2, GroupStyleTable::kGroupCol);
    EXPECT_EQ(st.group_colours.fill(3), (Rgb{10, 20, 30}));
    grid->cell_right_clicked(2, GroupStyleTable::kBorderCol);
    EXPECT_EQ(st.group_colours.border(3), (Rgb{10, 20, 30}));
    const GroupColour before = st.group_colours.at(4);
    answer.reset();
    // With no answer, group 4's colours stay exactly as they were.
    grid->cell_right_clicked(3, GroupStyleTable::kGroupCol);
    EXPECT_EQ(st.group_colours.at(4), before);
    // The grid cell also shows the chosen fill colour as its background.
    EXPECT_EQ(grid->item(2, GroupStyleTable::kGroupCol)->background().color(), QColor(10, 20, 30));

    // F9 copies down only after Yes.
    prompt = ScriptedPrompt("NO");
    set_user_prompt(&prompt);
    // Grid row 27 is group 28; after the refusal group 29 keeps its 9.
    grid->copy_cell_down(27, GroupStyleTable::kSizeCol);
    EXPECT_EQ(st.xy.styles.cell(29, GroupStyleTable::kSizeCol), "9");
    grid->item(27, GroupStyleTable::kSizeCol)->setText(QStringLiteral("14"));
    grid->copy_cell_down(27, GroupStyleTable::kSizeCol);
    // After Yes, the 14 typed for group 28 reaches groups 28 to 30 in both tables, while group 27
    // above it keeps 9.
    for (int g = 28; g <= 30; ++g) {
        EXPECT_EQ(st.xy.styles.cell(g, GroupStyleTable::kSizeCol), "14");
        EXPECT_EQ(st.piper.styles.cell(g, GroupStyleTable::kSizeCol), "14");
    }
    EXPECT_EQ(st.xy.styles.cell(27, GroupStyleTable::kSizeCol), "9");
    gw.close();
}

TEST_F(GroupWindowTest, TheGroupsMenuOpensTheWindowOnTheCurrentAnalysis) {
    auto& w = window_with_analyses();
    action("action_group_of_analysis")->trigger();
    // No current index is set yet, so the menu only shows a message.
    EXPECT_EQ(prompt.messages.size(), 1u);  // no current analysis yet
    // Model rows count from 0, so row 3 is analysis 4, named S4 and in group 3.
    w.table_view().setCurrentIndex(w.table_model().index(3, 1));
    action("action_group_of_analysis")->trigger();
    auto& gw = gui::group_window(w);
    ASSERT_TRUE(gw.isVisible());
    EXPECT_EQ(gw.findChild<QLabel*>("group_window_name")->text(), QStringLiteral("S4"));
    EXPECT_EQ(gw.selected_group(), 3);
    gw.close();
}

TEST_F(GroupWindowTest, MovingTheMouseOverAStyleColumnShowsItsHelp) {
    auto& w = window_with_analyses();
    auto& gw = gui::group_window(w);
    gw.open_for_analysis(StyleWindow::Piper, 1);
    gui::GroupStyleGrid* grid = gw.style_grid();
    auto* help = gw.findChild<QLabel*>("group_window_help");
    ASSERT_NE(help, nullptr);
    // Moves the mouse to the centre of row 2's cell in the given column and returns the help
    // label's text.
    auto hover = [&](int col) {
        const QPoint at = grid->visualItemRect(grid->item(2, col)).center();
        QMouseEvent move(QEvent::MouseMove, at, grid->viewport()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &move);
        return help->text().toStdString();
    };
    // Each column's help is made of the listed catalogue messages, one per line.
    const struct {
        int col;
        std::vector<int> lines;
    } cases[] = {
        {GroupStyleTable::kShownCol, {661, 668}},
        {GroupStyleTable::kBorderCol, {659, 669}},
        {GroupStyleTable::kThicknessCol, {666, 670}},
        {GroupStyleTable::kLegendCol, {660, 671, 672}},
    };
    for (const auto& c : cases) {
        std::string expected;
        // Lines are joined with a newline between them and none before the first.
        for (int n : c.lines) expected += (expected.empty() ? "" : "\n") + message_text(n);
        EXPECT_EQ(hover(c.col), expected) << c.col;
    }
    gw.close();
}

}  // namespace
}  // namespace hydrales::test
