#pragma once
// What the mouse does on a Piper drawing, without the window: finding the analysis under a
// click, moving the legend and the labels (with the label records the dataset file keeps), and
// the analyses inside a painted batch selection.
#include <optional>
#include <string>
#include <vector>

#include "core/diagrams/diagram_scale.h"
#include "core/diagrams/piper/piper_layout.h"
#include "core/diagrams/plot_surface.h"

namespace hydrales {

class AnalysisTable;
class BatchSelection;
class LabelArray;
struct DiagramLabels;
struct PiperOptions;

/// One recorded point of a drawing: the analysis row, its sub-diagram letter ('A' anion triangle,
/// 'B' diamond, 'C' cation or ternary triangle) and its pixel.
struct PiperPick {
    int row = 0;
    char letter = ' ';
    Point at;
    bool operator==(const PiperPick&) const = default;
};

/// The record letter of each sub-diagram of a layout: the cation (or ternary) triangle records
/// under 'C', or under 'A' for a mirrored ternary triangle.
char piper_cation_letter(const PiperGeometryOptions& geometry);

/// The right button: the recorded point nearest to the press, trying the analyses in row order
/// and each with its anion, diamond and cation points in that order; a point is taken only when
/// its squared distance in pixels is below `limit_sq` and strictly below the best so far.
std::optional<PiperPick> piper_nearest_point(const PiperLayout& layout,
                                             const PiperGeometryOptions& geometry, Point press,
                                             long long limit_sq = 500000);

/// The label records of a sub-diagram letter ('A', 'B' or 'C').
LabelArray& piper_label_array(DiagramLabels& labels, char letter);
const LabelArray& piper_label_array(const DiagramLabels& labels, char letter);

/// The label tool's press: the point whose label is nearest (squared pixel distance below 1000),
/// measured to the label of a moved label and to the point otherwise, in the order of
/// piper_nearest_point.
std::optional<PiperPick> piper_label_pick(const PiperLayout& layout,
                                          const PiperGeometryOptions& geometry,
                                          const DiagramLabels& labels, const DiagramScale& scale,
                                          Point press);

/// The label tool's release at a pixel: the picked analysis's label moves there (stored in
/// logical units) and is marked moved. Nothing happens when the release is where the press was.
/// Returns true when the label moved (the dataset is then modified).
bool piper_move_label(DiagramLabels& labels, const PiperPick& pick, const DiagramScale& scale,
                      Point release);

/// The legend tool's release at a pixel: the legend's top-left corner moves there when the point
/// lies inside 0..1000 logical units both ways. Returns true when it moved.
bool piper_move_legend(PiperOptions& options, const DiagramScale& scale, Point release);

/// The second label tool: every label of the three sub-diagrams goes back beside its point.
/// Returns the number of labels that had been moved.
int piper_reset_labels(DiagramLabels& labels);

/// The text of the floating panel for the label tool: the letter (the diamond shown as "L"), a
/// blank, the analysis number (its table row), a blank and its name.
std::string piper_label_pick_text(const AnalysisTable& table, const PiperPick& pick);
/// The text of the floating panel for the right button: number, name and "Balance".
std::string piper_point_pick_text(const AnalysisTable& table, const PiperPick& pick);

/// The analyses inside a painted batch selection, tried through their anion, diamond and cation
/// points, read on the surface the selection was painted on.
std::vector<int> piper_rows_in_selection(const BatchSelection& selection,
                                         const PlotSurface& surface, const PiperLayout& layout,
                                         const PiperGeometryOptions& geometry);

}  // namespace hydrales
