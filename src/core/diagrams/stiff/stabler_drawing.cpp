/*
 * Draws the Stabler diagram. After the common start, stabler_layout_on measures the segment names
 * in the name font on the same surface, and stabler_layout turns the table into bars. draw_stabler
 * then paints a title, a grey caption and one group per water. Each water has a cation strip at
 * its y and an anion strip 20 units lower. stabler_points reads the same layout back into
 * plotted-point rows.
 */
#include "core/diagrams/stiff/stabler_drawing.h"

#include "core/chem/ion_table.h"
#include "core/diagrams/drawing_helpers.h"
#include "core/diagrams/stiff/stiff_drawing.h"
#include "core/table/analysis_table.h"
#include "core/text/strings.h"

namespace hydrales {

StablerLayout stabler_layout_on(PlotSurface& measure, const DiagramScale& scale,
                                const StablerDrawInput& in) {
    SurfaceStateGuard guard(measure);
    // Names are measured in the font they are drawn in (kStablerNameSize, not bold), and pixel
    // widths are turned into logical units to match the layout.
    use_font(measure, scale, kStablerNameSize, false, {0, 0, 0});
    const auto width = [&](std::string_view text) {
        return scale.fromPixels(measure.text_width(text));
    };
    // The page height in logical units decides whether the bars need two columns.
    return stabler_layout(in.table, in.ions, in.options, scale.fromPixels(scale.height()), width);
}

StablerLayout draw_stabler(PlotSurface& s, DiagramScale& scale, RenderMode mode,
                           const StablerDrawInput& in) {
    const StablerOptions& o = in.options;
    RenderStartOptions start;
    start.font_face = in.font_face;
    begin_render(s, scale, mode, start);
    // The layout is computed after begin_render, so measuring uses the scale and surface as the
    // drawing has set them up.
    const StablerLayout L = stabler_layout_on(s, scale, in);
    const auto px = [&](long long logical) { return scale.toPixels(logical); };
    const auto at = [&](int x, int y) { return Point{px(x), px(y)}; };

    if (o.title_on) {
        use_font(s, scale, o.title_size, o.title_bold, o.text_colour);
        // The title band starts 80 units above the first bar and is as tall as the title size.
        title_in_band(s, px(10), px(L.top - 80), px(950), px(L.top + o.title_size - 80), o.title,
                      o.title_align);
    }
    if (o.caption) {
        use_font(s, scale, 32, true, {128, 128, 128});
        anchored_text(s, at(30, L.top), TextVertical::Above, TextHorizontal::Right, "Stabler");
    }
    for (const StablerBar& b : L.bars) {
        s.begin_group("water " + std::to_string(b.position));
        const int x0 = L.x0[b.column];
        use_font(s, scale, o.label_size, false, o.text_colour);
        anchored_text(s, at(x0, b.y), TextVertical::Below, TextHorizontal::Left, b.label);
        // Segments 0..4 form the cation strip at b.y and segments 5..9 the anion strip 20 units
        // below. Zero-width segments are not filled.
        for (std::size_t k = 0; k < b.segments.size(); ++k) {
            const StablerSegment& g = b.segments[k];
            const int top = b.y + (k < 5 ? 0 : 20);
            const StablerIonColours& look = o.colours[static_cast<std::size_t>(g.ion)];
            if (g.x_end > g.x_start) {
                s.set_brush({look.background, BrushStyle::Solid});
                s.fill_rect(px(g.x_start), px(top), px(g.x_end), px(top + 20));
            }
        }
        // Names after every fill, so that no segment covers the name of its neighbour.
        for (const StablerSegment& g : b.segments) {
            // A segment with no share has no name position, so it gets no name.
            if (g.percent <= 0) continue;
            const StablerIonColours& look = o.colours[static_cast<std::size_t>(g.ion)];
            // Outside names use the common text colour; inside names use the ion's own text colour
            // against its fill.
            use_font(s, scale, kStablerNameSize, false,
                     o.names_outside ? o.text_colour : look.text);
            anchored_text(s, at(g.name_x, g.name_y),
                          g.name_above ? TextVertical::Above : TextVertical::Below,
                          TextHorizontal::Right, g.name);
        }
        s.end_group();
    }
    return L;
}

std::vector<PlottedPointRow> stabler_points(const AnalysisTable& table, const StablerLayout& L) {
    std::vector<PlottedPointRow> out;
    const int name_col = table.find_column("Nom");
    const int group_col = table.find_column("Groupe");
    for (const StablerBar& b : L.bars)
        for (std::size_t k = 0; k < b.segments.size(); ++k) {
            const StablerSegment& g = b.segments[k];
            if (g.percent <= 0) continue;
            PlottedPointRow r;
            r.row = b.row;
            // A missing "Nom" or "Groupe" column gives an empty string.
            r.name = name_col >= 0 ? table.cell(b.row, name_col) : std::string();
            r.group = group_col >= 0 ? std::string(trim(table.cell(b.row, group_col))) : "";
            r.part = g.name;
            r.x_logical = g.x_end;
            // Each point sits at the segment's end, halfway down its 20-unit strip: y + 10 for
            // cations and y + 30 for anions.
            r.y_logical = b.y + (k < 5 ? 10 : 30);
            out.push_back(std::move(r));
        }
    return out;
}

}  // namespace hydrales
