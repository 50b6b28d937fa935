/*
 * Answers mouse actions on a Piper drawing from a PiperLayout: finding points and labels, moving
 * labels and the legend, resetting labels, and reading a batch selection. Each search walks the
 * points through each_point and takes a point only when it is strictly nearer. Ties therefore go
 * to the earliest row, and within a row to the anion, then the diamond, then the cation point.
 * Labels live in the DiagramLabels array chosen by letter, stored in logical units and converted
 * with the DiagramScale at each use.
 */
#include "core/diagrams/piper/piper_tools.h"

#include <memory>

#include "core/diagrams/diagram_settings.h"
#include "core/diagrams/piper/piper_drawing.h"
#include "core/groups/batch_selection.h"
#include "core/table/analysis_table.h"
#include "core/text/strings.h"

namespace hydrales {

namespace {

// Uses long long, so the squares of large pixel offsets do not overflow int.
long long squared(Point a, Point b) {
    const long long dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Visits the recorded points of every analysis in row order, each in the order anion, diamond,
// cation, as the window's searches try them.
template <class Visit>
void each_point(const PiperLayout& layout, const PiperGeometryOptions& geometry, Visit visit) {
    // In a mirrored ternary the cation point records under 'A'. Ternaire has no anion frame, so no
    // real anion point shares that letter.
    const char cation = piper_cation_letter(geometry);
    for (const PiperPlacement& pl : layout.placements) {
        if (pl.anion) visit(PiperPick{pl.row, 'A', *pl.anion});
        if (pl.diamond) visit(PiperPick{pl.row, 'B', *pl.diamond});
        if (pl.cation) visit(PiperPick{pl.row, cation, *pl.cation});
    }
}

std::string cell_of(const AnalysisTable& table, int row, const char* header) {
    const int col = table.find_column(header);
    // An absent column or a row outside 1..analysis_count gives an empty string, so the panel
    // texts can still be built.
    return col >= 0 && row >= 1 && row <= table.analysis_count() ? table.cell(row, col) : "";
}

}  // namespace

char piper_cation_letter(const PiperGeometryOptions& geometry) {
    return geometry.mode == PiperMode::Ternaire && geometry.mirror ? 'A' : 'C';
}

std::optional<PiperPick> piper_nearest_point(const PiperLayout& layout,
                                             const PiperGeometryOptions& geometry, Point press,
                                             long long limit_sq) {
    std::optional<PiperPick> best;
    // Starting from the limit rejects a point exactly at limit_sq; the default of 500000 is about
    // 707 pixels.
    long long best_sq = limit_sq;
    each_point(layout, geometry, [&](const PiperPick& p) {
        const long long d = squared(p.at, press);
        if (d < best_sq) {
            best_sq = d;
            best = p;
        }
    });
    return best;
}

LabelArray& piper_label_array(DiagramLabels& labels, char letter) {
    // Any letter other than 'A' or 'B', 'C' included, selects the cation array.
    return letter == 'A'   ? labels.piper_anions
           : letter == 'B' ? labels.piper_diamond
                           : labels.piper_cations;
}

const LabelArray& piper_label_array(const DiagramLabels& labels, char letter) {
    return piper_label_array(const_cast<DiagramLabels&>(labels), letter);
}

std::optional<PiperPick> piper_label_pick(const PiperLayout& layout,
                                          const PiperGeometryOptions& geometry,
                                          const DiagramLabels& labels, const DiagramScale& scale,
                                          Point press) {
    std::optional<PiperPick> best;
    // The threshold is fixed: a squared distance below 1000, about 31.6 pixels.
    long long best_sq = 1000;
    each_point(layout, geometry, [&](const PiperPick& p) {
        Point target = p.at;
        // Rows above kMaxLabelIndex have no label record and are measured to the point itself.
        if (p.row <= kMaxLabelIndex) {
            const LabelRecord& rec = piper_label_array(labels, p.letter)[p.row];
            if (rec.moved) target = {scale.toPixels(rec.label_x), scale.toPixels(rec.label_y)};
        }
        const long long d = squared(target, press);
        if (d < best_sq) {
            best_sq = d;
            best = p;
        }
    });
    return best;
}

bool piper_move_label(DiagramLabels& labels, const PiperPick& pick, const DiagramScale& scale,
                      Point release) {
    // Row 0 and rows without a label record cannot be moved.
    if (pick.row < 1 || pick.row > kMaxLabelIndex) return false;
    LabelRecord& rec = piper_label_array(labels, pick.letter)[pick.row];
    // The release is compared with where the label was shown at the press, so a click without a
    // drag changes nothing.
    const Point pressed =
        rec.moved ? Point{scale.toPixels(rec.label_x), scale.toPixels(rec.label_y)} : pick.at;
    if (release == pressed) return false;
    // The point is stored in pixels as it stands, while the label position is stored in logical
    // units.
    rec.point_x = pick.at.x;
    rec.point_y = pick.at.y;
    rec.label_x = scale.fromPixels(release.x);
    rec.label_y = scale.fromPixels(release.y);
    rec.letter = pick.letter;
    rec.moved = true;
    return true;
}

bool piper_move_legend(PiperOptions& options, const DiagramScale& scale, Point release) {
    const int x = scale.fromPixels(release.x), y = scale.fromPixels(release.y);
    // The check runs on logical units after conversion, with inclusive bounds: 1000 passes, 1001
    // fails.
    if (x < 0 || x > 1000 || y < 0 || y > 1000) return false;
    options.legend_x = x;
    options.legend_y = y;
    return true;
}

int piper_reset_labels(DiagramLabels& labels) {
    int moved = 0;
    // Moved labels are counted before each array is cleared, so the return value covers the state
    // before the reset.
    for (LabelArray* a : {&labels.piper_anions, &labels.piper_diamond, &labels.piper_cations}) {
        moved += a->moved_count();
        a->clear_moved();
    }
    return moved;
}

std::string piper_label_pick_text(const AnalysisTable& table, const PiperPick& pick) {
    // The diamond's record letter 'B' is shown as 'L'; for example, row 7 named S1 gives "L 7 S1".
    const char shown = pick.letter == 'B' ? 'L' : pick.letter;
    return std::string(1, shown) + " " + std::to_string(pick.row) + " " +
           cell_of(table, pick.row, "Nom");
}

std::string piper_point_pick_text(const AnalysisTable& table, const PiperPick& pick) {
    // Only the Balance cell is trimmed; the name is used as stored.
    return std::to_string(pick.row) + " " + cell_of(table, pick.row, "Nom") + " " +
           std::string(trim(cell_of(table, pick.row, "Balance")));
}

std::vector<int> piper_rows_in_selection(const BatchSelection& selection,
                                         const PlotSurface& surface, const PiperLayout& layout,
                                         const PiperGeometryOptions& geometry) {
    // The selection reads the positions of the drawing's records: anions, diamond, cations.
    auto anions = std::make_unique<PlottedPointArray>();
    auto diamond = std::make_unique<PlottedPointArray>();
    auto cations = std::make_unique<PlottedPointArray>();
    const char cation = piper_cation_letter(geometry);
    for (const PiperPlacement& pl : layout.placements) {
        // Row 0 and rows at or past PlottedPointArray::kSize have no slot and cannot be selected.
        if (pl.row < 1 || pl.row >= PlottedPointArray::kSize) continue;
        if (pl.anion) anions->record(pl.row, pl.anion->x, pl.anion->y, 'A');
        if (pl.diamond) diamond->record(pl.row, pl.diamond->x, pl.diamond->y, 'B');
        if (pl.cation) cations->record(pl.row, pl.cation->x, pl.cation->y, cation);
    }
    const PlottedPointArray* arrays[] = {anions.get(), diamond.get(), cations.get()};
    // The three heap arrays are released when this function returns.
    return selection.rows_inside(surface, arrays);
}

}  // namespace hydrales
