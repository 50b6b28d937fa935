/*
 * Gives the drawing target its one-field setters, its default shapes and text placement, and free
 * helpers for ellipse points and for style and colour names. Each default shape builds a Path and
 * hands it to the back-end's draw_path, so a back-end that implements only draw_path and text_out
 * can still draw every shape. Each one-field setter copies the current pen, brush or font, changes
 * one field and passes the whole value through the virtual setter. Text is placed using a width
 * estimate unless a back-end measures text itself.
 */
#include "core/diagrams/plot_surface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace hydrales {

// Goes through set_pen rather than writing pen_ directly, so a back-end that overrides set_pen to
// follow its native pen is told of every change; each one-field setter below does the same.
void PlotSurface::set_pen_colour(Rgb c) {
    Pen p = pen_;
    p.colour = c;
    set_pen(p);
}
void PlotSurface::set_pen_width(int width_px) {
    Pen p = pen_;
    p.width = width_px;
    set_pen(p);
}
void PlotSurface::set_pen_style(PenStyle s) {
    Pen p = pen_;
    p.style = s;
    set_pen(p);
}
void PlotSurface::set_pen_mode(PenMode m) {
    Pen p = pen_;
    p.mode = m;
    set_pen(p);
}
void PlotSurface::set_brush_colour(Rgb c) {
    Brush b = brush_;
    b.colour = c;
    set_brush(b);
}
void PlotSurface::set_brush_style(BrushStyle s) {
    Brush b = brush_;
    b.style = s;
    set_brush(b);
}
void PlotSurface::set_font_colour(Rgb c) {
    Font f = font_;
    f.colour = c;
    set_font(f);
}

// The current point moves before drawing, so from still holds the old point; the path is open,
// stroked and not filled.
void PlotSurface::line_to(int x, int y) {
    const Point from = current_;
    current_ = {x, y};
    draw_path(Path{{from, current_}, false, true, false});
}

// Fewer than two points make no segment, so nothing is drawn and the current point stays put;
// otherwise the current point moves to the last point, as with line_to.
void PlotSurface::polyline(std::span<const Point> points) {
    if (points.size() < 2) return;
    draw_path(Path{{points.begin(), points.end()}, false, true, false});
    current_ = points.back();
}

// Unlike polyline, this leaves the current point where it was.
void PlotSurface::polygon(std::span<const Point> points) {
    if (points.empty()) return;
    draw_path(Path{{points.begin(), points.end()}, true, true, true});
}

// The corners are listed in order round the box, so any two opposite corners give the same
// rectangle; the path is closed, stroked and filled.
void PlotSurface::rectangle(int x1, int y1, int x2, int y2) {
    const Point pts[] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    draw_path(Path{{std::begin(pts), std::end(pts)}, true, true, true});
}

// The ellipse is drawn as a closed polygon from ellipse_points, outlined and filled like
// rectangle.
void PlotSurface::ellipse(int x1, int y1, int x2, int y2) {
    draw_path(Path{ellipse_points(x1, y1, x2, y2), true, true, true});
}

// Same corners as rectangle but with stroke off, so no pen outline is drawn.
void PlotSurface::fill_rect(int x1, int y1, int x2, int y2) {
    const Point pts[] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    draw_path(Path{{std::begin(pts), std::end(pts)}, true, false, true});
}

// Any align other than Centre places the text flush right. Example: box x 0..100 and text width 40
// gives x = 30 centred or 60 right-aligned; a box y 0..30 with text height 12 gives y = 9. Text
// wider than the box starts left of x1.
void PlotSurface::draw_text_in_box(int x1, int y1, int x2, int y2, std::string_view text,
                                   TextAlign align) {
    const int w = text_width(text);
    const int h = text_height(text);
    const int x = align == TextAlign::Centre ? x1 + (x2 - x1 - w) / 2 : x2 - w;
    const int y = y1 + (y2 - y1 - h) / 2;
    text_out(x, y, text);
}

// Only the escapement changes; face, height, bold and colour are kept. The saved font goes back
// through set_font, so a back-end that follows fonts sees both changes.
void PlotSurface::rotated_text(int x, int y, int angle_tenths, std::string_view text) {
    const Font saved = font_;
    Font turned = font_;
    turned.angle_tenths = angle_tenths;
    set_font(turned);
    text_out(x, y, text);
    set_font(saved);
}

// Each character counts as 0.55 of the font height, or 0.60 when bold, truncated. Example: "Na+"
// at height 20, not bold, gives 3 * 20 * 550 / 1000 = 33. A two-byte "é" counts once.
int PlotSurface::text_width(std::string_view text) const {
    // Without a font engine: an average advance of a proportional face, counted per character
    // (UTF-8 continuation bytes do not advance).
    int chars = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++chars;
    const int advance_per_mille = font_.bold ? 600 : 550;
    return chars * font_.height * advance_per_mille / 1000;
}

int PlotSurface::text_height(std::string_view) const {
    return font_.height;
}

// The default target cannot read pixels back, so callers must handle an empty result.
std::optional<Rgb> PlotSurface::read_pixel(int, int) const {
    return std::nullopt;
}

// The number of points is the larger radius in pixels, clamped to 8..90, and the points are spread
// evenly from angle 0 at the right-hand end. Example: box 0,0-40,20 gives centre (20,10) and radii
// 20 and 10, hence 20 points 18 degrees apart, the first at (40,10).
std::vector<Point> ellipse_points(int x1, int y1, int x2, int y2) {
    const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0;
    const double rx = std::abs(x2 - x1) / 2.0, ry = std::abs(y2 - y1) / 2.0;
    const int n = std::clamp(static_cast<int>(std::max(rx, ry)), 8, 90);
    std::vector<Point> pts;
    pts.reserve(n);
    for (int k = 0; k < n; ++k) {
        // With y downwards, a growing angle runs clockwise on the screen.
        const double a = 2 * std::numbers::pi * k / n;
        pts.push_back({static_cast<int>(std::lround(cx + rx * std::cos(a))),
                       static_cast<int>(std::lround(cy + ry * std::sin(a)))});
    }
    return pts;
}

// The eight bytes hold '#', six hex digits and the terminator. Example: {255,0,128} gives
// "#ff0080".
std::string hex_colour(Rgb c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

// A value outside the listed enumerators leaves the switch and gets "?".
const char* name_of(PenStyle s) {
    switch (s) {
        case PenStyle::Solid:
            return "solid";
        case PenStyle::Dotted:
            return "dotted";
        case PenStyle::Dashed:
            return "dashed";
    }
    return "?";
}
const char* name_of(PenMode m) {
    switch (m) {
        case PenMode::Copy:
            return "copy";
        case PenMode::Mask:
            return "mask";
        case PenMode::Xor:
            return "xor";
    }
    return "?";
}
// Every value other than Solid is named "clear".
const char* name_of(BrushStyle s) {
    return s == BrushStyle::Solid ? "solid" : "clear";
}

}  // namespace hydrales
