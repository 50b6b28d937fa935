/*
 * Draws the two axes of an XY plot on a PlotSurface from the AxisGeometry that axis_geometry
 * computes, turning logical units into pixels through DiagramScale. draw_xy_axes builds each
 * geometry from the table and passes it with its clamped label size to draw_xy_axis, which sets
 * the label font once and then draws through AxisPainter. Linear and logarithmic axes follow
 * separate paths: the logarithmic one uses fixed red ticks, grey decade lines and a navy minimum
 * label, the linear one only the colours of the look.
 */
#include "core/diagrams/xy/xy_axes_drawing.h"

#include <algorithm>

namespace hydrales {
namespace {

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kNavy{0, 0, 128};
constexpr Rgb kDecadeGrey{100, 100, 100};
constexpr int kFrameRight = kFrameLeft + kFrameSize;
constexpr int kFrameTop = kFrameBottom - kFrameSize;

struct AxisPainter {
    PlotSurface& s;
    const DiagramScale& scale;
    const AxisGeometry& g;
    const XyAxisLook& look;
    bool labels_on = false;

    int px(int logical) const { return scale.toPixels(logical); }
    bool is_x() const { return g.axis == XyAxis::X; }

    void line(Rgb colour, int width_px, int x1, int y1, int x2, int y2) {
        // Every stroke uses a solid pen in Mask mode, its colour passed through look.colour_mode
        // first.
        s.set_pen({look.colour_mode(colour), width_px, PenStyle::Solid, PenMode::Mask});
        s.move_to(px(x1), px(y1));
        s.line_to(px(x2), px(y2));
    }
    // A tick of `length` units outwards from the axis at position p.
    void tick(Rgb colour, int p, int length) {
        // X ticks hang below the frame bottom, Y ticks stick out to the left of the frame's left
        // edge.
        if (is_x())
            line(colour, 1, p, kFrameBottom, p, kFrameBottom + length);
        else
            line(colour, 1, kFrameLeft, p, kFrameLeft - length, p);
    }
    // A grid line across the frame at position p.
    void grid(Rgb colour, int p) {
        if (is_x())
            line(colour, 1, p, kFrameBottom, p, kFrameTop);
        else
            line(colour, 1, kFrameLeft, p, kFrameRight, p);
    }
    // X labels centred under the axis with their top at y = 910; Y labels right-aligned at
    // x = 85 with their baseline 10 units below the tick.
    void label(Rgb colour, int p, const std::string& text) {
        // Nothing is written when labels are switched off for a too small font or when the text is
        // empty.
        if (!labels_on || text.empty()) return;
        Font f = s.font();
        f.colour = look.colour_mode(colour);
        s.set_font(f);
        const int w = s.text_width(text);
        if (is_x()) {
            s.text_out(px(p) - w / 2, px(kFrameBottom + 10), text);
        } else {
            const int h = s.text_height(text);
            s.text_out(px(kFrameLeft - 15) - w, px(p + 10) - h, text);
        }
    }
    void axis_line(Rgb colour, int width_px) {
        if (is_x())
            line(colour, width_px, kFrameLeft, kFrameBottom, kFrameRight, kFrameBottom);
        else
            line(colour, width_px, kFrameLeft, kFrameBottom, kFrameLeft, kFrameTop);
    }
};

}  // namespace

void draw_xy_axis(PlotSurface& s, const DiagramScale& scale, const AxisGeometry& g,
                  int label_size_logical, const XyAxisLook& look) {
    SurfaceStateGuard guard(s);
    AxisPainter p{s, scale, g, look};
    Font f = s.font();
    f.height = scale.toPixels(label_size_logical);
    f.angle_tenths = 0;
    s.set_font(f);
    // Labels are drawn only when the label font comes out taller than 5 pixels at this scale.
    p.labels_on = f.height > 5;
    const XyAxisColours& c = look.colours;

    if (!g.logarithmic) {
        p.axis_line(c.axis, look.axis_pen_width_px);
        p.label(c.labels, g.min_position, g.min_label);
        p.label(c.labels, g.max_position, g.max_label);
        // A grid line is drawn at the minimum because the linear tick list never holds a tick
        // there.
        p.grid(c.grid, g.min_position);
        for (const AxisTick& t : g.ticks) {
            p.tick(c.ticks, t.position, t.mark == AxisMark::kMajorTick ? 10 : 5);
            if (t.label) p.label(c.labels, t.position, t.label_text);
            p.grid(c.grid, t.position);
        }
        return;
    }

    // On a logarithmic axis the axis line takes the grid colour and no maximum label is drawn.
    p.axis_line(c.grid, look.axis_pen_width_px);
    p.label(kNavy, g.min_position, g.min_label);
    for (const AxisTick& t : g.ticks) {
        switch (t.mark) {
            case AxisMark::kMajorTick:
                p.tick(kRed, t.position, 10);
                p.grid(kDecadeGrey, t.position);
                break;
            case AxisMark::kMinorTick:
                p.tick(kRed, t.position, 5);
                p.grid(c.grid, t.position);
                break;
            // The closing tick gets no grid line, only a tick 10 units long.
            case AxisMark::kClosingTick:
                p.tick(c.grid, t.position, 10);
                break;
        }
        if (t.label) p.label(c.labels, t.position, t.label_text);
    }
}

void draw_xy_axes(PlotSurface& s, const DiagramScale& scale, const XyAxisTable& table,
                  const XyAxisScales& scales, const XyAxisLook& look) {
    for (auto axis : {XyAxis::X, XyAxis::Y}) {
        // The "taille" cell is clamped to 0..1000 logical units before it becomes the font height.
        const int size = std::clamp(table.integer(axis, XyAxisTable::kTaille), 0, 1000);
        draw_xy_axis(s, scale, axis_geometry(table, scales, axis), size, look);
    }
}

}  // namespace hydrales
