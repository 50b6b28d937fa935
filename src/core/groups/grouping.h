#pragma once
// The grouping commands of the main window and of the legend and style grids, as functions on
// the document's group data, so that the windows, the command line and the tests share them.
// Every change sets the document's modified flag.
#include <cstddef>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/groups/group_colour_table.h"
#include "core/groups/group_style_table.h"
#include "core/groups/legend_table.h"

namespace hydrales {

class AnalysisTable;
struct SchoellerSettings;
struct StiffSettings;

/// What one grouping command changed, so that "Annuler la dernière modification" can put it
/// back. Analyses are found again by their "n" and "Nom", so that rows inserted, deleted or
/// sorted since do not send an old group to the wrong analysis.
struct GroupUndoRecord {
    struct Assignment {
        std::string n, name;
        std::string before, after;  ///< the "Groupe" cell before and after the command
    };
    struct LegendChange {
        int row = 0;
        std::string before, after;
    };
    std::vector<Assignment> groups;
    std::vector<LegendChange> legends;
    bool empty() const { return groups.empty() && legends.empty(); }
};

/// The undo records of the grouping commands, newest last.
class GroupUndoStack {
  public:
    static constexpr std::size_t kDepth = 20;
    void push(GroupUndoRecord record);
    bool empty() const { return records_.empty(); }
    const GroupUndoRecord& top() const { return records_.back(); }
    void pop() { records_.pop_back(); }
    void clear() { records_.clear(); }

  private:
    std::deque<GroupUndoRecord> records_;
};

/// The group data of a document, seen by the grouping commands.
struct GroupDocument {
    AnalysisTable& table;
    LegendTable& legend;
    GroupColourTable& colours;
    GroupStyleTable& piper_styles;
    GroupStyleTable& xy_styles;
    GroupStyleTable& riverside_styles;
    GroupUndoStack& undo;
    bool& modified;
};

/// The three windows that show a copy of the style table.
enum class StyleWindow { Piper, Xy, Riverside };
GroupStyleTable& style_grid(GroupDocument& doc, StyleWindow w);

/// How "Traiter " compares a key with a legend field.
enum class LegendComparison {
    Complete,  ///< "égalité complète"
    Prefix,    ///< "égalité partielle du début"
    Contains,  ///< "légende du groupe inclu dans le nom/libellé"
};

/// Which analyses "Traiter " addresses.
enum class GroupTarget {
    All,         ///< "tous les échantillons"
    Unassigned,  ///< "non affectés à un groupe": analyses whose group is not a listed group
};

/// Folds a key for "majuscule = minuscule": è é ê ë → e, à â ä → a, ù ü → u (and their
/// capitals), then ASCII letters to upper case.
std::string fold_group_key(std::string_view text);

/// Splits a legend at its commas into trimmed fields; empty fields are dropped (an empty field
/// would match every analysis).
std::vector<std::string> legend_fields(std::string_view legend);

/// The group number of a "Groupe" cell: its decimal digits, 0 when there are none.
int group_number(std::string_view cell);
/// Strips every character of a typed "Groupe" cell that is not a digit.
std::string strip_group_cell(std::string_view cell);

// ---- main table -------------------------------------------------------------------------

/// Double-click on a "Groupe" cell: empties it when it holds the current legend row's number,
/// otherwise writes that number.
void toggle_group_cell(GroupDocument& doc, int row, int legend_row);
/// Double-click on a data cell of the main table: "Groupe" as toggle_group_cell, the selection
/// columns ("Piper", "XY", "Korjinski", "Stat", "Phreeq", "Schoeller", "Stiff") toggle or cycle
/// their marks; any other column is left alone. Returns whether the cell changed; a change sets
/// the modified flag.
bool double_click_table_cell(GroupDocument& doc, SchoellerSettings& schoeller, StiffSettings& stiff,
                             int row, int col, int legend_row);
/// Gives every analysis with a non-empty "Nom" (from row 1 to the first empty "Nom") the group
/// of the legend row.
void assign_group_to_named(GroupDocument& doc, int legend_row);
/// Empties the "Groupe" cell of every analysis with a non-empty "Nom" (from row 1 to the first
/// empty "Nom").
void clear_groups_of_named(GroupDocument& doc);

/// The inputs of "Echantillons => Légende".
struct LegendsFromNamesOptions {
    std::string min_count = "2";  ///< the minimum number of analyses per group, as typed
    std::string characters;       ///< leading characters to compare, as typed; empty = all
    bool by_label = false;        ///< keys from "Libellé" instead of "Nom"
    int legend_row = 1;           ///< the current legend row: legends are rewritten from it on
};

struct LegendsFromNamesResult {
    int written = 0;
    int min_count = 0;
    LegendComparison comparison = LegendComparison::Complete;
    std::string message;
};

/// "Echantillons => Légende": proposes a legend per distinct name (or its first characters)
/// shared by at least the minimum number of analyses, written from the current legend row on.
LegendsFromNamesResult legends_from_names(GroupDocument& doc, const LegendsFromNamesOptions& o);

/// "Nom/Libellé => Légende": legend row r receives the "Nom" (or "Libellé") of table row r and
/// that analysis receives group r, for r = 1..30 within the table; the style grids follow.
void names_to_legends(GroupDocument& doc, bool by_label);

/// The options of the "Grouper les échantillons" panel for "Traiter ".
struct AssignFromLegendsOptions {
    bool by_label = false;
    bool fold_case = true;  ///< "majuscule = minuscule"
    LegendComparison comparison = LegendComparison::Complete;
    GroupTarget target = GroupTarget::All;
    bool empty_first = false;  ///< the answer to the question that empties every group first
};

struct AssignFromLegendsResult {
    int correspondences = 0;
    int changes = 0;
    std::string message;
};

/// "Traiter ": every analysis whose key matches a field of a legend gets that legend's group;
/// later legends win.
AssignFromLegendsResult assign_groups_from_legends(GroupDocument& doc,
                                                   const AssignFromLegendsOptions& o);

/// "désaffecter tout (groupe=vide)": empties every "Groupe" cell, undoably.
void unassign_all(GroupDocument& doc);

/// Tells whether "Annuler la dernière modification" has a record that still fits the table.
bool can_undo_grouping(const GroupDocument& doc);
/// Puts back what the last grouping command changed; false (nothing changed) when there is no
/// record or it no longer fits the table (an analysis is gone or was changed since).
bool undo_grouping(GroupDocument& doc);

// ---- legend grid ------------------------------------------------------------------------

/// "Copier": the legends of rows 1..30, one per line (CR LF), stopping before the first empty
/// legend followed by another empty legend.
std::string copy_legends(const LegendTable& legend);
/// "Coller": line k of the text goes into the legend of row legend_row + k; lines past row 30
/// are dropped. Returns the number of legends written.
int paste_legends(GroupDocument& doc, std::string_view text, int legend_row);
/// "Trier": the non-empty legends from the legend row to row 30 are sorted and written back
/// into that same range, the rest of the range emptied.
void sort_legends(GroupDocument& doc, int legend_row);
/// F9 on a legend row: copies its legend into every row below.
void copy_legend_down(GroupDocument& doc, int legend_row);
/// The legend grid lost focus: its numbers and legends go to the three style grids.
void spread_legend(GroupDocument& doc);

// ---- style grids ------------------------------------------------------------------------

/// A style grid lost focus: its rows 1..30 go to the two other grids and its legends to the
/// legend grid.
void spread_style_grid(GroupDocument& doc, StyleWindow from);
/// Double-click on a style cell: toggles "Affiche", "Penché", "Plein" or "Croix".
bool toggle_style_cell(GroupDocument& doc, StyleWindow w, int row, int col);
/// Edits a text cell of a style grid.
void set_style_cell(GroupDocument& doc, StyleWindow w, int row, int col, std::string text);
/// A colour chosen on a "Gr." (fill) or "Bord" (border) cell.
void set_group_colour(GroupDocument& doc, int group, bool border, Rgb colour);
/// F9 on a style cell: the "Gr." or "Bord" colour, or the cell text, copied to every row below.
void copy_style_down(GroupDocument& doc, StyleWindow w, int row, int col);

}  // namespace hydrales
