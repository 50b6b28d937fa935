/*
 * Holds the fill and border of entries 0..kGroupCount in a fixed array, filled from a packed
 * default table at construction. Every read and write checks the group number first: an
 * out-of-range read falls back to entry 0 and an out-of-range write does nothing, so no call
 * indexes past the array.
 */
#include "core/groups/group_colour_table.h"

namespace hydrales {
namespace {

// Fill then border colour (R, G, B) of entries 0..30.
constexpr std::array<std::array<std::uint8_t, 6>, kGroupCount + 1> kDefaults = {{
    {255, 255, 255, 0, 0, 128},   {255, 115, 50, 112, 50, 3},    {51, 231, 101, 15, 78, 30},
    {255, 229, 61, 130, 115, 13}, {98, 127, 250, 15, 51, 190},   {248, 121, 250, 146, 0, 151},
    {254, 0, 6, 149, 2, 44},      {52, 245, 244, 10, 135, 137},  {50, 255, 115, 3, 112, 50},
    {101, 51, 231, 30, 15, 78},   {71, 145, 209, 13, 130, 115},  {250, 98, 127, 190, 15, 51},
    {6, 254, 0, 44, 149, 2},      {250, 204, 121, 151, 146, 0},  {244, 52, 245, 137, 10, 135},
    {155, 115, 50, 155, 15, 50},  {1, 231, 101, 1, 131, 101},    {155, 229, 61, 155, 129, 61},
    {0, 127, 250, 0, 27, 250},    {148, 121, 250, 148, 21, 250}, {154, 0, 6, 124, 22, 86},
    {255, 15, 50, 112, 50, 3},    {151, 31, 101, 15, 78, 30},    {255, 29, 61, 130, 115, 13},
    {98, 27, 250, 15, 51, 190},   {248, 21, 250, 146, 0, 151},   {254, 100, 6, 149, 2, 44},
    {152, 45, 244, 10, 135, 137}, {50, 55, 115, 3, 112, 50},     {121, 151, 131, 30, 15, 78},
    {71, 145, 209, 13, 130, 115},
}};

}  // namespace

GroupColourTable::GroupColourTable() {
    for (std::size_t g = 0; g < entries_.size(); ++g) {
        // Each default row packs six bytes: the first three become the fill, the last three the
        // border.
        const auto& d = kDefaults[g];
        entries_[g] = {{d[0], d[1], d[2]}, {d[3], d[4], d[5]}};
    }
}

const GroupColour& GroupColourTable::at(int g) const {
    // A negative or too large group, such as -1 or 31 with kGroupCount 30, reads entry 0 rather
    // than failing.
    if (g < 0 || g > kGroupCount) g = 0;
    return entries_[static_cast<std::size_t>(g)];
}

void GroupColourTable::set_fill(int g, Rgb c) {
    // Unlike at, an out-of-range group is ignored rather than redirected, so a bad number cannot
    // overwrite entry 0.
    if (g >= 0 && g <= kGroupCount) entries_[static_cast<std::size_t>(g)].fill = c;
}

void GroupColourTable::set_border(int g, Rgb c) {
    if (g >= 0 && g <= kGroupCount) entries_[static_cast<std::size_t>(g)].border = c;
}

}  // namespace hydrales
