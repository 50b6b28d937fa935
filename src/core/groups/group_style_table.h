#pragma once
// The drawing style of each group on the symbol diagrams (Piper and ternary, XY, Riverside):
// a header row and rows 1..30, ten text columns.
#include "core/table/text_grid.h"

namespace hydrales {

class GroupStyleTable : public TextGrid {
  public:
    /// The fresh style table: headers and the default style of each group.
    GroupStyleTable();

    /// Column indices, in the order of the grid.
    static constexpr int kGroupCol = 0, kBorderCol = 1, kLegendCol = 2, kShownCol = 3, kSizeCol = 4,
                         kSidesCol = 5, kTiltedCol = 6, kFilledCol = 7, kThicknessCol = 8,
                         kCrossCol = 9;
};

}  // namespace hydrales
