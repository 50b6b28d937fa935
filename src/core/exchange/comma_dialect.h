#pragma once
// The comma dialect of the dataset file: one table row per line, cells joined by ',', a cell
// quoted when it holds a blank, a control character, a quote or a comma.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hydrales {

/// Appends the line of one row (without its line end) to out. CR and LF inside a cell are
/// written as spaces, since the file is read line by line; a row of a single empty cell is
/// written as two double quotes.
void append_comma_row(std::string& out, std::span<const std::string> cells);
/// The line of one row.
std::string comma_row(const std::vector<std::string>& cells);

/// Splits one line into its fields: leading blanks and control characters are skipped, a quoted
/// field runs to its closing quote (a doubled quote stands for one), any other field runs to
/// the next comma or blank; a comma at the very end adds no field. Fields go into `fields`,
/// which is cleared first.
void parse_comma_row(std::string_view line, std::vector<std::string>& fields);
std::vector<std::string> parse_comma_row(std::string_view line);

}  // namespace hydrales
