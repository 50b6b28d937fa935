#pragma once
// Drawing of the Stiff diagram and of its graph papers onto a plot surface, the list of its
// plotted points, and the texts both Stiff and Stabler place by an anchor point.
#include <string>
#include <string_view>
#include <vector>

#include "core/diagrams/diagram_registry.h"
#include "core/diagrams/render_start.h"
#include "core/diagrams/stiff/stiff_layout.h"

namespace hydrales {

class GroupColourTable;

/// Where a text stands against its anchor point: above it (the point is the text's bottom) or
/// below it (its top); left of it (the point is the text's right end), right of it (its left
/// end) or centred on it.
enum class TextVertical { Above, Below };
enum class TextHorizontal { Left, Right, Centre };

/// Writes one line of text with a clear background at an anchor point in pixels.
void anchored_text(PlotSurface& s, Point anchor, TextVertical v, TextHorizontal h,
                   std::string_view text);

/// Writes a title in its band (pixels), right-aligned, centred or left-aligned.
void title_in_band(PlotSurface& s, int x1, int y1, int x2, int y2, std::string_view text,
                   TitleAlign align);

/// What a Stiff drawing is made from.
struct StiffDrawInput {
    const AnalysisTable& table;
    const IonTable& ions;
    const LegendTable& legend;
    const GroupColourTable& colours;
    const StiffSettings& settings;  ///< title and the four colours
    const StiffOptions& options;
    std::string font_face = "ARIAL";
};

/// Draws the whole diagram (common start included) and returns its geometry, whose "valeurs
/// lues" the window shows and whose `nothing_selected` asks for message 819.
StiffLayout draw_stiff(PlotSurface& s, DiagramScale& scale, RenderMode mode,
                       const StiffDrawInput& in);

/// Draws a graph paper alone (common start included); the settings must have passed
/// check_graph_paper. Returns the ruling drawn.
PaperGeometry draw_graph_paper(PlotSurface& s, DiagramScale& scale, RenderMode mode,
                               const GraphPaperOptions& options, const std::string& font_face);

/// The page height of a Stiff or Stabler drawing in logical units: H in "A4 ", W in "carré".
int page_height_logical(const DiagramScale& scale, PageFormat format);

/// The plotted points: one per polygon vertex, `part` the vertex's ion ("Na+K", "Ca", "Mg",
/// "SO4+NO3", "HCO3+CO3", "Cl"), in logical units.
std::vector<PlottedPointRow> stiff_points(const AnalysisTable& table, const StiffLayout& layout);

/// The registry entries "stiff" and "stabler".
DiagramEntry stiff_diagram_entry();
DiagramEntry stabler_diagram_entry();

}  // namespace hydrales
