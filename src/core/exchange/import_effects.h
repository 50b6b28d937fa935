#pragma once
// What a replacing import changes in the document beside the table: the legends found under
// the "Groupe" column, the Stiff and Schoeller selections of a small table, the labels the
// user had moved on the analyses that are gone.
#include <string>
#include <vector>

#include "core/exchange/dataset.h"

namespace hydrales {

/// What apply_import_effects did, for the window to follow.
struct ImportEffects {
    int legends_written = 0;
    int stiff_marked = 0;      ///< analyses put on the Stiff diagram
    int schoeller_marked = 0;  ///< analyses given a Schoeller slot
    /// More than 50 analyses: the XY window shows no point label ("rien") until asked.
    bool reset_xy_label_choice = false;
};

/// Applies a replacing import to the rest of the document, once `doc.table` holds the new
/// analyses: the legend texts become the legends of groups 1, 2, … (and of the style grids);
/// the Schoeller and Stiff lists start afresh, every analysis taking a slot when there are at
/// most 14 (Schoeller) or 40 (Stiff) when `mark_small_tables`; the moved-label records of the old
/// table are forgotten, since the same row numbers now hold other analyses.
ImportEffects apply_import_effects(Dataset& doc, const std::vector<std::string>& legend_texts,
                                   bool mark_small_tables = true);

}  // namespace hydrales
