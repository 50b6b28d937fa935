#pragma once
// The geometry of the Schoeller-Berkaloff diagram: nine vertical logarithmic axes (a meq/L axis
// at each end, seven ion axes in mg/L between them, scaled so that one height is the same meq/L
// on every axis) and, for each water selected through the "Schoeller" column, a broken line
// through its values on the seven ion axes.
//
// Everything here is in logical units (thousandths of the drawing width, y downwards), without
// the printer offset; the drawing adds it.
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

/// The most waters drawn at once, and the slot numbers 1..25 of the "Schoeller" column.
inline constexpr int kSchoellerSlots = SchoellerStyleTable::kSlots;
/// Line styles 0..14: markers for 1..9, pen dash patterns for 0 and 10..14.
inline constexpr int kSchoellerStyles = 15;

/// Vertical extent of every axis, in logical units.
inline constexpr int kSchoellerAxisTop = 120;
inline constexpr int kSchoellerAxisBottom = 980;

/// What the legend writes beside each water ("afficher").
enum class SchoellerLabel { kNothing, kLabel, kName, kNumber, kDate };

/// How colours are turned before drawing: "couleur", "noir et blanc", "gris".
enum class SchoellerColourMode { kColour, kBlackAndWhite, kGrey };

/// The window's settings (its edit boxes and switches), with their defaults.
struct SchoellerOptions {
    double max_meq = 300;      ///< "Max." of the meq/L scale
    double min_meq = 0.001;    ///< "Min." of the meq/L scale
    bool title_on = true;      ///< "Titre"
    bool second_title = true;  ///< writes "Schöeller" and "Berkaloff"
    int label_size = 22;       ///< "Taille", logical units
    bool bold = true;          ///< "Gras"
    SchoellerLabel label = SchoellerLabel::kName;
    SchoellerColourMode colour_mode = SchoellerColourMode::kColour;
    bool dashes = false;         ///< "tirets": draw each water in its marker or dash style
    double marker_spacing = 15;  ///< "écart", logical units
    bool empty_cell_on = false;  ///< "cellule vide (meq) ="
    double empty_cell_meq = 0.001;

    /// Accepts a new meq/L scale, or refuses it with a message and keeps the previous one: the
    /// minimum must be positive and below the maximum, both finite. Empty when accepted.
    std::string set_scale(double min_meq, double max_meq);
};

/// One of the nine axes.
struct SchoellerAxisInfo {
    int x;                               ///< logical x
    const char* title;                   ///< "" for the two meq/L axes
    int title_dx;                        ///< x offset of the title
    const char* unit;                    ///< "meq/L" or "mg/L"
    double factor;                       ///< mg per meq of the axis (1 on the meq/L axes)
    std::array<const char*, 2> columns;  ///< the table columns added on this axis (nullptr: none)
};

/// The nine axes, left to right.
const std::array<SchoellerAxisInfo, 9>& schoeller_axes();

/// One tick of a logarithmic axis.
struct SchoellerTick {
    double value = 0;
    int y = 0;
    bool major = false;
    std::string label;  ///< written at (x + 10, y − 10) when not empty
};

/// The ticks of one axis for the range [lo, hi].
struct SchoellerAxisGeometry {
    double lo = 0, hi = 0;
    std::vector<SchoellerTick> ticks;
};

/// The logical y of a value on a logarithmic axis of range [lo, hi] (values ≤ 0 and empty
/// ranges sit at the bottom end).
int schoeller_y(double value, double lo, double hi);

/// Computes the ticks of a logarithmic axis: labelled major ticks at each power of ten and the
/// first value above lo, minor ticks between them, and the value of the last minor tick drawn.
SchoellerAxisGeometry schoeller_axis_ticks(double lo, double hi);

/// The value of one water on one ion axis.
struct SchoellerPoint {
    bool present = false;
    double value_mg_l = 0;  ///< the plotted value, in the axis's mg/L
    double meq_l = 0;       ///< the same in meq/L ("valeurs lues")
    int y = 0;              ///< logical y on the axis
};

/// One selected water: its slot, its table row, its look and its points on axes 2..8.
struct SchoellerWater {
    int slot = 0;
    int row = 0;
    Rgb colour;
    int style = 0;      ///< 0..14
    int width = 3;      ///< "épaisseur", logical units (rounded)
    std::string label;  ///< per "afficher", already preceded by one blank
    int legend_y = 0;   ///< 30·slot + 200
    std::array<SchoellerPoint, 7> points{};
};

/// The whole diagram.
struct SchoellerLayout {
    std::array<SchoellerAxisGeometry, 9> axes{};
    std::vector<SchoellerWater> waters;  ///< in slot order
    double read_max = 0;                 ///< "valeurs lues" maximum, meq/L
    double read_min = 40000;             ///< "valeurs lues" minimum, meq/L
};

/// The table row held by each slot 1..25 (index 0 unused; 0 for an empty slot), read from the
/// digits of the "Schoeller" column; slot numbers outside 1..25 are ignored and the first row
/// that names a slot keeps it.
std::array<int, kSchoellerSlots + 1> schoeller_slots(const AnalysisTable& table);

/// Writes each slot's table row into the "n" column of the style table (empty for a free slot),
/// as each drawing does.
void fill_schoeller_rows(SchoellerStyleTable& styles,
                         const std::array<int, kSchoellerSlots + 1>& slots);

/// Rebuilds the slot list the dataset stores from the "Schoeller" column, as activating the
/// window and each drawing do: entry k holds the text "k" and the row of slot k, or nothing for
/// a free slot; the count of entries in use follows.
void rebuild_schoeller_entries(SchoellerSettings& settings, const AnalysisTable& table);

/// Puts an analysis into the first free slot by writing its number into the "Schoeller" cell;
/// returns the slot, or 0 when all 25 slots are used (the selection is refused).
int select_for_schoeller(AnalysisTable& table, int row);

/// The style of a slot as the style table gives it: the typed number clamped to 0..14; an empty
/// cell takes the slot's default, slot mod 15.
int schoeller_style(const SchoellerStyleTable& styles, int slot);

/// Milliequivalents per litre of an ion cell: the equivalents the compute pass stored in the
/// cell's second field, or, for a cell that holds only its value, that mg/L value converted with
/// the ion's molar mass and charge.
double ion_meq_per_litre(std::string_view cell, std::string_view ion, const IonTable& ions);

/// Computes the diagram of the selected waters. On the "Na+K" and "HCO3+CO3" axes the two ions
/// are added in meq/L and converted with the axis factor, so the line agrees with the values
/// read; the single-ion axes take the mg/L stored in the table.
SchoellerLayout schoeller_layout(const AnalysisTable& table, const IonTable& ions,
                                 const SchoellerOptions& options,
                                 const SchoellerStyleTable& styles);

/// The turned colour of the window's colour mode: black and white makes every colour but
/// white black; grey takes the grey of the colour.
Rgb schoeller_colour(Rgb c, SchoellerColourMode mode);

/// The points at which markers go along a segment from p to q: N = round(|pq| / spacing) steps,
/// at least one, points k·(p − q)/N from q for k = 0..N.
struct MarkerPoint {
    double x = 0, y = 0;
};
std::vector<MarkerPoint> marker_points(MarkerPoint p, MarkerPoint q, double spacing);

/// The slot chosen by a press on the drawing (logical units): right of x = 730 the legend row
/// round((y − 200) / 30) when used; elsewhere the water with the nearest recorded point
/// (squared distance in pixels below 500 000, `px_per_unit` pixels per logical unit; a missing
/// value counts as a point at y = −1). 0 when nothing is chosen.
int schoeller_pick(const SchoellerLayout& layout, double x, double y, double px_per_unit);

}  // namespace hydrales
