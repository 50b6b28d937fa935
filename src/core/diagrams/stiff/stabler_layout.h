#pragma once
// The geometry of the Stabler diagram: for each water of the Stiff selection two stacked bars of
// equal length, cations over anions, cut into segments proportional to each ion's share of the
// milliequivalent total, with whole-number percentages that add up to exactly 100.
//
// Everything here is in logical units (thousandths of the drawing width, y downwards).
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/diagrams/stiff/stiff_layout.h"
#include "core/table/colour.h"

namespace hydrales {

class AnalysisTable;
class IonTable;

/// The ten segments: cations Ca, Mg, K, Na, H3O+, then anions alkalinity, SO4, NO3, Cl, OH-, in
/// the order they are drawn along the bars.
enum class StablerIon { Ca, Mg, K, Na, H3O, Alkalinity, SO4, NO3, Cl, OH };
inline constexpr int kStablerIons = 10;

/// The look of one segment: its background and the colour of its name inside the bar.
struct StablerIonColours {
    Rgb background;
    Rgb text{0, 0, 0};
    bool operator==(const StablerIonColours&) const = default;
};

/// The default segment colours, in StablerIon order.
std::array<StablerIonColours, kStablerIons> default_stabler_colours();

/// The window's settings, with their defaults. Sizes are logical units.
struct StablerOptions {
    PageFormat format = PageFormat::A4;
    int element_height = 100;  ///< "Hauteur d'un élément"
    int label_size = 30;       ///< "Taille"
    WaterLabel label = WaterLabel::Name;
    bool title_on = true;  ///< "Titre"
    std::string title = "Lieu";
    int title_size = 32;
    bool title_bold = true;  ///< "Gras"
    TitleAlign title_align = TitleAlign::Right;
    bool caption = true;        ///< writes "Stabler" above the block
    bool names_outside = true;  ///< "écriture extérieure"
    std::string alkalinity_column = "HCO3";
    std::string alkalinity_caption = "Alcalinité";
    Rgb text_colour{0, 0, 128};
    std::array<StablerIonColours, kStablerIons> colours = default_stabler_colours();

    /// Accepts a new element height (at least 1), or refuses it with a message and keeps the
    /// previous one. Empty when accepted.
    std::string set_element_height(int value);
};

/// Whole-number shares of five values that add up to exactly 100: each is round(v / T · 100)
/// with ties to even, then the first of `priority` (indices into values) whose share equals the
/// largest takes 100 minus the other four. All zero when the total is not above 1e−5. Negative
/// values count as 0.
std::array<int, 5> stabler_percentages(const std::array<double, 5>& values,
                                       const std::array<int, 5>& priority);

/// Meq/L of a column read from the leading number of its cell: mg/L ÷ molar mass × |charge| for
/// an ion (÷ molar mass alone for a neutral species), the number itself for any other column;
/// 0 for a missing column.
double stabler_column_meq(const AnalysisTable& table, int row, std::string_view column,
                          const IonTable& ions);

/// One segment of a bar.
struct StablerSegment {
    StablerIon ion = StablerIon::Ca;
    int percent = 0;
    int x_start = 0, x_end = 0;
    std::string name;         ///< written when percent > 0
    int name_x = 0;           ///< left end of the name
    int name_y = 0;           ///< top of the name, or its bottom when `name_above`
    bool name_above = false;  ///< cation names written outside stand on the bar
};

/// One water's pair of bars.
struct StablerBar {
    int position = 0;  ///< 1..40
    int row = 0;
    int column = 0;     ///< 0 or 1
    int index = 0;      ///< 1-based place in its column
    int y = 0;          ///< top of the cation bar; the anion bar runs from y + 20 to y + 40
    std::string label;  ///< per "afficher", followed by one blank
    std::array<double, 5> cation_meq{};    ///< Ca, Mg, Na, K, H3O+
    std::array<double, 5> anion_meq{};     ///< Cl, alkalinity, SO4, NO3, OH-
    std::vector<StablerSegment> segments;  ///< cations then anions, in drawing order
};

/// The whole diagram.
struct StablerLayout {
    int page_height = 0;  ///< Hd
    int count = 0;
    bool two_columns = false;
    int top = 0;
    int x0[2] = {350, 0};
    int bar_length = 300;
    std::vector<StablerBar> bars;
    bool nothing_selected = false;  ///< no analysis selected while the table has analyses
};

/// Width of a text in logical units at the names' size (15), used to keep names apart.
using TextWidthFn = std::function<int(std::string_view)>;

/// Computes the diagram for a drawing height in logical units; `name_width` measures the
/// segment names.
StablerLayout stabler_layout(const AnalysisTable& table, const IonTable& ions,
                             const StablerOptions& options, int page_height_logical,
                             const TextWidthFn& name_width);

}  // namespace hydrales
