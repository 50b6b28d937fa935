/*
 * Turns the definition's lines into slope and intercept form, labels each point by the side of
 * every line it lies on, and looks that signature up in the surface grid to find its zone. A fixed
 * grid of points inside the triangle is scanned twice over: once to collect the distinct
 * signatures, from which a fresh surface grid is built, and once to paint each point in its zone's
 * group colour. The same lookup sets the "Groupe" cell of drawn analyses. Mirrored definitions
 * look up the zone of (1000 − x, y) while drawing at x, because the lines are stored unmirrored.
 */
#include "core/diagrams/ternary/ternary_zones.h"

#include <algorithm>
#include <set>

#include "core/groups/group_colour_table.h"
#include "core/groups/legend_table.h"
#include "core/table/analysis_table.h"
#include "core/table/cells.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

double coordinate(const std::string& text) {
    const std::string t = trim(text);
    // The error carries the untrimmed text.
    if (t.empty() || !is_number(t)) throw ZoneCoordinateError(text);
    return cell_number(t);
}

}  // namespace

ZoneCoordinateError::ZoneCoordinateError(std::string_view text)
    : std::runtime_error("'" + std::string(text) +
                         "' n'est pas une valeur en virgule flottante correcte") {}

std::vector<ZoneLine> zone_lines(const TernaryDefinition& d) {
    std::vector<ZoneLine> out;
    // Lines beyond kMaxZoneLines are ignored, so a signature has at most that many letters.
    const std::size_t n = std::min<std::size_t>(d.lines.size(), kMaxZoneLines);
    for (std::size_t k = 0; k < n; ++k) {
        const TernaryLine& l = d.lines[k];
        const double x1 = coordinate(l.x1), y1 = coordinate(l.y1);
        const double x2 = coordinate(l.x2), y2 = coordinate(l.y2);
        // A vertical line becomes a steep line of slope y2 − y1 through (x1, y1). For example,
        // (500, 100)–(500, 900) gives slope 800 and intercept 100 − 800·500 = −399900, which gives
        // "+" to almost all scanned points with x ≤ 500 and "-" to those with x ≥ 501.
        const double run = x2 == x1 ? 1.0 : x2 - x1;
        const double slope = (y2 - y1) / run;
        out.push_back({slope, y1 - slope * x1});
    }
    return out;
}

std::string point_signature(const std::vector<ZoneLine>& lines, double x, double y) {
    std::string sig;
    sig.reserve(lines.size() * 2);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // A point exactly on a line counts as "+". Since y grows downward, "+" means on or below
        // the line.
        sig += y >= lines[k].slope * x + lines[k].intercept ? '+' : '-';
        sig += static_cast<char>('A' + k);
    }
    return sig;
}

ZoneOf zone_of(const TernaryDefinition& d, std::string_view signature) {
    for (std::size_t r = 0; r < d.surfaces.size(); ++r)
        if (trim_view(d.surfaces[r].signature) == signature)
            return {trim(d.surfaces[r].group), d.surfaces[r].text, static_cast<int>(r)};
    // A signature missing from the grid falls into group "30".
    return {"30", "", -1};
}

int zone_row_at(const TernaryDefinition& d, int x, int y) {
    // The stored lines are unmirrored, so a mirrored click is mapped back before the signature is
    // computed.
    const int zx = d.mirror ? 1000 - x : x;
    // zone_lines is rebuilt on each call, so a non-numeric coordinate in any counted line throws
    // here.
    return zone_of(d, point_signature(zone_lines(d), zx, y)).surface_row;
}

bool inside_scanned_triangle(int x, int y) {
    // Two half-planes below the upper edges. The bottom edge is not tested here; the scan's limit
    // of y ≤ 900 bounds it.
    return y >= -(777.0 / 449.0) * x + 985.2561 && y >= (780.0 / 448.0) * x - 750.5357;
}

void scan_triangle(const std::function<void(int x, int y)>& visit,
                   const std::function<void()>& row_done) {
    // 389 rows of at most 449 points each.
    for (int y = 124; y <= 900; y += 2) {
        for (int x = 53; x <= 949; x += 2)
            if (inside_scanned_triangle(x, y)) visit(x, y);
        if (row_done) row_done();
    }
}

std::vector<std::string> scanned_signatures(const std::vector<ZoneLine>& lines) {
    // The set keeps one copy of each signature, ordered byte by byte, so "+A" sorts before "-A".
    std::set<std::string> found;
    scan_triangle([&](int x, int y) { found.insert(point_signature(lines, x, y)); });
    return {found.begin(), found.end()};
}

int fill_detected_surfaces(TernaryDefinition& d, const std::vector<std::string>& signatures) {
    const int count = static_cast<int>(signatures.size());
    d.surfaces.clear();
    for (int r = 1; r <= count; ++r) {
        // Groups count down: three signatures give rows 1, 2, 3 with groups 3, 2, 1 and texts
        // "g3", "g2", "g1", with X and Y left empty.
        const std::string group = std::to_string(count - r + 1);
        d.surfaces.push_back({std::to_string(r), signatures[static_cast<std::size_t>(r - 1)], group,
                              "g" + group, "", ""});
    }
    d.zone_count = count;
    return count;
}

ZonePaintReport paint_zones(PlotSurface& s, const DiagramScale& scale, const TernaryDefinition& d,
                            const std::vector<ZoneLine>& lines, const GroupColourTable& colours,
                            const std::optional<Rgb>& single_colour, PenMode mode,
                            int print_offset_logical, const std::function<void()>& row_done) {
    SurfaceStateGuard guard(s);
    ZonePaintReport report;
    std::set<std::string> unusual;
    // Each dot is an ellipse from px − 2 to px + 2.
    constexpr int half = 2;  // a round dot four pixels across
    auto dot = [&](int x, int y) {
        const int px = scale.toPixels(x), py = scale.toPixels(y + print_offset_logical);
        s.ellipse(px - half, py - half, px + half, py + half);
        ++report.points;
    };
    if (single_colour) {
        s.set_pen({*single_colour, 1, PenStyle::Solid, mode});
        s.set_brush({*single_colour, BrushStyle::Solid});
        // The pen and brush are set once for the whole scan.
        scan_triangle(dot, row_done);
    } else {
        // Sentinel so that the first point sets the pen and brush. After that they change only
        // when consecutive points fall in different groups.
        std::string last_group = "\x01";
        scan_triangle(
            [&](int x, int y) {
                const int zx = d.mirror ? 1000 - x : x;
                const ZoneOf z = zone_of(d, point_signature(lines, zx, y));
                if (z.group != last_group) {
                    int g = 0;
                    if (is_number(z.group)) {
                        const double v = cell_number(z.group);
                        // Only integral values from 0 to kGroupCount are accepted. Values such as
                        // "2.5", "-1" or non-numeric text are painted with entry 0 and reported
                        // once each through the set.
                        if (v >= 0 && v <= kGroupCount && v == static_cast<int>(v))
                            g = static_cast<int>(v);
                        else
                            unusual.insert(z.group);
                    } else {
                        unusual.insert(z.group);
                    }
                    const Rgb c = colours.at(g).fill;
                    s.set_pen({c, 1, PenStyle::Solid, mode});
                    s.set_brush({c, BrushStyle::Solid});
                    last_group = z.group;
                }
                dot(x, y);
            },
            row_done);
    }
    report.unusual_groups.assign(unusual.begin(), unusual.end());
    return report;
}

int assign_zone_groups(AnalysisTable& table, const TernaryDefinition& d,
                       const std::vector<ZoneLine>& lines,
                       const std::vector<DrawnTernaryPoint>& drawn, const DiagramScale& scale) {
    const int group_col = table.find_column("Groupe");
    if (group_col < 0) return 0;
    int assigned = 0;
    for (const DrawnTernaryPoint& p : drawn) {
        // Rows are 1-based; entries outside the table's analyses are skipped.
        if (p.row < 1 || p.row > table.analysis_count()) continue;
        // Pixels are converted back to logical units; no print offset is removed from y.
        int x = scale.fromPixels(p.pixel.x);
        if (d.mirror) x = 1000 - x;
        const int y = scale.fromPixels(p.pixel.y);
        table.set_cell(p.row, group_col, zone_of(d, point_signature(lines, x, y)).group);
        // Each entry counts, so a row listed twice counts twice and keeps the zone of its last
        // point.
        ++assigned;
    }
    return assigned;
}

}  // namespace hydrales
