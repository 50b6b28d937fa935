/*
 * Carries out the double-click, key and whole-column commands on the selection columns of an
 * AnalysisTable, finding each column by its header name and writing only rows 1..analysis_count.
 * Piper, XY and the yes/no columns change only the cell. Schoeller and Stiff also keep a settings
 * list of {text, row} entries with a count entries_in_use, which these functions update together
 * with the cells so both stay in step. Schoeller entries sit at the index of their slot number;
 * Stiff entries are packed from index 0.
 */
#include "core/groups/selection_columns.h"

#include <string>

#include "core/groups/label_letters.h"
#include "core/table/analysis_table.h"
#include "core/table/cells.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

bool valid_row(const AnalysisTable& t, int row) {
    return row >= 1 && row <= t.analysis_count();
}

}  // namespace

void cycle_piper_cell(AnalysisTable& t, int row) {
    if (!valid_row(t, row)) return;
    const int col = t.column_index("Piper");
    t.set_cell(row, col, LabelLetters::cycle(t.cell(row, col)));
}

bool type_piper_key(AnalysisTable& t, int row, char key) {
    if (!valid_row(t, row)) return false;
    const int col = t.column_index("Piper");
    const auto next = LabelLetters::toggle_key(t.cell(row, col), key);
    if (!next) return false;
    t.set_cell(row, col, *next);
    return true;
}

void toggle_xy_cell(AnalysisTable& t, int row) {
    if (!valid_row(t, row)) return;
    const int col = t.column_index("XY");
    const std::string& cell = t.cell(row, col);
    // The cell may hold further fields after a comma; only the first one is the label flag.
    const auto comma = cell.find(',');
    const std::string first = cell.substr(0, comma);
    const std::string rest = comma == std::string::npos ? "" : cell.substr(comma);
    // Example: "oui,3" becomes "     ,3", and an empty cell or one without "oui" becomes "oui"
    // followed by its other fields.
    t.set_cell(row, col, (trim_view(first) == "oui" ? "     " : "oui") + rest);
}

void toggle_yes_cell(AnalysisTable& t, int row, int col) {
    // col comes from the caller, so unlike the columns found by name it is bounds-checked.
    if (!valid_row(t, row) || col < 0 || col >= t.column_count()) return;
    t.set_cell(row, col, trim_view(t.cell(row, col)) == "oui" ? "" : "oui");
}

bool toggle_schoeller_cell(AnalysisTable& t, SchoellerSettings& s, int row) {
    if (!valid_row(t, row)) return false;
    const int col = t.column_index("Schoeller");
    const std::string_view cell = trim_view(t.cell(row, col));
    if (cell.empty()) {
        // A free entry is one whose text is blank, and the lowest one is taken: with slots 1 and 3
        // in use the cell gets "2".
        if (s.entries_in_use >= SchoellerStyleTable::kSlots) return false;
        for (int k = 0; k < SchoellerStyleTable::kSlots; ++k) {
            auto& e = s.entries[static_cast<std::size_t>(k)];
            if (!trim_view(e.text).empty()) continue;
            e = {std::to_string(k + 1), row};
            t.set_cell(row, col, e.text);
            ++s.entries_in_use;
            return true;
        }
        return false;
    }
    const long long slot = cell_integer(cell);
    // A number outside 1..kSlots only clears the cell, and the function still reports a change.
    if (slot >= 1 && slot <= SchoellerStyleTable::kSlots) {
        auto& e = s.entries[static_cast<std::size_t>(slot - 1)];
        if (!trim_view(e.text).empty()) {
            e = {};
            if (s.entries_in_use > 0) --s.entries_in_use;
        }
    }
    t.set_cell(row, col, "");
    return true;
}

void fill_schoeller_column(AnalysisTable& t, SchoellerSettings& s, int from_row, bool fill) {
    const int col = t.column_index("Schoeller");
    // All cells and entries are cleared first, so numbering starts from 1 whatever the column
    // held.
    for (int r = 1; r <= t.analysis_count(); ++r) t.set_cell(r, col, "");
    s.entries = {};
    s.entries_in_use = 0;
    if (!fill) return;
    // Rows below 1 are clamped to 1, and numbering stops at kSlots or at the last analysis.
    for (int r = std::max(from_row, 1);
         r <= t.analysis_count() && s.entries_in_use < SchoellerStyleTable::kSlots; ++r) {
        const std::string text = std::to_string(s.entries_in_use + 1);
        s.entries[static_cast<std::size_t>(s.entries_in_use)] = {text, r};
        t.set_cell(r, col, text);
        ++s.entries_in_use;
    }
}

bool toggle_stiff_cell(AnalysisTable& t, StiffSettings& s, int row) {
    if (!valid_row(t, row)) return false;
    const int col = t.column_index("Stiff");
    const std::string_view cell = trim_view(t.cell(row, col));
    if (cell.empty()) {
        if (s.entries_in_use >= StiffSettings::kPositions) return false;
        const std::string text = std::to_string(s.entries_in_use + 1);
        s.entries[static_cast<std::size_t>(s.entries_in_use)] = {text, row};
        t.set_cell(row, col, text);
        ++s.entries_in_use;
        return true;
    }
    // The entry is found by its table row, so that a cell edited by hand cannot remove
    // another analysis's position.
    int found = -1;
    for (int k = 0; k < s.entries_in_use; ++k)
        if (s.entries[static_cast<std::size_t>(k)].row == row) found = k;
    t.set_cell(row, col, "");
    // A cell with no matching entry is only cleared, which still counts as a change.
    if (found < 0) return true;
    // Example: entries at rows 4, 7, 9 numbered 1, 2, 3; removing row 7 moves row 9's entry to
    // index 1 and rewrites its cell as "2".
    for (int k = found; k + 1 < s.entries_in_use; ++k) {
        auto& e = s.entries[static_cast<std::size_t>(k)];
        e = s.entries[static_cast<std::size_t>(k + 1)];
        e.text = std::to_string(k + 1);
        if (valid_row(t, e.row)) t.set_cell(e.row, col, e.text);
    }
    --s.entries_in_use;
    // The vacated last entry is reset so the list beyond entries_in_use stays empty.
    s.entries[static_cast<std::size_t>(s.entries_in_use)] = {};
    return true;
}

void fill_stiff_column(AnalysisTable& t, StiffSettings& s, int from_row, bool fill) {
    const int col = t.column_index("Stiff");
    for (int r = 1; r <= t.analysis_count(); ++r) t.set_cell(r, col, "");
    // Same reset-then-fill as the Schoeller column, with positions packed from index 0.
    s.entries = {};
    s.entries_in_use = 0;
    if (!fill) return;
    for (int r = std::max(from_row, 1);
         r <= t.analysis_count() && s.entries_in_use < StiffSettings::kPositions; ++r) {
        const std::string text = std::to_string(s.entries_in_use + 1);
        s.entries[static_cast<std::size_t>(s.entries_in_use)] = {text, r};
        t.set_cell(r, col, text);
        ++s.entries_in_use;
    }
}

}  // namespace hydrales
