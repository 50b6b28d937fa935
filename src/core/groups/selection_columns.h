#pragma once
// The per-analysis selection columns that put analyses on the diagrams: "Piper" label letters,
// "XY" labels, the "Korjinski", "Stat" and "Phreeq" marks, the Schoeller slots and the Stiff
// positions, with the double-click and whole-column commands of the main table.
#include "core/diagrams/diagram_settings.h"

namespace hydrales {

class AnalysisTable;

/// Double-click on a "Piper" cell: the next label letters of the cycle.
void cycle_piper_cell(AnalysisTable& t, int row);
/// A key typed on a "Piper" cell that is not being edited: C, A or L (either case) toggles that
/// letter and rewrites the cell in the order C, A, L. Returns false for any other key (the
/// caller beeps), leaving the cell as it was.
bool type_piper_key(AnalysisTable& t, int row, char key);
/// Double-click on an "XY" cell: its first field toggles between "oui" and five blanks.
void toggle_xy_cell(AnalysisTable& t, int row);
/// Double-click on a "Korjinski", "Stat" or "Phreeq" cell: toggles between "oui" and empty.
void toggle_yes_cell(AnalysisTable& t, int row, int col);

/// Double-click on a "Schoeller" cell: an empty cell takes the lowest free slot (nothing when
/// all 25 are in use), a filled cell frees its slot. Returns whether anything changed.
bool toggle_schoeller_cell(AnalysisTable& t, SchoellerSettings& s, int row);
/// Whole-column command: slots 1, 2, … up to 25 from the current row on (true), or the
/// column and the slot list emptied (false).
void fill_schoeller_column(AnalysisTable& t, SchoellerSettings& s, int from_row, bool fill);

/// Double-click on a "Stiff" cell: an empty cell is appended as the next position (nothing when
/// all 40 are in use); a filled cell is removed and every later position moves one down, in the
/// list and in the table cells. Returns whether anything changed.
bool toggle_stiff_cell(AnalysisTable& t, StiffSettings& s, int row);
/// Whole-column command: positions 1..40 from the current row on (true), or the column
/// emptied and the count set to 0 (false).
void fill_stiff_column(AnalysisTable& t, StiffSettings& s, int from_row, bool fill);

}  // namespace hydrales
