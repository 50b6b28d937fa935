#pragma once
// Drawing of a ternary definition over the triangle of the Piper window's ternary mode: its
// lines (solid or dashed) and its zone texts, and the window options the definition sets.
#include "core/diagrams/diagram_scale.h"
#include "core/diagrams/plot_surface.h"
#include "core/diagrams/ternary/ternary_definition.h"

namespace hydrales {

struct PiperOptions;

/// Settings of the ternary panel that the file does not store.
struct TernaryPanelState {
    Rgb line_colour{128, 128, 128};  ///< black after "Nouveau"
    bool editing = false;            ///< the editing panel is shown
    int edited_line = -1;            ///< row of the line being edited (drawn red)
    int edited_zone = -1;            ///< row of the zone being edited (its text drawn red)
    bool frame_numbers = false;      ///< "encadrer le n°"
    bool circle_numbers = false;     ///< "entourer le n°"
};

/// Draws the definition's lines from (X1, Y1) to (X2, Y2) (x → 1000 − x when mirrored, y moved
/// by the print offset) with pen width toPixels(épaisseur) (3 pixels when that is not a number).
/// A coordinate that is not a number counts as 0; a number that is not an integer throws
/// IntegerSettingError. Dashed lines are cut into an odd number of parts of about toPixels(12)
/// (at least one pixel) so that they start and end with a dash.
void draw_ternary_lines(PlotSurface& s, const DiagramScale& scale, const TernaryDefinition& d,
                        const TernaryPanelState& panel, int print_offset_logical);

/// Draws the zone texts (only with more than one surface): every surface row whose X is neither
/// empty nor "0", at font toPixels(taille), with an optional square or circle around it.
void draw_zone_texts(PlotSurface& s, const DiagramScale& scale, const TernaryDefinition& d,
                     const TernaryPanelState& panel, int print_offset_logical);

/// Sets the Piper options that a definition decides: the quantities and mirror, the axis names,
/// the title, "sans échelle" and the legend position and size (when they are numbers).
void apply_to_piper_options(const TernaryDefinition& d, PiperOptions& o);

}  // namespace hydrales
