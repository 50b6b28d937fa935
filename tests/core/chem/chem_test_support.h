#pragma once
// Reference numbers written by PHREEQC (selected-output files beside the tests) and small
// builders of analysis tables.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace hydrales {
class AnalysisTable;
}

namespace hydrales::test {

/// The rows of numbers of a PHREEQC selected-output file (the header line skipped).
std::vector<std::vector<double>> read_selected_output(const std::filesystem::path& file);

/// The cells of one analysis, header → text.
using Cells = std::vector<std::pair<std::string, std::string>>;

/// A fresh standard table holding one analysis per entry.
AnalysisTable table_of(std::initializer_list<Cells> rows);

/// The cell of an analysis by header ("" when the column is missing).
std::string cell_at(const AnalysisTable& t, int row, const std::string& header);

}  // namespace hydrales::test
