/*
 * Draws one fixed 400 by 300 picture through any PlotSurface in five named parts, and lists points
 * with the colours a correct rendering must show there. The probe coordinates are tied to the
 * shapes drawn here, so moving a shape means moving its probe. Pen and brush carry over from call
 * to call, so the order of the setters decides every shape's look.
 */
#include "every_operation.h"

#include "core/diagrams/drawing_helpers.h"
#include "core/diagrams/render_start.h"

namespace hydrales::test {

void draw_every_operation(PlotSurface& s) {
    DiagramScale scale;
    // begin_render runs first and covers the page before any part begins; the same scale later
    // turns the symbols' logical sizes into pixels.
    begin_render(s, scale, RenderMode::Screen);

    s.begin_group("shapes");
    s.set_pen(Pen{{0, 0, 0}, 2, PenStyle::Solid, PenMode::Copy});
    s.set_brush(Brush{{0, 0, 255}, BrushStyle::Solid});
    s.rectangle(20, 20, 120, 80);
    s.set_brush(Brush{{255, 0, 0}, BrushStyle::Solid});
    s.ellipse(150, 20, 250, 80);
    // The second rectangle and the ellipse inside it are outlined only, dashed and 1 pixel wide,
    // so the paper between them stays white.
    s.set_brush_style(BrushStyle::Clear);
    s.set_pen_style(PenStyle::Dashed);
    s.set_pen_width(1);
    s.rectangle(270, 20, 380, 80);
    s.ellipse(280, 30, 370, 70);
    s.set_pen_style(PenStyle::Solid);
    const Point zigzag[] = {{20, 95}, {45, 135}, {70, 95}, {95, 135}, {120, 95}};
    s.polyline(zigzag);
    s.set_brush(Brush{{255, 128, 0}, BrushStyle::Solid});
    const Point triangle[] = {{280, 190}, {330, 140}, {370, 190}};
    s.polygon(triangle);
    s.end_group();

    s.begin_group("pen-styles");
    s.set_pen(Pen{{0, 0, 0}, 1, PenStyle::Solid, PenMode::Copy});
    s.move_to(150, 100);
    s.line_to(290, 100);
    s.set_pen_style(PenStyle::Dotted);
    s.move_to(150, 112);
    s.line_to(290, 112);
    s.set_pen_style(PenStyle::Dashed);
    s.move_to(150, 124);
    s.line_to(290, 124);
    s.end_group();

    s.begin_group("text");
    Font f = s.font();
    f.face = "DejaVu Sans";
    f.height = 13;
    s.set_font(f);
    // A clear brush draws the text with no background; the boxed text then takes the light grey
    // brush.
    s.set_brush_style(BrushStyle::Clear);
    s.text_out(130, 145, "Hydrales \xc3\x89t\xc3\xa9");
    s.set_brush(Brush{{230, 230, 230}, BrushStyle::Solid});
    s.draw_text_in_box(130, 165, 260, 190, "centred", TextAlign::Centre);
    s.rotated_text(12, 195, 900, "Turned");
    drawLabelText(s, 300, 100, PenMode::Copy, false, {255, 255, 200}, {128, 0, 0}, 0, "Label");
    drawLabelText(s, 300, 125, PenMode::Copy, true, {255, 255, 255}, {0, 0, 128}, 450, "45");
    s.end_group();

    s.begin_group("symbols");
    GroupSymbol tilted_five;
    tilted_five.size_logical = 60;  // 24 px on a 400 px drawing
    tilted_five.sides = 5;
    tilted_five.tilted = true;
    tilted_five.opaque = true;
    tilted_five.thickness_logical = 5;
    tilted_five.cross = true;
    tilted_five.fill = {0, 160, 0};
    tilted_five.border = {0, 0, 0};
    draw_group_symbol(s, scale, 70, 160, tilted_five, {255, 255, 255});
    // Copies every field of the first symbol and changes only those below, so border and thickness
    // stay.
    GroupSymbol masked_circle = tilted_five;
    masked_circle.sides = 0;
    masked_circle.opaque = false;
    masked_circle.cross = false;
    masked_circle.size_logical = 25;
    masked_circle.fill = {255, 255, 0};
    draw_group_symbol(s, scale, 250, 80, masked_circle, {255, 255, 255});
    s.end_group();

    s.begin_group("pen-modes");
    s.set_pen(Pen{{0, 255, 255}, 1, PenStyle::Solid, PenMode::Copy});
    s.set_brush(Brush{{0, 255, 255}, BrushStyle::Solid});
    // A cyan band lies under the three lines so that each mode has a known colour to combine with.
    s.fill_rect(20, 200, 380, 280);
    const PenMode modes[] = {PenMode::Copy, PenMode::Mask, PenMode::Xor};
    int y = 215;
    for (PenMode m : modes) {
        s.set_pen(Pen{{255, 255, 0}, 9, PenStyle::Solid, m});
        s.move_to(40, y);
        s.line_to(360, y);
        // Lines at 215, 240 and 265; at width 9 each covers about four rows either side, leaving
        // row 228 of the band bare for its probe.
        y += 25;
    }
    s.end_group();
}

// Point 325,50 lies inside both clear shapes; 78,168 is 8 right of and 8 below the symbol centre
// 70,160, well inside its 24-pixel radius; 200,228 falls between the copy and mask lines.
std::vector<Probe> shape_probes() {
    return {{70, 50, {0, 0, 255}, "filled rectangle"},
            {200, 45, {255, 0, 0}, "filled ellipse"},
            {325, 50, {255, 255, 255}, "inside the clear shapes"},
            {78, 168, {0, 160, 0}, "five-sided symbol"},
            {330, 178, {255, 128, 0}, "filled triangle"},
            {200, 90, {255, 255, 255}, "blank paper"},
            {200, 228, {0, 255, 255}, "band under the lines"}};
}

// Each probe sits on a line's centre row at x = 200, in the middle of the 40 to 360 run.
std::vector<Probe> mode_probes() {
    return {{200, 215, {255, 255, 0}, "line in copy mode"},
            {200, 240, {0, 255, 0}, "line in mask mode"},
            {200, 265, {255, 0, 255}, "line in xor mode"}};
}

}  // namespace hydrales::test
