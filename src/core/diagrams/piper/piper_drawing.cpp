/*
 * Draws a Piper diagram, or one of its single triangles, onto a PlotSurface. draw_piper starts the
 * render, lays out every analysis, then draws titles, axis texts, water-type examples, each
 * sub-diagram's grid with its points, and the legend, in that order. Ctx bundles the surface,
 * scale, input, options and print offset, and its at() turns logical positions into pixels.
 * GroupLooks resolves a group's symbol from the style, legend and colour tables and caches it by
 * trimmed group text for the whole drawing. piper_points and draw_piper_highlight reuse a computed
 * layout to list the points or mark one analysis.
 */
#include "core/diagrams/piper/piper_drawing.h"

#include <stdexcept>
#include <unordered_map>

#include "core/chem/composite_cell.h"
#include "core/chem/ion_table.h"
#include "core/diagrams/diagram_settings.h"
#include "core/diagrams/ternary/ternary_drawing.h"
#include "core/diagrams/ternary/ternary_zones.h"
#include "core/groups/group_colour_table.h"
#include "core/groups/group_style_table.h"
#include "core/groups/legend_table.h"
#include "core/i18n/message_catalogue.h"
#include "core/table/analysis_table.h"
#include "core/table/cells.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kNavy{0, 0, 128};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kCyan{0, 255, 255};

struct Ctx {
    PlotSurface& s;
    const DiagramScale& scale;
    const PiperDrawInput& in;
    const PiperOptions& o;
    // Print offset in logical units from begin_render; every y is shifted by it before conversion.
    int off;
    // Both coordinates scale by the drawing width: with width 1502 and off 0, at(500, 900) gives
    // (751, 1351).
    Point at(int x, int y) const { return {scale.toPixels(x), scale.toPixels(y + off)}; }
};

// Axis names and scale numbers: black, transparent background.
void axis_text(const Ctx& c, int x, int y, int angle, std::string_view text) {
    const Point p = c.at(x, y);
    // The white background is transparent, so axis texts never cover the grid.
    drawLabelText(c.s, p.x, p.y, PenMode::Copy, true, kWhite, kBlack, angle, text);
}

void draw_titles(const Ctx& c) {
    use_font(c.s, c.scale, c.o.title_size, c.o.bold, kBlack);
    // One line centred across the drawing, its top at the given logical height.
    auto centred = [&](int y, const std::string& text) {
        if (text.empty()) return;
        // Measured after use_font so the width matches the title font; x is worked out in pixels
        // from the surface width, not through at().
        const int w = c.s.text_width(text);
        const Point p = c.at(0, y);
        drawLabelText(c.s, (c.s.width() - w) / 2, p.y, PenMode::Copy, true, kWhite, kBlack, 0,
                      text);
    };
    if (c.o.first_title) {
        const PiperSettings& st = c.in.settings;
        // The first title follows the mode: the main title for the full diagram, the cation or
        // anion title for a single triangle, the options' own title for a ternary.
        switch (c.o.geometry.mode) {
            case PiperMode::Global:
                centred(40, st.title);
                break;
            case PiperMode::Cations:
                centred(40, st.cation_title);
                break;
            case PiperMode::Anions:
                centred(40, st.anion_title);
                break;
            case PiperMode::Ternaire:
                centred(40, c.o.ternary_title);
                break;
        }
    }
    // The second title sits near the bottom, at logical height 950.
    if (c.o.second_title) centred(950, c.in.settings.second_title);
}

struct Placed {
    const char* text;
    int x, y, angle;
};

void draw_axis_texts(const Ctx& c) {
    if (c.o.hide_axis_names) return;
    const PiperGeometryOptions& g = c.o.geometry;
    // The grouping enums index three-entry name arrays, so their integer values must stay in 0..2.
    const int cg = static_cast<int>(g.cations), ag = static_cast<int>(g.anions);
    const bool nitrate = !g.without_nitrate;
    auto names_font = [&](int size) { use_font(c.s, c.scale, size, false, kBlack); };
    // The six numbers of a single triangle; `swap` exchanges every "0" and "100".
    auto single_numbers = [&](bool swap) {
        names_font(38);
        // The two bottom numbers use angle 1 (a tenth of a degree) instead of 0, so drawLabelText
        // anchors them at their top-left corner instead of boxing them.
        const Placed nums[] = {{"0", 26, 850, 600},   {"100", 430, 160, 600},
                               {"0", 548, 121, -600}, {"100", 950, 820, -600},
                               {"0", 898, 905, 1},    {"100", 70, 905, 1}};
        for (const Placed& p : nums) {
            // "100" has a second character and "0" does not, so that test alone exchanges them
            // when swapping.
            const char* t = swap ? (p.text[1] ? "0" : "100") : p.text;
            axis_text(c, p.x, p.y, p.angle, t);
        }
    };
    switch (g.mode) {
        case PiperMode::Global: {
            names_font(c.o.axis_name_size);
            static const char* n1[] = {"Mg", "Na+K", "Ca"};
            static const char* n2[] = {"Ca", "Mg", "Na+K"};
            static const char* n3[] = {"Na+K", "Ca", "Mg"};
            static const char* n4[] = {"Ca+Mg", "Mg+Na+K", "Na+K+Ca"};
            // The cation grouping picks each name, so each grouping puts its own ion sums on the
            // triangle sides and the diamond edge.
            axis_text(c, 113, 711, 600, n1[cg]);
            axis_text(c, 241, 902, 0, n2[cg]);
            // Under cation grouping 2 the third name moves 6 units right.
            axis_text(c, cg == 2 ? 382 : 376, 655, -600, n3[cg]);
            axis_text(c, 623, 245, -600, n4[cg]);
            static const char* a1n[] = {"SO4+Cl+NO3", "Cl+NO3+HCO3+CO3", "HCO3+CO3+SO4"};
            static const char* a1[] = {"  SO4+Cl", "Cl+HCO3+CO3", "HCO3+CO3+SO4"};
            // With nitrate and anion grouping 1 the name moves to (306, 380); otherwise it sits at
            // (321, 350), using the nitrate or the nitrate-free text.
            if (ag == 1 && nitrate)
                axis_text(c, 306, 380, 600, a1n[ag]);
            else
                axis_text(c, 321, 350, 600, nitrate ? a1n[ag] : a1[ag]);
            static const char* a2[] = {"CO3+HCO3", "SO4", "Cl+NO3"};
            static const char* a3[] = {"Cl+NO3", "HCO3+CO3", "SO4"};
            static const char* a4[] = {"SO4", "Cl+NO3", "HCO3+CO3"};
            // Without nitrate, a "Cl+NO3" name becomes a padded "Cl"; other names pass through
            // unchanged.
            auto chloride = [&](const char* t, const char* alone) {
                return (!nitrate && std::string_view(t) == "Cl+NO3") ? alone : t;
            };
            axis_text(c, 570, 751, 600, chloride(a2[ag], " Cl"));
            axis_text(c, 683, 902, 0, chloride(a3[ag], "  Cl"));
            axis_text(c, 861, 665, -600, chloride(a4[ag], "  Cl"));

            names_font(c.o.scale_number_size);
            struct Num {
                const char* text;
                int angle, x1, y1, x2, y2;
            };
            static const Num nums[] = {
                {"0", 600, 24, 863, 39, 873},    {"100", 600, 209, 553, 229, 549},
                {"0", -600, 295, 515, 284, 529}, {"100", -600, 467, 813, 479, 864},
                {"0", 0, 447, 903, 447, 903},    {"100", 0, 59, 903, 59, 903},
                {"0", 0, 532, 903, 532, 903},    {"100", 0, 924, 903, 924, 903},
                {"0", 600, 689, 538, 712, 534},  {"100", 600, 516, 839, 510, 886},
                {"0", -600, 960, 839, 953, 865}, {"100", -600, 771, 512, 758, 523},
                {"0", 0, 263, 478, 273, 482},    {"0", 0, 720, 482, 720, 482},
                {"100", 0, 478, 91, 489, 99},    {"100", 0, 481, 863, 487, 860}};
            // Scale numbers above 24 units take the first position pair and smaller ones the
            // second; some pairs are identical.
            const bool big = c.o.scale_number_size > 24;
            for (const Num& n : nums)
                axis_text(c, big ? n.x1 : n.x2, big ? n.y1 : n.y2, n.angle, n.text);
            break;
        }
        case PiperMode::Cations:
            names_font(45);
            axis_text(c, 221, 480, 600, "Mg");
            axis_text(c, 473, 910, 0, "Ca");
            axis_text(c, 753, 426, -600, "Na+K");
            single_numbers(false);
            break;
        case PiperMode::Anions:
            names_font(45);
            axis_text(c, 180, 556, 600, "CO3+HCO3");
            axis_text(c, 418, 910, 0, nitrate ? "Cl+NO3" : " Cl");
            axis_text(c, 761, 453, -600, "SO4");
            single_numbers(true);
            break;
        case PiperMode::Ternaire: {
            names_font(45);
            const auto& n = c.o.ternary_names;
            // A mirrored ternary swaps the left and right axis names, and single_numbers swaps 0
            // and 100 along with them.
            axis_text(c, 187, 541, 600, g.mirror ? n[1] : n[2]);
            axis_text(c, 393, 910, 0, n[0]);
            axis_text(c, 753, 426, -600, g.mirror ? n[2] : n[1]);
            single_numbers(g.mirror);
            if (c.in.ternary) {
                // Without a panel state, the zone texts use a default-constructed one.
                const TernaryPanelState panel =
                    c.in.ternary_panel ? *c.in.ternary_panel : TernaryPanelState{};
                draw_zone_texts(c.s, c.scale, *c.in.ternary, panel, c.off);
            }
            break;
        }
    }
}

// The water types ("Types d'eaux"): facies names in the diamond and triangles, then the red
// lines that part the dominant-ion fields.
void draw_water_types(const Ctx& c, std::string& notice) {
    const PiperGeometryOptions& g = c.o.geometry;
    // Facies names exist only for the default groupings in the full diagram. Any other grouping
    // sets a notice in every mode, while single triangles with default groupings draw only their
    // red lines, with no notice.
    const bool defaults = g.cations == CationGrouping::CaMg && g.anions == AnionGrouping::ClSO4;
    PlotSurface& s = c.s;
    if (g.mode == PiperMode::Global && defaults) {
        const Rgb navy = mode_text_colour(c.o.colour_mode, kNavy);
        use_font(s, c.scale, c.o.label_size, false, navy);
        const int ls = c.o.label_size;
        auto name = [&](int x, int y, int msg) {
            const Point p = c.at(x, y);
            // Names get an opaque white background so grid lines do not run through them.
            drawLabelText(s, p.x, p.y, PenMode::Copy, false, kWhite, navy, 0, message_text(msg));
        };
        struct Block {
            int x, y, first, last;
        };
        // Each block stacks catalogue messages first..last downwards, one label size apart: with
        // label size 30, the block at (455, 294) puts message 900 at y 294 and 903 at y 384.
        static const Block blocks[] = {
            {572, 117, 898, 899}, {455, 294, 900, 903}, {360, 450, 904, 906}, {544, 431, 907, 911},
            {452, 610, 912, 914}, {135, 432, 915, 916}, {752, 432, 917, 918}, {214, 638, 919, 919},
            {117, 816, 920, 920}, {330, 803, 921, 922}, {225, 742, 923, 925}, {453, 932, 926, 927},
            {703, 641, 928, 928}, {800, 816, 933, 933}};
        for (const Block& b : blocks)
            for (int m = b.first; m <= b.last; ++m) name(b.x, b.y + (m - b.first) * ls, m);
        name(580, 810 + ls, 929);
        name(708, 742, 930);
        name(698, 742 + ls, 931);
        name(693, 742 + 2 * ls, 932);
        s.set_pen({navy, 1, PenStyle::Solid, PenMode::Copy});
        draw_segment(s, c.at(501, 152), c.at(563, 138));
        draw_segment(s, c.at(243, 452), c.at(309, 485));
        draw_segment(s, c.at(691, 487), c.at(745, 459));
        draw_segment(s, c.at(500, 819), c.at(500, 927));
    } else if (!defaults) {
        notice = " Dans cette configuration il n'y a pas d'exemple de faciès ou de type d'eaux";
    }
    // The red parting lines are drawn in every mode, whether or not names were drawn;
    // mode_text_colour maps the red through the colour mode.
    s.set_pen({mode_text_colour(c.o.colour_mode, kRed), 2, PenStyle::Solid, PenMode::Copy});
    auto poly = [&](std::initializer_list<std::pair<int, int>> pts) {
        std::vector<Point> px;
        for (auto [x, y] : pts) px.push_back(c.at(x, y));
        s.polyline(px);
    };
    // A ternary triangle takes the cation lines unless mirrored, and the anion lines when
    // mirrored.
    const bool cation_lines =
        g.mode == PiperMode::Cations || (g.mode == PiperMode::Ternaire && !g.mirror);
    const bool anion_lines =
        g.mode == PiperMode::Anions || (g.mode == PiperMode::Ternaire && g.mirror);
    if (g.mode == PiperMode::Global) {
        poly({{79, 845}, {302, 845}, {371, 726}});
        poly({{334, 897}, {302, 845}});
        poly({{896, 812}, {704, 812}, {655, 899}});
        poly({{640, 700}, {704, 812}});
        poly({{399, 676}, {515, 477}, {614, 654}});
    } else if (cation_lines) {
        poly({{230, 587}, {409, 587}, {587, 901}});
        poly({{409, 587}, {587, 276}});
    } else if (anion_lines) {
        poly({{318, 433}, {409, 587}, {228, 900}});
        poly({{409, 587}, {767, 587}});
    }
}

// One grid line in triangle side units, possibly split at its midpoint into a solid and a
// dotted half (`dotted_first` tells which half is dotted).
void triangle_line(const Ctx& c, const TriangleFrame& f, int a1, int b1, int a2, int b2,
                   const Pen& pen, int split, bool dotted_first) {
    PlotSurface& s = c.s;
    const Point p = triangle_grid_pixel(f.origin, a1, b1),
                q = triangle_grid_pixel(f.origin, a2, b2);
    // Without scale, an unsplit dotted line is dropped entirely; solid ones are still drawn.
    if (!split) {
        if (pen.style == PenStyle::Dotted && c.o.without_scale) return;
        s.set_pen(pen);
        draw_segment(s, p, q);
        return;
    }
    // The midpoint uses integer halving: with sd 400 and i 5, the line (200, 0)–(200, 200) splits
    // at (200, 100).
    const Point m = triangle_grid_pixel(f.origin, (a1 + a2) / 2, (b1 + b2) / 2);
    Pen solid = pen, dotted = pen;
    solid.style = PenStyle::Solid;
    dotted.style = PenStyle::Dotted;
    // Without scale only the dotted half is left out; the solid half still marks the midline.
    const bool skip_dotted = c.o.without_scale;
    if (!(dotted_first && skip_dotted)) {
        s.set_pen(dotted_first ? dotted : solid);
        draw_segment(s, p, m);
    }
    if (!(!dotted_first && skip_dotted)) {
        s.set_pen(dotted_first ? solid : dotted);
        draw_segment(s, m, q);
    }
}

void draw_triangle_grid(const Ctx& c, const TriangleFrame& f, bool anion) {
    const int sd = f.side_px;
    const bool ternary = c.o.geometry.mode == PiperMode::Ternaire;
    for (int i = 0; i <= 10; ++i) {
        // d steps through tenths of the side in integer pixels: a side of 403 gives 40, 80, … 403.
        const int d = sd * i / 10;
        Pen pen{kBlack, 1, PenStyle::Dotted, PenMode::Mask};
        if (i == 0 || i == 10) {
            pen.width = 2;
            pen.style = PenStyle::Solid;
        } else if (i == 5 && !ternary) {
            pen.style = PenStyle::Solid;
        }
        const bool split = i == 5 && c.o.split_mid_lines;
        // Cation and ternary triangle: the first line's first half is dotted, the other two
        // lines' second halves; the anion triangle the other way round.
        triangle_line(c, f, d, 0, d, sd - d, pen, split, !anion);
        // The three calls draw lines of constant first coordinate, of constant second coordinate
        // and of constant sum d, one family parallel to each side.
        triangle_line(c, f, 0, d, sd - d, d, pen, split, anion);
        triangle_line(c, f, d, 0, 0, d, pen, split, anion);
    }
}

void draw_diamond_grid(const Ctx& c, const DiamondFrame& f) {
    const int sd = f.side_px;
    for (int i = 0; i <= 10; ++i) {
        const int e = sd * i / 10;
        // Mask mode lets grid lines darken what lies beneath instead of painting over it.
        Pen pen{kBlack, 1, PenStyle::Dotted, PenMode::Mask};
        if (i == 0 || i == 10) {
            pen.width = 2;
            pen.style = PenStyle::Solid;
        } else if (i == 1 || i == 5 || i == 9) {
            pen.style = PenStyle::Solid;
        }
        c.s.set_pen(pen);
        draw_segment(c.s, diamond_grid_pixel(f.bottom, e, 0), diamond_grid_pixel(f.bottom, e, sd));
        draw_segment(c.s, diamond_grid_pixel(f.bottom, 0, e), diamond_grid_pixel(f.bottom, sd, e));
    }
}

// The look of one group, resolved once per drawing.
struct GroupLook {
    // listed means the group has a style-table row, and shown means that row's shown cell is not
    // blank; a point is drawn only when both hold.
    bool listed = false;
    bool shown = false;
    GroupSymbol symbol;  // colours already through the colour mode
    // Unconverted colours, kept for labels and the legend, which apply the colour mode themselves.
    Rgb raw_border{0, 0, 0};
    Rgb raw_fill{255, 255, 255};
};

class GroupLooks {
  public:
    GroupLooks(const PiperDrawInput& in, ColourMode mode) : in_(in), mode_(mode) {}

    // Keys are trimmed group texts; the returned reference survives later inserts because
    // unordered_map does not move its elements.
    const GroupLook& of(std::string_view group_text) {
        const std::string key(trim(group_text));
        auto it = cache_.find(key);
        if (it != cache_.end()) return it->second;
        return cache_.emplace(key, resolve(key)).first->second;
    }

    // The legend also calls this, bypassing the cache and resolving each shown row again.
    GroupLook resolve_row(int g) const {
        const GroupStyleTable& st = in_.settings.styles;
        GroupLook look;
        look.listed = true;
        look.shown = !trim(st.cell(g, GroupStyleTable::kShownCol)).empty();
        // A group absent from the legend takes colour entry 0.
        const GroupColour raw =
            in_.colours.at(legend_row(trim(st.cell(g, GroupStyleTable::kGroupCol))));
        look.raw_border = raw.border;
        look.raw_fill = raw.fill;
        const GroupColour shown = mode_colours(mode_, raw);
        // from_cells throws IntegerSettingError for a size, side or thickness cell that is not an
        // integer, and that ends the drawing.
        look.symbol = GroupSymbol::from_cells(
            st.cell(g, GroupStyleTable::kSizeCol), st.cell(g, GroupStyleTable::kSidesCol),
            st.cell(g, GroupStyleTable::kTiltedCol), st.cell(g, GroupStyleTable::kFilledCol),
            st.cell(g, GroupStyleTable::kThicknessCol), st.cell(g, GroupStyleTable::kCrossCol),
            shown.fill, shown.border);
        return look;
    }

  private:
    int legend_row(std::string_view text) const {
        for (int r = 1; r < in_.legend.row_count(); ++r)
            if (trim(in_.legend.cell(r, LegendTable::kGroupCol)) == text) return r;
        return 0;
    }
    GroupLook resolve(const std::string& key) const {
        // A blank group text matches no row, so its look is unlisted and its points are skipped.
        if (key.empty()) return {};
        const GroupStyleTable& st = in_.settings.styles;
        // When a group text appears twice, the first style row wins.
        for (int g = 1; g < st.row_count(); ++g)
            if (trim(st.cell(g, GroupStyleTable::kGroupCol)) == key) {
                GroupLook look = resolve_row(g);
                return look;
            }
        return {};
    }

    const PiperDrawInput& in_;
    ColourMode mode_;
    std::unordered_map<std::string, GroupLook> cache_;
};

// Any other label content yields no column, so no labels are drawn.
const char* label_column(LabelContent c) {
    switch (c) {
        case LabelContent::Libelle:
            return "Libellé";
        case LabelContent::Nom:
            return "Nom";
        case LabelContent::Numero:
            return "n";
        case LabelContent::Date:
            return "Date";
        default:
            return nullptr;
    }
}

// Draws the points of one sub-diagram; `letter` is the sub-diagram's record letter ('C', 'A'
// or 'B') and `label_letter` the letter of the "Piper" column that shows its labels.
int draw_points(const Ctx& c, const PiperLayout& layout,
                std::optional<Point> PiperPlacement::*which, char label_letter,
                const LabelArray* labels, GroupLooks& looks,
                std::vector<int>* drawn_rows = nullptr) {
    PlotSurface& s = c.s;
    const AnalysisTable& t = c.in.table;
    const int group_col = t.find_column("Groupe");
    const int letters_col = t.find_column("Piper");
    const int tds_col = t.find_column("TDS");
    const char* label_name = label_column(c.o.label);
    const int label_col = label_name ? t.find_column(label_name) : -1;
    // The Transparent colour mode forces transparent label backgrounds as well.
    const bool transparent_text =
        c.o.transparent_labels || c.o.colour_mode == ColourMode::Transparent;
    int drawn = 0;
    for (const PiperPlacement& pl : layout.placements) {
        // which points to the cation, anion or diamond member of each placement; a placement
        // without that point is skipped.
        const std::optional<Point>& pt = pl.*which;
        if (!pt) continue;
        // Without a "Groupe" column every row reads as blank and is skipped.
        const GroupLook& look = looks.of(group_col >= 0 ? t.cell(pl.row, group_col) : "");
        if (!look.listed || !look.shown) continue;
        const int cx = pt->x, cy = pt->y;
        draw_group_symbol(s, c.scale, cx, cy, look.symbol, kWhite);
        ++drawn;
        // drawn_rows receives only the rows whose symbol was drawn, in placement order.
        if (drawn_rows) drawn_rows->push_back(pl.row);
        const int symbol_r = c.scale.toPixels(look.symbol.size_logical);

        if (c.o.circles && tds_col >= 0) {
            // Field 1 of the TDS cell is used only when it reads as a number; a radius of zero or
            // less draws no circle.
            const std::string tds_text = cellField(t.cell(pl.row, tds_col), 1);
            if (!tds_text.empty() && is_number(tds_text)) {
                const auto r_log =
                    tds_circle_radius(cell_number(tds_text), c.o.tds_factor, c.o.circle_area);
                if (r_log && *r_log > 0) {
                    const int r = c.scale.toPixels(*r_log);
                    Rgb colour = c.o.circle_colour;
                    if (c.o.circle_group_colour)
                        colour = symbol_r < r ? look.symbol.fill : look.symbol.border;
                    s.set_pen({colour, std::max(1, c.o.circle_pen_width), PenStyle::Solid,
                               PenMode::Mask});
                    // The brush is clear only for the circle; Solid is restored before the cross
                    // lines and the next symbol.
                    s.set_brush_style(BrushStyle::Clear);
                    s.ellipse(cx - r, cy - r, cx + r, cy + r);
                    s.set_brush_style(BrushStyle::Solid);
                    draw_segment(s, {cx - r, cy}, {cx + r, cy});
                    draw_segment(s, {cx, cy - r}, {cx, cy + r});
                }
            }
        }

        // A label needs both the chosen label column and the "Piper" letters column, and the row's
        // letters must include this sub-diagram's letter.
        if (label_col < 0 || letters_col < 0) continue;
        if (t.cell(pl.row, letters_col).find(label_letter) == std::string::npos) continue;
        std::string text = t.cell(pl.row, label_col);
        // Only numbers are trimmed; other label texts keep their spaces.
        if (c.o.label == LabelContent::Numero) text = std::string(trim(text));
        if (text.empty()) continue;
        use_font(s, c.scale, c.o.label_size, false, kBlack);
        const Rgb colour = mode_text_colour(
            c.o.colour_mode, c.o.label_colour_override ? c.o.label_colour : look.raw_border);
        // Rows beyond 10500 have no record and keep the default label position.
        const LabelRecord* rec = labels && pl.row <= kMaxLabelIndex ? &(*labels)[pl.row] : nullptr;
        if (rec && rec->moved) {
            const int lx = c.scale.toPixels(rec->label_x);
            const int ly = c.scale.toPixels(rec->label_y + c.off);
            const int size = c.scale.toPixels(c.o.label_size);
            // The leader meets the label half a label size plus 15 units below its top: width
            // 1000, label_y 400, off 0 and size 30 give a leader at y 430, ending 30 pixels right
            // of lx.
            const int leader_y = ly + size / 2 + c.scale.toPixels(15);
            s.set_pen({colour, 1, PenStyle::Solid, PenMode::Copy});
            const Point leader[] = {
                {cx, cy}, {lx, leader_y}, {lx + c.scale.toPixels(30), leader_y}};
            s.polyline(leader);
            drawLabelText(s, lx, ly, PenMode::Copy, transparent_text, kWhite, colour,
                          c.o.label_angle * 10, text);
        } else {
            // An unmoved label starts at the symbol's right edge, level with its centre; the angle
            // option is in degrees and drawLabelText takes tenths.
            drawLabelText(s, cx + symbol_r, cy, PenMode::Copy, transparent_text, kWhite, colour,
                          c.o.label_angle * 10, text);
        }
    }
    return drawn;
}

void draw_legend(const Ctx& c, GroupLooks& looks) {
    const GroupStyleTable& st = c.in.settings.styles;
    const int size = c.o.legend_size;
    int k = 0;
    // At most kGroupCount style rows are read; rows not shown or with blank legend text are
    // skipped, and k counts only drawn entries, so the legend has no gaps.
    for (int g = 1; g < st.row_count() && g <= kGroupCount; ++g) {
        if (trim(st.cell(g, GroupStyleTable::kShownCol)).empty()) continue;
        const std::string& text = st.cell(g, GroupStyleTable::kLegendCol);
        if (trim(text).empty()) continue;
        const GroupLook look = looks.resolve_row(g);
        // The label colour override wins; otherwise the raw border goes through the colour mode.
        const Rgb colour =
            c.o.label_colour_override
                ? c.o.label_colour
                : mode_colours(c.o.colour_mode, {look.raw_fill, look.raw_border}).border;
        use_font(c.s, c.scale, size, false, colour);
        // Text sits 20 units right of legend_x, one legend size per entry, with the symbol half a
        // line lower at legend_x: with legend_y 100 and size 30, entry 2 has its text top at 160
        // and its symbol at 175.
        const Point tp = c.at(c.o.legend_x + 20, c.o.legend_y + size * k);
        drawLabelText(c.s, tp.x, tp.y, PenMode::Copy, true, kWhite, colour, 0, text);
        const Point sp = c.at(c.o.legend_x, c.o.legend_y + size / 2 + size * k);
        draw_group_symbol(c.s, c.scale, sp.x, sp.y, look.symbol, kWhite);
        ++k;
    }
}

}  // namespace

PiperDrawResult draw_piper(PlotSurface& s, DiagramScale& scale, RenderMode mode,
                           const PiperDrawInput& in) {
    RenderStartOptions start;
    start.font_face = in.font_face;
    start.uses_print_offset = true;
    // begin_render returns the print offset; it goes into the options copy so that both the layout
    // and each at() call shift y by it.
    const int off = begin_render(s, scale, mode, start);
    PiperOptions o = in.options;
    o.geometry.print_offset_logical = off;
    const Ctx c{s, scale, in, o, off};
    PiperDrawResult result;
    // The layout is built after begin_render, which receives the scale, and the result keeps it
    // for callers.
    result.layout = piper_layout(in.table, in.ions, scale, o.geometry);
    const PiperLayout& layout = result.layout;
    // One cache serves all three sub-diagrams, so each group is resolved once per drawing.
    GroupLooks looks(in, o.colour_mode);

    draw_titles(c);
    draw_axis_texts(c);
    // Water types drawn here lie under the grids; example_after draws them last instead, and only
    // in the full diagram.
    if (o.example_before) {
        s.begin_group("water types");
        draw_water_types(c, result.notice);
        s.end_group();
    }
    // A mirrored ternary triangle shows the anion side, so its points use letter 'A' and the anion
    // label records.
    const bool mirrored_ternary = o.geometry.mode == PiperMode::Ternaire && o.geometry.mirror;
    const LabelArray* lab_c = in.labels ? &in.labels->piper_cations : nullptr;
    const LabelArray* lab_a = in.labels ? &in.labels->piper_anions : nullptr;
    const LabelArray* lab_b = in.labels ? &in.labels->piper_diamond : nullptr;
    if (const auto& f = layout.frames.cation) {
        s.begin_group(o.geometry.mode == PiperMode::Ternaire ? "triangle" : "cations");
        draw_triangle_grid(c, *f, false);
        if (o.geometry.mode == PiperMode::Ternaire && in.ternary) {
            const TernaryPanelState panel = in.ternary_panel ? *in.ternary_panel
                                                             : TernaryPanelState{};
            // Zones are painted before the ternary lines and the points, so both lie on top of
            // them.
            if (in.paint_ternary_zones) {
                // A line coordinate that is not a number leaves the zones unpainted, with the
                // message the zone commands give.
                try {
                    result.unusual_zone_groups =
                        paint_zones(s, scale, *in.ternary, zone_lines(*in.ternary), in.colours,
                                    std::nullopt, PenMode::Mask, off)
                            .unusual_groups;
                } catch (const ZoneCoordinateError& e) {
                    // This replaces any notice set by draw_water_types.
                    result.notice = e.what();
                }
            }
            draw_ternary_lines(s, scale, *in.ternary, panel, off);
        }
        // Only the cation or ternary triangle records its drawn rows.
        result.drawn_symbols +=
            draw_points(c, layout, &PiperPlacement::cation, mirrored_ternary ? 'A' : 'C',
                        mirrored_ternary ? lab_a : lab_c, looks, &result.drawn_triangle_rows);
        s.end_group();
    }
    if (const auto& f = layout.frames.anion) {
        s.begin_group("anions");
        draw_triangle_grid(c, *f, true);
        result.drawn_symbols += draw_points(c, layout, &PiperPlacement::anion, 'A', lab_a, looks);
        s.end_group();
    }
    if (const auto& f = layout.frames.diamond) {
        s.begin_group("diamond");
        draw_diamond_grid(c, *f);
        // Diamond points are shown by the letter 'L' but take their moved labels from
        // piper_diamond.
        result.drawn_symbols += draw_points(c, layout, &PiperPlacement::diamond, 'L', lab_b, looks);
        s.end_group();
    }
    if (o.legend) {
        s.begin_group("legend");
        draw_legend(c, looks);
        s.end_group();
    }
    if (o.example_after && o.geometry.mode == PiperMode::Global) {
        s.begin_group("water types");
        draw_water_types(c, result.notice);
        s.end_group();
    }
    return result;
}

void draw_piper_highlight(PlotSurface& s, const PiperPlacement& p) {
    // All three points are needed, so an analysis absent from any sub-diagram gets no mark.
    if (!p.anion || !p.diamond || !p.cation) return;
    SurfaceStateGuard guard(s);
    // With XOR drawing, a second identical call erases the mark.
    s.set_pen({kCyan, 1, PenStyle::Solid, PenMode::Xor});
    s.set_brush_style(BrushStyle::Clear);
    // Repeating the anion point closes the path anion, diamond, cation, back to anion.
    const Point pts[] = {*p.anion, *p.diamond, *p.cation, *p.anion};
    s.polyline(pts);
}

std::vector<PlottedPointRow> piper_points(const AnalysisTable& table, const PiperLayout& layout,
                                          const DiagramScale& scale, PiperMode mode) {
    std::vector<PlottedPointRow> out;
    const int name_col = table.find_column("Nom");
    const int group_col = table.find_column("Groupe");
    // A zero width is replaced by 1, so the division below never divides by zero.
    const double w = scale.width() > 0 ? scale.width() : 1;
    auto add = [&](const PiperPlacement& pl, const std::optional<Point>& pt, const char* part) {
        if (!pt) return;
        PlottedPointRow r;
        r.row = pl.row;
        r.name = name_col >= 0 ? table.cell(pl.row, name_col) : std::string();
        r.group = group_col >= 0 ? std::string(trim(table.cell(pl.row, group_col))) : "";
        r.part = part;
        // Pixels go back to logical units through the width, y included: width 1502 and x 751 give
        // 500.00.
        r.x_logical = pt->x * 1000.0 / w;
        r.y_logical = pt->y * 1000.0 / w;
        out.push_back(std::move(r));
    };
    for (const PiperPlacement& pl : layout.placements) {
        // In ternary mode the first point is named "triangle", the same name as its drawing group.
        add(pl, pl.cation, mode == PiperMode::Ternaire ? "triangle" : "cations");
        add(pl, pl.anion, "anions");
        add(pl, pl.diamond, "diamond");
    }
    return out;
}

}  // namespace hydrales
