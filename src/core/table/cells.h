#pragma once
// Reading numbers out of table cells and writing them back, the way every part of the program
// does: cells are text, the decimal separator D is the system's, '<' detection limits count as
// the limit itself.
#include <string>
#include <string_view>

namespace hydrales {

/// The decimal separator D written into cells ('.' or ','); one place for the whole program.
char decimal_separator();
/// Sets D (the GUI takes it from the system locale, the command line from --decimal-comma).
void set_decimal_separator(char d);

/// Receives the message of a number that starts like a number but does not convert ("1.2.3").
/// The default prints nothing; the GUI and the command line install the message box or stderr.
using ConversionErrorSink = void (*)(const std::string& message);
void set_conversion_error_sink(ConversionErrorSink sink);

/// Reads a cell as a number: either decimal mark, one leading '<' dropped, the leading numeric
/// run kept (an exponent 'E' or 'e' followed by a digit included), 0 when there is none.
double cell_number(std::string_view text);

/// Tells whether a cell reads as a number, a ratio or a range ('*', '+', '-', '/', digits, 'E'
/// and D only; at most one '/').
bool is_number(std::string_view text);

/// Reads the digits of a cell as a non-negative integer, dropping every other character;
/// saturates at the largest int instead of overflowing. Used for groups, colours and indices.
int cell_integer(std::string_view text);

/// Fixed-width number text: precision w significant digits, d decimals, D as separator, two
/// leading spaces for each character missing below w; d < 0 gives −d−1 decimals unpadded.
std::string padFixed(double x, int w, int d);
/// Appends padFixed(x, w, d) to out (the compute pass builds composite cells this way).
void append_padFixed(std::string& out, double x, int w, int d);

/// Shortest general text of x with '.' as decimal separator (for exchange files).
std::string format_plain(double x);

/// The text of analysis number n: a plain integer with two leading spaces for each digit
/// missing below four.
std::string format_analysis_number(int n);

/// Replaces the decimal separator D by '.', so that exchange files always carry '.'.
std::string with_point_decimal(std::string_view text);

}  // namespace hydrales
