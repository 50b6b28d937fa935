/*
 * Holds the analysis grid as rows of text cells: row 0 holds the headers and rows 1..N the
 * analyses, and the grid is never shorter than two rows, so an empty table shows one blank
 * analysis row. Columns are found by their trimmed header. column_index either creates a missing
 * column or asks the user, and on "No" it runs the halt hook and then throws HaltRequested. Only
 * reset and assign_rows refresh the cached indices of Groupe, Balance and cC±%; appending or
 * renaming columns leaves that cache as it was.
 */
#include "core/table/analysis_table.h"

#include <algorithm>

#include "core/app/user_prompt.h"
#include "core/table/cells.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

// Empty until set_before_halt_hook installs a callback, and column_index calls it only when it is
// set.
std::function<void()> g_before_halt;
// Out-of-range reads return a reference to this string, so it must outlive every caller.
const std::string kEmpty;

}  // namespace

void set_before_halt_hook(std::function<void()> hook) { g_before_halt = std::move(hook); }

AnalysisTable::AnalysisTable() : AnalysisTable(ParameterCatalogue{}) {}

AnalysisTable::AnalysisTable(const ParameterCatalogue& catalogue) { reset(catalogue); }

void AnalysisTable::reset(const ParameterCatalogue& catalogue) {
    const auto cols = catalogue.columns();
    columns_ = static_cast<int>(cols.size());
    rows_.assign(2, std::vector<std::string>(static_cast<std::size_t>(columns_)));
    for (int c = 0; c < columns_; ++c) rows_[0][static_cast<std::size_t>(c)] = cols[static_cast<std::size_t>(c)].header;
    analysis_count_ = 0;
    fixed_columns = 2;
    refresh_cached_columns();
}

void AnalysisTable::set_row_count(int rows) {
    // The floor of 2 keeps the header row and one analysis row. Shrinking below the current size
    // drops rows from the bottom.
    rows = std::max(rows, 2);
    rows_.resize(static_cast<std::size_t>(rows), std::vector<std::string>(static_cast<std::size_t>(columns_)));
}

void AnalysisTable::set_column_count(int columns) {
    columns = std::max(columns, 0);
    for (auto& r : rows_) r.resize(static_cast<std::size_t>(columns));
    columns_ = columns;
}

const std::string& AnalysisTable::cell(int row, int col) const {
    if (row < 0 || col < 0 || row >= row_count() || col >= columns_) return kEmpty;
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void AnalysisTable::set_cell(int row, int col, std::string text) {
    if (row < 0 || col < 0) return;
    // Writing past the edge grows the grid but leaves analysis_count_ unchanged, so the rows it
    // adds count as surplus until insert_rows or remove_rows trims them.
    if (col >= columns_) set_column_count(col + 1);
    if (row >= row_count()) set_row_count(row + 1);
    rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = std::move(text);
}

void AnalysisTable::set_analysis_count(int n) {
    analysis_count_ = std::max(n, 0);
    // set_row_count applies the floor of two rows, so n = 0 gives the header plus one blank row,
    // and n = 5 gives 6 rows.
    set_row_count(analysis_count_ + 1);
    if (row_count() > analysis_count_ + 1 && analysis_count_ + 1 >= 2)
        rows_.resize(static_cast<std::size_t>(analysis_count_ + 1));
}

int AnalysisTable::find_column(std::string_view name) const {
    const std::string_view key = trim_view(name);
    if (key.empty()) return -1;
    // The scan runs from the right, so with two "Ca" headers the rightmost one is returned.
    for (int c = columns_ - 1; c >= 0; --c)
        if (trim_view(rows_[0][static_cast<std::size_t>(c)]) == key) return c;
    return -1;
}

int AnalysisTable::append_column(std::string header) {
    set_column_count(columns_ + 1);
    rows_[0][static_cast<std::size_t>(columns_ - 1)] = std::move(header);
    return columns_ - 1;
}

int AnalysisTable::column_index(std::string_view name) {
    const std::string key = trim(name);
    if (key.empty()) return -1;
    const int found = find_column(key);
    if (found >= 0) return found;
    if (create_missing_columns) {
        // Only a column blank from top to bottom is reused: a blank header may sit above data.
        for (int c = 0; c < columns_; ++c) {
            bool blank = true;
            for (const auto& r : rows_) {
                if (!trim_view(r[static_cast<std::size_t>(c)]).empty()) {
                    blank = false;
                    break;
                }
            }
            if (blank) {
                rows_[0][static_cast<std::size_t>(c)] = key;
                return c;
            }
        }
        return append_column(key);
    }
    const std::string question = missing_column_question(columns_, key);
    // 'O' is the "Continuer = Oui" answer of the question text: the caller gets −1 and must cope
    // with the missing column.
    if (user_prompt().ask_user("", "ON", question) == 'O') return -1;
    if (g_before_halt) g_before_halt();
    throw HaltRequested("La colonne <" + key + "> n'existe pas");
}

double AnalysisTable::number_at(int row, std::string_view header) const {
    const int c = find_column(header);
    // A missing column and an out-of-range row both end in 0, the second through the empty cell.
    return c < 0 ? 0.0 : cell_number(cell(row, c));
}

void AnalysisTable::assign_rows(std::vector<std::vector<std::string>> rows, int columns) {
    columns_ = std::max(columns, 0);
    if (rows.empty()) rows.emplace_back();
    // N is counted before padding: a header-only input gives N = 0 and then gains the blank row.
    analysis_count_ = static_cast<int>(rows.size()) - 1;
    if (rows.size() < 2) rows.emplace_back();
    for (auto& r : rows) r.resize(static_cast<std::size_t>(columns_));
    rows_ = std::move(rows);
    refresh_cached_columns();
}

void AnalysisTable::insert_rows(int at, int count) {
    if (count <= 0) return;
    // Example: with N = 0 and two rows, insert_rows(1, 3) erases the blank row and inserts three,
    // giving four rows and N = 3.
    at = std::clamp(at, 1, analysis_count_ + 1);
    // The single blank row of an empty table is the first analysis row.
    if (analysis_count_ == 0 && rows_.size() == 2) {
        rows_.erase(rows_.begin() + 1);
    } else if (static_cast<int>(rows_.size()) > analysis_count_ + 1) {
        // Surplus rows left by set_cell growth are dropped first, so inserted rows land directly
        // after the last analysis.
        rows_.resize(static_cast<std::size_t>(analysis_count_ + 1));
    }
    rows_.insert(rows_.begin() + at, static_cast<std::size_t>(count),
                 std::vector<std::string>(static_cast<std::size_t>(columns_)));
    analysis_count_ += count;
}

void AnalysisTable::remove_rows(int first, int last) {
    first = std::max(first, 1);
    last = std::min(last, analysis_count_);
    if (first > last) return;
    rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
    analysis_count_ -= last - first + 1;
    // Removing every analysis leaves a single row, which this call pads back to two.
    set_row_count(analysis_count_ + 1);
}

void AnalysisTable::renumber() {
    // Column 0 is written whatever its header, and the grid grows if it has no column at all.
    for (int r = 1; r <= analysis_count_; ++r) set_cell(r, 0, format_analysis_number(r));
}

void AnalysisTable::refresh_cached_columns() {
    group_col_ = find_column("Groupe");
    balance_col_ = find_column("Balance");
    balance_pct_col_ = find_column("cC±%");
}

std::string missing_column_question(int column_count, std::string_view name) {
    return "0- indice_grid  " + std::to_string(column_count) + "/" + std::to_string(13) + "\n" +
           "La colonne <" + std::string(name) + "> n'existe pas \n" + " Continuer = Oui\n" +
           " Quitter = Non\n\n" + "Solution :1\n" +
           "  Passer par le bouton [ Lire un fichier de données ] après avoir quitté le "
           "programme\n" +
           "Solution :2\n" +
           "lire le fichier *.hyd avec Excel, le convertir (séparateur , ) virer les lignes "
           "inutiles puis l'enregistrer en *.xls  ET... le recharger! ";
}

int fixed_columns_after_header_double_click(std::string_view header, int f) {
    const std::string_view h = trim_view(header);
    // Each header toggles freezing up to and including its column. "Libellé" with f = 2 gives 3,
    // with f = 3 gives 2, and with f = 5 also gives 2.
    if (h == "n") return f == 1 ? 0 : 1;
    if (h == "Nom") return f == 2 ? 1 : 2;
    if (h == "Libellé") return f >= 3 ? 2 : 3;
    if (h == "Date") return f >= 4 ? 3 : 4;
    if (h == "Groupe") return f >= 5 ? 4 : 5;
    return f;
}

}  // namespace hydrales
