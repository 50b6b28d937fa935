#pragma once
// Drawing of the Schoeller-Berkaloff diagram onto a plot surface, the list of its plotted
// points, and its entry in the diagram registry.
#include <string>
#include <vector>

#include "core/diagrams/diagram_registry.h"
#include "core/diagrams/render_start.h"
#include "core/diagrams/schoeller/schoeller_layout.h"

namespace hydrales {

/// What a Schoeller drawing is made from.
struct SchoellerDrawInput {
    const AnalysisTable& table;
    const IonTable& ions;
    const SchoellerOptions& options;
    const SchoellerSettings& settings;  ///< title, line styles
    std::string font_face = "ARIAL";
};

/// Draws the whole diagram (common start included) and returns its geometry, whose "valeurs
/// lues" the window shows. In printer mode every logical y moves down by 150 units.
SchoellerLayout draw_schoeller(PlotSurface& s, DiagramScale& scale, RenderMode mode,
                               const SchoellerDrawInput& in);

/// Draws one segment of a water in a marker or dash style (0..14), pixels.
void draw_styled_segment(PlotSurface& s, const DiagramScale& scale, Point p, Point q, int style,
                         int width_px, int spacing_px);

/// The plotted points: one per water and ion axis with a value, `part` the axis title, x and y
/// in logical units.
std::vector<PlottedPointRow> schoeller_points(const AnalysisTable& table,
                                              const SchoellerLayout& layout);

/// The registry entry "schoeller", drawn with the window's default settings.
DiagramEntry schoeller_diagram_entry();

}  // namespace hydrales
