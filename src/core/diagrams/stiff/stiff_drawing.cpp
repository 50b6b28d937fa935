/*
 * Renders the Stiff diagram and its graph papers onto a PlotSurface, and turns a built layout into
 * rows of plotted points. draw_stiff starts the render, gets the geometry from stiff_layout, and
 * draws the title and caption. It then draws each column's "Meq/L" labels, white background, frame
 * and scale lines, and finally the polygons of that column, each inside nested surface groups.
 * Layout positions are logical units that px converts to pixels, while anchored_text and
 * title_in_band take pixels. draw_graph_paper works in surface pixels straight from
 * graph_paper_lines.
 */
#include "core/diagrams/stiff/stiff_drawing.h"

#include <algorithm>

#include "core/chem/ion_table.h"
#include "core/diagrams/drawing_helpers.h"
#include "core/groups/colour_mode.h"
#include "core/groups/group_colour_table.h"
#include "core/table/analysis_table.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

// Fixed colours: black for the title and grey for the "Stiff" caption (both passed through the
// colour-mode conversion), white for the unconverted frame backgrounds.
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kGrey{128, 128, 128};

// GroupColour falls through to plain Colour because draw_stiff applies the group's fill on its
// own, after mode_colours.
ColourMode group_mode(StiffColourMode m) {
    switch (m) {
        case StiffColourMode::BlackAndWhite:
            return ColourMode::BlackAndWhite;
        case StiffColourMode::Grey:
            return ColourMode::Grey;
        case StiffColourMode::Colour:
        case StiffColourMode::GroupColour:
            break;
    }
    return ColourMode::Colour;
}

}  // namespace

// Right starts the text at p.x, Left ends it there and Centre straddles it; Above puts the text's
// bottom on p.y by subtracting its height. Example: a 40-pixel-wide text centred on x=100 starts
// at 80.
void anchored_text(PlotSurface& s, Point p, TextVertical v, TextHorizontal h,
                   std::string_view text) {
    if (text.empty()) return;
    SurfaceStateGuard guard(s);
    // A clear brush keeps the text from painting a background box over frame or scale lines under
    // it.
    s.set_brush_style(BrushStyle::Clear);
    const int w = s.text_width(text), ht = s.text_height(text);
    const int x = h == TextHorizontal::Right  ? p.x
                  : h == TextHorizontal::Left ? p.x - w
                                              : p.x - w / 2;
    const int y = v == TextVertical::Below ? p.y : p.y - ht;
    s.text_out(x, y, text);
}

// Only Left is placed by hand, centred vertically in the band: for a band from 0 to 32 and a text
// 20 high, y = 0 + (32 − 20) / 2 = 6.
void title_in_band(PlotSurface& s, int x1, int y1, int x2, int y2, std::string_view text,
                   TitleAlign align) {
    if (text.empty()) return;
    SurfaceStateGuard guard(s);
    s.set_brush_style(BrushStyle::Clear);
    if (align == TitleAlign::Left) {
        s.text_out(x1, y1 + (y2 - y1 - s.text_height(text)) / 2, text);
        return;
    }
    s.draw_text_in_box(x1, y1, x2, y2, text,
                       align == TitleAlign::Centre ? TextAlign::Centre : TextAlign::Right);
}

int page_height_logical(const DiagramScale& scale, PageFormat format) {
    // A4 takes the surface height and the square format takes the width, so a square page is as
    // tall as it is wide.
    return scale.fromPixels(format == PageFormat::A4 ? scale.height() : scale.width());
}

StiffLayout draw_stiff(PlotSurface& s, DiagramScale& scale, RenderMode mode,
                       const StiffDrawInput& in) {
    const StiffOptions& o = in.options;
    const StiffSettings& st = in.settings;
    RenderStartOptions start;
    start.font_face = in.font_face;
    // The background is filled only when neither transparent nor polygons_only is set.
    start.fill_background = !(o.transparent || o.polygons_only);
    begin_render(s, scale, mode, start);

    // The layout is built after begin_render, from the page height read off the scale that
    // begin_render was given.
    const StiffLayout L =
        stiff_layout(in.table, in.ions, in.legend, o, page_height_logical(scale, o.format));
    const ColourMode cm = group_mode(o.colour_mode);
    const auto colour = [&](Rgb c) { return mode_text_colour(cm, c); };
    const auto px = [&](long long logical) { return scale.toPixels(logical); };
    const auto at = [&](int x, int y) { return Point{px(x), px(y)}; };
    // polygons_only suppresses every text, frame, scale line and white background below, leaving
    // only the polygons.
    const bool texts = !o.polygons_only;
    const Rgb frame = colour(st.frames);
    // Half the ion font height, added to a polygon's top so each row's text sits half a font
    // lower.
    const int s_half = o.ion_font / 2;
    const int G = L.row_spacing;

    // The title band starts title_offset logical units above the block and is title_size units
    // tall.
    if (texts && o.title_on) {
        use_font(s, scale, o.title_size, o.title_bold, colour(kBlack));
        title_in_band(s, 10, px(L.top - L.title_offset), px(950),
                      px(L.top - L.title_offset + o.title_size), st.title, o.title_align);
    }
    // The caption is drawn at a fixed size of 32, bold and grey, with its bottom on the block's
    // top at x = 30.
    if (texts && o.stiff_caption) {
        use_font(s, scale, 32, true, colour(kGrey));
        anchored_text(s, at(30, L.top), TextVertical::Above, TextHorizontal::Right, "Stiff");
    }

    for (std::size_t ci = 0; ci < L.columns.size(); ++ci) {
        const StiffColumn& c = L.columns[ci];
        // Each column gets its own group, closed at the end of its loop; each polygon opens a
        // nested group inside it.
        s.begin_group(ci == 0 ? "column 1" : "column 2");
        // Half the frame's width at max_meq, so the white background spans the centre plus and
        // minus this.
        const int half_max = stiff_half_width(o.max_meq, c.width, o.max_meq);
        if (texts) {
            use_font(s, scale, o.ion_font, false, frame);
            // Four "Meq/L" labels sit 15 units outside the frame's corners, above the top edge and
            // below the bottom edge.
            anchored_text(s, at(c.left - 15, c.top - 1), TextVertical::Above, TextHorizontal::Left,
                          "Meq/L");
            anchored_text(s, at(c.left - 15, c.bottom + 1), TextVertical::Below,
                          TextHorizontal::Left, "Meq/L");
            anchored_text(s, at(c.left + c.width + 15, c.top - 1), TextVertical::Above,
                          TextHorizontal::Right, "Meq/L");
            anchored_text(s, at(c.left + c.width + 15, c.bottom + 1), TextVertical::Below,
                          TextHorizontal::Right, "Meq/L");
            if (!o.transparent) {
                s.set_brush({kWhite, BrushStyle::Solid});
                s.fill_rect(px(c.centre - half_max), px(c.top), px(c.centre + half_max),
                            px(c.bottom));
            }
            // The frame and scale lines use the Mask pen mode.
            s.set_pen({frame, 1, PenStyle::Solid, PenMode::Mask});
            draw_segment(s, at(c.left, c.top), at(c.left + c.width, c.top));
            draw_segment(s, at(c.left, c.bottom), at(c.left + c.width, c.bottom));
            for (const StiffScaleLine& q : L.scale) {
                const int offset = stiff_half_width(q.value, c.width, o.max_meq);
                // Lines flagged centre are 2 logical units wide, with at least 1 pixel; the others
                // are 1 pixel.
                s.set_pen_width(q.centre ? std::max(1, px(2)) : 1);
                // Each scale value is drawn mirrored on both sides of the centre, with its text
                // over the top edge and under the bottom edge.
                for (int side : {1, -1}) {
                    const int x = c.centre + side * offset;
                    draw_segment(s, at(x, c.top), at(x, c.bottom));
                    anchored_text(s, at(x, c.top), TextVertical::Above, TextHorizontal::Centre,
                                  q.text);
                    anchored_text(s, at(x, c.bottom), TextVertical::Below, TextHorizontal::Centre,
                                  q.text);
                }
            }
        }

        // In compact mode only the first polygon of a column writes the ion names, because the
        // polygons are superimposed; otherwise every polygon writes its own.
        bool ion_names_done = false;
        for (const StiffPolygon& p : L.polygons) {
            if (p.column != static_cast<int>(ci)) continue;
            s.begin_group("water " + std::to_string(p.position));
            // Superimposed polygons share one set of ion names.
            if (texts && !(o.compact && ion_names_done)) {
                use_font(s, scale, o.ion_font, false, frame);
                const char* left[3] = {"Na+K", "Ca", "Mg"};
                const char* right[3] = {"Cl", "HCO3+CO3", "SO4+NO3"};
                for (int r = 0; r < 3; ++r) {
                    // Rows fall at p.top + s_half + (r + 1)·G. With top 200, s_half 10 and G 30
                    // they are at 240, 270 and 300, and each name's bottom rests on its row.
                    const int y = p.top + s_half + (r + 1) * G;
                    anchored_text(s, at(c.left - 6, y), TextVertical::Above, TextHorizontal::Left,
                                  left[r]);
                    anchored_text(s, at(c.left + c.width + 6, y), TextVertical::Above,
                                  TextHorizontal::Right, right[r]);
                }
                ion_names_done = true;
            }
            // The water's label is written only outside compact mode, on the middle row and 30
            // units left of the frame.
            if (texts && !o.compact) {
                use_font(s, scale, o.label_size, true, colour(st.names));
                anchored_text(s, at(c.left - 30, p.top + s_half + 2 * G), TextVertical::Above,
                              TextHorizontal::Left, p.label);
            }

            // The mode-converted fill and border come first; GroupColour then replaces the fill
            // with the group's own, unconverted.
            GroupColour look = mode_colours(cm, {st.polygon_fill, st.polygon_border});
            if (o.colour_mode == StiffColourMode::GroupColour)
                look.fill = in.colours.fill(p.group_entry);
            const Rgb group_fill = colour(in.colours.fill(p.group_entry));
            // Transparent drawing uses Mask so that overlapping polygons combine instead of
            // overwriting one another.
            const PenMode pen_mode = o.transparent ? PenMode::Mask : PenMode::Copy;
            // Compact mode draws outlines only, with a clear brush, in the group's colour. It adds
            // a legend entry: a 60-unit line sample 10 units above name_list_y, followed by the
            // label.
            if (o.compact) {
                s.set_pen(
                    {group_fill, std::max(1, px(o.compact_line_width)), PenStyle::Solid, pen_mode});
                s.set_brush({look.fill, BrushStyle::Clear});
                if (texts) {
                    draw_segment(s, at(p.name_list_x, p.name_list_y - 10),
                                 at(p.name_list_x + 60, p.name_list_y - 10));
                    use_font(s, scale, o.label_size, true, colour(st.names));
                    anchored_text(s, at(p.name_list_x + 60, p.name_list_y), TextVertical::Above,
                                  TextHorizontal::Right, " " + p.label);
                }
            } else {
                // Normal mode fills each polygon solid, with a border 2 units wide and at least 1
                // pixel.
                s.set_pen({look.border, std::max(1, px(2)), PenStyle::Solid, pen_mode});
                s.set_brush({look.fill, BrushStyle::Solid});
            }
            const int xm = px(c.centre);
            // The lower-right vertex adds sulphate and nitrate each turned into pixels.
            const int h_px[6] = {px(p.offsets[0]),
                                 px(p.offsets[1]),
                                 px(p.offsets[2]),
                                 px(stiff_half_width(p.values.so4, c.width, o.max_meq)) +
                                     px(stiff_half_width(p.values.no3, c.width, o.max_meq)),
                                 px(p.offsets[4]),
                                 px(p.offsets[5])};
            // The six vertices walk down rows 0, 1, 2 and then back up 2, 1, 0.
            const int row_of[6] = {0, 1, 2, 2, 1, 0};
            Point pts[6];
            for (int k = 0; k < 6; ++k)
                pts[k] = {xm + h_px[k], px(p.rows[static_cast<std::size_t>(row_of[k])])};
            s.polygon(pts);
            s.end_group();
        }
        s.end_group();
    }
    return L;
}

PaperGeometry draw_graph_paper(PlotSurface& s, DiagramScale& scale, RenderMode mode,
                               const GraphPaperOptions& o, const std::string& font_face) {
    RenderStartOptions start;
    start.font_face = font_face;
    begin_render(s, scale, mode, start);
    // The ruling is computed for the surface's own pixel size, not through the scale.
    PaperGeometry g = graph_paper_lines(o, s.width(), s.height());
    SurfaceStateGuard guard(s);
    // The pen is at least 1 pixel wide; bold lines are twice as wide and use bold_colour.
    const int w = std::max(1, o.pen_width);
    for (const PaperLine& l : g.lines) {
        s.set_pen({l.bold ? o.bold_colour : o.colour, l.bold ? 2 * w : w, PenStyle::Solid,
                   PenMode::Copy});
        draw_segment(s, {l.x1, l.y1}, {l.x2, l.y2});
    }
    return g;
}

// Produces one row per vertex of every polygon in layout order, with coordinates in logical units.
// The name and group come from the "Nom" and "Groupe" columns and are empty when a column is
// missing.
std::vector<PlottedPointRow> stiff_points(const AnalysisTable& table, const StiffLayout& L) {
    std::vector<PlottedPointRow> out;
    const int name_col = table.find_column("Nom");
    const int group_col = table.find_column("Groupe");
    for (const StiffPolygon& p : L.polygons) {
        const int centre = L.columns[static_cast<std::size_t>(p.column)].centre;
        const auto v = p.vertices(centre);
        for (std::size_t k = 0; k < v.size(); ++k) {
            PlottedPointRow r;
            r.row = p.row;
            r.name = name_col >= 0 ? table.cell(p.row, name_col) : std::string();
            // The group text is trimmed; the name is copied as it is.
            r.group = group_col >= 0 ? std::string(trim(table.cell(p.row, group_col))) : "";
            // Vertex k takes the k-th of kStiffVertexNames, so the vertices must come in that
            // order.
            r.part = kStiffVertexNames[k];
            r.x_logical = v[k][0];
            r.y_logical = v[k][1];
            out.push_back(std::move(r));
        }
    }
    return out;
}

}  // namespace hydrales
