#pragma once
// The colour choice of a symbol diagram ("couleur", "n && b", "gris", "transparent") and the
// colours it gives a group's symbol and the diagram's texts.
#include "core/groups/group_colour_table.h"

namespace hydrales {

enum class ColourMode { Colour, BlackAndWhite, Grey, Transparent };

/// The mode of the four-item choice's index (0..3); other indices give Colour.
ColourMode colour_mode_from_index(int index);

/// The fill and border actually used for a group whose table colours are `table`.
GroupColour mode_colours(ColourMode mode, const GroupColour& table);

/// A text colour as the mode shows it: black and white turns every colour except pure white
/// into black, grey takes the grey of the colour, the others leave it.
Rgb mode_text_colour(ColourMode mode, Rgb colour);

}  // namespace hydrales
