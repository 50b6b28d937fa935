#pragma once
// The rules of the table view that are logic rather than painting: which cells carry group
// colours and which colour block a header belongs to. The main window paints from these.
#include <string>
#include <vector>

#include "core/table/analysis_table.h"
#include "core/table/colour.h"

namespace hydrales {

/// The colour blocks of the header row.
enum class HeaderBlock {
    FieldMeasures,  ///< "T°C".."c25°C" (bold)
    Cations,        ///< "Ca".."K"
    Anions,         ///< "HCO3".."Br" and "IEB".."Durov_Y_NaK_Ca"
    Identity,       ///< identity columns up to "Groupe" and every column after "Stat"
    Selection,      ///< the remaining selection columns ("Piper".."Stat")
};

/// The block of every column of the table, by the positions of its landmark headers.
std::vector<HeaderBlock> header_blocks(const AnalysisTable& table);

/// Tells whether the header of a block is drawn bold.
inline bool header_is_bold(HeaderBlock b) { return b == HeaderBlock::FieldMeasures; }

/// Tells whether the cell takes its analysis's group fill colour: the "Groupe" column, and
/// column "n" except on the current row, for an analysis whose group cell is a number.
bool cell_takes_group_colour(const AnalysisTable& table, int row, int col, int current_row);

/// The group colour index of an analysis: its group 1..30, 0 for larger numbers.
int group_colour_index(const AnalysisTable& table, int row);

}  // namespace hydrales
