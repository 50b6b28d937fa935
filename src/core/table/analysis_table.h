#pragma once
// The analysis table: a grid of text cells, row 0 the headers, rows 1..N the water analyses,
// every column found by its header.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/table/parameter_catalogue.h"

namespace hydrales {

/// The most analyses a table holds.
inline constexpr int kMaxAnalyses = 10496;

/// The user answered "No" to a missing column outside dataset reading: the program stops
/// without saving (the recovery copy has been written first by the halt hook).
class HaltRequested : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Called just before a HaltRequested is thrown; the current-file code installs the writing of
/// the recovery copy here so that a halt never loses unsaved edits.
void set_before_halt_hook(std::function<void()> hook);

class AnalysisTable {
public:
    /// A fresh table with the standard columns.
    AnalysisTable();
    /// A fresh table with the catalogue's columns.
    explicit AnalysisTable(const ParameterCatalogue& catalogue);

    /// Clears the table back to a fresh one: the catalogue's headers, one blank analysis row,
    /// N = 0, two fixed columns, cached column indices refreshed.
    void reset(const ParameterCatalogue& catalogue);

    int row_count() const { return static_cast<int>(rows_.size()); }
    int column_count() const { return columns_; }
    /// Sets the number of grid rows (at least 2); new rows are empty.
    void set_row_count(int rows);
    /// Sets the number of columns; new cells are empty.
    void set_column_count(int columns);

    /// The cell text; out-of-range cells read as empty.
    const std::string& cell(int row, int col) const;
    void set_cell(int row, int col, std::string text);
    const std::string& header(int col) const { return cell(0, col); }
    std::vector<std::string>& row(int r) { return rows_.at(static_cast<std::size_t>(r)); }
    const std::vector<std::string>& row(int r) const { return rows_.at(static_cast<std::size_t>(r)); }

    /// The analysis count N.
    int analysis_count() const { return analysis_count_; }
    /// Sets N and grows or shrinks the grid to N + 1 rows (at least 2).
    void set_analysis_count(int n);

    /// The column whose trimmed header equals the trimmed name (last match wins). A name no
    /// header holds is created while `create_missing_columns` is on; otherwise the user is asked
    /// whether to continue (−1) or quit (HaltRequested). An empty name gives −1.
    int column_index(std::string_view name);
    /// The same comparison; never creates, never asks; −1 when absent.
    int find_column(std::string_view name) const;
    bool has_column(std::string_view name) const { return find_column(name) >= 0; }
    /// Appends a column with this header and returns its index.
    int append_column(std::string header);

    /// Number reading of a cell by header; 0 when the column is missing.
    double number_at(int row, std::string_view header) const;

    /// Replaces every row at once, row 0 being the headers: each row is padded or cut to
    /// `columns` cells, N becomes the number of rows − 1 (a table without analysis keeps one
    /// blank row); the cached column indices are refreshed.
    void assign_rows(std::vector<std::vector<std::string>> rows, int columns);

    /// Inserts count empty rows before row `at` (1..N+1) and raises N.
    void insert_rows(int at, int count);
    /// Removes rows first..last (inclusive, analysis rows) and lowers N.
    void remove_rows(int first, int last);
    /// Writes the analysis numbers 1..N into column "n".
    void renumber();

    bool create_missing_columns = false;
    int fixed_columns = 2;

    /// Cached indices of "Groupe", "Balance" and "cC±%" (−1 when absent).
    int group_column() const { return group_col_; }
    int balance_column() const { return balance_col_; }
    int balance_percent_column() const { return balance_pct_col_; }
    /// Refreshes the cached indices (after every reset and every read).
    void refresh_cached_columns();

private:
    std::vector<std::vector<std::string>> rows_;
    int columns_ = 0;
    int analysis_count_ = 0;
    int group_col_ = -1, balance_col_ = -1, balance_pct_col_ = -1;
};

/// The question asked when a column is missing outside dataset reading.
std::string missing_column_question(int column_count, std::string_view name);

/// The count of fixed columns after a double-click on the header of column `header`;
/// unchanged for headers other than "n", "Nom", "Libellé", "Date" and "Groupe".
int fixed_columns_after_header_double_click(std::string_view header, int fixed);

}  // namespace hydrales
