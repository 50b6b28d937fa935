#pragma once
// Column positions a pass step looks up once per pass rather than on every analysis.
#include <array>
#include <cstddef>

#include "core/chem/compute_pass.h"
#include "core/table/analysis_table.h"

namespace hydrales {

/// The positions of N headers in the table of the pass (−1 for an absent column), found again
/// on the first analysis of each pass.
template <std::size_t N>
class StepColumns {
  public:
    explicit StepColumns(const std::array<const char*, N>& names) : names_(names) {}

    /// Returns the positions for the analysis of `row`, looking them up again when a new pass
    /// (or another table) begins.
    const std::array<int, N>& of(const RowContext& row) {
        if (&row.table != table_ || row.row <= last_row_) {
            table_ = &row.table;
            for (std::size_t k = 0; k < N; ++k) cols_[k] = row.table.find_column(names_[k]);
        }
        last_row_ = row.row;
        return cols_;
    }

  private:
    std::array<const char*, N> names_;
    std::array<int, N> cols_{};
    const AnalysisTable* table_ = nullptr;
    int last_row_ = 0;
};

}  // namespace hydrales
