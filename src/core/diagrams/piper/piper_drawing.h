#pragma once
// Drawing of the Piper diagram (Global, Cations, Anions) and of the single ternary triangle onto
// a plot surface: titles, axis names and scales, the water-type example, the triangles and the
// diamond with their grids, the group symbols, dissolved-solids circles, labels and the legend.
// Also the list of plotted points and the registry entries "piper" and "ternary".
#include <string>
#include <vector>

#include "core/diagrams/diagram_registry.h"
#include "core/diagrams/drawing_helpers.h"
#include "core/diagrams/piper/piper_layout.h"
#include "core/diagrams/render_start.h"
#include "core/diagrams/ternary/ternary_definition.h"
#include "core/exchange/dataset.h"
#include <optional>
#include "core/groups/colour_mode.h"

namespace hydrales {

class AnalysisTable;
class IonTable;
class LegendTable;
class GroupColourTable;
class GroupStyleTable;
struct PiperSettings;
struct DiagramLabels;
struct TernaryDefinition;
struct TernaryPanelState;

/// What each point's label shows: nothing, "Libellé", "Nom", "n" or "Date".
enum class LabelContent { Rien, Libelle, Nom, Numero, Date };

/// The Piper window's settings, with the window's defaults. Sizes are in logical units.
struct PiperOptions {
    PiperGeometryOptions geometry;
    bool first_title = true;
    bool second_title = false;
    int title_size = 40;
    bool bold = false;
    ColourMode colour_mode = ColourMode::Colour;
    LabelContent label = LabelContent::Nom;
    int label_size = 25;
    int label_angle = 0;  ///< whole degrees, never negative
    bool transparent_labels = false;
    bool label_colour_override = false;
    Rgb label_colour{0, 0, 128};
    bool legend = true;
    int legend_size = 25;
    int legend_x = 50, legend_y = 85;
    bool hide_axis_names = false;  ///< "Masquer Ca, Cl... "
    int axis_name_size = 35;
    int scale_number_size = 18;
    bool circles = false;  ///< "Cercles : D,A="
    double tds_factor = 10;
    int circle_pen_width = 1;  ///< pixels, not scaled
    bool circle_group_colour = true;
    Rgb circle_colour{41, 241, 101};
    bool circle_area = false;      ///< "Aire proporrtionnelle"
    bool example_before = false;   ///< "Types d'eaux" drawn before the polygons
    bool example_after = false;    ///< drawn after the points (Global only)
    bool split_mid_lines = false;  ///< "triangles -----___"
    bool without_scale = false;    ///< ternary "sans échelle": dotted grid lines left out
    std::string ternary_title;     ///< the title in Ternaire mode
    std::array<std::string, 3> ternary_names;  ///< axis names of quantities 1..3
};

/// What a Piper drawing is made from.
struct PiperDrawInput {
    const AnalysisTable& table;
    const IonTable& ions;
    const LegendTable& legend;
    const GroupColourTable& colours;
    const PiperSettings& settings;          ///< titles and the style grid
    const DiagramLabels* labels = nullptr;  ///< moved labels; none moved when null
    const PiperOptions& options;
    std::string font_face = "ARIAL";
    /// Ternaire mode: the lines and zone texts of a ternary definition, drawn over the triangle.
    const TernaryDefinition* ternary = nullptr;
    const TernaryPanelState* ternary_panel = nullptr;
    /// Ternaire mode: the zones painted in their groups' colours (mask mode, so the grid stays
    /// visible) before the lines and the points, as the colouring command shows them.
    bool paint_ternary_zones = false;
};

/// What a drawing tells the window besides the picture.
struct PiperDrawResult {
    PiperLayout layout;
    int drawn_symbols = 0;
    /// Rows whose symbol was drawn in the first triangle (the cation or ternary triangle).
    std::vector<int> drawn_triangle_rows;
    std::string notice;  ///< shown to the user (no water-type example for the groupings)
    std::vector<std::string> unusual_zone_groups;  ///< painted zones of groups outside 0..30
};

/// Draws the whole diagram (common start included). In printer mode every logical y moves down
/// by 150 units.
PiperDrawResult draw_piper(PlotSurface& s, DiagramScale& scale, RenderMode mode,
                           const PiperDrawInput& in);

/// Draws the highlight of one analysis: a cyan closed line in xor mode from its anion point to
/// its diamond point and its cation point; drawing it twice removes it. Nothing when the
/// analysis lacks one of the three points.
void draw_piper_highlight(PlotSurface& s, const PiperPlacement& placement);

/// The plotted points in logical units: part "cations", "anions" and "diamond" in Global mode,
/// "cations" or "anions" for a single triangle, "triangle" in Ternaire mode.
std::vector<PlottedPointRow> piper_points(const AnalysisTable& table, const PiperLayout& layout,
                                          const DiagramScale& scale, PiperMode mode);

/// Reads the Piper options a render was given ("mode", "cations", "anions", "nitrate",
/// "circles", "tds-factor", "area", "labels", "legend", "example", "colour"); throws
/// std::invalid_argument with a message on a value it does not know.
PiperOptions piper_options_from(const DiagramOptionValues& values, PiperMode default_mode);

/// What the "ternary" entry draws with: its options, its own copy of the dataset (ungrouped
/// analyses in group 1, "CA" labels when none are set) and the definition of --ternary FILE,
/// whose quantities replace the column choice where the table has their columns.
struct TernarySetup {
    PiperOptions options;
    Dataset dataset;
    std::optional<TernaryDefinition> definition;
    std::vector<std::string> missing;  ///< "grandeur k non trouvée <name>" messages
};
/// Builds the setup of a render; throws std::invalid_argument when the definition file cannot
/// be read.
TernarySetup ternary_setup(const DiagramInput& in);

/// The registry entries: "piper" (Global, Cations, Anions) and "ternary" (three columns).
DiagramEntry piper_diagram_entry();
DiagramEntry ternary_diagram_entry();

}  // namespace hydrales
