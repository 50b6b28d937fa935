/*
 * Builds the group legend grid with fixed headers and group numbers, and maps a group text to its
 * legend row.
 */
#include "core/groups/legend_table.h"

#include "core/text/strings.h"

namespace hydrales {

LegendTable::LegendTable() : TextGrid(kGroupCount + 1, 4) {
    set_cell(0, kGroupCol, "Groupe");
    set_cell(0, kLegendCol, "Légende");
    set_cell(0, kFillCol, "Fond");
    set_cell(0, kBorderCol, "Bord");
    for (int g = 1; g <= kGroupCount; ++g) set_cell(g, kGroupCol, std::to_string(g));
}

int LegendTable::row_of_group(std::string_view group_text) const {
    const std::string_view key = trim_view(group_text);
    if (key.empty()) return 0;
    // Starting at 1 keeps the header row from ever matching; rows past kGroupCount are ignored.
    for (int r = 1; r < row_count() && r <= kGroupCount; ++r)
        if (cell(r, kGroupCol) == key) return r;
    return 0;
}

}  // namespace hydrales
