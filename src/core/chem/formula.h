#pragma once
// What the table stores when the user types a value into a cell: arithmetic is evaluated, and
// a number followed by "m" in an ion column is read as mmol/L and converted to mg/L.
#include <optional>
#include <string>
#include <string_view>

namespace hydrales {

class IonTable;

/// Evaluates an arithmetic expression of numbers (either decimal mark, an optional exponent
/// "E"), unary signs, "*", "/", "+" and "-" with the usual precedence, left to right; nothing
/// when the text is not such an expression.
std::optional<double> evaluate_expression(std::string_view text);

/// Returns the text to store when `text` is typed into the column headed `header`: "2.5m" in
/// an ion column becomes that many mmol/L in mg/L; an arithmetic expression becomes its value
/// in shortest general notation with the decimal separator; any other text is kept as typed.
/// An expression that does not evaluate is kept as typed and reported through the user prompt.
std::string traite_formule(std::string_view text, std::string_view header, const IonTable& ions);

/// Returns x in shortest general notation (15 significant digits) with the decimal separator.
std::string general_number_text(double x);

}  // namespace hydrales
