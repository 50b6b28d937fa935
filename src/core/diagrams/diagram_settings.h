#pragma once
// The settings the diagram windows keep between sessions and the dataset file stores: titles,
// style grids, selection lists and the positions of labels the user moved. The windows give
// these values their meaning; here they are plain data with the windows' defaults.
#include <array>
#include <string>
#include <vector>

#include "core/diagrams/xy/xy_axes.h"
#include "core/groups/group_style_table.h"
#include "core/table/colour.h"
#include "core/table/text_grid.h"

namespace hydrales {

class AnalysisTable;

/// The Piper window's titles and its group style grid.
struct PiperSettings {
    std::string title = "Diagramme de Piper";
    std::string second_title;
    std::string cation_title = "Cations";
    std::string anion_title = "Anions";
    GroupStyleTable styles;
    bool operator==(const PiperSettings&) const = default;
};

/// One entry of a selection list: the entry's text and the table row of its analysis.
struct SelectionEntry {
    std::string text;
    int row = 0;
    bool operator==(const SelectionEntry&) const = default;
};

/// The Schoeller line-style grid: a header row ("", "n", "style tirets", "épaisseur") and one
/// row per slot 1..25 (line colour as its stored number, table row, style number, width).
class SchoellerStyleTable : public TextGrid {
  public:
    SchoellerStyleTable();
    static constexpr int kSlots = 25;
};

/// The Schoeller window's title, line styles and slot list.
struct SchoellerSettings {
    std::string title = "Lieu";
    SchoellerStyleTable styles;
    std::array<SelectionEntry, SchoellerStyleTable::kSlots> entries{};
    int entries_in_use = 0;
    bool operator==(const SchoellerSettings&) const = default;
};

/// The Stiff window's title, its four colours and its position list.
struct StiffSettings {
    static constexpr int kPositions = 40;
    std::string title = "Lieu";
    Rgb polygon_border{10, 32, 135};
    Rgb polygon_fill{128, 255, 255};
    Rgb frames{1, 125, 135};
    Rgb names{5, 9, 135};
    std::array<SelectionEntry, kPositions> entries{};
    int entries_in_use = 0;
    bool operator==(const StiffSettings&) const = default;
};

/// The XY reference lines: headers "n°", "" (colour), "ep", "?", "texte", "at", "x1", "y1",
/// "x2", "y2", "xt", "yt"; rows 1..6 one line each.
class XyLineTable : public TextGrid {
  public:
    XyLineTable();
};

/// The XY window's axis titles, chosen variables (list indices, −1 for none) and grids.
struct XySettings {
    std::string x_title = "X";
    std::string y_title = "Y";
    int x_index = -1;
    int y_index = -1;
    XyAxisTable axes;
    GroupStyleTable styles;
    XyLineTable lines;
    bool operator==(const XySettings&) const = default;
};

/// The items of the XY window's variable lists for a table: "n", "TDS", "Libellé", "Groupe",
/// then every header from "T°C" to the last column whose trimmed text is not empty.
std::vector<std::string> xy_variable_items(const AnalysisTable& table);
/// The item at index i of those lists, or empty when i is outside them.
std::string xy_variable_item(const AnalysisTable& table, int i);

/// The highest analysis index a label record can belong to.
inline constexpr int kMaxLabelIndex = 10500;

/// Where the label of one point sits: the point (pixel or logical units by diagram), the label
/// position the user chose, the point's letter and whether the label was moved.
struct LabelRecord {
    int point_x = 0, point_y = 0;
    int label_x = 0, label_y = 0;
    char letter = ' ';
    bool moved = false;
    bool operator==(const LabelRecord&) const = default;
};

/// One label record per analysis index 1..10500 (index 0 unused). The records are allocated on
/// the first change, so that a document without labels costs nothing.
class LabelArray {
  public:
    /// The record of index i (1..10500); other indices are a programming error.
    LabelRecord& operator[](int i);
    const LabelRecord& operator[](int i) const;
    /// Clears the moved flag of indices first..last (clamped to 1..10500).
    void clear_moved(int first = 1, int last = kMaxLabelIndex);
    /// The number of records whose label was moved.
    int moved_count() const;
    /// Tells whether both arrays hold the same records.
    bool operator==(const LabelArray& other) const;

  private:
    std::vector<LabelRecord> records_;
};

/// The moved labels of the Piper sub-diagrams and of the XY diagram.
struct DiagramLabels {
    LabelArray piper_anions;
    LabelArray piper_diamond;
    LabelArray piper_cations;
    LabelArray xy;
    bool operator==(const DiagramLabels&) const = default;
};

}  // namespace hydrales
