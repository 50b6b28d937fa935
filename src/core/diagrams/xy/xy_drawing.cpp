/*
 * Works out where each analysis of the table falls on the XY diagram, then draws the whole diagram
 * from that geometry. `xy_layout` filters the rows (shown group, empty isotope cells, optional
 * missing values), converts each value with `axisValue`, places it with `plotPosition`, and tracks
 * the plotted extremes. `draw_xy` starts the render and draws the titles, then runs the axis check
 * and stops when it fails. Otherwise it draws the reference lines, the axes, the points with their
 * labels, the overlays, the legend and the axis titles, each in a named surface group. The drawing
 * also writes into its input: the plotted range into the axis table, caption angles into the line
 * table, and anchors into the label records. `fit_xy` reuses `xy_layout` and `write_plotted_range`
 * to measure the range for "Zoom tout".
 */
#include "core/diagrams/xy/xy_drawing.h"

#include <algorithm>
#include <cmath>

#include "core/chem/composite_cell.h"
#include "core/chem/ion_table.h"
#include "core/diagrams/drawing_helpers.h"
#include "core/groups/group_colour_table.h"
#include "core/groups/group_style_table.h"
#include "core/groups/legend_table.h"
#include "core/i18n/message_catalogue.h"
#include "core/table/analysis_table.h"
#include "core/table/cells.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kNavy{0, 0, 128};

using C = XyAxisTable;

// Characters of a UTF-8 text, for the placement of unit labels after a title.
int utf8_length(std::string_view text) {
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so each code point
    // counts once: "δ18O" is 5 bytes but 4 characters.
    return static_cast<int>(
        std::count_if(text.begin(), text.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
}

bool is_isotope_item(std::string_view item) {
    // In `xy_layout`, an empty cell of one of these items drops the analysis silently, whatever
    // `skip_missing` says, and it is not counted as missing.
    return item == "18O" || item == "2H" || item == "3H";
}

// A cell whose first field is blank: how the dataset reader stores an empty field.
bool blank_value(const AnalysisTable& t, int row, const XyVariable& v) {
    // A ranked variable, or one with no column, is never blank, so it never makes a row missing;
    // otherwise only the trimmed first field of the cell decides.
    if (v.rank || v.column < 0) return false;
    return trim_view(cellField(t.cell(row, v.column), 1)).empty();
}

// Bundles what every drawing helper needs; `at` converts a logical position to pixels, passing
// both coordinates through the same `toPixels`.
struct Ctx {
    PlotSurface& s;
    const DiagramScale& scale;
    const XyDrawInput& in;
    const XyOptions& o;
    Point at(int x, int y) const { return {scale.toPixels(x), scale.toPixels(y)}; }
    Rgb text_colour(Rgb c) const { return mode_text_colour(o.colour_mode, c); }
};

// A line of text with its top-left corner at a logical position.
void text_at(const Ctx& c, int x, int y, int size, bool bold, Rgb colour, int angle_tenths,
             std::string_view text) {
    // Returns before `use_font`, so an empty text leaves the current font and colour untouched.
    if (text.empty()) return;
    use_font(c.s, c.scale, size, bold, colour);
    const Point p = c.at(x, y);
    if (angle_tenths == 0) {
        c.s.text_out(p.x, p.y, text);
    } else {
        c.s.rotated_text(p.x, p.y, angle_tenths, text);
    }
}

// The title is centred at logical height 30. The regression title is right-aligned 10 pixels from
// the right edge, and the meteoric caption starts 10 pixels from the left; both are at logical
// height 10. They use two thirds of the title size, in integers: 18 gives 12.
void draw_title(const Ctx& c, const XySettings&) {
    if (c.o.show_title && !c.o.title.empty()) {
        use_font(c.s, c.scale, c.o.title_size, c.o.bold, c.text_colour(c.o.axis_title_colour));
        const int w = c.s.text_width(c.o.title);
        c.s.text_out((c.s.width() - w) / 2, c.scale.toPixels(30), c.o.title);
    }
    const int small = c.o.title_size * 2 / 3;
    if (c.o.regression.open && c.o.regression.title && !c.o.regression.drawn_title.empty()) {
        use_font(c.s, c.scale, small, c.o.bold, c.text_colour(c.o.axis_title_colour));
        const int w = c.s.text_width(c.o.regression.drawn_title);
        c.s.text_out(c.s.width() - 10 - w, c.scale.toPixels(10), c.o.regression.drawn_title);
    }
    if (c.o.linear_mode && c.o.meteoric.show_text && !c.o.meteoric.caption.empty()) {
        use_font(c.s, c.scale, small, c.o.bold, c.text_colour(c.o.meteoric.colour));
        c.s.text_out(10, c.scale.toPixels(10), c.o.meteoric.caption);
    }
}

// The reference lines of the table, their bands and captions; the caption angles are written
// back into the table.
void draw_reference_lines(const Ctx& c, XyLineTable& lines, const XyAxisTable& axes) {
    // Walks line rows 1 to 6. When the meteoric band is a nonzero finite number, each drawn line
    // first gets a wider pen in the band colour. Its width is twice the pixel distance between the
    // Y positions of 0 and of the band, so the band reaches that far on either side of the line,
    // and it is never narrower than 1 pixel.
    const XyAxisScales& sc = c.o.scales;
    const double band = cell_number(c.o.meteoric.band);
    for (int row = 1; row <= 6; ++row) {
        if (!line_active(lines, row)) continue;
        const XyLineEnds e = line_ends(lines, row);
        // Computed lines that miss the frame are not drawn (a level line above the plot).
        if ((row == xy_line::kRegressionRow || row == xy_line::kMeteoricRow) &&
            segment_misses_frame(e, axes))
            continue;
        const int px1 = plotPosition(axes, sc, XyAxis::X, e.x1);
        const int py1 = plotPosition(axes, sc, XyAxis::Y, e.y1);
        const int px2 = plotPosition(axes, sc, XyAxis::X, e.x2);
        const int py2 = plotPosition(axes, sc, XyAxis::Y, e.y2);
        // Column 1 holds the colour as a number; a width of zero or less falls back to 3 pixels.
        const Rgb colour = c.text_colour(Rgb::from_number(cell_integer(lines.cell(row, 1))));
        int width = cell_integer(lines.cell(row, xy_line::kWidth));
        if (width <= 0) width = 3;
        if (band != 0 && std::isfinite(band)) {
            const int w = 2 * std::abs(c.scale.toPixels(plotPosition(axes, sc, XyAxis::Y, 0) -
                                                        plotPosition(axes, sc, XyAxis::Y, band)));
            c.s.set_pen({c.text_colour(c.o.meteoric.band_colour), std::max(1, w), PenStyle::Solid,
                         PenMode::Mask});
            draw_segment(c.s, c.at(px1, py1), c.at(px2, py2));
        }
        c.s.set_pen({colour, width, PenStyle::Solid, PenMode::Mask});
        draw_segment(c.s, c.at(px1, py1), c.at(px2, py2));
        // The angle is stored as text in the angle column, and also in the meteoric options while
        // that panel is open; `options` is a reference member, so it stays writable through the
        // const input.
        if (const auto angle = caption_angle(px1, py1, px2, py2)) {
            lines.set_cell(row, xy_line::kAngle, std::to_string(*angle));
            if (row == xy_line::kMeteoricRow && c.o.meteoric_panel_open)
                c.in.options.meteoric.caption_angle = std::to_string(*angle);
        }
        // A caption is drawn only when its text is not blank and its position is not (0, 0). Its
        // angle is read back from the angle column in degrees and passed in tenths.
        const std::string& text = lines.cell(row, xy_line::kText);
        const int xt = cell_integer(lines.cell(row, xy_line::kXt));
        const int yt = static_cast<int>(cell_number(lines.cell(row, xy_line::kYt)));
        if (!trim_view(text).empty() && (xt != 0 || yt != 0)) {
            use_font(c.s, c.scale, c.o.title_size, c.o.bold, colour);
            const Point p = c.at(xt, yt);
            drawLabelText(c.s, p.x, p.y, PenMode::Copy, true, kWhite, colour,
                          static_cast<int>(cell_number(lines.cell(row, xy_line::kAngle))) * 10,
                          text);
        }
    }
}

void draw_bisector(const Ctx& c, const XyAxisTable& axes, const XyAxisLook& look) {
    // Runs from the larger of the two minima to the smaller of the two maxima, so both ends are
    // inside both axes. For example, X 0 to 100 and Y 10 to 50 give a line from (10, 10) to (50,
    // 50). It uses the grid colour.
    const double m = std::max(axes.number(XyAxis::X, C::kMini), axes.number(XyAxis::Y, C::kMini));
    const double mm = std::min(axes.number(XyAxis::X, C::kMaxi), axes.number(XyAxis::Y, C::kMaxi));
    const XyAxisScales& sc = c.o.scales;
    c.s.set_pen({look.colour_mode(look.colours.grid), look.axis_pen_width_px, PenStyle::Solid,
                 PenMode::Mask});
    draw_segment(
        c.s, c.at(plotPosition(axes, sc, XyAxis::X, m), plotPosition(axes, sc, XyAxis::Y, m)),
        c.at(plotPosition(axes, sc, XyAxis::X, mm), plotPosition(axes, sc, XyAxis::Y, mm)));
}

// Maps the label choice to the header of the column it comes from; "Rien" or any other value gives
// an empty text, and so no label.
std::string label_text(const AnalysisTable& t, int row, XyLabelContent content) {
    const char* header = nullptr;
    switch (content) {
        case XyLabelContent::Libelle:
            header = "Libellé";
            break;
        case XyLabelContent::Nom:
            header = "Nom";
            break;
        case XyLabelContent::Numero:
            header = "n";
            break;
        default:
            return {};
    }
    const int col = t.find_column(header);
    if (col < 0) return {};
    // Only the number is trimmed; the other labels are drawn as stored.
    return content == XyLabelContent::Numero ? trim(t.cell(row, col)) : t.cell(row, col);
}

// Draws the symbols and labels in layout order and returns how many symbols were drawn. `previous`
// holds the last drawn centre, so connecting lines skip analyses without a symbol.
int draw_points(const Ctx& c, const XyLayout& layout, LabelArray& labels) {
    const AnalysisTable& t = c.in.table;
    const GroupStyleTable& styles = c.in.settings.styles;
    const int xy_col = t.find_column("XY");
    const int group_col = t.find_column("Groupe");
    const int bottom = c.scale.toPixels(kFrameBottom);
    int drawn = 0;
    std::optional<Point> previous;
    for (const XyPlacedPoint& p : layout.points) {
        const auto symbol =
            analysis_symbol(t, p.row, styles, c.in.legend, c.in.colours, c.o.colour_mode);
        if (!symbol) continue;
        const Point centre = c.at(p.x_logical, p.y_logical);
        const int r = c.scale.toPixels(symbol->size_logical);
        // While the frequency panel is open, no symbol is drawn and none is counted, but the
        // labels below still are.
        if (!c.o.frequency.open) {
            if (c.o.lines && previous) {
                c.s.set_pen(
                    {symbol->border, std::max(1, c.o.line_width), PenStyle::Solid, PenMode::Copy});
                draw_segment(c.s, *previous, centre);
            }
            previous = centre;
            if (c.o.bars) {
                c.s.set_pen({symbol->border, 1, PenStyle::Solid,
                             symbol->opaque ? PenMode::Copy : PenMode::Mask});
                c.s.set_brush({symbol->fill, BrushStyle::Solid});
                // A bar runs from the point down to the bottom of the frame and is 2r wide.
                c.s.rectangle(centre.x - r, centre.y, centre.x + r, bottom);
            } else {
                draw_group_symbol(c.s, c.scale, centre.x, centre.y, *symbol, kWhite);
            }
            ++drawn;
            if (c.o.rings) {
                c.s.set_pen({kBlack, 1, PenStyle::Solid, PenMode::Copy});
                c.s.set_brush_style(BrushStyle::Clear);
                c.s.ellipse(centre.x - r, centre.y - r, centre.x + r, centre.y + r);
                // The brush is cleared only for the ring outline and set back to solid at once,
                // since later fills expect a solid brush.
                c.s.set_brush_style(BrushStyle::Solid);
            }
        }
        // Only analyses marked in the "XY" column get a label.
        if (xy_col < 0 || trim_view(t.cell(p.row, xy_col)).empty()) continue;
        const std::string text = label_text(t, p.row, c.o.label);
        if (text.empty()) continue;
        Rgb colour = c.o.font_colour;
        if (!c.o.labels_in_font_colour) {
            const std::string_view g = group_col >= 0 ? trim_view(t.cell(p.row, group_col)) : "";
            colour = c.in.colours.at(c.in.legend.row_of_group(g)).border;
        }
        colour = c.text_colour(colour);
        use_font(c.s, c.scale, c.o.label_size, false, colour);
        // A moved label record exists only up to `kMaxLabelIndex`; rows past it are always
        // labelled next to the point.
        const bool moved = p.row <= kMaxLabelIndex && labels[p.row].moved;
        if (moved) {
            const LabelRecord& rec = labels[p.row];
            c.s.set_pen({colour, 1, PenStyle::Solid, PenMode::Copy});
            // The leader runs from the point to 5 units below the label anchor, then 20 units to
            // the right; the text sits above it by the label size plus 1.
            const Point leader[] = {centre, c.at(rec.label_x, rec.label_y + 5),
                                    c.at(rec.label_x + 20, rec.label_y + 5)};
            c.s.polyline(leader);
            const Point lp = c.at(rec.label_x, rec.label_y - c.o.label_size - 1);
            drawLabelText(c.s, lp.x, lp.y, PenMode::Copy, true, kWhite, colour,
                          c.o.label_angle * 10, text);
        } else {
            // An unmoved label starts 4 logical units to the right of the symbol's edge, level
            // with its centre.
            drawLabelText(c.s, centre.x + r + c.scale.toPixels(4), centre.y, PenMode::Copy, true,
                          kWhite, colour, c.o.label_angle * 10, text);
        }
    }
    return drawn;
}

// Draws one symbol or bar per frequency class at (class centre, frequency). A side count outside 3
// to 49 draws a circle instead of a polygon.
void draw_frequencies(const Ctx& c, const XyFrequencies& f, const XyAxisTable& axes) {
    const XyFrequencyPanel& fp = c.o.frequency;
    const GroupSymbol symbol{
        fp.size, fp.sides, false, true, 1, false, c.text_colour(fp.fill), c.text_colour(fp.border)};
    const int bottom = c.scale.toPixels(kFrameBottom);
    for (int k = 0; k < f.classes; ++k) {
        const FrequencyClass& cl = f.table[static_cast<std::size_t>(k)];
        const Point p = c.at(plotPosition(axes, c.o.scales, XyAxis::X, cl.centre),
                             plotPosition(axes, c.o.scales, XyAxis::Y, cl.frequency));
        const int r = c.scale.toPixels(fp.size);
        if (c.o.bars) {
            c.s.set_pen({symbol.border, 1, PenStyle::Solid, PenMode::Copy});
            c.s.set_brush({symbol.fill, BrushStyle::Solid});
            c.s.rectangle(p.x - r, p.y, p.x + r, bottom);
        } else {
            Pen pen{symbol.border, 1, PenStyle::Solid, PenMode::Copy};
            c.s.set_pen(pen);
            c.s.set_brush({symbol.fill, BrushStyle::Solid});
            if (fp.sides < 3 || fp.sides > 49)
                c.s.ellipse(p.x - r, p.y - r, p.x + r, p.y + r);
            else
                drawRegularPolygon(c.s, fp.sides, p.x, p.y, r, 0.0);
        }
    }
}

// Draws the mouse segment only while the lines panel is open and the segment is enabled. Its
// equation goes into the result, and the caption angle comes from the equation when one was found,
// else from the stored angle.
void draw_segment_overlay(const Ctx& c, XyDrawResult& result, const XyAxisTable& axes) {
    const XyMouseSegment& seg = c.o.segment;
    if (!c.o.lines_panel_open || !seg.enabled) return;
    const Rgb colour = c.text_colour(seg.colour);
    c.s.set_pen({colour, std::max(1, seg.width), PenStyle::Solid, PenMode::Copy});
    draw_segment(c.s, c.at(seg.x1, seg.y1), c.at(seg.x2, seg.y2));
    result.segment = segment_equation(seg, axes);
    const int angle = result.segment ? result.segment->angle : seg.caption_angle;
    if (seg.caption_x != 0 || seg.caption_y != 0) {
        use_font(c.s, c.scale, c.o.title_size, c.o.bold, colour);
        const Point p = c.at(seg.caption_x, seg.caption_y);
        drawLabelText(c.s, p.x, p.y, PenMode::Copy, true, kWhite, colour, angle * 10, seg.caption);
    }
}

// Legend rows 1 up to `kGroupCount`, shown and with a caption. `k` counts only the entries drawn,
// so skipped groups leave no gap: entry k is k legend sizes below `legend_y`, with its symbol 20
// units and its text 40 units to the right.
void draw_legend(const Ctx& c) {
    const GroupStyleTable& st = c.in.settings.styles;
    const int size = c.o.legend_size;
    // Only here does the label background follow the colour mode; elsewhere labels always get the
    // transparent flag.
    const bool transparent = c.o.colour_mode == ColourMode::Transparent;
    int k = 0;
    for (int g = 1; g < st.row_count() && g <= kGroupCount; ++g) {
        if (!st.is_set(g, GroupStyleTable::kShownCol)) continue;
        const std::string& text = st.cell(g, GroupStyleTable::kLegendCol);
        if (trim_view(text).empty()) continue;
        const std::string_view group = trim_view(st.cell(g, GroupStyleTable::kGroupCol));
        const GroupColour shown =
            mode_colours(c.o.colour_mode, c.in.colours.at(c.in.legend.row_of_group(group)));
        const GroupSymbol symbol = GroupSymbol::from_cells(
            st.cell(g, GroupStyleTable::kSizeCol), st.cell(g, GroupStyleTable::kSidesCol),
            st.cell(g, GroupStyleTable::kTiltedCol), st.cell(g, GroupStyleTable::kFilledCol),
            st.cell(g, GroupStyleTable::kThicknessCol), st.cell(g, GroupStyleTable::kCrossCol),
            shown.fill, shown.border);
        const Point sp = c.at(c.o.legend_x + 20, c.o.legend_y + k * size + size / 2);
        draw_group_symbol(c.s, c.scale, sp.x, sp.y, symbol, kWhite);
        const Rgb colour =
            c.o.legend_group_colour ? shown.border : c.text_colour(c.o.axis_title_colour);
        use_font(c.s, c.scale, size, false, colour);
        const Point tp = c.at(c.o.legend_x + 40, c.o.legend_y + k * size);
        drawLabelText(c.s, tp.x, tp.y, PenMode::Copy, transparent, kWhite, colour, 0, text);
        ++k;
    }
}

// "%" in a title marks where the delta notation's unit goes: "d18O% V-SMOW".
std::string after_percent(std::string_view title) {
    // "d18O% V-SMOW" gives "V-SMOW"; a title without "%" gives an empty text, so no scale name is
    // drawn.
    const auto p = title.find('%');
    return p == std::string_view::npos ? std::string{}
                                       : std::string(trim_view(title.substr(p + 1)));
}

// A delta title, "δ¹⁸O ‰ V-SMOW", along the X axis from (430, 935) or up the Y axis from
// (5, 550): each piece follows the previous one by its measured width, the mass number at half
// size against the top of the letters, the per mil sign and the scale name at two thirds of
// the title size and a little lower.
void draw_delta_title(const Ctx& c, std::string_view title, bool turned, Rgb colour) {
    // Only titles starting with "d18O" or "d2H" get a mass number and an element letter; any other
    // "d" title draws just δ, the per mil sign and the scale name. With size 18, the mass number
    // is 9 and the per mil piece is 12, lowered by 4 logical units.
    const int size = c.o.title_size;
    const bool oxygen = title.starts_with("d18O"), hydrogen = title.starts_with("d2H");
    struct Piece {
        int size;
        int lower;  // logical units towards the foot of the letters
        std::string text;
    };
    const Piece pieces[] = {{size, 0, "δ"},
                            {size / 2, 0,
                             oxygen     ? "18"
                             : hydrogen ? "2"
                                        : ""},
                            {size, 0,
                             oxygen     ? "O"
                             : hydrogen ? "H"
                                        : ""},
                            {size * 2 / 3, size / 4, " ‰ "},
                            {size * 2 / 3, size / 4, after_percent(title)}};
    Point at = turned ? c.at(5, 550) : c.at(430, 935);
    for (const Piece& p : pieces) {
        if (p.text.empty()) continue;
        use_font(c.s, c.scale, p.size, c.o.bold, colour);
        const int shift = c.scale.toPixels(p.lower);
        const int advance = c.s.text_width(p.text);
        // When turned, the text is rotated 90° and the pieces climb the axis: each advance is
        // subtracted from y, and the lowering shifts x instead.
        if (turned) {
            c.s.rotated_text(at.x + shift, at.y, 900, p.text);
            at.y -= advance;
        } else {
            c.s.text_out(at.x, at.y + shift, p.text);
            at.x += advance;
        }
    }
}

void draw_axis_titles(const Ctx& c, const XySettings& st) {
    const int size = c.o.title_size;
    const Rgb colour = c.text_colour(c.o.axis_title_colour);
    // Both titles take the isotope layout when the preset is an isotope one or when either title
    // starts with "d".
    const bool isotope = c.o.preset != XyIsotopePreset::Autres || st.x_title.starts_with("d") ||
                         st.y_title.starts_with("d");
    auto with_percent = [&](const std::string& label) {
        const std::string x_item = xy_x_item(c.in.table, st);
        // The check is on the X item only, and it affects the unit labels of both axes.
        const bool chadha = x_item == "Ca+Mg-Na-K" || x_item == "HCO3+CO3-Cl-SO4";
        return c.o.unit == XyUnit::MgL && chadha ? label + " %" : label;
    };
    if (!isotope) {
        use_font(c.s, c.scale, size, c.o.bold, colour);
        const int w = c.s.text_width(st.x_title);
        c.s.text_out((c.s.width() - w) / 2, c.scale.toPixels(940), st.x_title);
        c.s.rotated_text(c.scale.toPixels(5), c.scale.toPixels(550), 900, st.y_title);
        if (c.o.unit_labels) {
            const int n_x = utf8_length(st.x_title);
            const int n_y = utf8_length(st.y_title);
            // Unit labels go after an estimated title width. For 12 characters at size 15, X gives
            // 12*15*20/60 + 500 = 560; for 10 characters, Y gives 490 - 10*15*20/40 = 415.
            text_at(c, n_x * size * 20 / 60 + 500, 949, size * 2 / 3, c.o.bold, colour, 0,
                    with_percent(c.o.x_unit_label));
            text_at(c, 15, 490 - n_y * size * 20 / 40, size * 2 / 3, c.o.bold, colour, 900,
                    with_percent(c.o.y_unit_label));
        }
        return;
    }
    // Each axis title is handled on its own: a title starting with "d" gets the delta layout, any
    // other keeps the plain placement.
    if (st.x_title.starts_with("d")) {
        draw_delta_title(c, st.x_title, false, colour);
    } else {
        use_font(c.s, c.scale, size, c.o.bold, colour);
        const int w = c.s.text_width(st.x_title);
        c.s.text_out((c.s.width() - w) / 2, c.scale.toPixels(940), st.x_title);
    }
    if (st.y_title.starts_with("d"))
        draw_delta_title(c, st.y_title, true, colour);
    else
        text_at(c, 5, 550, size, c.o.bold, colour, 900, st.y_title);
}

// Builds the counter texts. A count of exactly 1 uses messages 847 and 842, other counts use 843
// and 844, and the two counters are joined by three spaces. The missing counter is filled only
// when fewer symbols than analyses were drawn.
void fill_counters(const AnalysisTable& t, XyDrawResult& r) {
    const XyLayout& l = r.layout;
    auto counter = [](int n, const std::string& item) {
        if (n == 1)
            return std::to_string(n) + " " + message_text(847) + " " + item + " " +
                   message_text(842);
        return std::to_string(n) + " " + message_text(843) + " " + item + " " + message_text(844);
    };
    std::string text;
    if (l.missing_x > 0) text = counter(l.missing_x, l.x.item);
    if (l.missing_y > 0) text += (text.empty() ? "" : "   ") + counter(l.missing_y, l.y.item);
    const int n = t.analysis_count();
    if (r.drawn == n) {
        r.drawn_counter = std::to_string(r.drawn) + message_text(729);
    } else {
        r.drawn_counter = std::to_string(r.drawn) + message_text(729) + message_text(846) + " " +
                          std::to_string(n);
        r.missing_counter = text;
    }
}

}  // namespace

// `with_both_values` counts over all rows before any filtering. When it is zero and no labels were
// loaded, the layout returns with no points. When either variable has no column, every analysis is
// counted in `unknown_column_rows`.
XyLayout xy_layout(const AnalysisTable& table, const IonTable& ions, const XySettings& settings,
                   const XyOptions& o) {
    XyLayout l;
    l.x = xy_variable(table, ions, xy_x_item(table, settings), o.abs_x);
    l.y = xy_variable(table, ions, xy_y_item(table, settings), o.abs_y);
    const int n = table.analysis_count();
    if (!l.x.found() || !l.y.found()) l.unknown_column_rows = n;
    for (int row = 1; row <= n; ++row)
        if (!blank_value(table, row, l.x) && !blank_value(table, row, l.y)) ++l.with_both_values;
    if (l.with_both_values == 0 && !o.labels_loaded) return l;
    const GroupStyleTable& styles = settings.styles;
    const int group_col = table.find_column("Groupe");
    for (int row = 1; row <= n; ++row) {
        // Rows whose group has no style row (index 0 or below) or whose group is hidden are
        // dropped.
        const int style = styles.row_of_group(group_col >= 0 ? table.cell(row, group_col) : "");
        if (style <= 0 || !styles.is_set(style, GroupStyleTable::kShownCol)) continue;
        const bool blank_x = blank_value(table, row, l.x);
        const bool blank_y = blank_value(table, row, l.y);
        if ((is_isotope_item(l.x.item) && blank_x) || (is_isotope_item(l.y.item) && blank_y))
            continue;
        // A row empty on both axes adds to both counters.
        if (o.skip_missing && (blank_x || blank_y)) {
            if (blank_x) ++l.missing_x;
            if (blank_y) ++l.missing_y;
            continue;
        }
        XyPlacedPoint p;
        p.row = row;
        p.x = axisValue(table, row, l.x, true, o.unit);
        p.y = axisValue(table, row, l.y, false, o.unit);
        // The first placed point seeds the extremes, so `any` tells whether they hold data.
        if (!l.any) {
            l.min_x = l.max_x = p.x;
            l.min_y = l.max_y = p.y;
            l.any = true;
        }
        l.min_x = std::min(l.min_x, p.x);
        l.max_x = std::max(l.max_x, p.x);
        l.min_y = std::min(l.min_y, p.y);
        l.max_y = std::max(l.max_y, p.y);
        p.x_logical = plotPosition(settings.axes, o.scales, XyAxis::X, p.x);
        p.y_logical = plotPosition(settings.axes, o.scales, XyAxis::Y, p.y);
        l.points.push_back(p);
    }
    return l;
}

// Draws the diagram in a fixed order: titles, axis check, lines, axes, points, then overlays. The
// default pen is navy in the current colour mode.
XyDrawResult draw_xy(PlotSurface& s, DiagramScale& scale, RenderMode mode, const XyDrawInput& in) {
    XyOptions& o = in.options;
    XySettings& st = in.settings;
    RenderStartOptions start;
    start.font_face = o.font;
    start.fill_background = o.colour_mode != ColourMode::Transparent;
    begin_render(s, scale, mode, start);
    s.set_pen({mode_text_colour(o.colour_mode, kNavy), std::max(1, o.axis_pen_width),
               PenStyle::Solid, PenMode::Mask});
    const Ctx c{s, scale, in, o};
    XyDrawResult result;

    // Titles are drawn before the axis check, so they appear even when the check stops the
    // drawing.
    s.begin_group("titles");
    draw_title(c, st);
    s.end_group();

    // Without an accepted table, the current one serves as its own reference.
    const XyAxisTable accepted = in.accepted ? *in.accepted : st.axes;
    result.check = check_axes(st.axes, o.scales, accepted);
    if (!result.check.draw) return result;
    result.drawn_axes = true;
    update_meteoric_row(st.lines, st.axes, o);

    XyAxisLook look;
    look.axis_pen_width_px = std::max(1, o.axis_pen_width);
    look.colours = o.colours;
    const ColourMode cm = o.colour_mode;
    // Captures the colour mode by value, so the look does not depend on `o` afterwards.
    look.colour_mode = [cm](Rgb colour) { return mode_text_colour(cm, colour); };

    s.begin_group("lines");
    draw_reference_lines(c, st.lines, st.axes);
    s.end_group();
    s.begin_group("axes");
    draw_xy_axes(s, scale, st.axes, o.scales, look);
    if (o.bisector) draw_bisector(c, st.axes, look);
    s.end_group();

    result.layout = xy_layout(in.table, in.ions, st, o);
    XyLayout& l = result.layout;
    write_plotted_range(st.axes, l);
    // Without loaded labels, records up to the smaller of the analysis count and `kMaxLabelIndex`
    // are reset. A moved label keeps its place.
    if (!o.labels_loaded) {
        for (int r = 1; r <= std::min(in.table.analysis_count(), kMaxLabelIndex); ++r) {
            LabelRecord& rec = in.labels[r];
            rec.point_x = rec.point_y = 0;
            rec.letter = ' ';
            if (!rec.moved) rec.label_x = rec.label_y = 0;
        }
    }
    // Must run before `draw_points`, which reads the records. Each placed point stores its anchor,
    // and an unmoved label follows its point.
    for (const XyPlacedPoint& p : l.points) {
        if (p.row > kMaxLabelIndex) continue;
        LabelRecord& rec = in.labels[p.row];
        rec.point_x = p.x_logical;
        rec.point_y = p.y_logical;
        rec.letter = ' ';
        if (!rec.moved) {
            rec.label_x = p.x_logical;
            rec.label_y = p.y_logical;
        }
    }

    s.begin_group("points");
    result.drawn = draw_points(c, l, in.labels);
    s.end_group();
    // Frequencies are drawn only when the panel is open and classes were given.
    if (o.frequency.open && in.frequencies) {
        s.begin_group("frequencies");
        draw_frequencies(c, *in.frequencies, st.axes);
        s.end_group();
    }
    draw_segment_overlay(c, result, st.axes);
    if (o.legend) {
        s.begin_group("legend");
        draw_legend(c);
        s.end_group();
    }
    s.begin_group("axis titles");
    draw_axis_titles(c, st);
    s.end_group();

    fill_counters(in.table, result);
    // Names the item whose column is missing: the Y item when X was found, otherwise the X item
    // (also when both are missing).
    if (l.unknown_column_rows > 0) {
        const std::string item = l.x.found() ? l.y.item : l.x.item;
        const int index = l.x.found() ? st.y_index : st.x_index;
        result.notices.push_back("<" + item + "> ItemIndex=" + std::to_string(index) + " (" +
                                 std::to_string(l.unknown_column_rows) + " analyses)");
    }
    // The "nothing drawn" notice is left out while the frequency panel replaces the symbols, and
    // for an empty table.
    if (result.drawn == 0 && !o.frequency.open && in.table.analysis_count() > 0)
        result.notices.push_back(l.x.item + " / " + l.y.item + "   " + message_text(728));
    return result;
}

// With points, the four cells take the plotted extremes; without any, they are emptied.
void write_plotted_range(XyAxisTable& axes, const XyLayout& l) {
    if (l.any) {
        axes.set_number(XyAxis::X, C::kMinLU, l.min_x);
        axes.set_number(XyAxis::X, C::kMaxLU, l.max_x);
        axes.set_number(XyAxis::Y, C::kMinLU, l.min_y);
        axes.set_number(XyAxis::Y, C::kMaxLU, l.max_y);
        return;
    }
    // Nothing plotted: no range, so that "Zoom tout" keeps the user's limits.
    for (XyAxis a : {XyAxis::X, XyAxis::Y}) {
        axes.set_cell(a, C::kMinLU, "");
        axes.set_cell(a, C::kMaxLU, "");
    }
}

FitOutcome fit_xy(const AnalysisTable& table, const IonTable& ions, XySettings& settings,
                  const XyOptions& options) {
    // An axis counts as chosen when its item is not empty; `fitAll` receives both flags with the
    // measuring callback.
    const bool x_chosen = !xy_x_item(table, settings).empty();
    const bool y_chosen = !xy_y_item(table, settings).empty();
    return fitAll(settings.axes, x_chosen, y_chosen, [&] {
        // Measures on a checked copy; when the check fails, the stored range is left as it was.
        XyAxisTable probe = settings.axes;
        // The range is measured only on limits a drawing would accept.
        if (!check_axes(probe, options.scales, probe).draw) return;
        settings.axes = probe;
        write_plotted_range(settings.axes, xy_layout(table, ions, settings, options));
    });
}

// One row per placed point, in layout order: the name is as stored, the group is trimmed, and the
// part is always "xy".
std::vector<PlottedPointRow> xy_points(const AnalysisTable& table, const XyLayout& layout) {
    std::vector<PlottedPointRow> out;
    const int name_col = table.find_column("Nom");
    const int group_col = table.find_column("Groupe");
    for (const XyPlacedPoint& p : layout.points) {
        PlottedPointRow r;
        r.row = p.row;
        r.name = name_col >= 0 ? table.cell(p.row, name_col) : "";
        r.group = group_col >= 0 ? trim(table.cell(p.row, group_col)) : "";
        r.part = "xy";
        r.x_logical = p.x_logical;
        r.y_logical = p.y_logical;
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace hydrales
