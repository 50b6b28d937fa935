#pragma once
// Sampling dates as the table holds them: day/month/year with '/', '.' or '-' between the parts,
// or ISO year-month-day. Every date the program reads goes through here.
#include <optional>
#include <string_view>

namespace hydrales {

/// Reads a date cell and returns its day count since 1900-01-01 (that day is 0); nothing when
/// the text is not a valid calendar date. A one- or two-digit year is read as 2000..2049 below
/// 50 and 1950..1999 otherwise. Blanks around the text are ignored; a time after the date is not
/// accepted.
std::optional<int> date_day_count(std::string_view text);

}  // namespace hydrales
