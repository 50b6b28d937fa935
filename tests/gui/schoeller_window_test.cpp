// The Schoeller-Berkaloff window on the example dataset: opening from the main window, the
// scale fields, the values read, the style grid, picking a water, the stored settings.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "core/app/recovery_file.h"
#include "core/exchange/dataset_file.h"
#include "core/i18n/message_catalogue.h"
#include "gui/command_groups.h"
#include "gui/picture_dialog.h"
#include "gui/schoeller_window.h"
#include "gui_fixture.h"

namespace hydrales::test {
namespace {

class SchoellerWindowTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The shared diagram scale outlives each test, so it is put back to its start value here;
        // later expectations compare against DiagramScale::start_value, and a scale left by an
        // earlier test would make them fail.
        gui::reset_shared_diagram_scale();
        open_window();
        const auto example =
            std::filesystem::path(HYDRALES_SOURCE_DIR) / "examples" / "eaux_naturelles.hyd";
        ASSERT_TRUE(gui::open_dataset_document(*window, example));
        // Opening the example may add messages. Clearing them lets each test count only the
        // messages its own actions cause.
        prompt.messages.clear();
    }
    // Opens the diagram through the main window's button, as a user would. The main window must be
    // shown first. EXPECT_NE is used rather than ASSERT_NE because gtest's ASSERT macros can only
    // be used in functions returning void.
    gui::SchoellerWindow& opened() {
        window->show();
        auto* button = window->findChild<QPushButton*>(QStringLiteral("button_schoeller"));
        EXPECT_NE(button, nullptr);
        if (button) button->click();
        return gui::schoeller_window(*window);
    }
};

TEST_F(SchoellerWindowTest, TheMainWindowButtonOpensTheDiagramOfTheSelectedWaters) {
    // The scale is set to 900 by 700 before opening. The test then expects 900 by 900: the window
    // makes the drawing area square.
    gui::shared_diagram_scale().set(900, 700);
    auto& s = opened();
    EXPECT_TRUE(s.isVisible());
    // While the diagram window is open, the main window stays disabled. Clicking the table button
    // at 249 enables it again and gives back the start scale for the screen's height.
    EXPECT_FALSE(window->isEnabled());
    EXPECT_EQ(gui::shared_diagram_scale(), DiagramScale(900, 900));
    // Opening the diagram writes a recovery copy into the program directory.
    EXPECT_TRUE(RecoveryFile(home.path()).exists());
    // The example selects eight waters; the values read span their ions in meq/L.
    EXPECT_EQ(s.layout().waters.size(), 8u);
    EXPECT_FALSE(s.read_max_edit()->text().isEmpty());
    EXPECT_GT(s.read_max_edit()->text().replace(',', '.').toDouble(),
              s.read_min_edit()->text().replace(',', '.').toDouble());
    EXPECT_EQ(s.title_edit()->text(), QStringLiteral("Eaux naturelles"));
    EXPECT_EQ(s.windowTitle().toStdString(),
              " Schoeller-Berkaloff  (" +
                  (std::filesystem::path(HYDRALES_SOURCE_DIR) / "examples" / "eaux_naturelles.hyd")
                      .string() +
                  ")");
    // The slot list the dataset stores follows the selection column.
    EXPECT_EQ(s.settings().entries_in_use, 8);
    // The "n" column of the style grid holds each slot's table row.
    EXPECT_EQ(s.style_grid()->item(0, 1)->text(), QStringLiteral("1"));
    // Only eight slots are in use, so the ninth grid row (index 8) has an empty "n" cell.
    EXPECT_EQ(s.style_grid()->item(8, 1)->text(), QString());
    EXPECT_EQ(s.screen_image().size(), QSize(900, 900));

    s.table_button()->click();
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(gui::shared_diagram_scale(),
              DiagramScale::start_value(QGuiApplication::primaryScreen()->geometry().height()));
}

// Each case is an impossible scale: a zero minimum, a maximum below the minimum, a minimum that is
// not a number, and an empty maximum. Each must give exactly one message and leave the previous
// 0.001 and 300 in the options, with 300 shown again in the maximum field.
TEST_F(SchoellerWindowTest, AnImpossibleScaleIsRefusedAndThePreviousOneKept) {
    auto& s = opened();
    struct Case {
        const char* min;
        const char* max;
    } cases[] = {{"0", "300"}, {"10", "5"}, {"abc", "300"}, {"0,01", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.min) + " / " + c.max);
        prompt.messages.clear();
        s.min_edit()->setText(QString::fromUtf8(c.min));
        s.max_edit()->setText(QString::fromUtf8(c.max));
        // Return in one field checks both fields together. The valid pair at 275 is confirmed from
        // the minimum field instead, and its comma is accepted too.
        QTest::keyClick(s.max_edit(), Qt::Key_Return);
        EXPECT_EQ(prompt.messages.size(), 1u);
        EXPECT_DOUBLE_EQ(s.options().min_meq, 0.001);
        EXPECT_DOUBLE_EQ(s.options().max_meq, 300);
        EXPECT_EQ(s.max_edit()->text(), QStringLiteral("300"));
    }
    prompt.messages.clear();
    s.min_edit()->setText(QStringLiteral("0,01"));
    s.max_edit()->setText(QStringLiteral("100"));
    QTest::keyClick(s.min_edit(), Qt::Key_Return);
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_DOUBLE_EQ(s.options().min_meq, 0.01);
    EXPECT_DOUBLE_EQ(s.options().max_meq, 100);
}

TEST_F(SchoellerWindowTest, TheTitleAndStyleGridGoIntoTheDatasetSections) {
    auto& s = opened();
    window->state().modified = false;
    QTest::keyClicks(s.title_edit(), " 2024");
    EXPECT_TRUE(window->state().modified);
    // Grid row 2 holds slot 3: the settings' style rows are one above the grid's rows, while the
    // column index stays the same.
    s.style_grid()->item(2, 3)->setText(QStringLiteral("6"));
    EXPECT_EQ(s.settings().styles.cell(3, 3), "6");

    // The recovery copy written at the next opening is a complete dataset holding them.
    s.back_to_table();
    s.open_from_main();
    Dataset doc;
    ASSERT_TRUE(read_dataset(RecoveryFile(home.path()).path(), doc, ReadMode::Complete));
    EXPECT_EQ(doc.schoeller.title, "Eaux naturelles 2024");
    EXPECT_EQ(doc.schoeller.styles.cell(3, 3), "6");
}

TEST_F(SchoellerWindowTest, StylePanelAndFillDownWriteTheStyleColumn) {
    auto& s = opened();
    QTableWidget* grid = s.style_grid();
    grid->setCurrentCell(2, 2);
    s.style_panel()->show();
    QListWidgetItem* item = s.style_panel()->item(4);  // style 5
    ASSERT_EQ(item->text(), QStringLiteral("5"));
    // Clicking panel entry 4, which is style 5, writes "5" into the current grid cell (row 2), and
    // so into slot 3.
    emit s.style_panel()->itemClicked(item);
    EXPECT_EQ(grid->item(2, 2)->text(), QStringLiteral("5"));
    EXPECT_EQ(s.settings().styles.cell(3, 2), "5");

    grid->clearSelection();
    grid->item(2, 2)->setSelected(true);
    ScriptedPrompt refuse("N");
    set_user_prompt(&refuse);
    // When the fill-down question is refused, slot 4 keeps its "4". The one question is the value
    // followed by message 303.
    s.fill_down_style_cell();
    EXPECT_EQ(s.settings().styles.cell(4, 2), "4");
    ASSERT_EQ(refuse.questions.size(), 1u);
    EXPECT_EQ(refuse.questions[0], "5" + message_text(303));
    ScriptedPrompt agree("O");
    set_user_prompt(&agree);
    s.fill_down_style_cell();
    // When accepted, every slot from 3 to 25 gets the "5", while slot 2 above the start is left as
    // it was.
    for (int slot = 3; slot <= 25; ++slot) EXPECT_EQ(s.settings().styles.cell(slot, 2), "5");
    EXPECT_EQ(s.settings().styles.cell(2, 2), "2");
}

TEST_F(SchoellerWindowTest, APressOnAWaterShowsItAndOutlinesItUntilPressedAgain) {
    auto& s = opened();
    ASSERT_FALSE(s.layout().waters.empty());
    const auto& water = s.layout().waters.front();
    const DiagramScale& scale = gui::shared_diagram_scale();
    ASSERT_TRUE(water.points[0].present);
    // The click point is taken at the x of axis index 1 and the y of the water's first point, each
    // converted to pixels by the shared scale.
    const QPoint on_ca(scale.toPixels(schoeller_axes()[1].x), scale.toPixels(water.points[0].y));
    // copy() makes a deep copy of the image, so drawing the outline later into the screen image
    // does not change "before".
    const QImage before = s.screen_image().copy();
    QTest::mouseClick(s.view(), Qt::RightButton, {}, on_ca);
    EXPECT_EQ(s.picked_slot(), water.slot);
    EXPECT_TRUE(s.pick_panel()->isVisible());
    EXPECT_TRUE(s.pick_panel()->text().startsWith(QString::number(water.row) +
                                                  QStringLiteral(" : Source karstique 1 ")));
    EXPECT_NE(s.screen_image(), before);
    QTest::mouseClick(s.view(), Qt::RightButton, {}, on_ca);
    EXPECT_EQ(s.picked_slot(), 0);
    EXPECT_EQ(s.screen_image(), before);  // xor twice gives the drawing back
}

TEST_F(SchoellerWindowTest, PicturesOfTheDiagramAreSquare) {
    auto& s = opened();
    auto& dialog = s.picture_dialog();
    dialog.prepare(RenderMode::File);
    // In File mode the picture is square, 1502 by 1502. save_as is given a name without an
    // extension; the file it writes gets ".svg" added, as the chosen extension.
    EXPECT_EQ(dialog.picture_size_now(), (PictureSize{1502, 1502}));
    dialog.choose_extension(4);  // svg
    ASSERT_TRUE(dialog.save_as(QString::fromStdString((home / "schoeller").string())));
    const std::string svg = read_bytes(home / "schoeller.svg");
    EXPECT_NE(svg.find("Eaux naturelles"), std::string::npos);
    EXPECT_NE(svg.find("Berkaloff"), std::string::npos);
}

}  // namespace
}  // namespace hydrales::test
