// The Piper window on the example dataset: opening from the main window, the diagram choice and
// what "Ternaire" does to the table, the titles in the dataset, and the mouse tools: the right
// button's pick and highlight, moving the legend and a label, painting a batch selection.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "core/app/recovery_file.h"
#include "core/exchange/dataset_file.h"
#include "core/groups/group_style_table.h"
#include "core/i18n/message_catalogue.h"
#include "core/table/analysis_table.h"
#include "gui/analysis_table_view.h"
#include "gui/command_groups.h"
#include "gui/group_style_grid.h"
#include "gui/group_window.h"
#include "gui/piper_window.h"
#include "gui/stiff_window.h"
#include "gui/ternary_panel.h"
#include "gui_fixture.h"

namespace hydrales::test {
namespace {

class PiperWindowTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        gui::reset_shared_diagram_scale();
        open_window();
        const auto example =
            std::filesystem::path(HYDRALES_SOURCE_DIR) / "examples" / "eaux_naturelles.hyd";
        ASSERT_TRUE(gui::open_dataset_document(*window, example));
        prompt.messages.clear();
    }
    gui::PiperWindow& opened() {
        window->show();
        auto* button = window->findChild<QPushButton*>(QStringLiteral("button_piper"));
        EXPECT_NE(button, nullptr);
        if (button) button->click();
        return gui::piper_window(*window);
    }
    // Clicks the drawing at an image pixel.
    static void click(gui::PiperWindow& w, Qt::MouseButton b, QPoint px,
                      Qt::KeyboardModifiers mods = {}) {
        QTest::mousePress(w.view(), b, mods, px);
        QTest::mouseRelease(w.view(), b, mods, px);
    }
};

TEST_F(PiperWindowTest, TheMainWindowButtonDrawsEveryGroupedAnalysis) {
    gui::shared_diagram_scale().set(900, 700);
    auto& p = opened();
    EXPECT_TRUE(p.isVisible());
    EXPECT_FALSE(window->isEnabled());
    EXPECT_EQ(gui::shared_diagram_scale(), DiagramScale(900, 900));
    EXPECT_TRUE(RecoveryFile(home.path()).exists());
    EXPECT_EQ(p.layout().placements.size(),
              static_cast<std::size_t>(window->state().table.analysis_count()));
    EXPECT_GT(p.drawn_symbols(), 0);
    EXPECT_EQ(p.title_edit()->text(), QString::fromStdString(window->state().piper.title));
    EXPECT_EQ(p.screen_image().size(), QSize(900, 900));
}

TEST_F(PiperWindowTest, ModesGroupingsAndTheTernaryChangesToTheTable) {
    auto& p = opened();
    // A grouping other than the default marks the title once; back to the defaults removes it.
    const std::string title = window->state().piper.title;
    p.cation_grouping_choice()->setCurrentIndex(1);
    emit p.cation_grouping_choice()->activated(1);
    EXPECT_EQ(window->state().piper.title, title + " (modifié)");
    emit p.cation_grouping_choice()->activated(1);
    EXPECT_EQ(window->state().piper.title, title + " (modifié)");
    p.cation_grouping_choice()->setCurrentIndex(0);
    emit p.cation_grouping_choice()->activated(0);
    EXPECT_EQ(window->state().piper.title, title);

    p.set_mode(PiperMode::Cations);
    EXPECT_EQ(window->state().piper.cation_title, message_text(348));
    p.redraw();
    EXPECT_TRUE(p.layout().frames.cation && !p.layout().frames.anion && !p.layout().frames.diamond);

    // An analysis without a group joins group 1 in the ternary mode, which modifies the dataset.
    AnalysisTable& t = window->state().table;
    const int group = t.find_column("Groupe");
    t.set_cell(3, group, "");
    window->state().modified = false;
    p.set_mode(PiperMode::Ternaire);
    EXPECT_EQ(t.cell(3, group), "1");
    EXPECT_TRUE(window->state().modified);
    EXPECT_FALSE(p.cation_grouping_choice()->isEnabled());
    // The main window's Piper command goes back to Global.
    p.open_piper();
    EXPECT_EQ(p.options().geometry.mode, PiperMode::Global);
}

TEST_F(PiperWindowTest, RightButtonPicksTheNearestAnalysisAndHighlightsIt) {
    auto& p = opened();
    const PiperPlacement pl = p.layout().placements.at(4);
    ASSERT_TRUE(pl.diamond && pl.anion && pl.cation);
    const QImage before = p.screen_image().copy();
    std::vector<int> asked;
    QObject::connect(&p, &gui::PiperWindow::group_window_requested, &p,
                     [&asked](std::vector<int> rows) { asked = rows; });
    click(p, Qt::RightButton, {pl.diamond->x + 1, pl.diamond->y});
    ASSERT_FALSE(asked.empty());
    const int row = asked.front();
    EXPECT_TRUE(p.pick_panel()->isVisible());
    EXPECT_TRUE(p.pick_panel()->text().startsWith(QString::number(row) + " "));
    EXPECT_EQ(window->table_view().currentIndex().row(), row - 1);
    const QImage outlined = p.screen_image().copy();
    EXPECT_NE(outlined, before);  // the cyan outline
    // Picking it again first draws the old outline once more, which in xor erases it, then the
    // new one: a single outline stays. A redraw leaves none.
    click(p, Qt::RightButton, {pl.diamond->x + 1, pl.diamond->y});
    EXPECT_EQ(p.screen_image(), outlined);
    p.redraw();
    EXPECT_EQ(p.screen_image(), before);
}

TEST_F(PiperWindowTest, LegendAndLabelToolsMoveThemAndTheLabelIsStored) {
    auto& p = opened();
    const DiagramScale& scale = gui::shared_diagram_scale();
    p.set_tool(gui::PiperTool::MoveLegend);
    click(p, Qt::LeftButton, {scale.toPixels(700), scale.toPixels(60)});
    EXPECT_EQ(p.options().legend_x, scale.fromPixels(scale.toPixels(700)));
    EXPECT_EQ(p.options().legend_y, scale.fromPixels(scale.toPixels(60)));

    p.set_tool(gui::PiperTool::MoveLabels);
    window->state().modified = false;
    const PiperPlacement pl = p.layout().placements.at(2);
    ASSERT_TRUE(pl.anion);
    const QPoint from(pl.anion->x, pl.anion->y), to(scale.toPixels(800), scale.toPixels(150));
    QTest::mousePress(p.view(), Qt::LeftButton, {}, from);
    EXPECT_TRUE(p.pick_panel()->isVisible());
    QTest::mouseRelease(p.view(), Qt::LeftButton, {}, to);
    const LabelRecord& rec = window->state().labels.piper_anions[pl.row];
    EXPECT_TRUE(rec.moved);
    EXPECT_EQ(rec.label_x, scale.fromPixels(to.x()));
    EXPECT_TRUE(window->state().modified);
    // The second tool asks first, then puts every label back.
    ScriptedPrompt refuse("N");
    set_user_prompt(&refuse);
    EXPECT_FALSE(p.reset_labels());
    EXPECT_TRUE(window->state().labels.piper_anions[pl.row].moved);
    ScriptedPrompt agree("O");
    set_user_prompt(&agree);
    EXPECT_TRUE(p.reset_labels());
    EXPECT_FALSE(window->state().labels.piper_anions[pl.row].moved);
    set_user_prompt(&prompt);
}

TEST_F(PiperWindowTest, CtrlPaintingSelectsTheAnalysesUnderIt) {
    auto& p = opened();
    const PiperPlacement pl = p.layout().placements.at(6);
    ASSERT_TRUE(pl.cation);
    EXPECT_TRUE(p.selected_rows().empty());
    click(p, Qt::LeftButton, {pl.cation->x, pl.cation->y}, Qt::ControlModifier);
    const std::vector<int> rows = p.selected_rows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), pl.row), rows.end());
    // Rows far from the paint stay out.
    EXPECT_LT(rows.size(), p.layout().placements.size());
    // With a selection, the right button asks the group window for all of it.
    std::vector<int> asked;
    QObject::connect(&p, &gui::PiperWindow::group_window_requested, &p,
                     [&asked](std::vector<int> r) { asked = r; });
    click(p, Qt::RightButton, {5, 5});
    EXPECT_EQ(asked, rows);
    // The group window works while the table behind the diagram is disabled.
    auto& gw = gui::group_window(*window);
    ASSERT_TRUE(gw.isVisible());
    EXPECT_TRUE(gw.isEnabled());
    gw.select_group(29);
    gw.findChild<QPushButton*>("group_window_ok")->click();
    const AnalysisTable& t = window->state().table;
    for (int r : rows) EXPECT_EQ(t.cell(r, t.find_column("Groupe")), "29") << r;
    EXPECT_TRUE(p.selected_rows().empty());  // the painted region has been used
}

TEST_F(PiperWindowTest, TheStyleGridHidesAGroupAndExplainsItsColumns) {
    auto& p = opened();
    p.findChild<QPushButton*>("piper_styles_button")->click();
    gui::GroupStyleGrid* grid = p.style_grid();
    ASSERT_TRUE(grid->isVisible());
    ASSERT_TRUE(p.style_help()->isVisible());
    const QPoint at = grid->visualItemRect(grid->item(0, GroupStyleTable::kSizeCol)).center();
    QMouseEvent move(QEvent::MouseMove, at, grid->viewport()->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
    EXPECT_EQ(p.style_help()->text().toStdString(), message_text(662) + "\n" + message_text(670));

    // Group 1 hidden: its eight analyses leave the diagram, and the other diagrams follow.
    const int before = p.drawn_symbols();
    grid->cell_double_clicked(0, GroupStyleTable::kShownCol);
    EXPECT_EQ(window->state().piper.styles.cell(1, GroupStyleTable::kShownCol), "");
    EXPECT_EQ(window->state().xy.styles.cell(1, GroupStyleTable::kShownCol), "");
    EXPECT_EQ(p.drawn_symbols(), before - 3 * 8);  // a symbol in each triangle and the diamond
    EXPECT_TRUE(window->state().modified);
}

TEST_F(PiperWindowTest, TitlesGoIntoTheDatasetSection) {
    auto& p = opened();
    window->state().modified = false;
    QTest::keyClicks(p.anion_title_edit(), " 2024");
    EXPECT_TRUE(window->state().modified);
    p.back_to_table();
    p.open_piper();
    Dataset doc;
    ASSERT_TRUE(read_dataset(RecoveryFile(home.path()).path(), doc, ReadMode::Complete));
    EXPECT_EQ(doc.piper.anion_title, window->state().piper.anion_title);
    EXPECT_NE(doc.piper.anion_title.find(" 2024"), std::string::npos);
}

TEST_F(PiperWindowTest, TernaryDefinitionDrawsItsZonesAndAssignsTheDrawnAnalyses) {
    auto& p = opened();
    p.set_mode(PiperMode::Ternaire);
    gui::TernaryPanel* panel = p.ternary_panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisibleTo(&p));
    const auto definition = std::filesystem::path(HYDRALES_SOURCE_DIR) / "examples" / "ternaire" /
                            "facies_cationique.ternaire.txt";
    ASSERT_TRUE(panel->open_file(definition));
    AnalysisTable& t = window->state().table;
    const int g = t.find_column("Groupe");
    for (int r = 1; r <= t.analysis_count(); ++r) t.set_cell(r, g, "5");
    p.redraw();
    EXPECT_EQ(p.options().geometry.ternary[1].column, "Na");
    const int drawn = p.drawn_symbols();
    EXPECT_GT(drawn, 0);
    prompt = ScriptedPrompt("O");
    ASSERT_TRUE(panel->assign_groups());
    // Every analysis drawn now carries the group of one of the four faciès zones; the others
    // keep theirs.
    int in_zones = 0, kept = 0;
    for (int r = 1; r <= t.analysis_count(); ++r) {
        const std::string group = t.cell(r, g);
        in_zones += group == "1" || group == "2" || group == "3" || group == "4";
        kept += group == "5";
    }
    EXPECT_EQ(in_zones, drawn);
    EXPECT_EQ(kept, t.analysis_count() - drawn);
    EXPECT_TRUE(window->state().modified);
    // Back to the Piper diagram, the panel goes away.
    p.set_mode(PiperMode::Global);
    EXPECT_FALSE(panel->isVisibleTo(&p));
}

TEST_F(PiperWindowTest, ReadingADatasetNamesItInTheDiagramCaptions) {
    // SetUp read the example dataset.
    EXPECT_TRUE(
        gui::piper_window(*window).windowTitle().contains(QStringLiteral("eaux_naturelles")));
    EXPECT_TRUE(
        gui::stiff_window(*window).windowTitle().contains(QStringLiteral("eaux_naturelles")));
}

TEST_F(PiperWindowTest, SideBySideTheTableCursorOutlinesTheAnalysis) {
    auto& p = opened();
    EXPECT_FALSE(window->isEnabled());
    p.findChild<QPushButton*>(QStringLiteral("piper_side_by_side"))->click();
    EXPECT_TRUE(window->isEnabled());
    auto& view = window->table_view();
    view.setCurrentIndex(view.model()->index(4, 1));  // analysis 5
    EXPECT_EQ(p.outlined_row(), 5);
    view.setCurrentIndex(view.model()->index(5, 1));
    EXPECT_EQ(p.outlined_row(), 6);
}

TEST_F(PiperWindowTest, TernaryModeReadsTheLastDefinitionOfAnUnchangedDataset) {
    const auto definition = std::filesystem::path(HYDRALES_SOURCE_DIR) / "examples" / "ternaire" /
                            "facies_anionique.ternaire.txt";
    save_ternary_memory(home.path(), {definition.string(), definition.parent_path().string()});
    window->state().modified = false;
    window->show();
    window->findChild<QPushButton*>(QStringLiteral("button_ternary"))->click();
    auto& p = gui::piper_window(*window);
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(p.options().geometry.mode, PiperMode::Ternaire);
    EXPECT_EQ(p.ternary_panel()->definition().axes[0].column, "HCO3");
    EXPECT_EQ(p.ternary_panel()->file(), definition);
}

}  // namespace
}  // namespace hydrales::test
