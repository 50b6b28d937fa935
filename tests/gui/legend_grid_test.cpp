// The legend of the groups beside the main table and the automatic grouping commands, driven
// through their widgets on a small table: the clipboard buttons, F9, the colour cells, the
// double-click of a "Groupe" cell, "Traiter " and its undo, "désaffecter tout", and the two
// commands that write legends from the names.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "core/groups/group_style_table.h"
#include "core/i18n/message_catalogue.h"
#include "core/table/analysis_table.h"
#include "gui/analysis_table_model.h"
#include "gui/analysis_table_view.h"
#include "gui/command_groups.h"
#include "gui/grouping_panel.h"
#include "gui/legend_grid.h"
#include "gui/message_dialog.h"
#include "gui_fixture.h"

namespace hydrales::test {
namespace {

class LegendGridTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        auto& w = open_window();
        auto& t = w.state().table;
        const char* names[] = {"Font 1", "Font 2", "Fontaine", "La Font", "Puits"};
        t.set_analysis_count(5);
        for (int r = 1; r <= 5; ++r) {
            t.set_cell(r, t.column_index("n"), std::to_string(r));
            t.set_cell(r, t.column_index("Nom"), names[r - 1]);
            t.set_cell(r, t.column_index("Libellé"), r <= 2 ? "karst" : "plaine");
        }
        t.set_cell(5, t.column_index("Groupe"), "9");
        w.table_changed();
        w.state().modified = false;
    }
    gui::LegendGrid& grid() { return gui::legend_grid(*window); }
    gui::GroupingPanel& panel() { return gui::grouping_panel(*window); }
    LegendTable& legend() { return window->state().legend; }
    QPushButton* button(const char* name) {
        auto* b = window->findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    std::vector<std::string> groups() {
        const auto& t = window->state().table;
        std::vector<std::string> g;
        for (int r = 1; r <= t.analysis_count(); ++r)
            g.push_back(t.cell(r, t.find_column("Groupe")));
        return g;
    }
    std::string grid_text(int group, int col) {
        return grid().item(group - 1, col)->text().toStdString();
    }
};

TEST_F(LegendGridTest, ShowsThirtyGroupsWithTheirColoursAndFollowsTheCurrentRow) {
    EXPECT_EQ(grid().rowCount(), 30);
    EXPECT_EQ(window->findChild<QLabel*>("legend_group_count")->text().toStdString(),
              message_text(1574));
    EXPECT_EQ(grid_text(30, LegendTable::kGroupCol), "30");
    const Rgb fill = window->state().group_colours.fill(4);
    EXPECT_EQ(grid().item(3, LegendTable::kFillCol)->background().color(),
              QColor(fill.r, fill.g, fill.b));
    EXPECT_EQ(grid().item(3, LegendTable::kBorderCol)->text(), QString());
    EXPECT_FALSE(grid().item(3, LegendTable::kGroupCol)->flags() & Qt::ItemIsEditable);
    grid().setCurrentCell(6, LegendTable::kLegendCol);
    EXPECT_EQ(window->state().legend_row, 7);

    // A right-click on a colour cell says where colours are chosen; on a legend, nothing.
    grid().cell_right_clicked(2, LegendTable::kLegendCol);
    EXPECT_TRUE(prompt.messages.empty());
    grid().cell_right_clicked(2, LegendTable::kBorderCol);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0], message_text(935));
}

TEST_F(LegendGridTest, EditedLegendsReachTheStyleGridsAndMarkTheDocument) {
    grid().item(2, LegendTable::kLegendCol)->setText(QStringLiteral("Karst"));
    EXPECT_EQ(legend().legend(3), "Karst");
    EXPECT_TRUE(window->state().modified);
    for (const auto* styles : {&window->state().piper.styles, &window->state().xy.styles,
                               &window->state().riverside_styles})
        EXPECT_EQ(styles->cell(3, GroupStyleTable::kLegendCol), "Karst");

    // Leaving the grid without a change leaves the document unmodified.
    window->state().modified = false;
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&grid(), &out);
    EXPECT_FALSE(window->state().modified);
}

TEST_F(LegendGridTest, F9CopiesTheLegendDownOnlyAfterYes) {
    legend().set_legend(28, "Mer");
    grid().refresh();
    grid().set_current_group(28);
    prompt = ScriptedPrompt("N");
    QTest::keyClick(&grid(), Qt::Key_F9);
    ASSERT_EQ(prompt.questions.size(), 1u);
    EXPECT_EQ(prompt.questions[0], "Mer" + message_text(303));
    EXPECT_EQ(legend().legend(29), "");
    EXPECT_FALSE(window->state().modified);

    prompt = ScriptedPrompt("O");
    QTest::keyClick(&grid(), Qt::Key_F9);
    EXPECT_EQ(legend().legend(29), "Mer");
    EXPECT_EQ(legend().legend(30), "Mer");
    EXPECT_EQ(grid_text(30, LegendTable::kLegendCol), "Mer");
    EXPECT_EQ(window->state().xy.styles.cell(30, GroupStyleTable::kLegendCol), "Mer");
    EXPECT_TRUE(window->state().modified);

    // An empty legend is asked about as "< >".
    grid().set_current_group(2);
    prompt = ScriptedPrompt("N");
    QTest::keyClick(&grid(), Qt::Key_F9);
    EXPECT_EQ(prompt.questions.at(0), "< > " + message_text(303));
}

TEST_F(LegendGridTest, CopierCollerAndTrierGoThroughTheClipboardFromTheCurrentRow) {
    legend().set_legend(1, "Karst");
    legend().set_legend(3, "Mer");
    legend().set_legend(6, "lost after two empty legends");
    grid().refresh();
    button("legend_copy")->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Karst\r\n\r\nMer\r\n"));
    EXPECT_EQ(prompt.messages.at(0), message_text(1579));

    // Pasting starts at the current group; lines past group 30 are dropped; No pastes nothing.
    QApplication::clipboard()->setText(QStringLiteral("Zeta\nAlpha\nBeta\n"));
    grid().set_current_group(29);
    prompt = ScriptedPrompt("N");
    button("legend_paste")->click();
    EXPECT_EQ(legend().legend(29), "");
    EXPECT_EQ(prompt.questions.at(0), message_text(1581));
    prompt = ScriptedPrompt("O");
    button("legend_paste")->click();
    EXPECT_EQ(legend().legend(29), "Zeta");
    EXPECT_EQ(legend().legend(30), "Alpha");
    EXPECT_EQ(legend().legend(1), "Karst");
    EXPECT_EQ(grid_text(29, LegendTable::kLegendCol), "Zeta");
    EXPECT_EQ(window->state().piper.styles.cell(29, GroupStyleTable::kLegendCol), "Zeta");
    EXPECT_TRUE(window->state().modified);

    // Sorting from group 3 writes back into groups 3.. and leaves the legend above alone.
    grid().set_current_group(3);
    prompt = ScriptedPrompt("O");
    button("legend_sort")->click();
    EXPECT_EQ(prompt.questions.at(0), message_text(936) + " ?");
    const std::vector<std::string> expected = {"Karst", "",     "Alpha",
                                               "Mer",   "Zeta", "lost after two empty legends"};
    for (int g = 1; g <= 6; ++g) EXPECT_EQ(legend().legend(g), expected[g - 1]) << g;
    EXPECT_EQ(legend().legend(29), "");
    EXPECT_EQ(grid_text(4, LegendTable::kLegendCol), "Mer");
}

TEST_F(LegendGridTest, DoubleClickOnAGroupCellGivesTheCurrentLegendGroup) {
    window->show();
    grid().set_current_group(4);
    auto& view = window->table_view();
    const int col = window->state().table.find_column("Groupe");
    const QModelIndex cell = window->table_model().index(1, col);  // analysis 2
    auto dclick = [&] {
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                           view.visualRect(cell).center());
    };
    dclick();
    EXPECT_EQ(groups()[1], "4");
    EXPECT_TRUE(window->state().modified);
    dclick();
    EXPECT_EQ(groups()[1], "");
}

TEST_F(LegendGridTest, TypedGroupAndLabelCellsKeepOnlyWhatTheyMayHold) {
    window->show();
    auto& view = window->table_view();
    view.setFocus();
    view.setCurrentIndex(
        window->table_model().index(0, window->state().table.find_column("Groupe")));
    QTest::keyClick(&view, Qt::Key_1);
    auto* editor = view.findChild<QLineEdit*>(QStringLiteral("grid_cell_editor"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "2a");
    EXPECT_EQ(editor->text(), QStringLiteral("12"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the delegate commits after the key
    EXPECT_EQ(groups()[0], "12");

    // A "Piper" cell toggles C, A and L in the order C, A, L; another key changes nothing.
    auto& t = window->state().table;
    const int piper = t.find_column("Piper");
    t.set_cell(2, piper, "CLA");
    window->state().modified = false;
    view.setCurrentIndex(window->table_model().index(1, piper));
    QTest::keyClick(&view, Qt::Key_A);
    EXPECT_EQ(t.cell(2, piper), "CL");
    EXPECT_TRUE(window->state().modified);
    QTest::keyClick(&view, Qt::Key_X);
    EXPECT_EQ(t.cell(2, piper), "CL");
    QTest::keyClick(&view, Qt::Key_A, Qt::ShiftModifier);
    EXPECT_EQ(t.cell(2, piper), "CAL");
    EXPECT_EQ(view.currentIndex().row(), 1);  // no jump to a row starting with the letter
}

TEST_F(LegendGridTest, TraiterGroupsFromTheLegendsAndAnnulerPutsItBack) {
    legend().set_legend(1, "font");
    legend().set_legend(2, "Puits");
    show_grouping_panel(*window, true);
    EXPECT_FALSE(panel().undo_button()->isEnabled());  // nothing to undo yet
    panel().comparison_list()->setCurrentIndex(1);     // "égalité partielle du début"

    // No to the question keeps the groups of the analyses that match no legend.
    prompt = ScriptedPrompt("N");
    panel().process_button()->click();
    EXPECT_EQ(groups(), (std::vector<std::string>{"1", "1", "1", "", "2"}));
    EXPECT_EQ(prompt.messages.at(0), "4  correspondances  trouvées et 4 modifications effectuées");
    EXPECT_TRUE(window->state().modified);
    ASSERT_TRUE(panel().undo_button()->isEnabled());

    prompt = ScriptedPrompt("O");
    panel().undo_button()->click();
    EXPECT_EQ(groups(), (std::vector<std::string>{"", "", "", "", "9"}));
    EXPECT_FALSE(panel().undo_button()->isEnabled());

    // Case folding off: "font" no longer matches "Font 1"; only the unassigned are addressed.
    window->findChild<QCheckBox*>("grouping_fold_case")->setChecked(false);
    window->findChild<QRadioButton*>("grouping_unassigned")->click();
    prompt = ScriptedPrompt("N");
    panel().process_button()->click();
    EXPECT_EQ(groups(), (std::vector<std::string>{"", "", "", "", "9"}));

    // A record that no longer fits the table (the analysis was regrouped since) is refused.
    window->findChild<QCheckBox*>("grouping_fold_case")->setChecked(true);
    window->findChild<QRadioButton*>("grouping_all")->click();
    prompt = ScriptedPrompt("N");
    panel().process_button()->click();
    auto& t = window->state().table;
    t.set_cell(1, t.find_column("Groupe"), "7");
    window->table_changed();
    EXPECT_FALSE(panel().undo_button()->isEnabled());
    EXPECT_EQ(panel().undo_button()->toolTip().toStdString(), message_text(1599));
    prompt = ScriptedPrompt("O");
    panel().undo_last();
    EXPECT_EQ(prompt.messages.at(0), message_text(1599));
    EXPECT_EQ(groups()[0], "7");
}

TEST_F(LegendGridTest, DesaffecterToutEmptiesEveryGroupAfterItsQuestion) {
    show_grouping_panel(*window, true);
    prompt = ScriptedPrompt("N");
    panel().unassign_button()->click();
    EXPECT_EQ(groups()[4], "9");
    EXPECT_FALSE(window->state().modified);
    prompt = ScriptedPrompt("O");
    panel().unassign_button()->click();
    EXPECT_EQ(groups()[4], "");
    EXPECT_TRUE(window->state().modified);
    EXPECT_TRUE(panel().undo_button()->isEnabled());

    // A dataset read in its place takes the undo record away with the old table.
    const auto example =
        std::filesystem::path(HYDRALES_SOURCE_DIR) / "examples" / "eaux_naturelles.hyd";
    prompt = ScriptedPrompt("O");
    ASSERT_TRUE(gui::open_dataset_document(*window, example));
    EXPECT_FALSE(panel().undo_button()->isEnabled());
    EXPECT_EQ(grid_text(1, LegendTable::kLegendCol), legend().legend(1));
    EXPECT_FALSE(legend().legend(1).empty());
}

TEST_F(LegendGridTest, EchantillonsToLegendAsksItsInputsThenShowsThePanelSetForThem) {
    auto& dialog = window->message_dialog();
    auto answer = [&](const char* min, const char* chars, char button) {
        QTimer::singleShot(0, &dialog, [&dialog, min, chars, button] {
            dialog.edit1()->setText(QString::fromLatin1(min));
            dialog.edit2()->setText(QString::fromLatin1(chars));
            dialog.button(button)->click();
        });
    };
    // A box without a whole number stops the command with a message, the legends untouched.
    answer("deux", "", 'O');
    EXPECT_FALSE(gui::legends_from_names_command(*window));
    EXPECT_EQ(prompt.messages.at(0), message_text(1278) + " <deux>");
    EXPECT_FALSE(dialog.edit1()->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.edit1()->text(), QStringLiteral("20"));  // the row's own texts are back

    // Four leading characters of the names: "Font" is shared by three analyses.
    prompt = ScriptedPrompt();
    answer("2", "4", 'O');
    ASSERT_TRUE(gui::legends_from_names_command(*window));
    EXPECT_EQ(legend().legend(1), "Font");
    EXPECT_EQ(legend().legend(2), "");
    EXPECT_EQ(grid_text(1, LegendTable::kLegendCol), "Font");
    EXPECT_EQ(prompt.messages.at(0), "1 groupes générés, composés au minimum de 2 échantillons");
    EXPECT_FALSE(panel().isHidden());
    EXPECT_TRUE(button("button_grouping_panel")->isChecked());
    EXPECT_EQ(panel().comparison_list()->currentIndex(), 1);
    EXPECT_TRUE(window->findChild<QRadioButton*>("grouping_by_name")->isChecked());

    // Labels, whole text: "karst" and "plaine"; the panel compares whole texts of labels.
    answer("2", "", 'N');
    ASSERT_TRUE(gui::legends_from_names_command(*window));
    EXPECT_EQ(legend().legend(1), "karst");
    EXPECT_EQ(legend().legend(2), "plaine");
    EXPECT_TRUE(window->findChild<QRadioButton*>("grouping_by_label")->isChecked());
    EXPECT_EQ(panel().comparison_list()->currentIndex(), 0);

    // "Grouper" hides the panel again.
    action("action_grouping_panel")->trigger();
    EXPECT_TRUE(panel().isHidden());
    EXPECT_FALSE(button("button_grouping_panel")->isChecked());
}

TEST_F(LegendGridTest, NomLibelleToLegendGivesTheFirstAnalysesTheirRowGroup) {
    prompt = ScriptedPrompt("E");
    action("action_names_to_legends")->trigger();
    EXPECT_EQ(legend().legend(1), "");
    prompt = ScriptedPrompt("N");  // from the labels
    action("action_names_to_legends")->trigger();
    EXPECT_EQ(legend().legend(1), "karst");
    EXPECT_EQ(legend().legend(5), "plaine");
    EXPECT_EQ(legend().legend(6), "");
    EXPECT_EQ(groups(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(grid_text(5, LegendTable::kLegendCol), "plaine");
    EXPECT_EQ(window->state().riverside_styles.cell(2, GroupStyleTable::kLegendCol), "karst");
    EXPECT_TRUE(window->state().modified);
}

}  // namespace
}  // namespace hydrales::test
