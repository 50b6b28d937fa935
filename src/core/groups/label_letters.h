#pragma once
// The Piper label letters of an analysis: C writes its label in the cation triangle, A in the
// anion triangle, L in the central diamond. A label is shown when its letter is present.
#include <optional>
#include <string>
#include <string_view>

namespace hydrales {

struct LabelLetters {
    /// Rewrites a cell in upper case with only the letters present among C, A, L, in that order.
    static std::string normalise(std::string_view cell);
    /// The double-click cycle: empty, "CAL", "C", "A", "L", "CA", "CL", "AL", empty; any other
    /// content (such as "CLA") comes back unchanged.
    static std::string cycle(std::string_view cell);
    /// A key released in the cell: C, A or L (either case) toggle that letter and normalise;
    /// any other key gives nothing (the caller beeps and keeps the cell).
    static std::optional<std::string> toggle_key(std::string_view cell, char key);
    /// Adds a sub-diagram's letter ('B', the diamond, counts as 'L') and normalises.
    static std::string add(std::string_view cell, char letter);
    /// Removes the first occurrence of a sub-diagram's letter ('B' as 'L') and normalises.
    static std::string remove(std::string_view cell, char letter);
    /// Tells whether the label is shown in the sub-diagram of that letter ('B' as 'L').
    static bool shows(std::string_view cell, char letter);
};

}  // namespace hydrales
