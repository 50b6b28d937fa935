#pragma once
// The fill and border colours of the 30 groups (entry 0: analyses without a listed group).
#include <array>

#include "core/table/colour.h"

namespace hydrales {

/// The colours of one group.
struct GroupColour {
    Rgb fill;
    Rgb border;
};

/// 31 entries indexed 0..30: entry g is group g, entry 0 the colour of no listed group.
class GroupColourTable {
  public:
    static constexpr int kGroups = 30;

    /// A table holding the default colours.
    GroupColourTable() { reset(); }
    /// Puts back the default colours.
    void reset();

    /// The colours of entry g; numbers outside 0..30 give entry 0.
    const GroupColour& at(int g) const { return entries_[in_range(g) ? g : 0]; }
    const Rgb& fill(int g) const { return at(g).fill; }
    const Rgb& border(int g) const { return at(g).border; }
    /// Sets the colours of entry g (0..30); other numbers are ignored.
    void set(int g, GroupColour c) {
        if (in_range(g)) entries_[static_cast<std::size_t>(g)] = c;
    }

  private:
    static constexpr bool in_range(int g) { return g >= 0 && g <= kGroups; }
    std::array<GroupColour, kGroups + 1> entries_{};
};

}  // namespace hydrales
