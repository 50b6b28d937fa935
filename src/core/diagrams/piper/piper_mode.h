#pragma once
// What the Piper window does to the table when the user turns to the ternary mode.
#include <string>

namespace hydrales {

class AnalysisTable;

/// Gives group "1" to every analysis without a group and, when no analysis has label letters in
/// the "Piper" column, the letters "CA" to all of them, so that the ternary triangle shows every
/// analysis. Returns true when the table changed (the document is then modified).
bool prepare_ternary_mode(AnalysisTable& table);

/// The title as the groupings leave it: " (modifié)" appended once when a grouping is not the
/// default one, removed when both are back to the defaults.
std::string title_for_groupings(std::string title, bool default_groupings);

}  // namespace hydrales
