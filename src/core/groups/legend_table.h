#pragma once
// The group legend of the main window: a header row and one row per group 1..30, columns
// "Groupe", "Légende", "Fond", "Bord" (the last two are painted, they hold no text).
#include <string>
#include <string_view>

#include "core/table/text_grid.h"

namespace hydrales {

/// The number of groups an analysis can belong to.
inline constexpr int kGroupCount = 30;

class LegendTable : public TextGrid {
  public:
    /// The fresh legend: headers, group numbers "1".."30", empty legends.
    LegendTable();

    /// Column indices of the legend grid.
    static constexpr int kGroupCol = 0, kLegendCol = 1, kFillCol = 2, kBorderCol = 3;

    /// The legend text of group g (empty when the row does not exist).
    const std::string& legend(int g) const { return cell(g, kLegendCol); }
    void set_legend(int g, std::string text) { set_cell(g, kLegendCol, std::move(text)); }
    /// The row whose "Groupe" text equals the trimmed group text, or 0 when there is none (the
    /// colour entry of an analysis whose group is not listed).
    int row_of_group(std::string_view group_text) const;
};

}  // namespace hydrales
