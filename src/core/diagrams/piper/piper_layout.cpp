/*
 * Turns each analysis row into pixel positions on the Piper picture. piper_layout first fixes the
 * frames for the mode with piper_frames. Then, for rows 1..n, it reads the amounts with
 * piper_amounts, turns them into percentages with piper_shares and places them with triangle_pixel
 * or diamond_pixel. A sub-diagram gets a point only when the mode has its frame and its shares
 * were not skipped, and the diamond also needs both triangle points. The skip reasons of each row
 * feed the layout's zero-sum and negative counts. tds_circle_radius stands apart and only sizes
 * the dissolved-solids circle.
 */
#include "core/diagrams/piper/piper_layout.h"

#include <cmath>

#include "core/chem/composite_cell.h"
#include "core/chem/ion_table.h"
#include "core/diagrams/schoeller/schoeller_layout.h"
#include "core/table/analysis_table.h"
#include "core/table/cells.h"

namespace hydrales {
namespace {

// Logical layout values in the units DiagramScale::toPixels takes; every frame in piper_frames is
// built from them.
constexpr int kK = 50, kL = 900, kI = 450, kJ = 25;

// A missing column gives 0, so an absent ion adds nothing to the sums instead of causing a skip.
double meq_of(const AnalysisTable& table, const IonTable& ions, int row, const char* ion) {
    const int col = table.find_column(ion);
    if (col < 0) return 0;
    return ion_meq_per_litre(table.cell(row, col), ion, ions);
}

// A quantity of the ternary mode: the stored value (mg/L), its equivalents or its millimoles.
double ternary_value(const AnalysisTable& table, const IonTable& ions, int row,
                     const TernaryQuantity& q) {
    // An unset or absent column yields 0; otherwise the starting value is the number in field 1 of
    // the cell.
    if (q.column.empty()) return 0;
    const int col = table.find_column(q.column);
    if (col < 0) return 0;
    const std::string& cell = table.cell(row, col);
    double v = cell_number(cellField(cell, 1));
    // MeqL and MmolL replace that number only when the ion table indexes the column above 0 with a
    // positive molar mass; otherwise the raw number is kept. Example: 120 in MmolL with mass 40,
    // factor 1 and divisor 0 gives 3.
    const double mass = ions.index_of(q.column) > 0 ? ions.molar_mass(q.column) : 0;
    if (q.unit == TernaryUnit::MeqL && mass > 0) v = ion_meq_per_litre(cell, q.column, ions);
    if (q.unit == TernaryUnit::MmolL && mass > 0) v = v / mass;
    v *= q.factor;
    // A divisor of 0 means no division; for example, 10 with factor 2 and divisor 4 gives 5.
    if (q.divisor != 0) v /= q.divisor;
    return v;
}

}  // namespace

// Any value other than NaKMg and NaKCa, CaMg included, falls to the default text.
const char* cation_grouping_text(CationGrouping g) {
    switch (g) {
        case CationGrouping::NaKMg:
            return "Na+K + Mg";
        case CationGrouping::NaKCa:
            return "Na+K + Ca";
        default:
            return "  Ca    + Mg";
    }
}

// Any value other than ClHCO3 and SO4HCO3, ClSO4 included, falls to the default text.
const char* anion_grouping_text(AnionGrouping g) {
    switch (g) {
        case AnionGrouping::ClHCO3:
            return "Cl+NO3 + HCO3+CO3";
        case AnionGrouping::SO4HCO3:
            return "SO4      + HCO3+CO3 ";
        default:
            return "Cl+NO3 + SO4";
    }
}

PiperFrames piper_frames(PiperMode mode, const DiagramScale& scale, int off) {
    // Only y takes the print offset, and it is added before scaling, so every frame shifts
    // vertically by the same logical amount.
    auto at = [&](int x, int y) { return Point{scale.toPixels(x), scale.toPixels(y + off)}; };
    PiperFrames f;
    switch (mode) {
        case PiperMode::Global: {
            // Both triangles have side I−J. The anion triangle starts at K+I+J, while the cation
            // one ends at K+I−J, so a gap of 2J (50 units) separates them.
            const int side = scale.toPixels(kI - kJ);
            f.cation = TriangleFrame{at(kK, kL), side};
            f.anion = TriangleFrame{at(kK + kI + kJ, kL), side};
            // The diamond's bottom vertex sits at x = K+I = 500, the middle of that gap. Its y is
            // L minus J·√3 rounded: 25·√3 ≈ 43.30 rounds to 43, so y = 857.
            const int drop = static_cast<int>(round_half_even(kJ * std::sqrt(3.0)));
            f.diamond = DiamondFrame{at(kK + kI, kL - drop), side};
            break;
        }
        case PiperMode::Cations:
        case PiperMode::Ternaire:
            // The single-triangle modes use one 900-unit triangle at the same origin; Ternaire
            // reuses the cation frame.
            f.cation = TriangleFrame{at(kK, kL), scale.toPixels(900)};
            break;
        case PiperMode::Anions:
            f.anion = TriangleFrame{at(kK, kL), scale.toPixels(900)};
            break;
    }
    return f;
}

PiperShares piper_shares(const PiperAmounts& m, CationGrouping cg, AnionGrouping ag,
                         bool without_nitrate) {
    PiperShares s;
    // Nitrate is zeroed before both the sign check and the sum, so a negative NO3 blocks nothing
    // when it is left out.
    const double no3 = without_nitrate ? 0 : m.no3;
    const bool cation_negative = m.ca < 0 || m.na < 0 || m.k < 0 || m.mg < 0;
    const bool anion_negative = m.cl < 0 || no3 < 0 || m.so4 < 0 || m.hco3 < 0 || m.co3 < 0;
    const double sc = m.ca + m.na + m.k + m.mg;
    const double sa = m.cl + no3 + m.so4 + m.hco3 + m.co3;
    // A negative amount takes precedence over a non-positive sum, and each triangle is judged on
    // its own.
    s.cation_skip = cation_negative ? PiperSkip::Negative
                    : sc <= 0       ? PiperSkip::ZeroSum
                                    : PiperSkip::None;
    s.anion_skip = anion_negative ? PiperSkip::Negative
                   : sa <= 0      ? PiperSkip::ZeroSum
                                  : PiperSkip::None;
    // When a triangle is skipped, its point and its diamond share keep their zero defaults, so
    // callers must check the skip field.
    if (s.cation_skip == PiperSkip::None) {
        // Each share is a percentage of the sum. Example: Ca 2, Na 1, K 1, Mg 4 (sum 8) gives ca
        // 25, nak 25 and mg 50; under CaMg the point is {25, 50} and diamond_p is 75.
        const double ca = 100 * m.ca / sc, nak = 100 * (m.na + m.k) / sc, mg = 100 * m.mg / sc;
        // Each TernaryPoint holds two shares, the third being implied by 100. The diamond share is
        // 100 minus the ion left out of the grouping.
        switch (cg) {
            case CationGrouping::CaMg:
                s.cation = {nak, mg};
                s.diamond_p = 100 - nak;
                break;
            case CationGrouping::NaKMg:
                s.cation = {ca, nak};
                s.diamond_p = 100 - ca;
                break;
            case CationGrouping::NaKCa:
                s.cation = {mg, ca};
                s.diamond_p = 100 - mg;
                break;
        }
    }
    if (s.anion_skip == PiperSkip::None) {
        // The anions follow the same scheme: Cl with NO3, and HCO3 with CO3, each counted as one
        // share.
        const double cln = 100 * (m.cl + no3) / sa, so4 = 100 * m.so4 / sa,
                     carb = 100 * (m.hco3 + m.co3) / sa;
        switch (ag) {
            case AnionGrouping::ClSO4:
                s.anion = {cln, so4};
                s.diamond_q = 100 - carb;
                break;
            case AnionGrouping::ClHCO3:
                s.anion = {carb, cln};
                s.diamond_q = 100 - so4;
                break;
            case AnionGrouping::SO4HCO3:
                s.anion = {so4, carb};
                s.diamond_q = 100 - cln;
                break;
        }
    }
    return s;
}

PiperAmounts piper_amounts(const AnalysisTable& table, const IonTable& ions, int row,
                           const PiperGeometryOptions& o) {
    PiperAmounts m;
    // Only ca, na and mg are filled here, so the cation sum is the three quantities. The anion sum
    // stays 0 and gives a ZeroSum skip, which piper_layout ignores because Ternaire wants no
    // anions.
    if (o.mode == PiperMode::Ternaire) {
        double q1 = ternary_value(table, ions, row, o.ternary[0]);
        double q2 = ternary_value(table, ions, row, o.ternary[1]);
        // Mirroring swaps which quantity goes into Ca and which into Na before the shares are
        // computed.
        if (o.mirror) std::swap(q1, q2);
        m.ca = q1;
        m.na = q2;
        m.mg = ternary_value(table, ions, row, o.ternary[2]);
        return m;
    }
    m.ca = meq_of(table, ions, row, "Ca");
    m.na = meq_of(table, ions, row, "Na");
    m.k = meq_of(table, ions, row, "K");
    m.mg = meq_of(table, ions, row, "Mg");
    m.cl = meq_of(table, ions, row, "Cl");
    m.no3 = meq_of(table, ions, row, "NO3");
    m.so4 = meq_of(table, ions, row, "SO4");
    m.hco3 = meq_of(table, ions, row, "HCO3");
    m.co3 = meq_of(table, ions, row, "CO3");
    return m;
}

PiperLayout piper_layout(const AnalysisTable& table, const IonTable& ions,
                         const DiagramScale& scale, const PiperGeometryOptions& o) {
    PiperLayout layout;
    layout.frames = piper_frames(o.mode, scale, o.print_offset_logical);
    const int n = table.analysis_count();
    // A negative count is clamped only for reserve; the loop below then runs zero times.
    layout.placements.reserve(static_cast<std::size_t>(std::max(0, n)));
    // These flags match the frames piper_frames fills for each mode, which is what makes the later
    // frame dereferences valid.
    const bool wants_anions = o.mode == PiperMode::Global || o.mode == PiperMode::Anions;
    const bool wants_cations = o.mode != PiperMode::Anions;
    for (int r = 1; r <= n; ++r) {
        const PiperShares sh =
            piper_shares(piper_amounts(table, ions, r, o), o.cations, o.anions, o.without_nitrate);
        PiperPlacement pl;
        pl.row = r;
        bool zero = false, negative = false;
        // note merges both triangles' reasons, so a row counts at most once per tally. A row can
        // count in both tallies when one triangle has a zero sum and the other a negative amount.
        auto note = [&](PiperSkip k) {
            zero |= k == PiperSkip::ZeroSum;
            negative |= k == PiperSkip::Negative;
        };
        if (wants_cations) {
            note(sh.cation_skip);
            if (sh.cation_skip == PiperSkip::None)
                pl.cation = triangle_pixel(layout.frames.cation->origin,
                                           layout.frames.cation->side_px, sh.cation);
        }
        if (wants_anions) {
            note(sh.anion_skip);
            if (sh.anion_skip == PiperSkip::None)
                pl.anion = triangle_pixel(layout.frames.anion->origin, layout.frames.anion->side_px,
                                          sh.anion);
        }
        // Only Global mode has a diamond frame, and the diamond also needs both triangle points
        // placed.
        if (layout.frames.diamond && pl.cation && pl.anion)
            pl.diamond =
                diamond_pixel(layout.frames.diamond->bottom, layout.frames.diamond->side_px,
                              {sh.diamond_p, sh.diamond_q});
        layout.zero_sum_count += zero ? 1 : 0;
        layout.negative_count += negative ? 1 : 0;
        layout.placements.push_back(pl);
    }
    return layout;
}

std::optional<int> tds_circle_radius(double tds, double factor, bool area_proportional) {
    // Example with factor 1 and T = 400: the linear path gives 40000 hundredths, then 400, then 4.
    // The area path gives √40000 = 200, then 2. Both divisions are integer and truncate.
    if (!std::isfinite(tds) || !std::isfinite(factor) || tds < 0) return std::nullopt;
    if (area_proportional) {
        const double v = 100.0 * factor * factor * tds;
        return static_cast<int>(round_half_even(std::sqrt(v)) / 100);
    }
    const long long hundredths = round_half_even(100.0 * factor * tds);
    return static_cast<int>((hundredths / 100) / 100);
}

}  // namespace hydrales
