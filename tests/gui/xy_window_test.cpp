// The XY window on the example dataset: opening from the main window, choosing variables and
// presets, "Zoom tout", the regression and frequency panels, identification by right click,
// painted batch selection, moved labels, and the settings the dataset keeps.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "core/diagrams/xy/xy_lines.h"
#include "core/exchange/dataset_file.h"
#include "core/groups/group_style_table.h"
#include "core/groups/grouping.h"
#include "core/table/cells.h"
#include "gui/analysis_table_view.h"
#include "gui/command_groups.h"
#include "gui/group_style_grid.h"
#include "gui/group_window.h"
#include "gui/message_dialog.h"
#include "gui/xy_lines_panel.h"
#include "gui/xy_window.h"
#include "gui_fixture.h"

namespace hydrales::test {
namespace {

// Builds on the main-window fixture with the example dataset opened. The shared diagram scale is
// reset first, so pixel positions do not depend on the zoom of an earlier test. Messages from
// opening are cleared so each test counts only its own.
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
        // The window is opened as a user would, by clicking the XY button. If the button is
        // missing a failure is recorded, but the XY window is still returned so the test can go
        // on.
        auto* button = window->findChild<QPushButton*>(QStringLiteral("button_xy"));
        EXPECT_NE(button, nullptr);
        if (button) button->click();
        return gui::xy_window(*window);
    }
    // Finds the plotted point of a table row in the last drawing and converts its logical position
    // to view pixels with the shared scale. A row that is not plotted adds a failure and gives (0,
    // 0).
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
    // While the XY window is open the main window is disabled. The table button at the end enables
    // it again.
    EXPECT_FALSE(window->isEnabled());
    // The example was saved with 18O against 2H.
    EXPECT_EQ(w.x_list()->currentText(), QStringLiteral("18O"));
    EXPECT_EQ(w.y_list()->currentText(), QStringLiteral("2H"));
    EXPECT_EQ(w.last_result().layout.points.size(), 48u);
    EXPECT_EQ(w.last_result().drawn, 48);
    // All 48 analyses are plotted, and each point falls in the logical range 100 to 900 on both
    // axes, the area the opening fit leaves for the data.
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
    // The image is grabbed before the options change, so the redraw can be compared against it
    // pixel by pixel.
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
    // Rows of the line table start at 1 and rows of the grid at 0, so grid row r - 1 is line r.
    // Two clicks on the active cell turn the line over and back, whatever its state was at first.
    const bool was_on = !lines.cell(r, xy_line::kActive).empty();
    w.line_cell_clicked(r - 1, xy_line::kActive);
    EXPECT_EQ(lines.cell(r, xy_line::kActive).empty(), was_on);
    w.line_cell_clicked(r - 1, xy_line::kActive);
    EXPECT_EQ(lines.cell(r, xy_line::kActive).empty(), !was_on);
    w.set_line_colour(0, Rgb{10, 20, 30});
    // The colour is stored in the line table as the decimal text of Rgb::to_number, and the grid
    // cell's background shows the same colour.
    EXPECT_EQ(lines.cell(1, xy_line::kColour), std::to_string(Rgb{10, 20, 30}.to_number()));
    EXPECT_EQ(w.line_grid()->item(0, xy_line::kColour)->background().color(), QColor(10, 20, 30));
    EXPECT_TRUE(window->state().modified);
}

TEST_F(XyWindowTest, TheCurrentLineIsHighlightedAndPlacedWithTheMouse) {
    auto& w = opened();
    XyLineTable& lines = window->state().xy.lines;
    gui::XyLinesPanel& panel = *w.lines_panel();
    w.line_cell_clicked(2, xy_line::kText);
    EXPECT_EQ(panel.current_line_label()->text(), QStringLiteral("3"));
    EXPECT_EQ(w.line_grid()->item(2, xy_line::kX1)->background().color(), QColor(128, 0, 0));
    EXPECT_NE(w.line_grid()->item(1, xy_line::kX1)->background().color(), QColor(128, 0, 0));
    EXPECT_NE(w.line_grid()->item(2, xy_line::kText)->background().color(), QColor(128, 0, 0));

    panel.segment_box()->setChecked(true);
    panel.place_line_box()->setChecked(true);
    // Turning on line placement turns segment mode off, so the two mouse modes are never on
    // together.
    EXPECT_FALSE(panel.segment_box()->isChecked());
    lines.set_cell(3, xy_line::kActive, "");
    window->state().modified = false;
    // Shift + left and right clicks: the ends of line 3, read in data units.
    const QPoint a = pixel_of(3), b = pixel_of(5);
    click(w, a, Qt::LeftButton, Qt::ShiftModifier);
    click(w, b, Qt::RightButton, Qt::ShiftModifier);
    const std::vector<std::string> ends = {lines.cell(3, xy_line::kX1), lines.cell(3, xy_line::kY1),
                                           lines.cell(3, xy_line::kX2),
                                           lines.cell(3, xy_line::kY2)};
    // The ends are stored as numbers in data units, not pixels. The two x values differ because
    // the two points do.
    for (const auto& v : ends) EXPECT_TRUE(is_number(v)) << v;
    EXPECT_NE(ends[0], ends[2]);
    EXPECT_EQ(lines.cell(3, xy_line::kActive), "x");
    EXPECT_TRUE(window->state().modified);
    EXPECT_EQ(w.line_grid()->item(2, xy_line::kX1)->text(), QString::fromStdString(ends[0]));

    // Control + click with "Positionnement des textes": the caption of line 3.
    panel.place_texts_box()->setChecked(true);
    click(w, a, Qt::LeftButton, Qt::ControlModifier);
    // Unlike the ends, the caption position is kept in logical units: the click's x converted back
    // with the shared scale.
    EXPECT_EQ(lines.cell(3, xy_line::kXt),
              std::to_string(gui::shared_diagram_scale().fromPixels(a.x())));
}

TEST_F(XyWindowTest, MeteoricPanelDrivesRowSixAndBuildsTheEquationInLinearMode) {
    auto& w = opened();
    XyLineTable& lines = window->state().xy.lines;
    gui::XyLinesPanel& panel = *w.lines_panel();
    w.choose_preset(1);  // 18O / 2H
    EXPECT_FALSE(panel.meteoric_panel()->isHidden());
    EXPECT_EQ(lines.cell(6, xy_line::kActive), "x");
    panel.meteoric_line_box()->setChecked(false);
    EXPECT_EQ(lines.cell(6, xy_line::kActive), "");
    panel.meteoric_line_box()->setChecked(true);
    panel.meteoric_text_box()->setChecked(true);
    QTest::keyClicks(panel.meteoric_caption_box(), QStringLiteral(" (GMWL)"));
    EXPECT_EQ(lines.cell(6, xy_line::kText), "droite météorique mondiale (GMWL)");
    panel.meteoric_width_box()->setValue(5);
    EXPECT_EQ(lines.cell(6, xy_line::kWidth), "5");

    // Preset 0 hides the meteoric panel and linear mode brings it back. A slope confirmed with
    // Return builds the caption "Y = slope x X" from the items currently on the axes.
    w.choose_preset(0);
    EXPECT_TRUE(panel.meteoric_panel()->isHidden());
    w.set_linear(true);
    EXPECT_FALSE(panel.meteoric_panel()->isHidden());
    panel.slope_box()->setText(QStringLiteral("0.7"));
    QTest::keyClick(panel.slope_box(), Qt::Key_Return);
    EXPECT_EQ(panel.meteoric_caption_box()->text().toStdString(),
              xy_y_item(window->state().table, window->state().xy) + " = 0.7 x " +
                  xy_x_item(window->state().table, window->state().xy));
}

TEST_F(XyWindowTest, TheStyleGridHidesAGroupAndExplainsItsColumns) {
    auto& w = opened();
    w.findChild<QPushButton*>(QStringLiteral("xy_styles_button"))->click();
    ASSERT_FALSE(w.style_grid()->isHidden());
    const AnalysisTable& t = window->state().table;
    // The group of analysis 3 must be 1 or more, since grid row group - 1 is double-clicked in its
    // "shown" column to hide that group.
    const int group = group_number(t.cell(3, t.find_column("Groupe")));
    ASSERT_GE(group, 1);
    auto plotted = [&](int row) {
        const auto& points = w.last_result().layout.points;
        return std::any_of(points.begin(), points.end(),
                           [&](const auto& p) { return p.row == row; });
    };
    ASSERT_TRUE(plotted(3));
    w.style_grid()->cell_double_clicked(group - 1, GroupStyleTable::kShownCol);
    // Hiding the group clears its "shown" cell and removes analysis 3 from the drawn points. The
    // Piper style table is cleared as well.
    EXPECT_EQ(window->state().xy.styles.cell(group, GroupStyleTable::kShownCol), "");
    EXPECT_FALSE(plotted(3));
    // The Piper copy follows, as the dataset keeps one style table.
    EXPECT_EQ(window->state().piper.styles.cell(group, GroupStyleTable::kShownCol), "");
    EXPECT_FALSE(gui::GroupStyleGrid::column_help(GroupStyleTable::kShownCol).isEmpty());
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
    // An item that is not a column is refused with false and the Y axis keeps "Cl".
    EXPECT_FALSE(w.choose_item(XyAxis::Y, QStringLiteral("Nitrite?")));
    EXPECT_EQ(w.y_list()->currentText(), QStringLiteral("Cl"));
    const auto path = home.path() / "saved.hyd";
    // The table and the window's settings are written to a dataset file and read back in full. The
    // X item "Na" and the axes survive the round trip.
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
    // A right click on analysis 5's point shows a note that starts with its number and name. It
    // also makes that analysis the current row of the table view.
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
    // Pressing and releasing at the same point with the paint tool marks a region around analysis
    // 3. The region takes that analysis but not all 48.
    QTest::mousePress(w.view(), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(w.view(), Qt::LeftButton, Qt::NoModifier, p);
    const std::vector<int> rows = w.painted_rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_NE(std::find(rows.begin(), rows.end(), 3), rows.end());
    EXPECT_LT(rows.size(), 48u);
    const AnalysisTable& t = window->state().table;
    const int group = t.find_column("Groupe");
    // assign_painted returns how many rows actually changed group. For example, 5 painted rows of
    // which 1 is already in group 7 give 4.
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
        // The right click is offset by (300, 300) from the point. While a region is painted, the
        // region itself is asked about, not the analysis under the mouse.
        click(w, p + QPoint(300, 300), Qt::RightButton);  // anywhere: the region is asked about
    };
    const QPoint p2 = pixel_of(2);
    paint_over(2);
    const std::vector<int> painted = w.painted_rows();
    ASSERT_NE(std::find(painted.begin(), painted.end(), 2), painted.end());
    auto& gw = gui::group_window(*window);
    ASSERT_TRUE(gw.isVisible());
    // The group window opens in batch mode with XY as its caller, and its style grid is on the XY
    // styles. It stays enabled, as do the message dialog and the grid, so the user can answer it.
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
        // After OK, group 29 is given to every painted row and to no other, the dataset is marked
        // modified and the group window closes.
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
    // The label is dragged 60 pixels right and 40 pixels up from the point of analysis 2.
    const QPoint to = from + QPoint(60, -40);
    QTest::mousePress(w.view(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseRelease(w.view(), Qt::LeftButton, Qt::NoModifier, to);
    const LabelRecord& rec = w.labels()[2];
    EXPECT_TRUE(rec.moved);
    // The dropped position is kept in logical units and marked as moved, so the next redraw keeps
    // the label where it was dropped.
    EXPECT_EQ(rec.label_x, gui::shared_diagram_scale().fromPixels(to.x()));
    w.redraw();
    EXPECT_TRUE(w.labels()[2].moved);
}

TEST_F(XyWindowTest, RankPlotsSortTheTableAndComeBack) {
    auto& w = opened();
    ASSERT_TRUE(w.choose_item(XyAxis::X, QStringLiteral("Na")));
    ASSERT_TRUE(w.choose_item(XyAxis::Y, QStringLiteral("Cl")));
    // Plotting against the rank sorts the table by the Y item, Cl, in rising order and puts "n" on
    // the X axis.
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
    // Logical y grows downward here, so the first analysis, with the lowest chloride, has the
    // largest y and the last one the smallest.
    EXPECT_GE(points.front().y_logical, points.back().y_logical);
    // Returning to Y against X brings back "Na" on X and the table order by n, checked at both
    // ends: 1 in the first row and 48 in the last.
    w.back_to_y_against_x();
    EXPECT_EQ(w.x_list()->currentText(), QStringLiteral("Na"));
    const int n = t.find_column("n");
    EXPECT_EQ(cell_integer(t.cell(1, n)), 1);
    EXPECT_EQ(cell_integer(t.cell(48, n)), 48);
}

}  // namespace
}  // namespace hydrales::test
