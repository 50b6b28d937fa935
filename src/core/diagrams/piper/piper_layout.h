#pragma once
// Geometry of the Piper diagram: where the cation triangle, the anion triangle and the diamond
// sit, the percentages of each analysis and its pixel in every sub-diagram. Nothing is drawn
// here; the drawing and the point list both start from this geometry.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/diagrams/diagram_scale.h"
#include "core/diagrams/ternary_point.h"

namespace hydrales {

class AnalysisTable;
class IonTable;

/// Which picture the Piper window draws.
enum class PiperMode { Global, Cations, Anions, Ternaire };

/// Which cations form the apices of the cation triangle: 0 "  Ca    + Mg" (Na+K on the base,
/// Mg at the top), 1 "Na+K + Mg", 2 "Na+K + Ca".
enum class CationGrouping { CaMg = 0, NaKMg = 1, NaKCa = 2 };
/// Which anions form the apices of the anion triangle: 0 "Cl+NO3 + SO4", 1 "Cl+NO3 + HCO3+CO3",
/// 2 "SO4      + HCO3+CO3 ".
enum class AnionGrouping { ClSO4 = 0, ClHCO3 = 1, SO4HCO3 = 2 };

/// The unit a ternary quantity is read in.
enum class TernaryUnit { MgL = 1, MeqL = 2, MmolL = 3 };

/// One quantity of the ternary mode: a table column in a unit, multiplied by a factor and
/// divided by a divisor when that is not 0.
struct TernaryQuantity {
    std::string column;
    TernaryUnit unit = TernaryUnit::MeqL;
    double factor = 1;
    double divisor = 0;
};

/// What decides the geometry.
struct PiperGeometryOptions {
    PiperMode mode = PiperMode::Global;
    CationGrouping cations = CationGrouping::CaMg;
    AnionGrouping anions = AnionGrouping::ClSO4;
    bool without_nitrate = false;  ///< "sans NO3-": nitrate left out of the anion sums
    bool mirror = false;           ///< ternary "symétrie gauche/droite": quantities 1 and 2 swap
    std::array<TernaryQuantity, 3> ternary{};
    int print_offset_logical = 0;  ///< 150 on the printer page
};

/// A triangle of the picture: lower-left vertex and side, in pixels.
struct TriangleFrame {
    Point origin;
    int side_px = 0;
};
/// The diamond: bottom vertex and side, in pixels.
struct DiamondFrame {
    Point bottom;
    int side_px = 0;
};

/// The sub-diagrams of the Piper picture, in pixels.
struct PiperFrames {
    std::optional<TriangleFrame> cation;  ///< also the single triangle of Cations and Ternaire
    std::optional<TriangleFrame> anion;   ///< also the single triangle of Anions
    std::optional<DiamondFrame> diamond;  ///< Global only
};

/// Lays the sub-diagrams out for a mode on a scale (logical K = 50, L = 900, I = 450, J = 25).
PiperFrames piper_frames(PiperMode mode, const DiagramScale& scale, int print_offset_logical);

/// Why an analysis is missing from a sub-diagram.
enum class PiperSkip { None, ZeroSum, Negative };

/// Percentages of one analysis: cation triangle (or ternary triangle), anion triangle and
/// diamond; a triangle that cannot be placed says why.
struct PiperShares {
    TernaryPoint cation;
    TernaryPoint anion;
    double diamond_p = 0;  ///< Ca+Mg side of the diamond, percent (by the cation grouping)
    double diamond_q = 0;  ///< anion side of the diamond, percent (by the anion grouping)
    PiperSkip cation_skip = PiperSkip::None;
    PiperSkip anion_skip = PiperSkip::None;
};

/// The cation and anion amounts of an analysis in meq/L (or the three ternary quantities put in
/// the places of Ca, Na and Mg).
struct PiperAmounts {
    double ca = 0, na = 0, k = 0, mg = 0;
    double cl = 0, no3 = 0, so4 = 0, hco3 = 0, co3 = 0;
};

/// Shares of an analysis from its amounts under the groupings. A triangle whose sum is 0 or
/// with a negative amount is not placed: its skip reason is set and the diamond goes with it.
PiperShares piper_shares(const PiperAmounts& amounts, CationGrouping cg, AnionGrouping ag,
                         bool without_nitrate);

/// Reads the amounts of table row r: the meq/L of the nine ions (the second field of a computed
/// ion cell, else the value converted with the ion table), or in Ternaire mode the three chosen
/// quantities.
PiperAmounts piper_amounts(const AnalysisTable& table, const IonTable& ions, int row,
                           const PiperGeometryOptions& options);

/// An analysis placed on the picture: its pixel in each sub-diagram it is drawn in.
struct PiperPlacement {
    int row = 0;
    std::optional<Point> cation;   ///< letter 'C' (or 'A' for a mirrored ternary triangle)
    std::optional<Point> anion;    ///< letter 'A'
    std::optional<Point> diamond;  ///< letter 'B'
};

/// The whole geometry of one drawing.
struct PiperLayout {
    PiperFrames frames;
    std::vector<PiperPlacement> placements;  ///< one per analysis row 1..n, in row order
    int zero_sum_count = 0;                  ///< analyses left out of a sub-diagram for a zero sum
    int negative_count = 0;  ///< analyses left out of a sub-diagram for a negative amount
};

/// Computes the frames and the pixel of every analysis in every sub-diagram the mode draws.
PiperLayout piper_layout(const AnalysisTable& table, const IonTable& ions,
                         const DiagramScale& scale, const PiperGeometryOptions& options);

/// Radius of the dissolved-solids circle in logical units for a TDS value T and factor k:
/// (round(100·k·T) div 100) div 100, or with the area option round(sqrt(100·k²·T)) div 100.
/// No circle (nothing) for a negative or non-finite TDS.
std::optional<int> tds_circle_radius(double tds, double factor, bool area_proportional);

/// The texts of the groupings as the window lists them.
const char* cation_grouping_text(CationGrouping g);
const char* anion_grouping_text(AnionGrouping g);

}  // namespace hydrales
