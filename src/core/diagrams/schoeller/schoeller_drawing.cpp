/*
 * Draws the Schoeller-Berkaloff diagram onto a surface and lists the points it plots.
 * draw_schoeller starts the render with a print offset and asks schoeller_layout for tick
 * positions and per-water points. It then draws the axes and titles, and for each water a legend
 * entry and its line across the axes, each inside a named group. draw_styled_segment turns a style
 * number into a row of markers or into parallel dash-pattern lines. schoeller_points reports each
 * present point from the same layout, and schoeller_diagram_entry wires both into a DiagramEntry
 * with default options.
 */
#include "core/diagrams/schoeller/schoeller_drawing.h"

#include <algorithm>
#include <cmath>

#include "core/chem/ion_table.h"
#include "core/diagrams/drawing_helpers.h"
#include "core/table/analysis_table.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

// These colours pass through schoeller_colour before use, so the colour mode can change them.
constexpr Rgb kNavy{0, 0, 128};
constexpr Rgb kPurple{128, 0, 128};
constexpr Rgb kTeal{0, 128, 128};
constexpr Rgb kGrey{128, 128, 128};

// The marker of a style at point k of a segment, pixels.
void draw_marker(PlotSurface& s, const DiagramScale& scale, int style, int k, int cx, int cy) {
    // Half-sizes are in logical units: 2 for the small square and 5 for every other shape.
    const int small = scale.toPixels(2), big = scale.toPixels(5);
    enum Shape { kSmallSquare, kCircle, kCross, kSquare, kTriangle };
    // Styles 5 to 9 alternate two shapes by marker index, with even indices taking the first.
    // Example: style 8 draws a triangle at k = 0, a square at k = 1 and a triangle at k = 2.
    // Styles outside 1..9 draw nothing.
    const bool even = k % 2 == 0;
    Shape shape = kSmallSquare;
    switch (style) {
        case 1:
            shape = kSmallSquare;
            break;
        case 2:
            shape = kCircle;
            break;
        case 3:
            shape = kCross;
            break;
        case 4:
            shape = kSquare;
            break;
        case 5:
            shape = even ? kSmallSquare : kCircle;
            break;
        case 6:
            shape = even ? kSmallSquare : kCross;
            break;
        case 7:
            shape = even ? kSmallSquare : kSquare;
            break;
        case 8:
            shape = even ? kTriangle : kSquare;
            break;
        case 9:
            shape = even ? kCross : kCircle;
            break;
        default:
            return;
    }
    switch (shape) {
        case kSmallSquare:
            s.rectangle(cx - small, cy - small, cx + small, cy + small);
            break;
        case kSquare:
            s.rectangle(cx - big, cy - big, cx + big, cy + big);
            break;
        case kCircle:
            s.ellipse(cx - big, cy - big, cx + big, cy + big);
            break;
        case kCross:
            draw_segment(s, {cx - big, cy}, {cx + big, cy});
            draw_segment(s, {cx, cy - big}, {cx, cy + big});
            break;
        // With y downwards, the apex lies below the centre, so the triangle points down.
        case kTriangle: {
            const Point pts[] = {{cx - big, cy - big}, {cx + big, cy - big}, {cx, cy + big}};
            s.polygon(pts);
            break;
        }
    }
}

}  // namespace

// The guard puts back the pen, brush and font on either return, so the width and style changes
// made here never reach the caller. The style is clamped first: 1..9 draw markers and every other
// value draws a dash pattern.
void draw_styled_segment(PlotSurface& s, const DiagramScale& scale, Point p, Point q, int style,
                         int width_px, int spacing_px) {
    SurfaceStateGuard guard(s);
    style = std::clamp(style, 0, kSchoellerStyles - 1);
    // Markers get a one-pixel solid outline and a fill in the pen's own colour, so each marker is
    // a solid spot of the water's colour.
    if (style >= 1 && style <= 9) {
        Pen pen = s.pen();
        pen.width = 1;
        pen.style = PenStyle::Solid;
        s.set_pen(pen);
        s.set_brush({pen.colour, BrushStyle::Solid});
        // A spacing below 2 pixels is raised to 2 before marker_points places the markers.
        const auto pts = marker_points({double(p.x), double(p.y)}, {double(q.x), double(q.y)},
                                       std::max(spacing_px, 2));
        for (std::size_t k = 0; k < pts.size(); ++k)
            draw_marker(s, scale, style, static_cast<int>(k),
                        static_cast<int>(std::lround(pts[k].x)),
                        static_cast<int>(std::lround(pts[k].y)));
        return;
    }
    // Dash patterns: w parallel one-pixel lines. The surface knows solid, dashed and dotted;
    // dash-dot draws dashed and dash-dot-dot dotted.
    static constexpr PenStyle kDash[5] = {PenStyle::Solid, PenStyle::Dashed, PenStyle::Dotted,
                                          PenStyle::Dashed, PenStyle::Dotted};
    Pen pen = s.pen();
    pen.width = 1;
    // style % 5 picks the pattern, so style 0 is solid and styles past 9 reuse the five patterns;
    // style 11, where in range, gives index 1, dashed.
    pen.style = kDash[style % 5];
    s.set_pen(pen);
    // A width of w becomes w one-pixel lines offset vertically around the segment: w = 4 gives
    // offsets -2..1 and w = 3 gives -1..1.
    const int w = std::max(width_px, 1);
    for (int dy = -(w / 2); dy <= (w - 1) / 2; ++dy)
        draw_segment(s, {p.x, p.y + dy}, {q.x, q.y + dy});
}

// begin_render must come first, so the scale is set before any px call and the offset is known; at
// adds that offset to each logical y before scaling.
SchoellerLayout draw_schoeller(PlotSurface& s, DiagramScale& scale, RenderMode mode,
                               const SchoellerDrawInput& in) {
    RenderStartOptions start;
    start.font_face = in.font_face;
    start.uses_print_offset = true;
    const int off = begin_render(s, scale, mode, start);
    const SchoellerOptions& o = in.options;
    const auto colour = [&](Rgb c) { return schoeller_colour(c, o.colour_mode); };
    const auto px = [&](int logical) { return scale.toPixels(logical); };
    const auto at = [&](int x, int y) { return Point{px(x), px(y + off)}; };

    // The layout is computed once and also returned, so callers can reuse its points without
    // laying them out again.
    SchoellerLayout layout = schoeller_layout(in.table, in.ions, o, in.settings.styles);

    // The nine axes with their ticks, titles and units.
    const auto& axis_info = schoeller_axes();
    for (std::size_t a = 0; a < axis_info.size(); ++a) {
        const SchoellerAxisInfo& info = axis_info[a];
        // Axes 0 and 8 are grouped under "meq/L"; every other axis uses its title.
        s.begin_group(a == 0 || a == 8 ? "meq/L" : info.title);
        // Axes whose unit is "meq/L" are purple and the rest teal, before the colour mode is
        // applied.
        const Rgb axis_colour = colour(std::string_view(info.unit) == "meq/L" ? kPurple : kTeal);
        s.set_pen({axis_colour, 1, PenStyle::Solid, PenMode::Mask});
        draw_segment(s, at(info.x, kSchoellerAxisTop), at(info.x, kSchoellerAxisBottom));
        use_font(s, scale, 20, false, axis_colour);
        for (const SchoellerTick& t : layout.axes[a].ticks) {
            // Major ticks reach 10 logical units left of the axis and minor ticks 5; both end 5 to
            // the right. Labels sit 10 right of the axis and 10 above the tick.
            draw_segment(s, at(info.x - (t.major ? 10 : 5), t.y), at(info.x + 5, t.y));
            if (!t.label.empty()) {
                const Point p = at(info.x + 10, t.y - 10);
                s.text_out(p.x, p.y, t.label);
            }
        }
        // An empty title skips only the title text; the unit below is still drawn.
        if (*info.title) {
            use_font(s, scale, 25, true, colour(kNavy));
            const Point p = at(info.x + info.title_dx, 50);
            s.text_out(p.x, p.y, info.title);
        }
        use_font(s, scale, 22, false, colour(kNavy));
        const Point u = at(info.x, 80);
        s.text_out(u.x, u.y, info.unit);
        s.end_group();
    }

    if (o.title_on) {
        use_font(s, scale, 32, o.bold, colour({0, 0, 0}));
        // The text is right-aligned within a box that ends at logical x 950 and is shifted down by
        // the print offset.
        s.draw_text_in_box(10, px(10 + off), px(950), px(42 + off), in.settings.title,
                           TextAlign::Right);
    }
    if (o.second_title) {
        use_font(s, scale, 32, true, colour(kGrey));
        const Point a = at(830, 70), b = at(830, 100);
        s.text_out(a.x, a.y, "Schöeller");
        s.text_out(b.x, b.y, "Berkaloff");
    }

    // A typed spacing is kept within the drawing so that it converts to pixels safely.
    const double typed_spacing = std::isfinite(o.marker_spacing) ? o.marker_spacing : 15;
    const int spacing = std::max(2, px(std::lround(std::clamp(typed_spacing, 0.0, 2000.0))));
    for (const SchoellerWater& w : layout.waters) {
        s.begin_group("water " + std::to_string(w.slot));
        const Rgb c = colour(w.colour);
        const int width = std::max(1, px(w.width));
        use_font(s, scale, o.label_size, o.bold, c);
        // With dashes the legend label moves right to leave room for the longer sample line, which
        // runs from 740 to 780 instead of 730 to 760.
        const Point label = at(o.dashes ? 785 : 760, w.legend_y);
        if (!w.label.empty()) s.text_out(label.x, label.y, w.label);

        s.set_pen({c, width, PenStyle::Solid, PenMode::Mask});
        if (o.dashes)
            draw_styled_segment(s, scale, at(740, w.legend_y + 10), at(780, w.legend_y + 10),
                                w.style, width, spacing);
        else
            draw_segment(s, at(730, w.legend_y + 10), at(760, w.legend_y + 10));

        // previous is null until a point has been drawn. gap is set when a missing value follows a
        // drawn point, so the next present point is joined by a dotted line. Example: present,
        // missing, present gives one dotted link, while missing, present, present gives one normal
        // link.
        const Point* previous = nullptr;
        Point prev_point;
        bool gap = false;
        for (std::size_t a = 0; a < w.points.size(); ++a) {
            const SchoellerPoint& p = w.points[a];
            if (!p.present) {
                gap = previous != nullptr;
                continue;
            }
            // Water point a lies on axis a + 1, so water points start on the second axis.
            const Point here = at(axis_info[a + 1].x, p.y);
            if (previous) {
                if (gap) {
                    s.set_pen({c, width, PenStyle::Dotted, PenMode::Mask});
                    draw_segment(s, prev_point, here);
                } else if (o.dashes) {
                    s.set_pen({c, width, PenStyle::Solid, PenMode::Mask});
                    draw_styled_segment(s, scale, prev_point, here, w.style, width, spacing);
                } else {
                    s.set_pen({c, width, PenStyle::Solid, PenMode::Mask});
                    draw_segment(s, prev_point, here);
                }
            }
            // The pen is reset to solid because a link may have left it dotted. Each present point
            // is then ringed by a circle whose radius is the line width in pixels.
            s.set_pen({c, width, PenStyle::Solid, PenMode::Mask});
            s.ellipse(here.x - width, here.y - width, here.x + width, here.y + width);
            prev_point = here;
            previous = &prev_point;
            gap = false;
        }
        s.end_group();
    }
    if (mode == RenderMode::Printer) s.set_brush({{255, 255, 255}, BrushStyle::Solid});
    return layout;
}

// Walks the same layout that draw_schoeller draws, skipping missing points. A missing name or
// group column gives an empty string, and the group text is trimmed.
std::vector<PlottedPointRow> schoeller_points(const AnalysisTable& table,
                                              const SchoellerLayout& layout) {
    std::vector<PlottedPointRow> out;
    const auto& axis_info = schoeller_axes();
    const int name_col = table.find_column("Nom");
    const int group_col = table.find_column("Groupe");
    for (const SchoellerWater& w : layout.waters)
        for (std::size_t a = 0; a < w.points.size(); ++a) {
            if (!w.points[a].present) continue;
            PlottedPointRow p;
            p.row = w.row;
            p.name = name_col >= 0 ? table.cell(w.row, name_col) : std::string();
            p.group = group_col >= 0 ? std::string(trim(table.cell(w.row, group_col))) : "";
            p.part = axis_info[a + 1].title;
            p.x_logical = axis_info[a + 1].x;
            p.y_logical = w.points[a].y;
            out.push_back(std::move(p));
        }
    return out;
}

// Both callbacks build a fresh IonTable and default SchoellerOptions, so this entry draws with
// default options. The points callback computes the layout again instead of reusing the drawn one.
DiagramEntry schoeller_diagram_entry() {
    DiagramEntry e;
    e.name = "schoeller";
    e.summary = "Schoeller-Berkaloff: nine log axes, the waters of the \"Schoeller\" column";
    e.draw = [](const DiagramInput& in, PlotSurface& s, DiagramScale& scale, RenderMode mode) {
        const IonTable ions;
        const SchoellerOptions options;
        draw_schoeller(s, scale, mode,
                       {in.dataset.table, ions, options, in.dataset.schoeller, in.start.font_face});
    };
    e.points = [](const DiagramInput& in, const DiagramScale&) {
        const IonTable ions;
        const SchoellerOptions options;
        return schoeller_points(in.dataset.table, schoeller_layout(in.dataset.table, ions, options,
                                                                   in.dataset.schoeller.styles));
    };
    return e;
}

}  // namespace hydrales
