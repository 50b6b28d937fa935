// The diagram window frame: opening from the main window and going back, zoom with its limits,
// keys and scrolling, resizing, the busy cursor, a setting that stops the drawing, printing.
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "core/app/recovery_file.h"
#include "gui/picture_dialog.h"
#include "test_diagram_window.h"

namespace hydrales::test {
namespace {

// Adds a diagram window to the main-window fixture and keeps it in a member so it can be destroyed
// before the main window it was built on.
class DiagramWindowTest : public MainWindowTest {
  protected:
    // Reset before the main window, in TearDown and at the end of each loop round, because the
    // diagram is built on a reference to *window.
    std::unique_ptr<TestDiagramWindow> diagram;

    void SetUp() override {
        MainWindowTest::SetUp();
        // The diagram scale is shared, so it is put back to its start value for each test; a zoom
        // left by an earlier test would otherwise change the expected sizes.
        gui::reset_shared_diagram_scale();
    }
    void TearDown() override {
        // The diagram goes first, while *window, which it was built on, still exists.
        diagram.reset();
        MainWindowTest::TearDown();
    }
    // Each call opens a new main window, replacing any earlier one, so in the loops the previous
    // diagram must be reset before the next make().
    TestDiagramWindow& make(gui::DiagramWindowTraits traits = square_traits()) {
        open_window();
        diagram = std::make_unique<TestDiagramWindow>(*window, std::move(traits));
        return *diagram;
    }
};

TEST_F(DiagramWindowTest, OpeningSavesTheRecoveryCopyDisablesTheTableAndTakesItsPlace) {
    auto& d = make();
    window->state().table.set_analysis_count(1);
    window->state().table.set_cell(1, 1, "Source A");
    // A known geometry lets the test check that the diagram takes exactly the table's place.
    window->setGeometry(40, 50, 900, 700);
    window->show();
    // 800 by 600 is not square, so the opening must widen it to 800 by 800 on the larger side.
    gui::shared_diagram_scale().set(800, 600);

    d.open_from_main();
    EXPECT_TRUE(RecoveryFile(home.path()).exists());
    EXPECT_FALSE(window->isEnabled());
    EXPECT_TRUE(d.isEnabled());
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.geometry(), window->geometry());
    EXPECT_EQ(d.opened, 1);
    // A symbol diagram opens square on the larger side, and the screen shows that drawing.
    EXPECT_EQ(gui::shared_diagram_scale(), DiagramScale(800, 800));
    ASSERT_FALSE(d.renders.empty());
    EXPECT_EQ(d.renders.back().mode, RenderMode::Screen);
    EXPECT_EQ(d.screen_image().size(), QSize(800, 800));
    // The drawing ran under the busy cursor, and afterwards no override cursor is left on the
    // stack.
    EXPECT_TRUE(d.renders.back().busy_cursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(DiagramWindowTest, TableButtonAndEscapeGiveTheTableBackAndKeepTheWindowOpen) {
    struct Case {
        bool reset_scale;
        bool by_escape;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.by_escape ? "escape" : "button");
        gui::DiagramWindowTraits traits = square_traits();
        traits.reset_scale_on_table = c.reset_scale;
        auto& d = make(traits);
        window->show();
        d.open_from_main();
        // Zooming first makes the scale differ from its start value, so a reset is visible.
        ASSERT_TRUE(d.zoom_in());
        const DiagramScale zoomed = gui::shared_diagram_scale();
        if (c.by_escape)
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            d.table_button()->click();
        EXPECT_TRUE(window->isEnabled());
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.back_to_table_calls, 1);
        // The start value depends on the primary screen's height, so it is computed rather than
        // written as a number.
        const DiagramScale start =
            DiagramScale::start_value(QGuiApplication::primaryScreen()->geometry().height());
        EXPECT_EQ(gui::shared_diagram_scale(), c.reset_scale ? start : zoomed);
        // The diagram is dropped before the window it refers to; the next round's make() opens a
        // fresh window.
        diagram.reset();
        window.reset();
    }
}

TEST_F(DiagramWindowTest, EscapeGoesBackToTheWindowThatOpenedTheDiagram) {
    auto& d = make();
    window->show();
    // A plain widget acts as the caller, so Escape can be checked to show it again instead of
    // enabling the table.
    QWidget caller;
    d.open_from(&caller);
    EXPECT_FALSE(caller.isVisible());
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_TRUE(caller.isVisible());
    EXPECT_FALSE(window->isEnabled());
    EXPECT_EQ(d.back_to_table_calls, 0);
    // "Tableau" still gives the table back, and an opening from the table forgets the caller.
    d.table_button()->click();
    EXPECT_TRUE(window->isEnabled());
    d.open_from_main();
    // Hiding the caller here means that if Escape still went back to it, it would show again and
    // the check below would fail.
    caller.hide();
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(caller.isVisible());
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(DiagramWindowTest, ClosingTheWindowEnablesTheTable) {
    auto& d = make();
    d.open_from_main();
    ASSERT_FALSE(window->isEnabled());
    d.close();
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(DiagramWindowTest, ZoomInIsRefusedPast2500PixelsAndLeavesTheDrawing) {
    auto& d = make();
    // The spy counts each refusal; exactly one is expected, from the zoom past the limit.
    QSignalSpy refused(&d, &gui::DiagramWindow::zoom_refused);
    gui::shared_diagram_scale().set(1000, 1000);
    ASSERT_TRUE(d.redraw());
    // 1000 × 1.2 = 1200 is within the limit, so the zoom is accepted and the screen image is
    // redrawn at the new size.
    EXPECT_TRUE(d.zoom_in());
    EXPECT_EQ(d.screen_image().size(), QSize(1200, 1200));
    gui::shared_diagram_scale().set(2100, 2100);
    // The render count is taken just before the refused zoom, to prove that a refusal draws
    // nothing.
    const auto renders = d.renders.size();
    EXPECT_FALSE(d.zoom_in());  // 2520 > 2500
    EXPECT_EQ(gui::shared_diagram_scale(), DiagramScale(2100, 2100));
    EXPECT_EQ(d.renders.size(), renders);  // nothing redrawn
    EXPECT_EQ(refused.count(), 1);
}

TEST_F(DiagramWindowTest, ZoomOutIsRefusedFrom150Pixels) {
    auto& d = make();
    QSignalSpy refused(&d, &gui::DiagramWindow::zoom_refused);
    gui::shared_diagram_scale().set(151, 151);
    // 151 is above the limit, and 151 / 1.2 ≈ 125.8 lands at 125.
    EXPECT_TRUE(d.zoom_out());
    EXPECT_EQ(gui::shared_diagram_scale(), DiagramScale(125, 125));
    EXPECT_EQ(d.screen_image().size(), QSize(125, 125));
    // At 125, below 150, the zoom out is refused, the scale stays and one refusal is signalled.
    EXPECT_FALSE(d.zoom_out());
    EXPECT_EQ(gui::shared_diagram_scale(), DiagramScale(125, 125));
    EXPECT_EQ(refused.count(), 1);
}

TEST_F(DiagramWindowTest, KeysRedrawZoomAndScroll) {
    auto& d = make();
    d.resize(500, 400);
    d.show();
    gui::shared_diagram_scale().set(1000, 1000);
    d.redraw();
    const auto renders = d.renders.size();
    // F4 redraws exactly once.
    QTest::keyClick(&d, Qt::Key_F4);
    EXPECT_EQ(d.renders.size(), renders + 1);
    // The keys act even where a control would take them for itself.
    QTest::keyClick(d.scroll_area(), Qt::Key_PageDown);
    EXPECT_EQ(gui::shared_diagram_scale(), DiagramScale(1200, 1200));
    QTest::keyClick(d.scroll_area()->viewport(), Qt::Key_PageUp);
    EXPECT_EQ(gui::shared_diagram_scale(), DiagramScale(1000, 1000));

    QScrollBar* h = d.scroll_area()->horizontalScrollBar();
    QScrollBar* v = d.scroll_area()->verticalScrollBar();
    // Both bars start at 100 so steps in either direction stay in range; each Alt+arrow moves by
    // 10, so one right gives 110 and two downs give 120.
    h->setValue(100);
    v->setValue(100);
    QTest::keyClick(&d, Qt::Key_Right, Qt::AltModifier);
    QTest::keyClick(&d, Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(&d, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(h->value(), 110);
    EXPECT_EQ(v->value(), 120);
    QTest::keyClick(&d, Qt::Key_Left, Qt::AltModifier);
    QTest::keyClick(&d, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(h->value(), 100);
    EXPECT_EQ(v->value(), 110);
    // A redraw keeps the view where it was.
    d.redraw();
    EXPECT_EQ(h->value(), 100);
    EXPECT_EQ(v->value(), 110);
}

TEST_F(DiagramWindowTest, DraggingMovesTheViewAgainstTheMouseUnlessTheDiagramTakesThePress) {
    auto& d = make();
    d.resize(500, 400);
    d.show();
    gui::shared_diagram_scale().set(1500, 1500);
    d.redraw();
    QScrollBar* h = d.scroll_area()->horizontalScrollBar();
    QScrollBar* v = d.scroll_area()->verticalScrollBar();
    h->setValue(300);
    v->setValue(300);
    QWidget* view = d.view();
    // last_press records where the diagram saw the press, proving the press reached it before any
    // drag.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(400, 400));
    EXPECT_EQ(d.last_press, QPoint(400, 400));
    // 30 pixels at W = 1500 are 20 logical units; the view moves by two thirds of that.
    QMouseEvent move(QEvent::MouseMove, QPointF(430, 430), view->mapToGlobal(QPointF(430, 430)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    // 20 × 2/3 ≈ 13.3 lands at 13, and both bars go down while the mouse goes right and down.
    EXPECT_EQ(h->value(), 300 - 13);
    EXPECT_EQ(v->value(), 300 - 13);
    QTest::mouseRelease(view, Qt::LeftButton);

    // With consume_presses the diagram takes the press itself, so even a 60-pixel move must leave
    // the bar at 287.
    d.consume_presses = true;
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(400, 400));
    QMouseEvent move2(QEvent::MouseMove, QPointF(460, 460), view->mapToGlobal(QPointF(460, 460)),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move2);
    EXPECT_EQ(h->value(), 300 - 13);
}

TEST_F(DiagramWindowTest, TheWheelZoomsOnlyWhenTheOptionIsOn) {
    auto& d = make();
    gui::shared_diagram_scale().set(1000, 1000);
    d.redraw();
    // Sends one wheel event at a fixed point of the view; 120 is one notch up, −120 one notch
    // down.
    const auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(50, 50), d.view()->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(d.view(), &e);
    };
    QAction* option = action("action_wheel_zoom");
    ASSERT_NE(option, nullptr);
    // With the option off, a notch leaves the scale alone; with it on, each notch zooms by 1.2 one
    // way or the other.
    option->setChecked(false);
    wheel(120);
    EXPECT_EQ(gui::shared_diagram_scale(), DiagramScale(1000, 1000));
    option->setChecked(true);
    wheel(120);
    EXPECT_EQ(gui::shared_diagram_scale(), DiagramScale(1200, 1200));
    wheel(-120);
    EXPECT_EQ(gui::shared_diagram_scale(), DiagramScale(1000, 1000));
    option->setChecked(false);
}

TEST_F(DiagramWindowTest, ResizingZoomsOutUntilTheDrawingFitsWhenTheDiagramAsks) {
    for (bool fits : {true, false}) {
        gui::DiagramWindowTraits traits = square_traits();
        traits.zoom_out_on_resize = fits;
        auto& d = make(traits);
        // The window starts tall enough for 1200 at its first show, then loses height, which is
        // what triggers the fitting.
        d.resize(600, 800);
        d.show();
        gui::shared_diagram_scale().set(1200, 1200);
        d.redraw();
        d.resize(600, 500);
        // Lets the resize event be delivered before the scale is checked.
        QApplication::processEvents();
        if (fits) {
            // 1200 → 1000 → 833 → 694 → 578 → 481 → 400, the first at most 500 − 40.
            EXPECT_EQ(gui::shared_diagram_scale(), DiagramScale(400, 400));
            // The screen image is redrawn at the fitted scale, not just rescaled in the settings.
            EXPECT_EQ(d.screen_image().height(), gui::shared_diagram_scale().height());
        } else {
            // Without the trait the resize keeps the scale, even though the drawing no longer
            // fits.
            EXPECT_EQ(gui::shared_diagram_scale(), DiagramScale(1200, 1200));
        }
        diagram.reset();
        window.reset();
    }
}

TEST_F(DiagramWindowTest, TheChosenFaceNamesTheFontButtonAndDrawsEveryTarget) {
    auto& d = make();
    // The button shows the face's name, and every later render carries that face.
    d.set_font_face(QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(d.font_button()->text(), QStringLiteral("DejaVu Serif"));
    d.redraw();
    EXPECT_EQ(d.renders.back().font_face, "DejaVu Serif");
    auto& dialog = d.picture_dialog();
    // The clipboard copy must use the same face as the screen.
    dialog.prepare(RenderMode::Clipboard);
    ASSERT_TRUE(dialog.copy_to_clipboard());
    EXPECT_EQ(d.renders.back().font_face, "DejaVu Serif");
    d.set_font_face(QString());  // a dialog closed without a face changes nothing
    EXPECT_EQ(d.font_face(), QStringLiteral("DejaVu Serif"));
}

TEST_F(DiagramWindowTest, AMalformedSettingStopsTheDrawingWithTheConversionMessage) {
    auto& d = make();
    gui::shared_diagram_scale().set(400, 400);
    // The letter O in place of a zero makes the integer conversion fail, so redraw returns false
    // and shows one message with the conversion text.
    d.size_setting = "2O";
    EXPECT_FALSE(d.redraw());
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0], "'2O' n'est pas une valeur entière correcte");
    // What was drawn before the setting stays shown: the blue square, not the red one.
    EXPECT_EQ(d.screen_image().pixelColor(100, 100), QColor(0, 0, 255));
    EXPECT_EQ(d.screen_image().pixelColor(220, 220), QColor(Qt::white));
    // Once the setting is a valid integer, the same redraw succeeds and the red square appears
    // where white was before.
    d.size_setting = "100";
    EXPECT_TRUE(d.redraw());
    EXPECT_EQ(d.screen_image().pixelColor(220, 220), QColor(255, 0, 0));
}

TEST_F(DiagramWindowTest, PrintingShowsThePageLayoutAsksAndPrintsThePage) {
    auto& d = make();
    gui::shared_diagram_scale().set(700, 700);
    d.redraw();
    // PDF output lets printing write a file that can be checked without a printer.
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    const auto pdf = home / "page.pdf";
    printer.setOutputFileName(QString::fromStdString(pdf.string()));

    // The scripted "N" answers the print question with no, so nothing is written.
    ScriptedPrompt refuse("N");
    set_user_prompt(&refuse);
    EXPECT_FALSE(d.print_on(printer));
    // The screen shows the page layout until the next redraw; the scale is back.
    EXPECT_EQ(d.screen_image().size(), QSize(420, 594));
    EXPECT_EQ(gui::shared_diagram_scale(), DiagramScale(700, 700));
    ASSERT_EQ(refuse.questions.size(), 1u);
    // rfind at position 0 checks a prefix: the question must start with message 350 followed by
    // two carriage returns.
    EXPECT_EQ(refuse.questions[0].rfind(message_text(350) + "\r\r", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(pdf));

    ScriptedPrompt accept("O");
    set_user_prompt(&accept);
    // The "O" answer prints, the page is drawn in printer mode wider than the 420-pixel layout,
    // and the scale is restored afterwards.
    EXPECT_TRUE(d.print_on(printer));
    EXPECT_EQ(d.renders.back().mode, RenderMode::Printer);
    EXPECT_GT(d.renders.back().width_px, 420);
    EXPECT_EQ(gui::shared_diagram_scale(), DiagramScale(700, 700));
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // Every PDF file starts with these five bytes, so this shows a real document was written.
    EXPECT_EQ(read_bytes(pdf).substr(0, 5), "%PDF-");
}

}  // namespace
}  // namespace hydrales::test
