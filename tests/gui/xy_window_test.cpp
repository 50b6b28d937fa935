// The XY window on the example dataset: opening from the main window, choosing variables and
// presets, "Zoom tout", the regression and frequency panels, identification by right click,
// painted batch selection, moved labels, and the settings the dataset keeps.
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "core/diagrams/xy/xy_lines.h"
#include "core/exchange/dataset_file.h"
#include "core/groups/group_style_table.h"
#include "core/table/cells.h"
#include "gui/analysis_table_view.h"
#include "gui/command_groups.h"
#include "gui/group_style_grid.h"
#include "gui/group_window.h"
#include "gui/message_dialog.h"
#include "gui/xy_window.h"
#include "gui_fixture.h"

namespace hydrales::test {
namespace {

class XyWindowTest : public MainWindowTest {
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
    gui::XyWindow& opened() {
        window->show();
        auto* button = window->findChild<QPushButton*>(QStringLiteral("button_xy"));
        EXPECT_NE(button, nullptr);
        if (button) button->click();
        return gui::xy_window(*window);
    }
    QPoint pixel_of(int row) {
        auto& w = gui::xy_window(*window);
        for (const auto& p : w.last_result().layout.points)
            if (p.row == row)
                return {gui::shared_diagram_scale().toPixels(p.x_logical),
                        gui::shared_diagram_scale().toPixels(p.y_logical)};
        ADD_FAILURE() << "row " << row << " not plotted";
        return {};
    }
    void click(gui::XyWindow& w, QPoint px, Qt::MouseButton button,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::mouseClick(w.view(), button, mods, px);
    }
};

TEST_F(XyWindowTest, OpensOnTheDatasetVariablesFittedToTheData) {
    auto& w = opened();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(window->isEnabled());
    // The example was saved with 18O against 2H.
    EXPECT_EQ(w.x_list()->currentText(), QStringLiteral("18O"));
    EXPECT_EQ(w.y_list()->currentText(), QStringLiteral("2H"));
    EXPECT_EQ(w.last_result().layout.points.size(), 48u);
    EXPECT_EQ(w.last_result().drawn, 48);
    for (const auto& p : w.last_result().layout.points) {
        EXPECT_GE(p.x_logical, 100);
        EXPECT_LE(p.x_logical, 900);
        EXPECT_GE(p.y_logical, 100);
        EXPECT_LE(p.y_logical, 900);
    }
    EXPECT_FALSE(w.counter_label()->text().isEmpty());
    w.table_button()->click();
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(XyWindowTest, ColourModeAndSizesReachTheDrawing) {
    auto& w = opened();
    const QImage colour = w.screen_image();
    w.colour_choice()->setCurrentIndex(2);  // grey
    w.label_size_box()->setValue(40);
    w.legend_size_box()->setValue(30);
    ASSERT_TRUE(w.redraw());
    EXPECT_EQ(w.options().colour_mode, ColourMode::Grey);
    EXPECT_EQ(w.options().label_size, 40);
    EXPECT_EQ(w.options().legend_size, 30);
    // The group colours of the symbols turn to greys: some pixel has changed.
    EXPECT_NE(w.screen_image(), colour);
}

TEST_F(XyWindowTest, LineGridClicksTurnLinesOnAndChangeTheirColour) {
    auto& w = opened();
    XyLineTable& lines = window->state().xy.lines;
    const int r = xy_line::kRegressionRow;
    const bool was_on = !lines.cell(r, xy_line::kActive).empty();
    w.line_cell_clicked(r - 1, xy_line::kActive);
    EXPECT_EQ(lines.cell(r, xy_line::kActive).empty(), was_on);
    w.line_cell_clicked(r - 1, xy_line::kActive);
    EXPECT_EQ(lines.cell(r, xy_line::kActive).empty(), !was_on);
    w.set_line_colour(0, Rgb{10, 20, 30});
    EXPECT_EQ(lines.cell(1, xy_line::kColour), std::to_string(Rgb{10, 20, 30}.to_number()));
    EXPECT_EQ(w.line_grid()->item(0, xy_line::kColour)->background().color(), QColor(10, 20, 30));
    EXPECT_TRUE(window->state().modified);
}

TEST_F(XyWindowTest, PresetsAndVariablesChangeTheAxesAndTheDatasetKeepsThem) {
    auto& w = opened();
    w.choose_preset(1);  // 18O / 2H: limits of the preset, meteoric water line active
    EXPECT_EQ(w.axis_grid()->item(0, 0)->text(), QStringLiteral("-15"));
    EXPECT_EQ(w.line_grid()->item(5, 3)->text(), QStringLiteral("x"));
    w.show_durov();
    EXPECT_EQ(w.x_list()->currentText(), QStringLiteral("Durov_X_SO4_HCO3"));
    ASSERT_TRUE(w.choose_item(XyAxis::X, QStringLiteral("Na")));
    ASSERT_TRUE(w.choose_item(XyAxis::Y, QStringLiteral("Cl")));
    EXPECT_FALSE(w.choose_item(XyAxis::Y, QStringLiteral("Nitrite?")));
    EXPECT_EQ(w.y_list()->currentText(), QStringLiteral("Cl"));
    const auto path = home.path() / "saved.hyd";
    write_dataset(path, [&] {
        Dataset d;
        d.table = window->state().table;
        d.xy = w.settings();
        return d;
    }());
    Dataset back;
    ASSERT_TRUE(read_dataset(path, back, ReadMode::Complete).ok);
    EXPECT_EQ(xy_x_item(back.table, back.xy), "Na");
    EXPECT_EQ(back.xy.axes, w.settings().axes);
}

TEST_F(XyWindowTest, RegressionAndFrequenciesFillTheirPanels) {
    auto& w = opened();
    w.compute_regression();
    EXPECT_EQ(w.regression().n, 48);
    EXPECT_NEAR(w.regression().slope, 7.9345126, 1e-6);  // δ2H against δ18O of the example
    EXPECT_TRUE(w.regression_label()->text().contains(QStringLiteral("n = 48")));
    EXPECT_EQ(w.line_grid()->item(4, 3)->text(), QStringLiteral("x"));
    ASSERT_TRUE(w.choose_item(XyAxis::X, QStringLiteral("Cl")));
    w.compute_frequencies();
    EXPECT_EQ(w.frequencies().total, 48);
    EXPECT_TRUE(w.frequency_label()->text().contains(QStringLiteral("n=48")));
    EXPECT_EQ(w.last_result().drawn, 0);  // the classes replace the symbols
}

TEST_F(XyWindowTest, RightClickIdentifiesTheAnalysisAndMovesTheTable) {
    auto& w = opened();
    click(w, pixel_of(5), Qt::RightButton);
    EXPECT_TRUE(w.note_label()->isVisible());
    EXPECT_TRUE(w.note_label()->text().startsWith(QStringLiteral("5 : Source karstique 5")));
    EXPECT_EQ(window->table_view().currentIndex().row(),
              4);  // rows of the view start at analysis 1
}

TEST_F(XyWindowTest, PaintedAnalysesReceiveTheChosenGroup) {
    auto& w = opened();
    w.set_tool(gui::XyWindow::Tool::Paint);
    const QPoint p = pixel_of(3);
    QTest::mousePress(w.view(), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(w.view(), Qt::LeftButton, Qt::NoModifier, p);
    const std::vector<int> rows = w.painted_rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_NE(std::find(rows.begin(), rows.end(), 3), rows.end());
    EXPECT_LT(rows.size(), 48u);
    const AnalysisTable& t = window->state().table;
    const int group = t.find_column("Groupe");
    EXPECT_EQ(w.assign_painted(7),
              static_cast<int>(rows.size()) -
                  static_cast<int>(std::count_if(rows.begin(), rows.end(),
                                                 [&](int r) { return t.cell(r, group) == "7"; })));
    EXPECT_EQ(t.cell(3, group), "7");
    EXPECT_TRUE(window->state().modified);
}

TEST_F(XyWindowTest, RightClickOnAPaintedRegionGivesItAGroupThroughTheGroupWindow) {
    auto& w = opened();
    AnalysisTable& t = window->state().table;
    const int group = t.find_column("Groupe"), xy = t.find_column("XY");
    auto paint_over = [&](int row) {
        w.set_tool(gui::XyWindow::Tool::Paint);
        const QPoint p = pixel_of(row);
        QTest::mousePress(w.view(), Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseRelease(w.view(), Qt::LeftButton, Qt::NoModifier, p);
        click(w, p + QPoint(300, 300), Qt::RightButton);  // anywhere: the region is asked about
    };
    const QPoint p2 = pixel_of(2);
    paint_over(2);
    const std::vector<int> painted = w.painted_rows();
    ASSERT_NE(std::find(painted.begin(), painted.end(), 2), painted.end());
    auto& gw = gui::group_window(*window);
    ASSERT_TRUE(gw.isVisible());
    EXPECT_TRUE(gw.batch_mode());
    EXPECT_EQ(gw.caller(), StyleWindow::Xy);
    EXPECT_EQ(gw.style_grid()->style_window(), StyleWindow::Xy);
    EXPECT_FALSE(w.note_label()->isVisible());  // no identification while a region is painted
    EXPECT_TRUE(gw.isEnabled());
    EXPECT_TRUE(window->message_dialog().isEnabled()) << "message dialog";
    EXPECT_TRUE(gw.style_grid()->isEnabled());
    gw.select_group(29);
    gw.findChild<QPushButton*>("group_window_ok")->click();
    for (int r = 1; r <= t.analysis_count(); ++r) {
        const bool inside = std::find(painted.begin(), painted.end(), r) != painted.end();
        EXPECT_EQ(t.cell(r, group) == "29", inside) << r;
    }
    EXPECT_TRUE(window->state().modified);
    EXPECT_FALSE(gw.isVisible());
    // The region has been used: a right click now identifies the analysis under it.
    click(w, p2, Qt::RightButton);
    EXPECT_TRUE(w.note_label()->isVisible());

    // "afficher" shows the labels of the painted analyses in the "XY" column.
    t.set_cell(2, xy, "");
    paint_over(2);
    ASSERT_TRUE(gw.isVisible());
    gw.findChild<QPushButton*>("group_window_show_label")->click();
    EXPECT_EQ(t.cell(2, xy), "oui");
    gw.hide();
}

TEST_F(XyWindowTest, AMovedLabelStaysWhereItWasDropped) {
    auto& w = opened();
    w.set_tool(gui::XyWindow::Tool::MoveLabel);
    const QPoint from = pixel_of(2);
    const QPoint to = from + QPoint(60, -40);
    QTest::mousePress(w.view(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseRelease(w.view(), Qt::LeftButton, Qt::NoModifier, to);
    const LabelRecord& rec = w.labels()[2];
    EXPECT_TRUE(rec.moved);
    EXPECT_EQ(rec.label_x, gui::shared_diagram_scale().fromPixels(to.x()));
    w.redraw();
    EXPECT_TRUE(w.labels()[2].moved);
}

TEST_F(XyWindowTest, RankPlotsSortTheTableAndComeBack) {
    auto& w = opened();
    ASSERT_TRUE(w.choose_item(XyAxis::X, QStringLiteral("Na")));
    ASSERT_TRUE(w.choose_item(XyAxis::Y, QStringLiteral("Cl")));
    w.plot_against_rank(true);
    EXPECT_EQ(w.x_list()->currentText(), QStringLiteral("n"));
    EXPECT_EQ(w.y_list()->currentText(), QStringLiteral("Cl"));
    const AnalysisTable& t = window->state().table;
    const int cl = t.find_column("Cl");
    for (int r = 2; r <= t.analysis_count(); ++r)
        EXPECT_LE(cell_number(t.cell(r - 1, cl)), cell_number(t.cell(r, cl)));
    // Plotted against the rank: the first analysis at the left, chloride rising.
    const auto& points = w.last_result().layout.points;
    ASSERT_EQ(points.size(), 48u);
    EXPECT_LE(points.front().y_logical, 900);
    EXPECT_GE(points.front().y_logical, points.back().y_logical);
    w.back_to_y_against_x();
    EXPECT_EQ(w.x_list()->currentText(), QStringLiteral("Na"));
    const int n = t.find_column("n");
    EXPECT_EQ(cell_integer(t.cell(1, n)), 1);
    EXPECT_EQ(cell_integer(t.cell(48, n)), 48);
}

}  // namespace
}  // namespace hydrales::test
