/*
 * Carries out the main table's editing commands for a TableEditor that holds references to the
 * document's table, its modified flag and the ion table. Most commands first clamp the current
 * cell (row_, col_) into the grid. After a command that moves the cursor or rewrites rows,
 * select_cell refreshes the previous-value and result boxes. Typed text is stored either as typed
 * or through traite_formule; formula_applies chooses by the column's catalogue kind. Questions and
 * messages go through the UserPrompt passed in. Its one-letter answers ('O', 'N' or anything else,
 * which cancels) choose the branch taken.
 */
#include "core/app/table_editing.h"

#include <algorithm>

#include "core/app/user_prompt.h"
#include "core/chem/composite_cell.h"
#include "core/chem/formula.h"
#include "core/diagrams/diagram_settings.h"
#include "core/groups/grouping.h"
#include "core/groups/selection_columns.h"
#include "core/i18n/message_catalogue.h"
#include "core/table/analysis_table.h"
#include "core/table/cells.h"
#include "core/table/parameter_catalogue.h"
#include "core/table/sort.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

// Raises only a–z. Every other byte, accented letters included, is left unchanged, so a search for
// "é" does not match "É".
std::string upper_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string msg(int n) {
    return message_text(n);
}

// "<n>  <Nom>" of a row, as the insert and delete questions name an analysis.
std::string analysis_tag(const AnalysisTable& t, int row) {
    return "<" + t.cell(row, 0) + ">  <" + t.cell(row, 1) + ">";
}

// The number of analyses the whole-column commands address (an empty table none).
int analysis_rows(const AnalysisTable& t) {
    return t.analysis_count();
}

}  // namespace

// The first catalogue column whose header equals the trimmed header decides by its kind. Example:
// "12.5" in a computed column evaluates, so it goes through traite_formule; "abc" does not, so it
// is stored as typed.
bool formula_applies(std::string_view header, std::string_view text) {
    const std::string_view h = trim_view(header);
    for (const auto& column : standard_columns()) {
        if (column.header != h) continue;
        switch (column.kind) {
            case ColumnKind::Measured:
                return true;
            case ColumnKind::Identity:
            case ColumnKind::Selection:
                return false;
            case ColumnKind::Computed:
                return evaluate_expression(text).has_value();
        }
    }
    // A header absent from the catalogue gets the same test as a computed column.
    return evaluate_expression(text).has_value();
}

std::optional<int> search_analysis(const AnalysisTable& table, std::string_view text, int from_row,
                                   bool forward) {
    // An empty key has to stop here: std::string::find("") returns 0, so every row would match.
    const std::string key = upper_ascii(trim_spaces(text));
    if (key.empty()) return std::nullopt;
    auto matches = [&](int r) {
        return upper_ascii(table.cell(r, 1)).find(key) != std::string::npos ||
               upper_ascii(table.cell(r, 2)).find(key) != std::string::npos;
    };
    // Row 0 is the header, so neither direction goes below row 1, and the search does not wrap
    // around.
    const int last = table.row_count() - 1;
    if (forward) {
        // Starting at max(from_row + 1, 1) keeps the header row out when from_row is 0 or
        // negative. Example: from_row 5 on a 9-row grid tests rows 6 to 8.
        for (int r = std::max(from_row + 1, 1); r <= last; ++r)
            if (matches(r)) return r;
    } else {
        // min(from_row - 1, last) lets a from_row past the grid's end start at the last row.
        for (int r = std::min(from_row - 1, last); r >= 1; --r)
            if (matches(r)) return r;
    }
    return std::nullopt;
}

// Example: a row-5 cell holding "3   | 7" becomes row 5's formatted number followed by "   | 3",
// and the 7 is gone.
void renumber_keeping_previous(AnalysisTable& table) {
    for (int r = 1; r <= table.analysis_count(); ++r) {
        // The cell's first field is the number it had; only that one is kept.
        const std::string previous = trim(cellField(table.cell(r, 0), 1));
        table.set_cell(r, 0, format_analysis_number(r) + "   | " + previous);
    }
}

// The table, flag and ion table are held by reference, so they must outlive the editor.
TableEditor::TableEditor(AnalysisTable& table, bool& modified, const IonTable& ions)
    : table_(table), modified_(modified), ions_(ions) {}

// Cell mode keeps column 0 fixed while the others scroll.
void TableEditor::set_mode(EditMode mode) {
    mode_ = mode;
    if (mode == EditMode::Cell) {
        table_.fixed_columns = 1;
    } else {
        table_.fixed_columns = 0;
        // The blank row of an empty table becomes the analysis being typed in.
        if (table_.analysis_count() == 0) table_.set_analysis_count(1);
    }
}

bool TableEditor::typing_allowed(int col) const {
    return mode_ == EditMode::Global || col == table_.find_column("Groupe");
}

// Both columns must exist and "SiO2" must not lie left of "Ca"; otherwise every column shows its
// raw text.
std::string TableEditor::value_for_previous_box(int row, int col) const {
    const std::string& text = table_.cell(row, col);
    const int ca = table_.find_column("Ca");
    const int sio2 = table_.find_column("SiO2");
    // Ion cells hold value|meq|γ|activity: the box shows the value entered. A blank cell stays
    // blank, so that restoring it does not turn "not measured" into 0.
    if (ca >= 0 && sio2 >= ca && col >= ca && col <= sio2 && !trim_view(text).empty())
        return format_plain(cell_number(text));
    return text;
}

// The clamp runs before the previous value is read, so an out-of-range position from the window
// still yields a value from a real cell.
void TableEditor::select_cell(int row, int col) {
    row_ = row;
    col_ = col;
    clamp_current();
    previous_ = value_for_previous_box(row_, col_);
    result_.clear();
}

// Rows run from 1 to the last grid row, so the header row is never current. The max keeps row 1
// and column 0 in range even when the grid has only its header row or no columns.
void TableEditor::clamp_current() {
    row_ = std::clamp(row_, 1, std::max(table_.row_count() - 1, 1));
    col_ = std::clamp(col_, 0, std::max(table_.column_count() - 1, 0));
}

// The result box is filled only on the formula path, from what the table actually stored. The flag
// is set even when the text equals the old content. An entry into an empty table makes it count
// one analysis.
void TableEditor::store_typed(int row, int col, std::string_view text, bool through_formula) {
    if (through_formula) {
        table_.set_cell(row, col, traite_formule(text, table_.header(col), ions_));
        result_ = table_.cell(row, col);
    } else {
        table_.set_cell(row, col, std::string(text));
    }
    modified_ = true;
    if (table_.analysis_count() == 0) table_.set_analysis_count(1);
}

// The previous value is taken before storing, so restore_cell can undo exactly this entry.
void TableEditor::enter_cell(std::string_view text) {
    clamp_current();
    previous_ = value_for_previous_box(row_, col_);
    result_.clear();
    store_typed(row_, col_, text, formula_applies(table_.header(col_), text));
}

// Unchanged text leaves the flag alone. The raw text is stored, and the formula step waits for
// cell_enter.
void TableEditor::cell_typed(int row, int col, std::string text) {
    if (table_.cell(row, col) == text) return;
    store_typed(row, col, text, false);
}

// Neither the previous value nor the flag changes when traite_formule gives back the same text.
void TableEditor::cell_enter(int row, int col) {
    const std::string text = table_.cell(row, col);
    if (!formula_applies(table_.header(col), text)) return;
    const std::string stored = traite_formule(text, table_.header(col), ions_);
    if (stored == text) return;
    table_.set_cell(row, col, stored);
    result_ = stored;
    modified_ = true;
}

// The previous value comes from the last select_cell or enter_cell. A second restore finds the
// cell equal to it and returns false.
bool TableEditor::restore_cell() {
    clamp_current();
    if (table_.cell(row_, col_) == previous_) return false;
    table_.set_cell(row_, col_, previous_);
    modified_ = true;
    return true;
}

// 'O' inserts before the current row. 'N' inserts after it and moves the cursor onto the new row.
// Any other answer leaves the table as it was. The switch to global mode happens only after an 'O'
// or 'N'.
void TableEditor::inserer_analyse(UserPrompt& prompt) {
    clamp_current();
    if (table_.analysis_count() >= kMaxAnalyses) {
        prompt.show_message(msg(1350) + " " + std::to_string(kMaxAnalyses));
        return;
    }
    const std::string tag = analysis_tag(table_, row_);
    const char answer = prompt.ask_user(
        msg(294), "ONE", msg(295) + "\r\r" + msg(296) + tag + "\r\r" + msg(297) + tag, msg(297),
        msg(296));
    if (answer != 'O' && answer != 'N') return;
    set_mode(EditMode::Global);
    if (answer == 'O') {
        table_.insert_rows(row_, 1);
    } else {
        table_.insert_rows(row_ + 1, 1);
        ++row_;
    }
    modified_ = true;
    select_cell(row_, col_);
}

void TableEditor::effacer_analyse(UserPrompt& prompt, DeleteDirection direction) {
    clamp_current();
    const int n = table_.analysis_count();
    if (n <= 0) {
        prompt.show_message(msg(293));
    } else {
        // A cursor on the blank row below the last analysis targets the last analysis.
        const int c = std::min(row_, n);
        const bool down = direction == DeleteDirection::Down;
        const char answer = prompt.ask_user(
            msg(290), "ONE",
            msg(291) + "\r\r" + analysis_tag(table_, c) + "\r" + msg(down ? 835 : 858),
            msg(down ? 837 : 859), msg(836));
        // 'O' deletes only the target. 'N' asks again and, on 'O', deletes the target with every
        // analysis below it or above it.
        if (answer == 'O') {
            table_.remove_rows(c, c);
            modified_ = true;
        } else if (answer == 'N' && prompt.ask_user({}, "ON", msg(down ? 838 : 860)) == 'O') {
            // The table always keeps its header row and one blank row when no analysis is left.
            if (down)
                table_.remove_rows(c, n);
            else
                table_.remove_rows(1, c);
            modified_ = true;
            // After deleting rows 1 to c, row 1 holds the first analysis left.
            if (!down) row_ = 1;
        }
        select_cell(row_, col_);
    }
    // This runs on every path, including the empty-table message and a cancelled question,
    // whenever the window has installed it.
    if (recompute) recompute();
}

// The block is first cut down to the data rows and existing columns; a block left empty returns
// false without a question. In global mode a single cell is cleared with no question; in cell mode
// it is confirmed, its position shown as column then row. A larger block is always confirmed.
// Returns whether any non-empty cell was emptied.
bool TableEditor::clear_cells(UserPrompt& prompt, const CellBlock& b) {
    const int top = std::max(b.top, 1), bottom = std::min(b.bottom, table_.row_count() - 1);
    const int left = std::max(b.left, 0), right = std::min(b.right, table_.column_count() - 1);
    if (top > bottom || left > right) return false;
    if (b.single()) {
        if (mode_ == EditMode::Cell) {
            const std::string text = msg(301) + "\r\r" + "<" + std::to_string(left) + "," +
                                     std::to_string(top) + msg(302) + "\r\r" + "<" +
                                     table_.cell(top, left) + "> ?";
            if (prompt.ask_user(msg(300), "OE", text, {}, msg(292)) != 'O') return false;
        }
    } else if (prompt.ask_user(msg(298), "OE", msg(299), {}, msg(292)) != 'O') {
        return false;
    }
    bool changed = false;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
            if (!table_.cell(r, c).empty()) {
                table_.set_cell(r, c, {});
                changed = true;
            }
    if (changed) modified_ = true;
    return changed;
}

// Only a single cell is copied, blank included, shown then as "< > ". It goes into every grid row
// below it down to the last, and only rows that differ count as changes.
bool TableEditor::fill_down(UserPrompt& prompt, const CellBlock& b) {
    if (!b.single()) return false;
    const std::string value = table_.cell(b.top, b.left);
    const std::string shown = trim_view(value).empty() ? "< > " : value;
    if (prompt.ask_user({}, "ON", shown + msg(303)) != 'O') return false;
    bool changed = false;
    for (int r = b.top + 1; r < table_.row_count(); ++r)
        if (table_.cell(r, b.left) != value) {
            table_.set_cell(r, b.left, value);
            changed = true;
        }
    if (changed) modified_ = true;
    return changed;
}

// The count in the question is every grid row but the header. The text takes one CRLF-ended line
// per row, header first. The table is not changed.
std::optional<std::string> TableEditor::copy_column(UserPrompt& prompt, const CellBlock& b) const {
    if (!b.single() || b.left < 0 || b.left >= table_.column_count()) return std::nullopt;
    const int rows = table_.row_count();
    const std::string question = "Copier la colonne entière " + table_.header(b.left) + "\n\n" +
                                 "    dans le presse-papier ?\n\n" + "  " +
                                 std::to_string(rows - 1) + " valeurs et l'intitulé";
    if (prompt.ask_user({}, "ON", question) != 'O') return std::nullopt;
    std::string text;
    for (int r = 0; r < rows; ++r) {
        text += trim_spaces(table_.cell(r, b.left));
        text += "\r\n";
    }
    return text;
}

bool TableEditor::sort_current_column(UserPrompt& prompt, char mode) {
    clamp_current();
    // The flag and the return value follow the number of exchanges. The reselection refreshes the
    // previous-value box, because the current row may now hold another analysis.
    const SortResult r = trier(table_, mode, col_);
    if (!r.ok) {
        prompt.show_message(r.message);
        return false;
    }
    if (r.exchanges > 0) modified_ = true;
    select_cell(row_, col_);
    return r.exchanges > 0;
}

// The search starts from the current row, and a hit makes column 2 of that row current.
bool TableEditor::search(std::string_view text, bool forward) {
    const auto found = search_analysis(table_, text, row_, forward);
    if (!found) return false;
    select_cell(*found, 2);
    return true;
}

WholeColumnOutcome TableEditor::whole_column_question(UserPrompt& prompt, int col,
                                                      bool right_button,
                                                      WholeColumnTargets& targets) {
    clamp_current();
    if (col < 0 || col >= table_.column_count()) return WholeColumnOutcome::NoQuestion;
    const std::string header(trim_view(table_.header(col)));
    // The analysis count is read once, before anything changes, and the fill loops cover rows 1 to
    // this count.
    const int n = analysis_rows(table_);
    // The labels reach ask_user in the order no, then yes.
    auto ask = [&](int title, const std::string& text, const std::string& yes,
                   const std::string& no) {
        return prompt.ask_user(msg(title), "ONE", text, no, yes);
    };
    auto fill_all = [&](const std::string& value) {
        bool changed = false;
        for (int r = 1; r <= n; ++r)
            if (table_.cell(r, col) != value) {
                table_.set_cell(r, col, value);
                changed = true;
            }
        if (changed) modified_ = true;
        return changed ? WholeColumnOutcome::Changed : WholeColumnOutcome::Unchanged;
    };
    auto mark_column = [&](int title, const std::string& text, const std::string& yes) {
        const char a = ask(title, text, yes, msg(140));
        if (a == 'O') return fill_all("oui");
        if (a == 'N') return fill_all("");
        return WholeColumnOutcome::Unchanged;
    };
    const std::string rr = "\r\r";

    // 'O' numbers the rows 1 to n; 'N' copies column 1 of each row.
    if (header == "Libellé") {
        const char a = ask(125, msg(126) + rr + msg(127) + rr + msg(128), msg(129), msg(130));
        if (a != 'O' && a != 'N') return WholeColumnOutcome::Unchanged;
        bool changed = false;
        for (int r = 1; r <= n; ++r) {
            const std::string v = a == 'O' ? std::to_string(r) : table_.cell(r, 1);
            if (table_.cell(r, col) != v) {
                table_.set_cell(r, col, v);
                changed = true;
            }
        }
        if (changed) modified_ = true;
        return changed ? WholeColumnOutcome::Changed : WholeColumnOutcome::Unchanged;
    }
    if (header == "n") {
        // A table with no analysis is left unchanged even after a yes.
        if (ask(131, "\r" + msg(132) + rr, msg(133), msg(134)) != 'O' || n == 0)
            return WholeColumnOutcome::Unchanged;
        renumber_keeping_previous(table_);
        modified_ = true;
        return WholeColumnOutcome::Changed;
    }
    if (header == "Groupe") {
        std::string legend_part;
        if (targets.groups) {
            // Only the label shown in the question uses the clamped row. assign_group_to_named
            // gets targets.legend_row as set.
            const int lr = std::clamp(targets.legend_row, 1, kGroupCount);
            legend_part = targets.groups->legend.cell(lr, LegendTable::kGroupCol) + " " +
                          targets.groups->legend.legend(lr);
        }
        const char a = ask(135, msg(136) + rr + msg(137) + "  " + legend_part + " " + rr + msg(138),
                           msg(139), msg(140));
        // The question is asked even when there is no group document; the answer is then dropped.
        if ((a != 'O' && a != 'N') || !targets.groups) return WholeColumnOutcome::Unchanged;
        if (a == 'O')
            assign_group_to_named(*targets.groups, targets.legend_row);
        else
            clear_groups_of_named(*targets.groups);
        modified_ = true;
        return WholeColumnOutcome::Changed;
    }
    if (header == "Stiff") {
        const char a = ask(141, msg(142) + rr + msg(143) + rr + msg(144), msg(139), msg(140));
        if ((a != 'O' && a != 'N') || !targets.stiff) return WholeColumnOutcome::Unchanged;
        // The flag is set whatever fill_stiff_column did.
        fill_stiff_column(table_, *targets.stiff, row_, a == 'O');
        modified_ = true;
        return WholeColumnOutcome::Changed;
    }
    if (header == "Schoeller") {
        const char a =
            ask(160, msg(161) + " 25" + msg(162) + rr + msg(163) + " 25" + msg(164) + rr + msg(165),
                msg(139), msg(140));
        if ((a != 'O' && a != 'N') || !targets.schoeller) return WholeColumnOutcome::Unchanged;
        fill_schoeller_column(table_, *targets.schoeller, row_, a == 'O');
        modified_ = true;
        return WholeColumnOutcome::Changed;
    }
    // Each of these four columns becomes "oui" on 'O' and blank on 'N'.
    if (header == "XY") return mark_column(145, msg(146) + rr + msg(147) + rr + msg(148), msg(139));
    if (header == "Korjinski") return mark_column(149, msg(150) + rr + msg(147) + rr, msg(139));
    if (header == "Stat") return mark_column(151, msg(152) + rr + msg(147) + rr, msg(139));
    if (header == "Phreeq") return mark_column(153, msg(154) + rr + msg(147) + rr, msg(139));
    if (header == "Piper") {
        const char a = ask(155, msg(156) + rr + msg(157) + rr + msg(158), msg(159), msg(140));
        if (a == 'O') return fill_all("CLA");
        if (a == 'N') return fill_all("");
        return WholeColumnOutcome::Unchanged;
    }
    // An unlisted column asks nothing on the middle button. On the right button it asks about
    // exchanging the current row with PHREEQC.
    if (!right_button) return WholeColumnOutcome::NoQuestion;
    const char a = ask(166, msg(167) + table_.cell(row_, 0) + rr + table_.cell(row_, 1),
                       "WinPhreeq", "Phreeq");
    if (a != 'O' && a != 'N') return WholeColumnOutcome::Unchanged;
    if (targets.phreeqc)
        targets.phreeqc(row_, a);
    else
        prompt.show_message(msg(1354));
    // The exchange itself does not edit the table here, so the outcome is Unchanged.
    return WholeColumnOutcome::Unchanged;
}

}  // namespace hydrales
