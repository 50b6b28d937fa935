/*
 * Copies conductivity cell texts from one column to another for every analysis. The two header
 * functions map the ConductivityCopy value to source and target headers, and copy_conductivities
 * looks both up, then walks rows 1 to analysis_count writing each source text into the target
 * cell.
 */
#include "core/chem/conductivity_copy.h"

#include "core/table/analysis_table.h"
#include "core/text/strings.h"

namespace hydrales {

const char* conductivity_copy_source(ConductivityCopy what) {
    return what == ConductivityCopy::LabToField ? "c25Lab" : "cCALC";
}

const char* conductivity_copy_target(ConductivityCopy what) {
    return what == ConductivityCopy::ComputedToLab ? "c25Lab" : "c25°C";
}

ConductivityCopyResult copy_conductivities(AnalysisTable& table, ConductivityCopy what,
                                           bool only_if_empty) {
    ConductivityCopyResult result;
    const int source = table.find_column(conductivity_copy_source(what));
    const int target = table.find_column(conductivity_copy_target(what));
    if (source < 0 || target < 0) {
        result.missing =
            source < 0 ? conductivity_copy_source(what) : conductivity_copy_target(what);
        return result;
    }
    const int n = table.analysis_count();
    result.rows = n;
    for (int r = 1; r <= n; ++r) {
        // A target holding only spaces counts as empty and is overwritten. copies counts only the
        // cells written, while rows counts every analysis looked at.
        if (only_if_empty && !trim_view(table.cell(r, target)).empty()) continue;
        std::string text = table.cell(r, source);
        table.set_cell(r, target, std::move(text));
        ++result.copies;
    }
    return result;
}

}  // namespace hydrales
