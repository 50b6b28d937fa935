/*
 * Derives view decisions from the table. header_blocks marks the column ranges between landmark
 * headers, and the two group functions read each analysis's group cell.
 */
#include "core/table/view_rules.h"

#include "core/table/cells.h"
#include "core/text/strings.h"

namespace hydrales {

std::vector<HeaderBlock> header_blocks(const AnalysisTable& t) {
    std::vector<HeaderBlock> blocks(static_cast<std::size_t>(t.column_count()), HeaderBlock::Identity);
    auto mark = [&](const char* from, const char* to, HeaderBlock b) {
        const int a = t.find_column(from), z = t.find_column(to);
        // A missing landmark or a reversed pair leaves that range as Identity; where ranges
        // overlap, a later call overwrites an earlier one.
        if (a < 0 || z < a) return;
        for (int c = a; c <= z; ++c) blocks[static_cast<std::size_t>(c)] = b;
    };
    mark("Piper", "Stat", HeaderBlock::Selection);
    mark("T°C", "c25°C", HeaderBlock::FieldMeasures);
    mark("Ca", "K", HeaderBlock::Cations);
    mark("HCO3", "Br", HeaderBlock::Anions);
    mark("IEB", "Durov_Y_NaK_Ca", HeaderBlock::Anions);
    return blocks;
}

bool cell_takes_group_colour(const AnalysisTable& t, int row, int col, int current_row) {
    if (row < 1 || row > t.analysis_count()) return false;
    const int g = t.group_column();
    const bool in_group_col = g >= 0 && col == g;
    // On the current row, column n keeps its normal look.
    const bool in_number_col = col == 0 && row != current_row;
    if (!in_group_col && !in_number_col) return false;
    const std::string_view cell = trim_view(t.cell(row, g));
    return !cell.empty() && is_number(cell);
}

int group_colour_index(const AnalysisTable& t, int row) {
    const int g = cell_integer(t.cell(row, t.group_column()));
    // Example: group "12" gives 12, and "45" gives 0.
    return (g >= 1 && g <= 30) ? g : 0;
}

}  // namespace hydrales
