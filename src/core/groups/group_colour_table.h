#pragma once
// The fill and border colours of the groups: entry g is group g, entry 0 the colours of an
// analysis without a listed group.
#include <array>

#include "core/groups/legend_table.h"
#include "core/table/colour.h"

namespace hydrales {

struct GroupColour {
    Rgb fill;
    Rgb border;
    bool operator==(const GroupColour&) const = default;
};

class GroupColourTable {
  public:
    /// The default colours of entries 0..30.
    GroupColourTable();

    /// The colours of group g; numbers outside 0..30 give entry 0.
    const GroupColour& at(int g) const;
    Rgb fill(int g) const { return at(g).fill; }
    Rgb border(int g) const { return at(g).border; }
    /// Sets the colours of group g (0..30; other numbers are ignored).
    void set_fill(int g, Rgb c);
    void set_border(int g, Rgb c);

    bool operator==(const GroupColourTable&) const = default;

  private:
    std::array<GroupColour, kGroupCount + 1> entries_;
};

}  // namespace hydrales
