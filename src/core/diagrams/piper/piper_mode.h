#pragma once
// What the Piper window does to the table when the user turns to the ternary mode.
namespace hydrales {

class AnalysisTable;

/// Gives group "1" to every analysis without a group and, when no analysis has label letters in
/// the "Piper" column, the letters "CA" to all of them, so that the ternary triangle shows every
/// analysis. Returns true when the table changed (the document is then modified).
bool prepare_ternary_mode(AnalysisTable& table);

}  // namespace hydrales
