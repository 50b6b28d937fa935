/*
 * Fills the Schoeller and XY style grids with their default cells, lists the XY variables a
 * table's headers offer, and keeps one diagram's label records in a lazily allocated array. The
 * grids are TextGrid rows of text cells with headers in row 0. The label array stays empty until a
 * writable record is asked for; const reads and comparison treat an empty array as all-default
 * records.
 */
#include "core/diagrams/diagram_settings.h"

#include <algorithm>
#include <cassert>

#include "core/table/analysis_table.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

// Default line colours (R, G, B) of the Schoeller slots 1..14; later slots are black.
constexpr std::array<Rgb, 14> kSchoellerColours = {{{152, 60, 3},
                                                    {5, 88, 30},
                                                    {120, 125, 13},
                                                    {5, 61, 190},
                                                    {136, 6, 151},
                                                    {139, 12, 44},
                                                    {0, 145, 137},
                                                    {252, 130, 53},
                                                    {105, 48, 30},
                                                    {180, 85, 43},
                                                    {105, 31, 190},
                                                    {236, 6, 151},
                                                    {239, 6, 44},
                                                    {100, 75, 137}}};

// One default reference line: its colour and its two end points as the texts stored in the grid
// cells.
struct LineDefault {
    Rgb colour;
    const char *x1, *y1, *x2, *y2;
};

// Rows 1..6 of the reference lines; row 5 is the regression line, row 6 the meteoric line.
constexpr std::array<LineDefault, 6> kLines = {{{{15, 100, 153}, "2", "-7", "1070", "108"},
                                                {{5, 88, 30}, "1", "-7", "535.27", "108"},
                                                {{120, 125, 13}, "1", "-7", "1070", "58"},
                                                {{5, 61, 190}, "1", "7.52", "1070", "68"},
                                                {{136, 6, 151}, "1", "57", "1070", "108"},
                                                {{39, 12, 194}, "1", "108", "1070", "98"}}};

}  // namespace

// kSlots + 1 rows put slot k at row k under the header row; column 0 of the header row stays
// unset.
SchoellerStyleTable::SchoellerStyleTable() : TextGrid(kSlots + 1, 4) {
    set_cell(0, 1, "n");
    set_cell(0, 2, "style tirets");
    set_cell(0, 3, "épaisseur");
    for (int k = 1; k <= kSlots; ++k) {
        // Slots 15..25 take a default-constructed Rgb as their colour.
        const Rgb c = k <= 14 ? kSchoellerColours[static_cast<std::size_t>(k - 1)] : Rgb{};
        set_cell(k, 0, std::to_string(c.to_number()));
        set_cell(k, 1, std::to_string(k));
        // Fifteen styles exist (0..14): later slots start again from the first ones.
        set_cell(k, 2, std::to_string(k % 15));
        set_cell(k, 3, "3");
    }
}

// Columns 3 and 5 of rows 1..6 stay unset; every line gets width "2" and text position "0", "0".
XyLineTable::XyLineTable() : TextGrid(7, 12) {
    const char* headers[] = {"n°", "",   "ep", "?",  "texte", "at",
                             "x1", "y1", "x2", "y2", "xt",    "yt"};
    for (int c = 0; c < 12; ++c) set_cell(0, c, headers[c]);
    for (int r = 1; r <= 6; ++r) {
        const auto& d = kLines[static_cast<std::size_t>(r - 1)];
        set_cell(r, 0, std::to_string(r));
        set_cell(r, 1, std::to_string(d.colour.to_number()));
        set_cell(r, 2, "2");
        set_cell(r, 4, "droite n° " + std::to_string(r));
        set_cell(r, 6, d.x1);
        set_cell(r, 7, d.y1);
        set_cell(r, 8, d.x2);
        set_cell(r, 9, d.y2);
        set_cell(r, 10, "0");
        set_cell(r, 11, "0");
    }
}

std::vector<std::string> xy_variable_items(const AnalysisTable& table) {
    std::vector<std::string> items = {"n", "TDS", "Libellé", "Groupe"};
    const int first = table.find_column("T°C");
    if (first < 0) return items;
    // Headers are kept untrimmed, but one that trims to nothing is left out, so item indices past
    // 3 need not follow columns: with "T°C" at column 10 and column 11 blank, item 5 is column 12.
    for (int c = first; c < table.column_count(); ++c) {
        const std::string_view h = trim_view(table.header(c));
        if (!h.empty()) items.emplace_back(table.header(c));
    }
    return items;
}

std::string xy_variable_item(const AnalysisTable& table, int i) {
    if (i < 0) return {};
    // The four fixed items need no scan of the headers.
    static const char* fixed[] = {"n", "TDS", "Libellé", "Groupe"};
    if (i < 4) return fixed[i];
    // Beyond the fixed items, each call rebuilds the whole list by scanning every header from
    // "T°C" on.
    const auto items = xy_variable_items(table);
    return i < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(i)] : std::string{};
}

LabelRecord& LabelArray::operator[](int i) {
    assert(i >= 0 && i <= kMaxLabelIndex);
    // Any non-const access, even a read, allocates all 10501 records at once, index 0 included.
    // Outside 0..10500 the assert stops debug builds, and at() throws std::out_of_range when
    // asserts are off.
    if (records_.empty()) records_.resize(kMaxLabelIndex + 1);
    return records_.at(static_cast<std::size_t>(i));
}

const LabelRecord& LabelArray::operator[](int i) const {
    assert(i >= 0 && i <= kMaxLabelIndex);
    static const LabelRecord kUntouched;
    // Before allocation every index reads as one shared default record, so reading never
    // allocates.
    if (records_.empty()) return kUntouched;
    return records_.at(static_cast<std::size_t>(i));
}

void LabelArray::clear_moved(int first, int last) {
    if (records_.empty()) return;
    // Clamping keeps the loop inside the array; a first greater than last changes nothing.
    first = std::max(first, 1);
    last = std::min(last, kMaxLabelIndex);
    for (int i = first; i <= last; ++i) records_[static_cast<std::size_t>(i)].moved = false;
}

// Counts over the allocated vector, index 0 included; an array never allocated gives 0.
int LabelArray::moved_count() const {
    return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                          [](const LabelRecord& r) { return r.moved; }));
}

bool LabelArray::operator==(const LabelArray& other) const {
    // Compares through the const operator[], so an unallocated array equals an allocated one whose
    // records are all still default.
    for (int i = 0; i <= kMaxLabelIndex; ++i)
        if (!((*this)[i] == other[i])) return false;
    return true;
}

}  // namespace hydrales
