/*
 * Computes regular polygon vertices and draws group symbols, label texts and segments on a
 * PlotSurface, turning logical sizes into pixels through the DiagramScale. from_cells reads a
 * GroupSymbol once from a style row, and draw_group_symbol then draws it at each point.
 * drawLabelText restores the brush and pen mode it changes, while draw_group_symbol and use_font
 * leave their pen, brush and font settings for the caller.
 */
#include "core/diagrams/drawing_helpers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/diagrams/render_start.h"
#include "core/text/strings.h"

namespace hydrales {

namespace {
// Nearest integer with ties to even (the default floating-point rounding mode).
int round_even(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// Whitespace alone counts as unset, so a check-box cell holding a space is off.
bool is_set(std::string_view cell) {
    return !trim_view(cell).empty();
}
}  // namespace

std::vector<Point> regular_polygon_vertices(int n, int cx, int cy, double r_px, double rotation) {
    std::vector<Point> v;
    if (n < 1) return v;
    n = std::min(n, kMaxPolygonVertices);
    const double step = 2 * std::numbers::pi / n;
    v.reserve(n);
    for (int k = 0; k < n; ++k) {
        // With y downwards, π/2 points straight down and step/2 moves the first vertex half a side
        // round, so an untilted polygon rests on a flat bottom edge. For n = 3 and r 10 about
        // (100, 100), the angles 5π/6, 3π/2 and π/6 give (91, 105), (100, 90) and (109, 105).
        const double angle = k * step + rotation + std::numbers::pi / 2 + step / 2;
        v.push_back(
            {round_even(std::cos(angle) * r_px + cx), round_even(std::sin(angle) * r_px + cy)});
    }
    return v;
}

void drawRegularPolygon(PlotSurface& s, int n, int cx, int cy, double r_px, double rotation) {
    const auto v = regular_polygon_vertices(n, cx, cy, r_px, rotation);
    s.polygon(v);
}

void drawLabelText(PlotSurface& s, int x, int y, PenMode mode, bool transparent, Rgb background,
                   Rgb colour, int angle_tenths, std::string_view text) {
    if (text.empty()) return;
    const Brush saved_brush = s.brush();
    const PenMode saved_mode = s.pen().mode;
    s.set_brush(Brush{background, transparent ? BrushStyle::Clear : BrushStyle::Solid});
    s.set_pen_mode(mode);
    s.set_font_colour(colour);
    if (angle_tenths != 0) {
        const Font saved_font = s.font();
        // The turned font takes the height of the text's first character.
        std::size_t first = 1;
        // Starts past the first byte and skips UTF-8 continuation bytes (10xxxxxx), so the
        // substring holds the whole first character, two bytes for "é".
        while (first < text.size() && (static_cast<unsigned char>(text[first]) & 0xC0) == 0x80)
            ++first;
        Font turned = saved_font;
        turned.height = s.text_height(text.substr(0, first));
        s.set_font(turned);
        s.rotated_text(x, y, angle_tenths, text);
        s.set_font(saved_font);
        // The restored font carries its own colour field, so the label colour is set again after
        // it.
        s.set_font_colour(colour);
    } else {
        // The box is exactly the text's width and one "M" high, so the text starts at x and its
        // top is at y.
        s.draw_text_in_box(x, y, x + s.text_width(text), y + s.text_height("M"), text,
                           TextAlign::Centre);
    }
    s.set_brush(saved_brush);
    s.set_pen_mode(saved_mode);
}

GroupSymbol GroupSymbol::from_cells(std::string_view taille, std::string_view polyg,
                                    std::string_view penche, std::string_view plein,
                                    std::string_view epais, std::string_view croix, Rgb fill,
                                    Rgb border) {
    GroupSymbol g;
    g.size_logical = strict_integer(taille);
    g.sides = strict_integer(polyg);
    g.tilted = is_set(penche);
    g.opaque = is_set(plein);
    g.thickness_logical = strict_integer(epais);
    g.cross = is_set(croix);
    g.fill = fill;
    g.border = border;
    return g;
}

void draw_group_symbol(PlotSurface& s, const DiagramScale& scale, int cx, int cy,
                       const GroupSymbol& symbol, Rgb background) {
    const int r = scale.toPixels(symbol.size_logical);
    s.set_brush(Brush{symbol.fill, BrushStyle::Solid});
    s.set_pen(Pen{symbol.border, scale.toPixels(symbol.thickness_logical), PenStyle::Solid,
                  symbol.opaque ? PenMode::Copy : PenMode::Mask});
    const int n = symbol.sides;
    // Only 3..49 sides give a polygon; 0, 1, 2 or 50 and more give a circle of the same radius.
    if (n < 3 || n > 49) {
        s.ellipse(cx - r, cy - r, cx + r, cy + r);
    } else {
        // Turning by π/n is half a vertex step, which moves a vertex to where the flat bottom edge
        // was.
        drawRegularPolygon(s, n, cx, cy, r, symbol.tilted ? std::numbers::pi / n : 0.0);
    }
    if (symbol.cross) {
        s.move_to(cx - r, cy);
        s.line_to(cx + r, cy);
        s.move_to(cx, cy - r);
        s.line_to(cx, cy + r);
    }
    // Only the brush colour is reset; the pen and the Solid brush style stay as the symbol set
    // them.
    s.set_brush_colour(background);
}

Rgb greyOf(Rgb c) {
    // The sum is taken in int after promotion, so 765 does not wrap; (255, 0, 0) gives a grey of
    // 85.
    const auto g = static_cast<std::uint8_t>((c.r + c.g + c.b) / 3);
    return {g, g, g};
}

void use_font(PlotSurface& s, const DiagramScale& scale, int size_logical, bool bold, Rgb colour) {
    Font f = s.font();
    f.height = scale.toPixels(size_logical);
    f.bold = bold;
    f.colour = colour;
    f.angle_tenths = 0;
    s.set_font(f);
}

void draw_segment(PlotSurface& s, Point a, Point b) {
    s.move_to(a.x, a.y);
    s.line_to(b.x, b.y);
}

}  // namespace hydrales
