/*
 * Maps a choice index to a ColourMode and turns a group's table colours or a text colour into the
 * ones that mode draws; Colour and Transparent return every colour as given.
 */
#include "core/groups/colour_mode.h"

#include "core/diagrams/drawing_helpers.h"

namespace hydrales {

// Index 0 and any index outside 1..3, such as -1 or 4, give Colour.
ColourMode colour_mode_from_index(int index) {
    switch (index) {
        case 1:
            return ColourMode::BlackAndWhite;
        case 2:
            return ColourMode::Grey;
        case 3:
            return ColourMode::Transparent;
        default:
            return ColourMode::Colour;
    }
}

GroupColour mode_colours(ColourMode mode, const GroupColour& table) {
    switch (mode) {
        case ColourMode::BlackAndWhite:
            // Every group gets this same fill and border, whatever its table entry holds.
            return {{255, 255, 255}, {0, 0, 0}};
        case ColourMode::Grey:
            return {greyOf(table.fill), {0, 0, 0}};
        case ColourMode::Colour:
        case ColourMode::Transparent:
            break;
    }
    return table;
}

Rgb mode_text_colour(ColourMode mode, Rgb colour) {
    switch (mode) {
        case ColourMode::BlackAndWhite:
            return colour == Rgb{255, 255, 255} ? colour : Rgb{0, 0, 0};
        case ColourMode::Grey:
            return greyOf(colour);
        case ColourMode::Colour:
        case ColourMode::Transparent:
            break;
    }
    return colour;
}

}  // namespace hydrales
