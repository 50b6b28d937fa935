#include "core/groups/group_style_table.h"

#include "core/groups/legend_table.h"

namespace hydrales {

GroupStyleTable::GroupStyleTable() : TextGrid(kGroupCount + 1, 10) {
    const char* headers[] = {"Gr.",    "Bord",   "Légende", "Affiche", "Taille",
                             "Polyg.", "Penché", "Plein",   "épais.",  "Croix"};
    for (int c = 0; c < 10; ++c) set_cell(0, c, headers[c]);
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

}  // namespace hydrales
