/*
 * Applies the side effects of a replacing import once the new table is in place. Legend texts
 * become the group legends, the Schoeller and Stiff selection columns are refilled from row 1, and
 * the moved-label records are cleared.
 */
#include "core/exchange/import_effects.h"

#include <algorithm>

#include "core/groups/selection_columns.h"
#include "core/table/analysis_table.h"

namespace hydrales {

namespace {
constexpr int kSchoellerAllBelow = 14;
constexpr int kStiffAllBelow = 40;
constexpr int kXyLabelsUpTo = 50;
}  // namespace

ImportEffects apply_import_effects(Dataset& doc, const std::vector<std::string>& legend_texts,
                                   bool mark_small_tables) {
    ImportEffects fx;
    const int n = doc.table.analysis_count();
    GroupDocument groups = doc.groups();
    // Legend g takes text g - 1, and texts past kGroupCount are dropped.
    const int count = std::min<int>(static_cast<int>(legend_texts.size()), kGroupCount);
    for (int g = 1; g <= count; ++g) doc.legend.set_legend(g, legend_texts[g - 1]);
    fx.legends_written = count;
    // spread_legend runs only when at least one legend text was written.
    if (count > 0) spread_legend(groups);

    // With 14 analyses both flags hold, with 20 only stiff_all holds, and with 0 neither holds,
    // even when mark_small_tables is set.
    const bool schoeller_all = mark_small_tables && n > 0 && n <= kSchoellerAllBelow;
    const bool stiff_all = mark_small_tables && n > 0 && n <= kStiffAllBelow;
    if (doc.table.find_column("Schoeller") >= 0) {
        fill_schoeller_column(doc.table, doc.schoeller, 1, schoeller_all);
        fx.schoeller_marked = doc.schoeller.entries_in_use;
    }
    if (doc.table.find_column("Stiff") >= 0) {
        fill_stiff_column(doc.table, doc.stiff, 1, stiff_all);
        fx.stiff_marked = doc.stiff.entries_in_use;
    }
    doc.labels = DiagramLabels{};
    // Set only past 50 analyses; exactly 50 keeps the current choice.
    fx.reset_xy_label_choice = n > kXyLabelsUpTo;
    return fx;
}

}  // namespace hydrales
