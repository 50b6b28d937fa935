#pragma once
// Copying conductivities between the computed and the measured columns: the laboratory or field
// value is often missing, and the analyst fills it from the estimate (or the field value from
// the laboratory one) before the BCa correction.
#include <string>

namespace hydrales {

class AnalysisTable;

/// Which column is copied into which.
enum class ConductivityCopy : int {
    ComputedToLab = 0,    ///< "cCALC    => c25Lab"
    ComputedToField = 1,  ///< "cCALC    => c25°C"
    LabToField = 2,       ///< "c25Lab   => c25°C"
};

/// What a copy did.
struct ConductivityCopyResult {
    int copies = 0;       ///< cells written
    int rows = 0;         ///< analyses looked at
    std::string missing;  ///< the header of a missing column (then nothing was copied)
};

/// Copies the source cell text into the target cell of every analysis; with only_if_empty
/// ("que si vide") a target holding anything but spaces is kept. Nothing is copied when either
/// column is missing. The compute pass is not run.
ConductivityCopyResult copy_conductivities(AnalysisTable& table, ConductivityCopy what,
                                           bool only_if_empty);

/// Returns the source and target headers of a copy.
const char* conductivity_copy_source(ConductivityCopy what);
const char* conductivity_copy_target(ConductivityCopy what);

}  // namespace hydrales
