#pragma once
// Zones of a ternary definition: the signature of a point (on which side of every line it
// lies), the zone a signature belongs to, the scan of the triangle that finds the elementary
// surfaces and paints the zones, and the assignment of groups to analyses from their zones.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/diagrams/diagram_scale.h"
#include "core/diagrams/plot_surface.h"
#include "core/diagrams/ternary/ternary_definition.h"

namespace hydrales {

class AnalysisTable;
class GroupColourTable;

/// A line coordinate of the definition is not a number; what() is the message the zone
/// commands show: "'<text>' n'est pas une valeur en virgule flottante correcte".
class ZoneCoordinateError : public std::runtime_error {
  public:
    explicit ZoneCoordinateError(std::string_view text);
};

/// A line as the zone algorithms see it: y = slope · x + intercept, logical units, y downwards.
struct ZoneLine {
    double slope = 0;
    double intercept = 0;
};

/// The first kMaxZoneLines lines of the definition as slopes and intercepts; a vertical line
/// (X1 = X2) takes 1 as the run. Throws ZoneCoordinateError for a coordinate that is not a number.
std::vector<ZoneLine> zone_lines(const TernaryDefinition& d);

/// The signature of a point (logical units): for line k, "+" when y ≥ slope·x + intercept, else
/// "-", followed by the letter 'A' + k; for example "+A-B+C".
std::string point_signature(const std::vector<ZoneLine>& lines, double x, double y);

/// The zone of a signature: the group and text of the first surface row that has it, group "30"
/// and no text when none has.
struct ZoneOf {
    std::string group;
    std::string text;
    int surface_row = -1;  ///< index in the surface grid, −1 when the signature is not listed
};
ZoneOf zone_of(const TernaryDefinition& d, std::string_view signature);

/// Alt + left button: the surface row of the zone under a point (logical units; the zone of
/// (1000 − x, y) when mirrored), −1 when its signature is not listed. Throws ZoneCoordinateError.
int zone_row_at(const TernaryDefinition& d, int x, int y);

/// The message of the zone commands when the definition has a single zone.
inline constexpr const char* kSingleZoneMessage =
    "Il n'y a qu'une seule zone définie, l'affectation est inutile...";

/// Tells whether a point of the scan grid lies inside the ternary triangle (below its two upper
/// edges through (51, 897), (500, 120) and (948, 900)).
bool inside_scanned_triangle(int x, int y);

/// Visits every inside point of the scan grid: y from 124 to 900 and x from 53 to 949, both in
/// steps of 2 logical units, row by row; `row_done` (may be empty) is called after each row.
void scan_triangle(const std::function<void(int x, int y)>& visit,
                   const std::function<void()>& row_done = {});

/// The distinct signatures of the scan grid, sorted.
std::vector<std::string> scanned_signatures(const std::vector<ZoneLine>& lines);

/// Replaces the surface grid by one row per detected signature, in sorted order: number r,
/// signature, group count − r + 1, text "g" + group. Sets the zone and surface counts to the
/// number of surfaces, which it returns.
int fill_detected_surfaces(TernaryDefinition& d, const std::vector<std::string>& signatures);

/// What painting the zones found.
struct ZonePaintReport {
    int points = 0;
    std::vector<std::string> unusual_groups;  ///< zone groups outside 0..30 (painted as group 0)
};

/// Paints every inside point as a dot four pixels across at (toPixels(x), toPixels(y)), in the
/// pen mode given: with `single_colour` when given (the detection scan), else with the fill
/// colour of the group of its zone (the zone of (1000 − x, y) when mirrored; groups outside
/// 0..30 take entry 0 and are reported). `row_done` runs after each row.
ZonePaintReport paint_zones(PlotSurface& s, const DiagramScale& scale, const TernaryDefinition& d,
                            const std::vector<ZoneLine>& lines, const GroupColourTable& colours,
                            const std::optional<Rgb>& single_colour, PenMode mode,
                            int print_offset_logical = 0,
                            const std::function<void()>& row_done = {});

/// The light cyan the detection scan paints with, in mask mode.
inline constexpr Rgb kDetectionCyan{184, 255, 255};

/// An analysis drawn on the ternary triangle and its point there, in pixels.
struct DrawnTernaryPoint {
    int row = 0;
    Point pixel;
};

/// Gives every drawn analysis the group of the zone its point falls in (group "30" outside every
/// listed signature): x = fromPixels(pixel x), 1000 − x when mirrored, y = fromPixels(pixel y).
/// Analyses not drawn keep their group. Returns the number of analyses whose "Groupe" was set.
int assign_zone_groups(AnalysisTable& table, const TernaryDefinition& d,
                       const std::vector<ZoneLine>& lines,
                       const std::vector<DrawnTernaryPoint>& drawn, const DiagramScale& scale);

}  // namespace hydrales
