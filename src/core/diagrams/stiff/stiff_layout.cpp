/*
 * Builds the Stiff diagram in logical units. The "Stiff" column picks rows by position, and
 * stiff_layout splits the picked rows into one or two frames. It then builds the meq/L scale lines
 * and gives each polygon six vertex offsets from its ion values. The option setters check new
 * values and either accept them or return a French message that keeps the old ones. stiff_layout
 * relies on options that have passed those setters. The graph-paper functions check a ruling
 * against the drawing width, then produce its lines in pixels, capped at kMaxDiagramLines.
 */
#include "core/diagrams/stiff/stiff_layout.h"

#include <algorithm>
#include <cmath>

#include "core/chem/ion_table.h"
#include "core/diagrams/diagram_scale.h"
#include "core/diagrams/schoeller/schoeller_layout.h"
#include "core/diagrams/xy/xy_axes.h"
#include "core/groups/legend_table.h"
#include "core/table/analysis_table.h"
#include "core/table/cells.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

// kTitleOffset also counts against the page height when deciding how many non-compact polygons fit
// in one column.
constexpr int kTitleOffset = 80;
constexpr int kCompactTitleOffset = 50;
// Bound on a half-width, so that converting a huge or far-off ratio to int stays defined.
constexpr int kMaxHalfWidth = 1000000;

// The text of a number as the scale writes it: general text with the system decimal separator.
std::string value_text(double v) {
    // For example 0.5 becomes "0,5" when the system separator is a comma.
    std::string s = format_plain(v);
    const char d = decimal_separator();
    if (d != '.') std::replace(s.begin(), s.end(), '.', d);
    return s;
}

// A position number: the trimmed cell is a plain whole number.
int position_of(std::string_view cell) {
    const std::string_view t = trim_view(cell);
    // Four or more characters are refused before parsing; any accepted value fits in three digits,
    // and the loop cannot overflow. "007" gives 7, "41" gives 0.
    if (t.empty() || t.size() > 3) return 0;
    int v = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return 0;
        v = v * 10 + (c - '0');
    }
    return v >= 1 && v <= kStiffPositions ? v : 0;
}

}  // namespace

PageSizePx page_size(PageFormat format, int base_px) {
    if (format == PageFormat::Square) return {base_px, base_px};
    // Integer division: a base of 1000 gives 210000 / 297 = 707 pixels wide.
    return {base_px * 210 / 297, base_px};
}

std::array<int, kStiffPositions + 1> stiff_positions(const AnalysisTable& table) {
    std::array<int, kStiffPositions + 1> rows{};
    const int col = table.find_column("Stiff");
    // Without a "Stiff" column every position stays free.
    if (col < 0) return rows;
    // Rows are scanned in order, so a later row with the same position overwrites an earlier one.
    for (int r = 1; r <= table.analysis_count(); ++r)
        if (const int k = position_of(table.cell(r, col)); k > 0)
            rows[static_cast<std::size_t>(k)] = r;
    return rows;
}

void rebuild_stiff_entries(const AnalysisTable& table, StiffSettings& settings) {
    const auto rows = stiff_positions(table);
    // The entries are cleared first, so a position freed in the table leaves an empty slot.
    settings.entries = {};
    settings.entries_in_use = 0;
    for (int k = 1; k <= kStiffPositions; ++k) {
        const int row = rows[static_cast<std::size_t>(k)];
        if (row == 0) continue;
        // Position k goes to slot k - 1, so gaps between used positions stay as empty slots;
        // entries_in_use counts filled slots, not the highest slot.
        settings.entries[static_cast<std::size_t>(k - 1)] = {std::to_string(k), row};
        ++settings.entries_in_use;
    }
}

std::string water_label(const AnalysisTable& table, int row, WaterLabel what) {
    const char* header = nullptr;
    switch (what) {
        case WaterLabel::Nothing:
            return {};
        case WaterLabel::Label:
            header = "Libellé";
            break;
        case WaterLabel::Name:
            header = "Nom";
            break;
        case WaterLabel::Number:
            header = "n";
            break;
        case WaterLabel::Date:
            header = "Date";
            break;
    }
    const int col = table.find_column(header);
    // A row without the chosen column gives an empty label rather than an error.
    return col >= 0 ? std::string(trim(table.cell(row, col))) : std::string();
}

std::string StiffOptions::set_scale(double max, double step) {
    const bool finite = std::isfinite(max) && std::isfinite(step);
    // The finiteness test comes first because NaN fails every comparison. For example Max 3 and
    // Pas 0.5 gives 6 lines and is accepted; Max 1 and Pas 0.00001 gives 100000 and is refused.
    if (finite && max > 0 && step > 0 && max / step <= kMaxDiagramLines) {
        max_meq = max;
        step_meq = step;
        return {};
    }
    // A non-finite or non-positive value is reported before the line-count reason.
    std::string why = !finite || max <= 0 || step <= 0
                          ? "Max et Pas doivent être supérieurs à 0"
                          : "le Pas donnerait plus de 10000 lignes d'échelle";
    return "Échelle impossible : Max = " + value_text(max) + ", Pas = " + value_text(step) + " (" +
           why + ").\nLes valeurs précédentes (Max = " + value_text(max_meq) +
           ", Pas = " + value_text(step_meq) + ") sont conservées.";
}

std::string StiffOptions::set_spacing(int value) {
    // A refused value leaves spacing unchanged, so stiff_layout never sees a value below 1 through
    // this setter.
    if (value >= 1) {
        spacing = value;
        return {};
    }
    return "Distance entre polygones impossible : " + std::to_string(value) +
           " (elle doit être au moins 1).\nLa valeur précédente (" + std::to_string(spacing) +
           ") est conservée.";
}

void StiffOptions::set_polygons_only(bool on) {
    polygons_only = on;
    // Turning the option off leaves transparent as it is.
    if (on) transparent = false;
}

int stiff_half_width(double value_meq, int frame_width, double max_meq) {
    // The negated test also rejects a NaN Max. A non-finite value is drawn on the axis.
    if (!(max_meq > 0) || !std::isfinite(value_meq)) return 0;
    // Example: 1.5 meq/L, frame 300, Max 3 gives 1.5 · 300 / 6 = 75. Negative values give negative
    // half-widths.
    const double h = std::nearbyint(value_meq * frame_width / (2.0 * max_meq));
    return static_cast<int>(std::clamp(h, double(-kMaxHalfWidth), double(kMaxHalfWidth)));
}

std::array<std::array<int, 2>, 6> StiffPolygon::vertices(int centre_x) const {
    std::array<std::array<int, 2>, 6> v{};
    // Vertices 0 and 5 lie on rows[0], 1 and 4 on rows[1], and 2 and 3 on rows[2], so the outline
    // runs down the left side and back up the right.
    const int row_of[6] = {0, 1, 2, 2, 1, 0};
    for (std::size_t k = 0; k < 6; ++k)
        v[k] = {centre_x + offsets[k], rows[static_cast<std::size_t>(row_of[k])]};
    return v;
}

double stiff_ion_meq(const AnalysisTable& table, int row, std::string_view ion,
                     const IonTable& ions) {
    const int col = table.find_column(ion);
    // A missing ion column gives 0, so absent ions pull their vertex onto the axis.
    return col >= 0 ? ion_meq_per_litre(table.cell(row, col), ion, ions) : 0.0;
}

StiffLayout stiff_layout(const AnalysisTable& table, const IonTable& ions,
                         const LegendTable& legend, const StiffOptions& o,
                         int page_height_logical) {
    StiffLayout L;
    L.page_height = page_height_logical;
    const auto rows = stiff_positions(table);
    std::vector<int> used;
    for (int k = 1; k <= kStiffPositions; ++k)
        if (rows[static_cast<std::size_t>(k)] != 0) used.push_back(k);
    const int n = static_cast<int>(used.size());
    L.count = n;
    // An empty table is not reported as "nothing selected".
    L.nothing_selected = n == 0 && table.analysis_count() > 0;

    // Clamped to 1 so the fit test below never divides by zero.
    int F = std::max(o.spacing, 1);
    // Compact mode splits by a user count. Otherwise it splits by how many rows of F fit below the
    // title: page 1000 with F 100 fits 9, so 10 waters need two columns.
    bool two = o.compact ? o.first_column_max < n : (L.page_height - kTitleOffset) / F < n;
    // The first column takes the extra polygon: 5 waters give 3 and 2.
    const int first_count = two ? n - n / 2 : n;
    int height = first_count * F;
    // G is the row spacing, E the frame width, and K the compact vertical shift.
    int G = 30, E = 300, K = 0;
    L.title_offset = kTitleOffset;
    if (o.compact) {
        // Compact mode widens F by half with integer arithmetic: 100 becomes 150, giving G 130 and
        // a fixed frame height of 300, because polygons there are superimposed rather than
        // stacked.
        F = 3 * F / 2;
        G = F - 20;
        height = 2 * F;
        K = 40;
        L.title_offset = kCompactTitleOffset;
    }
    L.spacing = F;
    L.row_spacing = G;
    // Centres the block vertically on the page.
    L.top = (L.page_height - height) / 2;

    // Two compact frames go side by side like two columns, so that the second does not cover
    // the first.
    int lefts[2] = {o.compact ? 250 : 350, 0};
    if (two) {
        E = 240;
        lefts[0] = 160;
        lefts[1] = 660;
    } else if (o.compact) {
        E = 500;
    }
    for (int c = 0; c < (two ? 2 : 1); ++c) {
        StiffColumn col;
        col.left = lefts[c];
        col.width = E;
        col.top = L.top;
        col.bottom = L.top + height;
        col.centre = col.left + E / 2;
        // The second column holds the remainder, zero when there is only one column.
        col.count = c == 0 ? first_count : n - first_count;
        L.columns.push_back(col);
    }

    for (int k = 0;; ++k) {
        const double q = k * o.step_meq;
        // The relative tolerance keeps the Max line despite rounding: with Max 0.3 and Pas 0.1, 3
        // · 0.1 is slightly above 0.3. A non-positive Pas stops at once.
        if (!(o.step_meq > 0) || q > o.max_meq * (1 + 1e-9)) break;
        // The cap stops a tiny step before it produces tens of thousands of lines and records the
        // cut for the drawing.
        if (k >= kMaxDiagramLines) {
            L.scale_truncated = true;
            break;
        }
        // Scale offsets use the same E and Max as the polygons, so the lines line up with the
        // vertices.
        L.scale.push_back({q, stiff_half_width(q, E, o.max_meq), k == 0, value_text(q)});
    }

    const int group_col = table.find_column("Groupe");
    for (int j = 0; j < n; ++j) {
        StiffPolygon p;
        p.position = used[static_cast<std::size_t>(j)];
        p.row = rows[static_cast<std::size_t>(p.position)];
        // Polygons fill the first column before the second, in position order.
        p.column = j < first_count ? 0 : 1;
        p.index = p.column == 0 ? j + 1 : j + 1 - first_count;
        // Non-compact polygons are stacked F apart by index. Compact ones in a column all share
        // one top and overlap.
        p.top = o.compact ? L.top + K - F : L.top + (p.index - 1) * F;
        const auto meq = [&](const char* ion) { return stiff_ion_meq(table, p.row, ion, ions); };
        StiffValues& v = p.values;
        v.na_k = meq("Na") + meq("K");
        v.ca = meq("Ca");
        v.mg = meq("Mg");
        v.cl = meq("Cl");
        v.hco3_co3 = meq("HCO3") + meq("CO3");
        v.so4 = meq("SO4");
        v.no3 = meq("NO3");
        for (double x : {v.na_k, v.ca, v.mg, v.cl, v.hco3_co3, v.so4 + v.no3})
            if (std::isfinite(x)) L.values_read = std::max(L.values_read, x);
        const auto h = [&](double x) { return stiff_half_width(x, E, o.max_meq); };
        // Cations are negative offsets, to the left. SO4 and NO3 are rounded separately before
        // adding, so their vertex can differ by 1 from the rounded sum.
        p.offsets = {-h(v.na_k), -h(v.ca), -h(v.mg), h(v.so4) + h(v.no3), h(v.hco3_co3), h(v.cl)};
        for (int r = 0; r < 3; ++r) p.rows[static_cast<std::size_t>(r)] = p.top + (r + 1) * G;
        p.label = water_label(table, p.row, o.label);
        // 0 when the table has no "Groupe" column.
        p.group_entry = group_col >= 0 ? legend.row_of_group(table.cell(p.row, group_col)) : 0;
        const StiffColumn& col = L.columns[static_cast<std::size_t>(p.column)];
        p.name_list_x = col.left - 30 + (two ? 100 : 200);
        // The names are listed upward from the frame top: in one column with n 3 and spacing 36,
        // index 1 sits at top − 144 and index 3 at top − 72.
        p.name_list_y = two ? L.top - o.name_spacing * (n - p.index - first_count + 2)
                            : L.top - o.name_spacing * (n - p.index + 2);
        L.polygons.push_back(std::move(p));
    }
    return L;
}

std::optional<StiffZoom> stiff_zoom_all(std::string_view values_read) {
    const double x = cell_number(values_read);
    // The negated test also turns NaN away. Values read within 1e−5 of zero give no zoom.
    if (!(std::fabs(x) > 1e-5) || !std::isfinite(x)) return std::nullopt;
    const double m = leadingDigit(x) * leadingPowerOfTen(x);
    // A result that is not positive, such as one from a negative value read, gives no zoom.
    if (!(m > 0)) return std::nullopt;
    return StiffZoom{format_plain(m), format_plain(m / 10)};
}

std::string check_graph_paper(const GraphPaperOptions& o, int width_px) {
    // Both dimensions are the width, so the check depends only on the drawing width.
    const DiagramScale scale(width_px, width_px);
    const int px = scale.toPixels(o.spacing);
    const bool mm = o.kind == GraphPaper::Millimetre;
    // The millimetre ruling needs three pixels because its unit is a third of the spacing in
    // pixels, and that unit must be at least one.
    if (o.spacing >= 1 && px >= (mm ? 3 : 1) && o.multiple >= 1 && o.divisor >= 1) return {};
    // The multiple and divisor message takes precedence over the spacing one.
    if (o.multiple < 1 || o.divisor < 1)
        return "Le multiple et le diviseur du quadrillage doivent être au moins 1 (multiple = " +
               std::to_string(o.multiple) + ", diviseur = " + std::to_string(o.divisor) + ").";
    return "Interligne trop petit : " + std::to_string(o.spacing) + " donne " +
           std::to_string(mm ? px / 3 : px) +
           " pixel(s) à cette taille de dessin ; il faut au moins 1 pixel entre deux lignes.";
}

PaperGeometry graph_paper_lines(const GraphPaperOptions& o, int W, int H) {
    PaperGeometry g;
    // Unchecked settings give an empty geometry, which also keeps the millimetre divisions below
    // away from zero.
    if (!check_graph_paper(o, W).empty()) return g;
    const DiagramScale scale(W, H);
    const auto px = [&](long long logical) { return scale.toPixels(logical); };
    const auto add = [&](long long x1, long long y1, long long x2, long long y2,
                         bool bold = false) {
        // Once the cap is reached, add returns false and every loop below stops.
        if (static_cast<int>(g.lines.size()) >= kMaxDiagramLines) {
            g.truncated = true;
            return false;
        }
        g.lines.push_back({px(x1), px(y1), px(x2), px(y2), bold});
        return true;
    };
    const long long s = o.spacing;
    // cos 30°, from acos(−1) = π.
    const double cos30 = std::cos(std::acos(-1.0) / 6);
    switch (o.kind) {
        case GraphPaper::AxonoHorizontal:
            // Horizontal lines every s from −2000 to 3000 logical units. Every other one also gets
            // two slanted lines, rising and falling 1732 over 1000.
            for (long long k = 0, y = -2000; y < 3000; ++k, y += s) {
                if (!add(0, y, 1000, y)) break;
                if (k % 2 == 0 && !(add(0, y, 1000, y + 1732) && add(0, y, 1000, y - 1732))) break;
            }
            break;
        case GraphPaper::AxonoVertical:
        case GraphPaper::Angles90_135: {
            // The diagonals span dx across a height of 2000; 2000 gives a 45° slope.
            const long long dx = o.kind == GraphPaper::AxonoVertical ? 3464 : 2000;
            for (long long k = 0, x = -2000; x < 4000; ++k, x += s) {
                if (!add(x, 0, x, 2000)) break;
                if (k % 2 == 0 && !(add(x, 0, x + dx, 2000) && add(x, 0, x - dx, 2000))) break;
            }
            break;
        }
        case GraphPaper::Angles90_120_150: {
            for (long long k = 0;; ++k) {
                // Each position is recomputed from k and rounded on its own, so the spacing does
                // not drift.
                const long long v = std::llround(k * s / cos30);
                if (v >= 4000 || !add(v, 0, v - 1155, 2000)) break;
            }
            // Starting k is negative so the rising family also covers the left side: with s 25, k
            // starts at −60 and u at −3000.
            for (long long k = -std::llround(3000.0 / (2 * s));; ++k) {
                const long long u = 2 * s * k;
                if (u >= 4000 || !add(u, 0, u + 3464, 2000)) break;
            }
            for (long long k = 0;; ++k) {
                const long long t = std::llround(k * s * cos30 / 2);
                if (t > 1000 || !add(t, 0, t, 2000)) break;
            }
            break;
        }
        case GraphPaper::Millimetre: {
            // In pixels: a unit of a third of the spacing, a margin of ten units; every tenth
            // line is bold.
            const long long p = px(s) / 3, m = 10 * p, mul = o.multiple, div = o.divisor;
            // yb - yt is a multiple of m and xr the largest multiple of m not past W - m. For H
            // 1000 and W 707 this gives yb 900, yt 0 and xr 600.
            const long long yb = H - m, yt = yb % m, xr = ((W - m) / m) * m;
            const auto push = [&](long long x1, long long y1, long long x2, long long y2, bool b) {
                if (static_cast<int>(g.lines.size()) >= kMaxDiagramLines) {
                    g.truncated = true;
                    return false;
                }
                g.lines.push_back({int(x1), int(y1), int(x2), int(y2), b});
                return true;
            };
            for (long long k = 0;; ++k) {
                // Lines are spaced p · multiple / divisor pixels and recomputed from k each time,
                // so integer rounding does not build up. The k = 0 line and every tenth after it
                // are bold.
                const long long y = yb - (k * p * mul) / div;
                if (y < yt || !push(m, y, xr, y, k % 10 == 0)) break;
            }
            for (long long k = 0;; ++k) {
                const long long x = m + (k * p * mul) / div;
                if (x > xr || !push(x, yt, x, yb, k % 10 == 0)) break;
            }
            break;
        }
    }
    return g;
}

}  // namespace hydrales
