// The Stiff and Stabler windows on the example dataset: opening from the main window on an A4
// page, refused settings that keep the previous values, "Zoom tout", the graph papers, the
// stored title and colours, the Stabler bars and their alkalinity.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/app/recovery_file.h"
#include "core/exchange/dataset_file.h"
#include "core/i18n/message_catalogue.h"
#include "gui/command_groups.h"
#include "gui/stabler_window.h"
#include "gui/stiff_window.h"
#include "gui_fixture.h"

namespace hydrales::test {
namespace {

class StiffWindowTest : public MainWindowTest {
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
    // Shared by stiff() and stabler(). It takes the object name of the main window's button and
    // the function that returns the window that button opens.
    template <typename W>
    W& opened(const char* button_name, W& (*window_of)(gui::MainWindow&)) {
        window->show();
        auto* button = window->findChild<QPushButton*>(QString::fromLatin1(button_name));
        EXPECT_NE(button, nullptr);
        if (button) button->click();
        return window_of(*window);
    }
    gui::StiffWindow& stiff() { return opened("button_stiff", &gui::stiff_window); }
    gui::StablerWindow& stabler() { return opened("button_stabler", &gui::stabler_window); }
    // The scale the program starts with for the primary screen's height. Going back to the table
    // must restore it.
    static DiagramScale start() {
        return DiagramScale::start_value(QGuiApplication::primaryScreen()->geometry().height());
    }
    // The settings are checked when Return is pressed. At 439 the maximum field is only filled in,
    // and it is read when Return is pressed in the step field.
    void press_enter(QLineEdit* e, const QString& text) {
        e->setText(text);
        QTest::keyClick(e, Qt::Key_Return);
    }
};

TEST_F(StiffWindowTest, OpensOnAnA4PageWithThePolygonsOfTheSelection) {
    auto& s = stiff();
    EXPECT_TRUE(s.isVisible());
    EXPECT_FALSE(window->isEnabled());
    const int base = start().height();
    // An A4 page in portrait: the width is base times 210 over 297, with integer division. For
    // example, a base of 990 gives a width of 700.
    EXPECT_EQ(gui::shared_diagram_scale(), DiagramScale(base * 210 / 297, base));
    EXPECT_EQ(s.layout().polygons.size(), 8u);
    EXPECT_EQ(s.settings().entries_in_use, 8);
    EXPECT_FALSE(s.read_edit()->text().isEmpty());
    EXPECT_EQ(s.title_edit()->text(), QStringLiteral("Eaux naturelles"));
    EXPECT_TRUE(prompt.messages.empty());

    s.format_choice()->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the signal
    // is emitted by hand. Format 1 makes the page square.
    emit s.format_choice()->activated(1);
    EXPECT_EQ(gui::shared_diagram_scale(), DiagramScale(base, base));
    EXPECT_EQ(s.screen_image().size(), QSize(base, base));

    s.table_button()->click();
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(gui::shared_diagram_scale(), start());
}

TEST_F(StiffWindowTest, ImpossibleSettingsAreRefusedAndThePreviousOnesKept) {
    auto& s = stiff();
    struct Case {
        const char* max;
        const char* step;
    } cases[] = {{"0", "0,5"}, {"3", "0"}, {"-2", "0.5"}, {"abc", "0.5"}, {"3", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.max) + " / " + c.step);
        prompt.messages.clear();
        s.max_edit()->setText(QString::fromUtf8(c.max));
        press_enter(s.step_edit(), QString::fromUtf8(c.step));
        EXPECT_EQ(prompt.messages.size(), 1u);
        EXPECT_DOUBLE_EQ(s.options().max_meq, 3);
        EXPECT_DOUBLE_EQ(s.options().step_meq, 0.5);
        EXPECT_EQ(s.max_edit()->text(), QStringLiteral("3"));
    }
    // The spacing must be a positive whole number. Zero, a negative number, a fraction and a word
    // are each refused, and 100 stays.
    for (const char* spacing : {"0", "-100", "1.5", "cent"}) {
        SCOPED_TRACE(spacing);
        prompt.messages.clear();
        press_enter(s.spacing_edit(), QString::fromUtf8(spacing));
        EXPECT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(s.options().spacing, 100);
        EXPECT_EQ(s.spacing_edit()->text(), QStringLiteral("100"));
    }
    prompt.messages.clear();
    s.max_edit()->setText(QStringLiteral("10"));
    press_enter(s.step_edit(), QStringLiteral("2,5"));
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_DOUBLE_EQ(s.options().max_meq, 10);
    EXPECT_DOUBLE_EQ(s.options().step_meq, 2.5);
}

TEST_F(StiffWindowTest, ZoomAllTakesTheScaleFromTheValuesRead) {
    auto& s = stiff();
    s.read_edit()->setText(QStringLiteral("3.7"));
    // With 3.7 in the field, the test expects a maximum of 3 and a step of 0.3, a tenth of the
    // maximum.
    ASSERT_TRUE(s.zoom_all());
    EXPECT_DOUBLE_EQ(s.options().max_meq, 3);
    EXPECT_DOUBLE_EQ(s.options().step_meq, 0.3);
    // After the redraw the field shows the example's largest value again; a second zoom fits it.
    const double largest = s.layout().values_read;
    ASSERT_GT(largest, 0);
    ASSERT_TRUE(s.zoom_all());
    // After the redraw, the field holds the largest value of the example. The second zoom must
    // give a maximum no higher than that value and more than a tenth of it.
    EXPECT_LE(s.options().max_meq, largest);
    EXPECT_GT(s.options().max_meq * 10, largest);

    s.read_edit()->setText(QStringLiteral("0"));
    // A value of 0 gives nothing to zoom to, so zoom_all returns false.
    EXPECT_FALSE(s.zoom_all());
}

TEST_F(StiffWindowTest, GraphPaperSpacingBelowOnePixelIsRefused) {
    auto& s = stiff();
    s.grids_box()->setChecked(true);
    gui::shared_diagram_scale().set(400, 400);  // one logical unit is 0.4 pixel
    prompt.messages.clear();
    press_enter(s.paper_spacing_edit(), QStringLiteral("1"));
    EXPECT_EQ(prompt.messages.size(), 1u);
    // A spacing of 1 would be 0.4 pixel, so it is refused and 25 is kept. A divisor of 0 is
    // refused next, and 1 is kept.
    EXPECT_EQ(s.paper().spacing, 25);
    EXPECT_EQ(s.paper_spacing_edit()->text(), QStringLiteral("25"));
    prompt.messages.clear();
    press_enter(s.divisor_edit(), QStringLiteral("0"));
    EXPECT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(s.paper().divisor, 1);
    press_enter(s.multiple_edit(), QStringLiteral("3"));
    // The multiple is stored in the main window's settings, not in the Stiff window's options.
    EXPECT_EQ(window->state().settings.f_mul, 3);
}

TEST_F(StiffWindowTest, TitleAndColoursGoIntoTheDatasetSections) {
    auto& s = stiff();
    window->state().modified = false;
    QTest::keyClicks(s.title_edit(), " 2024");
    EXPECT_TRUE(window->state().modified);
    // Colour index 1 is the polygon fill.
    s.set_colour(1, {1, 2, 3});
    EXPECT_EQ(s.settings().polygon_fill, (Rgb{1, 2, 3}));

    s.back_to_table();
    s.open_from_main();
    Dataset doc;
    // The recovery copy written on reopening holds the title, the fill and the eight slots in use.
    ASSERT_TRUE(read_dataset(RecoveryFile(home.path()).path(), doc, ReadMode::Complete));
    EXPECT_EQ(doc.stiff.title, "Eaux naturelles 2024");
    EXPECT_EQ(doc.stiff.polygon_fill, (Rgb{1, 2, 3}));
    EXPECT_EQ(doc.stiff.entries_in_use, 8);
}

TEST_F(StiffWindowTest, StablerDrawsTheStiffSelectionAndRefusesAZeroHeight) {
    auto& b = stabler();
    EXPECT_TRUE(b.isVisible());
    ASSERT_EQ(b.layout().bars.size(), 8u);
    for (const auto& bar : b.layout().bars) {
        int cations = 0;
        // The first five segments of each bar are the cations. Their percentages must add up to
        // 100, or to 0 for a bar with none.
        for (std::size_t k = 0; k < 5; ++k) cations += bar.segments[k].percent;
        EXPECT_TRUE(cations == 100 || cations == 0);
    }
    EXPECT_EQ(b.alkalinity_choice()->currentText(), QStringLiteral("HCO3"));

    prompt.messages.clear();
    press_enter(b.height_edit(), QStringLiteral("0"));
    EXPECT_EQ(prompt.messages.size(), 1u);
    // A height of 0 is refused and 100 is kept.
    EXPECT_EQ(b.options().element_height, 100);

    QTest::keyClicks(b.alkalinity_caption_edit(), QStringLiteral("+"));
    // The swatch caption follows each key at once, but the options take the new caption only when
    // the window is redrawn.
    EXPECT_EQ(b.swatch(StablerIon::Alkalinity)->text(), QStringLiteral("Alcalinité+"));
    b.redraw();
    EXPECT_EQ(b.options().alkalinity_caption, "Alcalinité+");
}

TEST_F(StiffWindowTest, EmptySelectionShowsItsMessageAndStillDraws) {
    AnalysisTable& t = window->state().table;
    const int col = t.find_column("Stiff");
    // Emptying the Stiff column on every analysis row leaves the selection empty.
    for (int r = 1; r <= t.analysis_count(); ++r) t.set_cell(r, col, "");
    auto& s = stiff();
    EXPECT_TRUE(s.layout().polygons.empty());
    ASSERT_FALSE(prompt.messages.empty());
    EXPECT_EQ(prompt.messages.back(), message_text(819));
    // The main window stays disabled while a diagram is open, so it must be enabled again before
    // its Stabler button can be clicked. Stabler follows the same selection and shows its own
    // message, 816.
    s.back_to_table();
    prompt.messages.clear();
    stabler();
    ASSERT_FALSE(prompt.messages.empty());
    EXPECT_EQ(prompt.messages.back(), message_text(816));
}

}  // namespace
}  // namespace hydrales::test
