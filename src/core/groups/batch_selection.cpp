/*
 * Each diagram resets its records with begin_drawing and fills them with record while it draws.
 * The user's painted dots then select, through rows_inside, the rows whose recorded pixel has the
 * selection colour. The selected rows go to assign_group_to_selection or set_labels, which change
 * the "Groupe", "Piper" or "XY" cells of the document's table and mark the document modified.
 */
#include "core/groups/batch_selection.h"

#include "core/groups/label_letters.h"
#include "core/table/analysis_table.h"
#include "core/text/strings.h"

namespace hydrales {

void PlottedPointArray::begin_drawing() {
    // Only the flag is cleared: positions left from the last drawing are ignored by rows_inside,
    // and moved labels keep their place.
    for (auto& p : points_) p.drawn = false;
}

void PlottedPointArray::record(int i, int x_px, int y_px, char letter) {
    // Goes through the checked operator[], so a row out of range throws std::out_of_range.
    PlottedPoint& p = (*this)[i];
    p.x_px = x_px;
    p.y_px = y_px;
    p.row = i;
    p.letter = letter;
    p.drawn = true;
}

void BatchSelection::paint(PlotSurface& surface, int x_px, int y_px, int pen_px) {
    active_ = true;
    const Pen saved = surface.pen();
    surface.set_pen({colour_, pen_px, PenStyle::Solid, PenMode::Copy});
    surface.move_to(x_px, y_px);
    // A line of zero length drawn with the wide pen leaves a single dot.
    surface.line_to(x_px, y_px);
    surface.set_pen(saved);
    // The colour read back replaces the wanted one, so later calls to covers compare with what the
    // surface really holds; when nothing can be read, the previous colour stays.
    if (const auto read = surface.read_pixel(x_px, y_px)) colour_ = *read;
}

bool BatchSelection::covers(const PlotSurface& surface, int x_px, int y_px) const {
    const auto c = surface.read_pixel(x_px, y_px);
    return c && *c == colour_;
}

std::vector<int> BatchSelection::rows_inside(
    const PlotSurface& surface, std::span<const PlottedPointArray* const> arrays) const {
    std::vector<int> rows;
    // Rows are tried from 1 to 10500 in order, and each is listed once however many of its
    // positions are covered.
    for (int i = 1; i < PlottedPointArray::kSize; ++i) {
        for (const PlottedPointArray* a : arrays) {
            const PlottedPoint& p = (*a)[i];
            if (p.drawn && covers(surface, p.x_px, p.y_px)) {
                rows.push_back(i);
                break;
            }
        }
    }
    return rows;
}

int assign_group_to_selection(GroupDocument& doc, const GroupStyleTable& styles,
                              std::span<const int> rows, int style_row) {
    // Valid style rows run from 1 to row_count() - 1; any other value changes nothing and leaves
    // the document unmodified.
    if (style_row < 1 || style_row >= styles.row_count()) return 0;
    AnalysisTable& t = doc.table;
    const int col = t.column_index("Groupe");
    const std::string number = styles.cell(style_row, GroupStyleTable::kGroupCol);
    int changed = 0;
    for (int r : rows) {
        if (r < 1 || r > t.analysis_count()) continue;
        // row_of_group gives 0 for a group that is not in the style table.
        const int current = styles.row_of_group(t.cell(r, col));
        if (current == 0 || !styles.is_set(current, GroupStyleTable::kShownCol)) continue;
        if (t.cell(r, col) == number) continue;
        t.set_cell(r, col, number);
        ++changed;
    }
    // The document is marked modified even when no row changed.
    doc.modified = true;
    return changed;
}

void set_labels(GroupDocument& doc, StyleWindow caller, std::span<const int> rows, char letter,
                bool show) {
    AnalysisTable& t = doc.table;
    // A Riverside caller returns before any change, so the document is not marked modified.
    if (caller == StyleWindow::Riverside) return;
    if (caller == StyleWindow::Xy && !t.has_column("XY")) return;
    const int col = t.column_index(caller == StyleWindow::Piper ? "Piper" : "XY");
    for (int r : rows) {
        if (r < 1 || r > t.analysis_count()) continue;
        if (caller == StyleWindow::Piper)
            t.set_cell(r, col,
                       show ? LabelLetters::add(t.cell(r, col), letter)
                            : LabelLetters::remove(t.cell(r, col), letter));
        else
            t.set_cell(r, col, show ? "oui" : "");
    }
    doc.modified = true;
}

void set_all_labels(GroupDocument& doc, StyleWindow caller, bool show) {
    AnalysisTable& t = doc.table;
    const bool piper = caller == StyleWindow::Piper;
    // Unlike set_labels, this treats a Riverside caller like XY.
    if (!piper && !t.has_column("XY")) return;
    const int col = t.column_index(piper ? "Piper" : "XY");
    for (int r = 1; r <= t.analysis_count(); ++r)
        t.set_cell(r, col, show ? (piper ? "CAL" : "oui") : "");
    doc.modified = true;
}

}  // namespace hydrales
