/*
 * Keeps one style row per group in a text grid under a header row, finds a group's row by matching
 * the trimmed group text, and toggles the check-box columns between "x" and empty. analysis_symbol
 * links it to the analysis table. The "Groupe" text of an analysis picks the style row, while the
 * legend's own lookup of the same text picks the colour entry, which the colour mode then adjusts.
 */
#include "core/groups/group_style_table.h"

#include "core/groups/legend_table.h"
#include "core/table/analysis_table.h"
#include "core/text/strings.h"

namespace hydrales {

GroupStyleTable::GroupStyleTable() : TextGrid(kGroupCount + 1, 10) {
    const char* headers[] = {"Gr.",    "Bord",   "Légende", "Affiche", "Taille",
                             "Polyg.", "Penché", "Plein",   "épais.",  "Croix"};
    for (int c = 0; c < 10; ++c) set_cell(0, c, headers[c]);
    // Sides cycle with the group number: group 1 gets 3, group 12 gets 14, group 13 gets 0 and
    // group 16 gets 3 again.
    for (int g = 1; g <= kGroupCount; ++g) {
        set_cell(g, kGroupCol, std::to_string(g));
        set_cell(g, kShownCol, "x");
        set_cell(g, kSizeCol, "9");
        // Triangles, squares, … up to 14 sides, then circles for 0..2, then again.
        set_cell(g, kSidesCol, std::to_string((g + 2) % 15));
        set_cell(g, kFilledCol, "x");
        set_cell(g, kThicknessCol, "2");
    }
}

int GroupStyleTable::row_of_group(std::string_view group_text) const {
    const std::string_view key = trim_view(group_text);
    // Blank text never matches a row, so an analysis without a group gets no style.
    if (key.empty()) return 0;
    for (int r = 1; r < row_count(); ++r)
        if (cell(r, kGroupCol) == key) return r;
    return 0;
}

bool GroupStyleTable::is_set(int row, int col) const {
    return !trim_view(cell(row, col)).empty();
}

bool GroupStyleTable::toggle(int row, int col) {
    if (col != kShownCol && col != kTiltedCol && col != kFilledCol && col != kCrossCol)
        return false;
    // Row 0 holds the headers and is never toggled.
    if (row < 1 || row >= row_count()) return false;
    set_cell(row, col, is_set(row, col) ? "" : "x");
    return true;
}

std::optional<GroupSymbol> analysis_symbol(const AnalysisTable& table, int row,
                                           const GroupStyleTable& styles, const LegendTable& legend,
                                           const GroupColourTable& colours, ColourMode mode) {
    const int group_col = table.find_column("Groupe");
    if (group_col < 0) return std::nullopt;
    const std::string_view group = trim_view(table.cell(row, group_col));
    const int style_row = styles.row_of_group(group);
    // Here a row of 0 means that no style row matched, not the header row.
    if (style_row == 0 || !styles.is_set(style_row, GroupStyleTable::kShownCol))
        return std::nullopt;
    const GroupColour c = mode_colours(mode, colours.at(legend.row_of_group(group)));
    using S = GroupStyleTable;
    return GroupSymbol::from_cells(
        styles.cell(style_row, S::kSizeCol), styles.cell(style_row, S::kSidesCol),
        styles.cell(style_row, S::kTiltedCol), styles.cell(style_row, S::kFilledCol),
        styles.cell(style_row, S::kThicknessCol), styles.cell(style_row, S::kCrossCol), c.fill,
        c.border);
}

}  // namespace hydrales
