#pragma once
// The drawing style of each group on the symbol diagrams (Piper and ternary, XY, Riverside):
// a header row and rows 1..30, ten text columns.
#include <optional>
#include <string_view>

#include "core/diagrams/drawing_helpers.h"
#include "core/groups/colour_mode.h"
#include "core/table/text_grid.h"

namespace hydrales {

class AnalysisTable;
class LegendTable;

class GroupStyleTable : public TextGrid {
  public:
    /// The fresh style table: headers and the default style of each group.
    GroupStyleTable();

    /// Column indices, in the order of the grid.
    static constexpr int kGroupCol = 0, kBorderCol = 1, kLegendCol = 2, kShownCol = 3, kSizeCol = 4,
                         kSidesCol = 5, kTiltedCol = 6, kFilledCol = 7, kThicknessCol = 8,
                         kCrossCol = 9;

    /// The row whose "Gr." text equals the trimmed group text, or 0 when there is none.
    int row_of_group(std::string_view group_text) const;
    /// Tells whether a check-box column ("Affiche", "Penché", "Plein", "Croix") holds a mark.
    bool is_set(int row, int col) const;
    /// Toggles a check-box cell between "x" and empty; returns false for any other column.
    bool toggle(int row, int col);
};

/// The symbol of an analysis on a symbol diagram: none when its trimmed "Groupe" text is not a
/// group of the style table or that group is hidden; otherwise the row's style in the colours
/// the mode gives the group's colour entry (found through the legend's "Groupe" column).
std::optional<GroupSymbol> analysis_symbol(const AnalysisTable& table, int row,
                                           const GroupStyleTable& styles, const LegendTable& legend,
                                           const GroupColourTable& colours, ColourMode mode);

}  // namespace hydrales
