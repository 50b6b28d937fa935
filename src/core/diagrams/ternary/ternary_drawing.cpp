/*
 * Draws a ternary definition on a plot surface and copies its settings into the Piper window's
 * options. Line ends and zone-text positions are logical units: x becomes 1000 − x when the
 * definition is mirrored, y is moved down by the print offset, and the scale then converts both to
 * pixels. Both drawing functions restore the surface state through a guard when they return.
 */
#include "core/diagrams/ternary/ternary_drawing.h"

#include <cmath>

#include "core/diagrams/drawing_helpers.h"
#include "core/diagrams/piper/piper_drawing.h"
#include "core/diagrams/render_start.h"
#include "core/table/cells.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlack{0, 0, 0};

// A line coordinate for the drawing: 0 when it is not a number, an integer or the drawing stops.
int drawing_coordinate(const std::string& text) {
    const std::string t = trim(text);
    if (!is_number(t)) return 0;
    return strict_integer(t);
}

// Rounds a numeric text to the nearest integer. Empty, non-numeric, infinite or NaN texts, and
// magnitudes above one million, give the fallback instead: "25.6" gives 26, while "2e7" gives the
// fallback.
int number_or(const std::string& text, int fallback) {
    const std::string t = trim(text);
    if (t.empty() || !is_number(t)) return fallback;
    const double v = cell_number(t);
    if (!std::isfinite(v) || std::fabs(v) > 1e6) return fallback;
    return static_cast<int>(std::nearbyint(v));
}

void dashed_segment(PlotSurface& s, const DiagramScale& scale, Point a, Point b) {
    // Dash length of 12 logical units in pixels, kept at least 1 so that the division below never
    // divides by zero.
    const int t = std::max(1, scale.toPixels(12));
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    long long n = std::llround(std::nearbyint(length / t));
    // Long lines on a huge picture are still cut into a bounded number of dashes.
    n = std::min<long long>(n, 20001);
    // With an odd count of equal parts, the dashes take parts 1, 3, …, n, so the line starts and
    // ends with a dash. A 100-pixel line with t = 12 gives 8, raised to 9 parts, which makes five
    // dashes; a zero-length line gets one part.
    if (n % 2 == 0) ++n;
    auto at = [&](long long k) {
        return Point{a.x + static_cast<int>(std::lround(dx * static_cast<double>(k) / n)),
                     a.y + static_cast<int>(std::lround(dy * static_cast<double>(k) / n))};
    };
    for (long long k = 1; k <= n; k += 2) draw_segment(s, at(k - 1), at(k));
}

}  // namespace

void draw_ternary_lines(PlotSurface& s, const DiagramScale& scale, const TernaryDefinition& d,
                        const TernaryPanelState& panel, int off) {
    SurfaceStateGuard guard(s);
    const std::string w = trim(d.line_width);
    // A numeric width goes through number_or, so out-of-range values fall back to 3 logical units,
    // and is then scaled. The max(1, …) below keeps a width that scales to 0 pixels drawable.
    const int width = is_number(w) ? scale.toPixels(number_or(w, 3)) : 3;
    for (std::size_t r = 0; r < d.lines.size(); ++r) {
        const TernaryLine& l = d.lines[r];
        int x1 = drawing_coordinate(l.x1), y1 = drawing_coordinate(l.y1);
        int x2 = drawing_coordinate(l.x2), y2 = drawing_coordinate(l.y2);
        if (d.mirror) {
            x1 = 1000 - x1;
            x2 = 1000 - x2;
        }
        // Red applies only while the editing panel is shown, so a leftover edited_line index has
        // no effect otherwise.
        const bool edited = panel.editing && static_cast<int>(r) == panel.edited_line;
        s.set_pen({edited ? kRed : panel.line_colour, std::max(1, width), PenStyle::Solid,
                   PenMode::Copy});
        // The print offset is added in logical units, before scaling.
        const Point a{scale.toPixels(x1), scale.toPixels(y1 + off)};
        const Point b{scale.toPixels(x2), scale.toPixels(y2 + off)};
        if (d.dashed)
            dashed_segment(s, scale, a, b);
        else
            draw_segment(s, a, b);
    }
}

void draw_zone_texts(PlotSurface& s, const DiagramScale& scale, const TernaryDefinition& d,
                     const TernaryPanelState& panel, int off) {
    // With zero or one surface row, nothing is written.
    if (d.surfaces.size() <= 1) return;
    SurfaceStateGuard guard(s);
    const int size = number_or(d.text_size, 25);
    for (std::size_t r = 0; r < d.surfaces.size(); ++r) {
        const TernarySurface& z = d.surfaces[r];
        const std::string xs = trim(z.x);
        // Only the exact trimmed text "0" is skipped; "0.0" is drawn at x 0. Rows without a text
        // position are skipped, as fill_detected_surfaces leaves them.
        if (xs.empty() || xs == "0") continue;
        const int x = number_or(xs, 0), y = number_or(z.y, 0);
        const int len = static_cast<int>(z.text.size());
        const bool edited = panel.editing && static_cast<int>(r) == panel.edited_zone;
        const Rgb colour = edited ? kRed : kBlack;
        use_font(s, scale, size, false, colour);
        // Text width is taken as 12 logical units per byte of text. Mirrored text is moved left by
        // that width so that it ends near 1000 − x: x = 200 with "g3" gives 1000 − 200 − 24 = 776.
        const int tx = d.mirror ? 1000 - x - 12 * len : x;
        s.text_out(scale.toPixels(tx), scale.toPixels(y + off), z.text);
        if (panel.frame_numbers || panel.circle_numbers) {
            // The box is centred on the middle of the text and is `size` wide, from y to y + size.
            // With size 25 it runs from cx − 12 to cx + 12 because of integer division; the clear
            // brush keeps the text visible inside it.
            const int cx = d.mirror ? 1000 - x - 6 * len : x + 6 * len;
            s.set_pen({colour, 1, PenStyle::Solid, PenMode::Copy});
            s.set_brush_style(BrushStyle::Clear);
            const int x1 = scale.toPixels(cx - size / 2), x2 = scale.toPixels(cx + size / 2);
            const int y1 = scale.toPixels(y + off), y2 = scale.toPixels(y + size + off);
            if (panel.frame_numbers) s.rectangle(x1, y1, x2, y2);
            if (panel.circle_numbers) s.ellipse(x1, y1, x2, y2);
        }
    }
}

void apply_to_piper_options(const TernaryDefinition& d, PiperOptions& o) {
    apply_to_geometry(d, o.geometry);
    for (std::size_t k = 0; k < 3; ++k) {
        const std::string name = trim(d.axes[k].name);
        // A blank axis name falls back to the column name.
        o.ternary_names[k] = name.empty() ? trim(d.axes[k].column) : name;
    }
    o.ternary_title = d.title;
    o.without_scale = d.without_scale;
    // Legend values that are not numbers keep the option's current value.
    o.legend_x = number_or(d.legend_x, o.legend_x);
    o.legend_y = number_or(d.legend_y, o.legend_y);
    o.legend_size = number_or(d.legend_size, o.legend_size);
}

}  // namespace hydrales
