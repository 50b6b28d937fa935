#include "core/groups/legend_table.h"

namespace hydrales {

LegendTable::LegendTable() : TextGrid(kGroupCount + 1, 4) {
    set_cell(0, kGroupCol, "Groupe");
    set_cell(0, kLegendCol, "Légende");
    set_cell(0, kFillCol, "Fond");
    set_cell(0, kBorderCol, "Bord");
    for (int g = 1; g <= kGroupCount; ++g) set_cell(g, kGroupCol, std::to_string(g));
}

}  // namespace hydrales
