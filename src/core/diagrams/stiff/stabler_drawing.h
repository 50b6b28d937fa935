#pragma once
// Drawing of the Stabler diagram onto a plot surface and the list of its plotted points.
#include <string>
#include <vector>

#include "core/diagrams/diagram_registry.h"
#include "core/diagrams/render_start.h"
#include "core/diagrams/stiff/stabler_layout.h"

namespace hydrales {

/// Font height of the segment names, in logical units.
inline constexpr int kStablerNameSize = 15;

/// What a Stabler drawing is made from.
struct StablerDrawInput {
    const AnalysisTable& table;
    const IonTable& ions;
    const StablerOptions& options;
    std::string font_face = "ARIAL";
};

/// Draws the whole diagram (common start included) and returns its geometry, whose
/// `nothing_selected` asks for message 816. The segment names are measured on the surface.
StablerLayout draw_stabler(PlotSurface& s, DiagramScale& scale, RenderMode mode,
                           const StablerDrawInput& in);

/// The geometry a drawing on a surface of this scale would have, names measured on `measure`.
StablerLayout stabler_layout_on(PlotSurface& measure, const DiagramScale& scale,
                                const StablerDrawInput& in);

/// The plotted points: one per segment with a share above 0, at its end on the middle line of
/// its bar; `part` the segment's name (the alkalinity caption for the alkalinity).
std::vector<PlottedPointRow> stabler_points(const AnalysisTable& table,
                                            const StablerLayout& layout);

}  // namespace hydrales
