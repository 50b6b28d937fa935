#pragma once
// The XY diagram: the geometry of its points (positions, label anchors, plotted extremes,
// missing values) computed without drawing, then the whole picture drawn onto a plot surface:
// title, reference lines, axes, 1:1 line, symbols and labels, frequency curves, the mouse
// segment, the legend, the axis titles and units.
#include <optional>
#include <string>
#include <vector>

#include "core/diagrams/diagram_registry.h"
#include "core/diagrams/render_start.h"
#include "core/diagrams/xy/xy_options.h"

namespace hydrales {

class IonTable;
class LegendTable;
class GroupColourTable;

/// One analysis placed on the diagram.
struct XyPlacedPoint {
    int row = 0;
    double x = 0, y = 0;  ///< data values (`axisValue`)
    int x_logical = 0;    ///< `plotPosition` of x
    int y_logical = 0;    ///< `plotPosition` of y
};

/// The geometry of one drawing.
struct XyLayout {
    XyVariable x, y;
    std::vector<XyPlacedPoint> points;  ///< the analyses that pass the filters, in table order
    int with_both_values = 0;           ///< analyses whose X and Y cells are both filled
    int missing_x = 0, missing_y = 0;   ///< left out by "Eviter les données manquantes"
    int unknown_column_rows = 0;        ///< rows read from an item the table has no column for
    bool any = false;                   ///< at least one analysis passed: the extremes are set
    double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
};

/// Computes where every analysis goes with the current axis table (after its checks): the
/// analyses with a shown group, skipping empty isotope cells and, when asked, missing values.
XyLayout xy_layout(const AnalysisTable& table, const IonTable& ions, const XySettings& settings,
                   const XyOptions& options);

/// Writes the plotted range of a layout into "minLU" and "maxLU"; a layout with no point
/// empties them, so that "Zoom tout" keeps the limits.
void write_plotted_range(XyAxisTable& axes, const XyLayout& layout);

/// "Zoom tout" of the XY diagram: measures the plotted range with the current limits, then
/// rounds it outwards (`fitAll`).
FitOutcome fit_xy(const AnalysisTable& table, const IonTable& ions, XySettings& settings,
                  const XyOptions& options);

/// What a drawing is made from. The drawing writes the plotted range ("minLU", "maxLU") and the
/// line caption angles into the settings, and the point positions into the label records.
struct XyDrawInput {
    const AnalysisTable& table;
    const IonTable& ions;
    const LegendTable& legend;
    const GroupColourTable& colours;
    XySettings& settings;
    LabelArray& labels;
    XyOptions& options;
    const XyFrequencies* frequencies = nullptr;  ///< the classes, while that panel is open
    const XyAxisTable* accepted = nullptr;       ///< the last axis table drawn, for repairs
};

/// What a drawing tells the window besides the picture.
struct XyDrawResult {
    XyLayout layout;
    AxisCheck check;              ///< messages of the axis checks
    bool drawn_axes = false;      ///< false when a check stopped the drawing
    int drawn = 0;                ///< symbols drawn
    std::string missing_counter;  ///< the missing-value counters, empty when none
    std::string drawn_counter;    ///< "40 analyses dessinées" or "38 analyses dessinées sur 40"
    std::vector<std::string> notices;          ///< one line each: nothing drawn, unknown column
    std::optional<XySegmentEquation> segment;  ///< the mouse segment's equation
};

/// Draws the whole diagram (common start included).
XyDrawResult draw_xy(PlotSurface& s, DiagramScale& scale, RenderMode mode, const XyDrawInput& in);

/// The plotted points of a layout in logical units, part "xy".
std::vector<PlottedPointRow> xy_points(const AnalysisTable& table, const XyLayout& layout);

/// The registry entry "xy": --x, --y, --unit, --preset and the display options.
DiagramEntry xy_diagram_entry();

}  // namespace hydrales
