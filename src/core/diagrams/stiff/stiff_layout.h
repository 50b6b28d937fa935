#pragma once
// The geometry of the Stiff diagram: one polygon per selected water on three horizontal rows,
// cations left of a central axis and anions right of it, each vertex at a distance proportional to
// the ion's meq/L; the polygons stacked in one or two columns or superimposed in one frame.
//
// Everything here is in logical units (thousandths of the drawing width, y downwards); the
// drawing turns them into pixels.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/diagrams/diagram_settings.h"
#include "core/table/colour.h"

namespace hydrales {

class AnalysisTable;
class IonTable;
class LegendTable;
class GroupColourTable;

/// The most waters drawn at once: positions 1..40 of the "Stiff" column.
inline constexpr int kStiffPositions = StiffSettings::kPositions;
/// The most lines a scale or a graph paper draws, so that a tiny step cannot stall a drawing.
inline constexpr int kMaxDiagramLines = 10000;

/// Page proportions: "A4 " (base · 210 div 297 wide, base high) or "carré" (base × base).
enum class PageFormat { A4, Square };

/// What is written for each water ("afficher").
enum class WaterLabel { Nothing, Label, Name, Number, Date };

/// Where a title sits in its band.
enum class TitleAlign { Right, Centre, Left };

/// How colours are turned: "couleur", "noir et blanc", "gris", "couleur groupe" (each polygon
/// filled with its group's fill colour).
enum class StiffColourMode { Colour, BlackAndWhite, Grey, GroupColour };

/// The drawing size of a page format for a base size in pixels: "A4 " keeps the height and
/// narrows the width to base · 210 div 297.
struct PageSizePx {
    int width = 0, height = 0;
};
PageSizePx page_size(PageFormat format, int base_px);

/// The table row held by each position 1..40 (index 0 unused, 0 for a free position): a row
/// whose trimmed "Stiff" cell is a whole number from 1 to 40 holds that position, the last such
/// row winning. Any other text (0, negative, above 40, decimal, letters) selects nothing.
std::array<int, kStiffPositions + 1> stiff_positions(const AnalysisTable& table);

/// Rewrites the stored position list from the "Stiff" column, as the window does on activation.
void rebuild_stiff_entries(const AnalysisTable& table, StiffSettings& settings);

/// The text of the chosen label cell of a row ("Libellé", "Nom", "n" or "Date"), empty for
/// Nothing or a missing column.
std::string water_label(const AnalysisTable& table, int row, WaterLabel what);

/// The window's settings, with their defaults. Sizes and distances are in logical units.
struct StiffOptions {
    PageFormat format = PageFormat::A4;
    double max_meq = 3;     ///< "Max (meq) ": meq/L reached at the frame's edge
    double step_meq = 0.5;  ///< "Pas (meq)": step of the scale lines, meq/L
    int spacing = 100;      ///< "distance entre polygone"
    int ion_font = 20;      ///< "Taille (Na+..": ion names and scale numbers
    int label_size = 25;    ///< analysis names (bold)
    WaterLabel label = WaterLabel::Name;
    StiffColourMode colour_mode = StiffColourMode::Colour;
    bool transparent = true;     ///< mask mode, no white backgrounds
    bool polygons_only = false;  ///< "N'afficher que les polygones"
    bool compact = false;        ///< "Stiff compact"
    int compact_line_width = 6;  ///< "épaisseur du trait"
    int name_spacing = 36;       ///< "interligne des noms"
    int first_column_max = 12;   ///< "eaux maximum pour la 1ère colonne"
    bool title_on = false;       ///< "Titre"
    int title_size = 32;
    bool title_bold = true;  ///< "Gras"
    TitleAlign title_align = TitleAlign::Right;
    bool stiff_caption = true;  ///< writes "Stiff" above the block

    /// Accepts a new meq/L scale, or refuses it with a message and keeps the previous one: Max
    /// and Pas must be finite and above zero, and Pas no finer than Max / 10000. Empty when
    /// accepted.
    std::string set_scale(double max, double step);
    /// Accepts a new distance between polygons (at least 1), or refuses it with a message.
    std::string set_spacing(int value);
    /// Turns "N'afficher que les polygones" on or off; on turns "Transparent" off.
    void set_polygons_only(bool on);
};

/// Half-width of a value: round(v · E / (2 · Max)) with ties to even, in logical units, kept
/// within ±1 000 000 so that far-off values stay drawable.
int stiff_half_width(double value_meq, int frame_width, double max_meq);

/// One line of the meq/L scale of a column.
struct StiffScaleLine {
    double value = 0;     ///< meq/L
    int offset = 0;       ///< distance from the centre axis, logical units
    bool centre = false;  ///< the q = 0 line (drawn thicker)
    std::string text;     ///< the value as written (system decimal separator)
};

/// One frame of polygons.
struct StiffColumn {
    int left = 0;    ///< c
    int width = 0;   ///< E
    int top = 0;     ///< y0
    int bottom = 0;  ///< y1
    int centre = 0;  ///< x_m = c + E div 2
    int count = 0;   ///< polygons in this column
};

/// The meq/L values of a water on its six vertices.
struct StiffValues {
    double na_k = 0, ca = 0, mg = 0, cl = 0, hco3_co3 = 0, so4 = 0, no3 = 0;
};

/// Names of the six vertices in drawing order: lower-left round to upper-right.
inline constexpr std::array<const char*, 6> kStiffVertexNames = {"Na+K",    "Ca",       "Mg",
                                                                 "SO4+NO3", "HCO3+CO3", "Cl"};

/// One water's polygon.
struct StiffPolygon {
    int position = 0;  ///< 1..40
    int row = 0;       ///< table row
    int column = 0;    ///< 0 or 1
    int index = 0;     ///< 1-based place in its column
    int top = 0;       ///< y_j
    StiffValues values;
    /// Distances of the six vertices from the centre axis (negative left), in drawing order;
    /// the lower-right one is h(SO4) + h(NO3).
    std::array<int, 6> offsets{};
    std::array<int, 3> rows{};  ///< y of the three rows: y_j + G, + 2G, + 3G
    std::string label;          ///< per "afficher"
    int group_entry = 0;        ///< row of its group in the legend, 0 when not listed
    int name_list_x = 0;        ///< compact mode: start of its name-list line
    int name_list_y = 0;        ///< compact mode: baseline of its name-list entry
    /// The six vertices, logical units, in drawing order.
    std::array<std::array<int, 2>, 6> vertices(int centre_x) const;
};

/// The whole diagram for a page height.
struct StiffLayout {
    int page_height = 0;   ///< P_h, logical units
    int count = 0;         ///< n, used positions
    int spacing = 0;       ///< F after the compact change
    int row_spacing = 30;  ///< G
    int title_offset = 80;
    int top = 0;  ///< y0
    std::vector<StiffColumn> columns;
    std::vector<StiffScaleLine> scale;
    bool scale_truncated = false;        ///< more than kMaxDiagramLines scale lines were needed
    std::vector<StiffPolygon> polygons;  ///< in position order
    double values_read = 0;              ///< "valeurs lues": the largest vertex value
    bool nothing_selected = false;       ///< no position used while the table has analyses
};

/// Meq/L of an ion cell: the equivalents the compute pass stored, else the mg/L value turned
/// with the ion's molar mass and charge; 0 for a missing column.
double stiff_ion_meq(const AnalysisTable& table, int row, std::string_view ion,
                     const IonTable& ions);

/// Computes the diagram for a page height in logical units (`fromPixels` of H in "A4 ", of W in
/// "carré"). The options must have passed their setters (Max, Pas and F above zero).
StiffLayout stiff_layout(const AnalysisTable& table, const IonTable& ions,
                         const LegendTable& legend, const StiffOptions& options,
                         int page_height_logical);

/// "Zoom tout": the scale that fits the values read (a number as text): Max := leading digit ×
/// leading power of ten, Pas := Max / 10, both as `format_plain` writes them; nothing when the
/// value is within 1e−5 of zero or gives no positive Max.
struct StiffZoom {
    std::string max_text, step_text;
};
std::optional<StiffZoom> stiff_zoom_all(std::string_view values_read);

/// Graph-paper ruling ("Grilles").
enum class GraphPaper {
    AxonoHorizontal,   ///< "AXONO horizontale"
    AxonoVertical,     ///< "AXONO verticale"
    Angles90_135,      ///< "90°,135°,135°"
    Angles90_120_150,  ///< "90°,120°,150°"
    Millimetre,        ///< "quadrillé (millimétré si..)"
};

/// The graph-paper settings.
struct GraphPaperOptions {
    GraphPaper kind = GraphPaper::AxonoHorizontal;
    int spacing = 25;   ///< "Interligne", logical units
    int pen_width = 1;  ///< "épaisseur", pixels
    Rgb colour{128, 128, 128};
    Rgb bold_colour{0, 0, 128};  ///< every tenth line of the millimetre ruling
    int multiple = 1;            ///< "multiple (pour 1 mm)" (key "f_mul")
    int divisor = 1;             ///< "diviseur (selon l'imprimante)" (key "f_div")
};

/// One ruled line, in pixels.
struct PaperLine {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool bold = false;
};

/// The lines of a graph paper on a W × H pixel drawing.
struct PaperGeometry {
    std::vector<PaperLine> lines;
    bool truncated = false;  ///< stopped at kMaxDiagramLines
};

/// Checks a graph paper against a drawing scale: the spacing must give at least one pixel (the
/// millimetre ruling needs three, its unit being a third of it) and the multiple and divisor must
/// be at least 1. Returns the message of a refusal, empty when the settings can be drawn.
std::string check_graph_paper(const GraphPaperOptions& options, int width_px);

/// Computes the ruling (after check_graph_paper passed; otherwise no line).
PaperGeometry graph_paper_lines(const GraphPaperOptions& options, int width_px, int height_px);

}  // namespace hydrales
