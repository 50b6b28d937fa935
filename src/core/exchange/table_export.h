#pragma once
// The analysis table as plain exchange files for spreadsheets and statistics programs: one header
// row, then one line per analysis, composite cells reduced to their first field.
#include <string>
#include <vector>

#include "core/table/analysis_table.h"

namespace hydrales {

/// The header row and the analysis rows as exchange files carry them: a composite cell gives its
/// first "|" field, a number written with a decimal comma gets a decimal point, and a cell holding
/// tabs (the Ryznar/Langelier column) spreads over as many columns as its header, so that every
/// line has the same columns.
std::vector<std::vector<std::string>> exchange_rows(const AnalysisTable& table);

/// Tab-separated Windows-1252 text with CR LF lines, like the program's exchange files.
std::string tab_text_bytes(const AnalysisTable& table);

/// UTF-8 comma-separated values with standard quoting (a field holding a comma, a quote or a
/// line end is quoted, quotes doubled) and CR LF lines.
std::string csv_bytes(const AnalysisTable& table);

}  // namespace hydrales
