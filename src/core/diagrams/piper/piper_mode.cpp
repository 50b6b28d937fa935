/*
 * Readies the table for the ternary mode and keeps the title's mark in step with the groupings;
 * each function edits only what it receives.
 */
#include "core/diagrams/piper/piper_mode.h"

#include "core/table/analysis_table.h"
#include "core/text/strings.h"

namespace hydrales {

bool prepare_ternary_mode(AnalysisTable& table) {
    bool changed = false;
    const int n = table.analysis_count();
    const int group_col = table.find_column("Groupe");
    const int letters_col = table.find_column("Piper");
    // Each cell that is blank after trim gets "1"; nothing is set when the Groupe column is
    // absent.
    for (int r = 1; r <= n; ++r)
        if (group_col >= 0 && trim(table.cell(r, group_col)).empty()) {
            table.set_cell(r, group_col, "1");
            changed = true;
        }
    if (letters_col >= 0) {
        bool any = false;
        // Letters are written only if every Piper cell is blank, so letters in any single row
        // leave the whole column untouched.
        for (int r = 1; r <= n && !any; ++r) any = !trim(table.cell(r, letters_col)).empty();
        if (!any && n > 0) {
            for (int r = 1; r <= n; ++r) table.set_cell(r, letters_col, "CA");
            changed = true;
        }
    }
    return changed;
}

std::string title_for_groupings(std::string title, bool default_groupings) {
    static constexpr std::string_view kMark = " (modifié)";
    const bool marked = title.ends_with(kMark);
    // Both branches test for the mark first, so repeated calls never double it or cut it twice.
    if (default_groupings && marked) title.resize(title.size() - kMark.size());
    if (!default_groupings && !marked) title += kMark;
    return title;
}

}  // namespace hydrales
