#pragma once
// Small string helpers shared by every reader of the program's files and cells.
#include <string>
#include <string_view>
#include <vector>

namespace hydrales {

/// Removes leading and trailing spaces, tabs, CR and LF (the trimming every reader of cells does).
std::string_view trim_view(std::string_view s);
/// Copying form of trim_view.
std::string trim(std::string_view s);
/// Removes only leading and trailing space characters (' '), keeping tabs.
std::string trim_spaces(std::string_view s);
/// Splits at every occurrence of sep; n separators give n+1 fields.
std::vector<std::string> split(std::string_view s, char sep);
/// Replaces every occurrence of from by to.
std::string replace_all(std::string s, std::string_view from, std::string_view to);
/// ASCII lower-case copy (bytes above 127 are kept as they are).
std::string ascii_lower(std::string_view s);
/// Case-insensitive comparison for ASCII letters and the Latin-1 letters of UTF-8 text.
bool equals_ignore_case(std::string_view a, std::string_view b);
/// Lower-cases ASCII and the two-byte Latin-1 letters (À..Þ) of UTF-8 text.
std::string lower_latin(std::string_view s);

}  // namespace hydrales
