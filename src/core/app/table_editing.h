#pragma once
// The editing commands of the main table: the two editing modes, the cell entry box and its
// previous-value and result boxes, typing in the table, inserting and deleting analyses, clearing
// cells, filling a column down, copying a column, searching a sample and the whole-column
// questions of the table's mouse commands. The window only forwards its events here and shows
// the result; every question goes through the user prompt.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hydrales {

class AnalysisTable;
class IonTable;
class UserPrompt;
struct GroupDocument;
struct SchoellerSettings;
struct StiffSettings;

/// Cell mode ("Modification par cellule") or global input mode ("Saisie globale").
enum class EditMode { Cell, Global };

/// A rectangle of selected cells, in grid coordinates (row 0 is the header row).
struct CellBlock {
    int top = 1, left = 0, bottom = 1, right = 0;
    bool single() const { return top == bottom && left == right; }
};

/// Which deletion panel was used.
enum class DeleteDirection { Down, Up };

/// The whole-column commands reachable from the table's mouse question, by column.
struct WholeColumnTargets {
    GroupDocument* groups = nullptr;  ///< "Groupe" (nothing is done while null)
    int legend_row = 1;               ///< the current row of the legend grid
    SchoellerSettings* schoeller = nullptr;
    StiffSettings* stiff = nullptr;
    /// The PHREEQC exchange of one analysis: 'O' interactive, 'N' batch. Unset: the user is told
    /// that the exchange is not available.
    std::function<void(int row, char variant)> phreeqc;
};

/// What a mouse question led to.
enum class WholeColumnOutcome { NoQuestion, Unchanged, Changed };

/// Tells whether typed text in column `header` goes through `traite_formule`: always in the
/// measured columns of the catalogue (ions included); in the identity and selection columns
/// never; in computed and extra columns only when the text is a number or an expression.
bool formula_applies(std::string_view header, std::string_view text);

/// Finds the next (forward) or previous analysis after `from_row` whose "Nom" or "Libellé"
/// contains the text, ASCII letters compared in upper case, blanks around the text ignored. An
/// empty text finds nothing.
std::optional<int> search_analysis(const AnalysisTable& table, std::string_view text, int from_row,
                                   bool forward);

/// Writes each analysis's new number into "n", keeping its previous number as the cell's second
/// "|" field (only one: an older number already kept there is dropped).
void renumber_keeping_previous(AnalysisTable& table);

/// The editing state of the main table over one document.
class TableEditor {
  public:
    TableEditor(AnalysisTable& table, bool& modified, const IonTable& ions);

    AnalysisTable& table() { return table_; }
    const AnalysisTable& table() const { return table_; }

    EditMode mode() const { return mode_; }
    /// Switches the mode: cell mode fixes one column; global input mode fixes none and counts
    /// the blank row of an empty table as an analysis.
    void set_mode(EditMode mode);
    /// Tells whether cells of column `col` can be typed into: every column in global input mode,
    /// only "Groupe" in cell mode.
    bool typing_allowed(int col) const;

    int row() const { return row_; }
    int col() const { return col_; }
    /// Makes a cell current: the previous-value box takes its value and the result box empties.
    void select_cell(int row, int col);

    /// The previous-value box: what the current cell held when selected or before the last entry.
    const std::string& previous_value() const { return previous_; }
    /// The result box: what the last entry through `traite_formule` stored.
    const std::string& result_text() const { return result_; }

    /// Enter in the cell entry box: stores the text into the current cell (through
    /// `traite_formule` where it applies).
    void enter_cell(std::string_view text);
    /// A cell of the table was typed into directly (the grid's own editor).
    void cell_typed(int row, int col, std::string text);
    /// Enter in a table cell: its text goes through `traite_formule` where that applies.
    void cell_enter(int row, int col);
    /// Escape or Ctrl+Z in a cell: puts the previous value back. Returns whether it changed.
    bool restore_cell();

    /// "Insérer une analyse": a blank analysis before or after the current one.
    void inserer_analyse(UserPrompt& prompt);
    /// "Supprimer vers le bas" / "haut": the current analysis, or it and all below or above;
    /// then the compute pass, whatever the answer.
    void effacer_analyse(UserPrompt& prompt, DeleteDirection direction);
    /// The Delete key: empties the selected cell or block, after a question where needed.
    bool clear_cells(UserPrompt& prompt, const CellBlock& block);
    /// F9: copies the current cell into every row below. Returns whether anything changed.
    bool fill_down(UserPrompt& prompt, const CellBlock& block);
    /// F8: the text of the whole current column (header first, one trimmed cell per line) when
    /// the user confirms; nothing otherwise.
    std::optional<std::string> copy_column(UserPrompt& prompt, const CellBlock& block) const;
    /// "Tri …" on the current column; shows the reason when nothing could be sorted.
    bool sort_current_column(UserPrompt& prompt, char mode);
    /// "suivant" / "précédent": moves to the matching analysis (column "Libellé" current).
    bool search(std::string_view text, bool forward);

    /// A right or middle button press on column `col` of the current row: asks the column's
    /// question and hands the answer on.
    WholeColumnOutcome whole_column_question(UserPrompt& prompt, int col, bool right_button,
                                             WholeColumnTargets& targets);

    /// The compute pass, run after every deletion (the window installs it).
    std::function<void()> recompute;

  private:
    std::string value_for_previous_box(int row, int col) const;
    void store_typed(int row, int col, std::string_view text, bool through_formula);
    void clamp_current();

    AnalysisTable& table_;
    bool& modified_;
    const IonTable& ions_;
    EditMode mode_ = EditMode::Cell;
    int row_ = 1, col_ = 1;
    std::string previous_, result_;
};

}  // namespace hydrales
