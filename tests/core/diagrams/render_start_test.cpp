/*
 * Checks how a drawing starts. strict_integer reads an integer setting and throws
 * IntegerSettingError, which carries a French message and the raw text. run_render runs a drawing
 * body, catches that error and reports whether the body completed. render_mode_from_letter maps a
 * letter to its target. begin_render resizes the scale to the surface, fills the background,
 * resets pen and font, frames only the screen and returns the print offset.
 */
#include "core/diagrams/render_start.h"

#include <gtest/gtest.h>

#include "core/diagrams/recording_surface.h"

namespace hydrales {
namespace {

// Leading spaces, a '+' sign, leading zeros and both ends of the 32-bit int range are accepted;
// the lowest value is written as -2147483647 - 1 because the literal 2147483648 does not fit in an
// int.
TEST(StrictInteger, ReadsSignedDecimalIntegers) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"9", 9},
                 {"0", 0},
                 {"-12", -12},
                 {"+7", 7},
                 {"  42", 42},
                 {"007", 7},
                 {"2147483647", 2147483647},
                 {"-2147483648", -2147483647 - 1}};
    for (const auto& c : cases) EXPECT_EQ(strict_integer(c.text), c.value) << c.text;
}

// A trailing space, decimal separators, exponents, a lone sign and values one past either int
// limit are refused. The message quotes the text exactly as given, and e.text() returns it
// unchanged.
TEST(StrictInteger, RefusesAnythingElseWithTheFieldInTheMessage) {
    for (const char* bad : {"", " ", "9.5", "9,5", "12a", "a12", "-", "+", "+-3", "9 ", "1e3",
                            "2147483648", "-2147483649", "99999999999999999999", "\xc3\xa9"}) {
        try {
            strict_integer(bad);
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const IntegerSettingError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(bad) + "' n'est pas une valeur enti\xc3\xa8re correcte");
            EXPECT_EQ(e.text(), bad);
        }
    }
}

// The rectangle drawn before the bad setting stays recorded, while the ellipse after it is never
// reached, so only one call remains; an empty body completes.
TEST(RunRender, AMalformedSettingStopsTheRenderAndKeepsWhatWasDrawn) {
    RecordingSurface rec(100, 100);
    const auto outcome = run_render([&] {
        rec.rectangle(0, 0, 10, 10);
        const int size = strict_integer("1O");  // letter O typed for a zero
        rec.ellipse(0, 0, size, size);
    });
    EXPECT_FALSE(outcome.completed);
    EXPECT_EQ(outcome.error, "'1O' n'est pas une valeur enti\xc3\xa8re correcte");
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].op, "rectangle");
    EXPECT_TRUE(run_render([] {}).completed);
}

// Only upper-case letters are recognised, and each enum value is its letter, so the cast of File
// gives 'F'.
TEST(RenderMode, LettersOfTheFourTargets) {
    EXPECT_EQ(render_mode_from_letter('E'), RenderMode::Screen);
    EXPECT_EQ(render_mode_from_letter('P'), RenderMode::Printer);
    EXPECT_EQ(render_mode_from_letter('C'), RenderMode::Clipboard);
    EXPECT_EQ(render_mode_from_letter('F'), RenderMode::File);
    EXPECT_EQ(render_mode_from_letter('e'), std::nullopt);
    EXPECT_EQ(static_cast<char>(RenderMode::File), 'F');
}

// In every mode the 5×5 scale becomes 997×600. The first call is the white fill, drawn with the
// pen set beforehand. Afterwards the pen is black, width 1, solid, mask, and the font takes the
// given face in black. Only Printer with uses_print_offset returns 150; File with the same flag
// returns 0.
TEST(BeginRender, SetsScaleFillsWhiteAndFramesOnlyTheScreen) {
    struct Case {
        RenderMode mode;
        bool offset_layout;
        int offset;
        bool frame;
    } cases[] = {{RenderMode::Screen, false, 0, true},
                 {RenderMode::Printer, true, 150, false},
                 {RenderMode::Printer, false, 0, false},
                 {RenderMode::File, true, 0, false},
                 {RenderMode::Clipboard, false, 0, false}};
    for (const auto& c : cases) {
        RecordingSurface rec(997, 600);
        rec.set_pen(Pen{{1, 2, 3}, 7, PenStyle::Dashed, PenMode::Xor});
        DiagramScale scale(5, 5);
        RenderStartOptions opt;
        opt.font_face = "DejaVu Serif";
        opt.uses_print_offset = c.offset_layout;
        EXPECT_EQ(begin_render(rec, scale, c.mode, opt), c.offset);
        EXPECT_EQ(scale, DiagramScale(997, 600));
        ASSERT_GE(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].describe(),
                  "fill_rect 0,0 997,600 pen=#010203/7/dashed/xor brush=#ffffff/solid");
        EXPECT_EQ(rec.pen(), (Pen{{0, 0, 0}, 1, PenStyle::Solid, PenMode::Mask}));
        EXPECT_EQ(rec.font().face, "DejaVu Serif");
        EXPECT_EQ(rec.font().colour, (Rgb{0, 0, 0}));
        EXPECT_EQ(rec.calls().size(), c.frame ? 2u : 1u);
        if (c.frame) {
            // (0,0)-(1000, fromPixels(600) = 601) logical = (0,0)-(997, 599) pixels
            EXPECT_EQ(rec.calls()[1].describe(),
                      "rectangle 0,0 997,599 pen=#000000/1/solid/mask brush=#ffffff/solid");
        }
    }
}

// With the fill turned off nothing is recorded, yet the brush is still left white and solid.
TEST(BeginRender, ATransparentBackgroundIsNotFilled) {
    RecordingSurface rec(100, 100);
    DiagramScale scale;
    RenderStartOptions opt;
    opt.fill_background = false;
    begin_render(rec, scale, RenderMode::File, opt);
    EXPECT_TRUE(rec.calls().empty());
    EXPECT_EQ(rec.brush(), (Brush{{255, 255, 255}, BrushStyle::Solid}));
}

}  // namespace
}  // namespace hydrales
