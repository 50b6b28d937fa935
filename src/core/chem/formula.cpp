/*
 * Turns what is typed into a data cell into the text kept there. A number ending in m or M under
 * an ion header is taken as mmol/L and becomes mg/L through that ion's molar mass. Other text made
 * only of arithmetic characters is evaluated by a small recursive-descent reader, while "Nom",
 * "Libellé" and "Date" columns keep text as typed. Unreadable or non-finite results show a message
 * and keep the trimmed text.
 */
#include "core/chem/formula.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/app/user_prompt.h"
#include "core/chem/ion_table.h"
#include "core/table/cells.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Recursive-descent reader of expr := term {(+|-) term}; term := unary {(*|/) unary};
// unary := (+|-) unary | number.
class ExpressionReader {
  public:
    explicit ExpressionReader(std::string_view s) : s_(s) {}

    std::optional<double> read() {
        auto v = expression();
        // Trailing characters the grammar cannot take make the whole text invalid, so "2+3x" gives
        // nothing rather than 5.
        if (!v || pos_ != s_.size()) return std::nullopt;
        return v;
    }

  private:
    std::optional<double> expression() {
        auto left = term();
        while (left && pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) {
            const char op = s_[pos_++];
            auto right = term();
            if (!right) return std::nullopt;
            left = op == '+' ? *left + *right : *left - *right;
        }
        return left;
    }

    std::optional<double> term() {
        auto left = unary();
        while (left && pos_ < s_.size() && (s_[pos_] == '*' || s_[pos_] == '/')) {
            const char op = s_[pos_++];
            auto right = unary();
            if (!right) return std::nullopt;
            left = op == '*' ? *left * *right : *left / *right;
        }
        return left;
    }

    std::optional<double> unary() {
        if (pos_ < s_.size() && (s_[pos_] == '-' || s_[pos_] == '+')) {
            const char sign = s_[pos_++];
            auto v = unary();
            if (!v) return std::nullopt;
            return sign == '-' ? -*v : *v;
        }
        return number();
    }

    std::optional<double> number() {
        std::string digits;
        bool any_digit = false;
        while (pos_ < s_.size() && is_digit(s_[pos_])) {
            digits += s_[pos_++];
            any_digit = true;
        }
        // A comma is taken as the decimal point too and rewritten as '.', so "1,5" and "1.5" both
        // give 1.5; ".5" and "5." are accepted.
        if (pos_ < s_.size() && (s_[pos_] == '.' || s_[pos_] == ',')) {
            digits += '.';
            ++pos_;
            while (pos_ < s_.size() && is_digit(s_[pos_])) {
                digits += s_[pos_++];
                any_digit = true;
            }
        }
        if (!any_digit) return std::nullopt;
        if (pos_ < s_.size() && (s_[pos_] == 'E' || s_[pos_] == 'e')) {
            std::size_t p = pos_ + 1;
            std::string exp = "e";
            if (p < s_.size() && (s_[p] == '+' || s_[p] == '-')) exp += s_[p++];
            // An E must be followed by digits, with an optional sign; "2E" or "2E+" fails the
            // whole number instead of leaving the E unread.
            if (p >= s_.size() || !is_digit(s_[p])) return std::nullopt;
            while (p < s_.size() && is_digit(s_[p])) exp += s_[p++];
            digits += exp;
            pos_ = p;
        }
        return std::strtod(digits.c_str(), nullptr);
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

// A plain number followed by one "m" or "M": the mmol/L form of an ion concentration.
std::optional<double> mmol_value(std::string_view t) {
    // A lone "m" has no number before it and is refused.
    if (t.size() < 2) return std::nullopt;
    const char last = t.back();
    if (last != 'm' && last != 'M') return std::nullopt;
    const std::string_view body = t.substr(0, t.size() - 1);
    // Products and quotients are refused here, so "2*3m" falls through and stays text.
    if (body.find_first_of("*/") != std::string_view::npos) return std::nullopt;
    return evaluate_expression(body);
}

bool looks_like_arithmetic(std::string_view t) {
    if (t.empty() || t == "-") return false;
    // Two slashes mark a date such as "12/05/2020", which stays text.
    if (std::count(t.begin(), t.end(), '/') > 1) return false;
    // Only an uppercase E is allowed, so "1e3" is kept as text although the reader itself accepts
    // e.
    return std::all_of(t.begin(), t.end(), [](char c) {
        return is_digit(c) || c == '.' || c == ',' || c == '+' || c == '-' || c == '*' ||
               c == '/' || c == 'E';
    });
}

}  // namespace

std::optional<double> evaluate_expression(std::string_view text) {
    std::string compact;
    // Spaces are dropped everywhere, so "1 000 + 2" reads as 1002.
    for (char c : text)
        if (c != ' ') compact += c;
    if (compact.empty()) return std::nullopt;
    return ExpressionReader(compact).read();
}

std::string general_number_text(double x) {
    std::string s = format_plain(x);
    if (decimal_separator() != '.') std::replace(s.begin(), s.end(), '.', decimal_separator());
    return s;
}

std::string traite_formule(std::string_view text, std::string_view header, const IonTable& ions) {
    const std::string t = trim(text);
    const int species = ions.index_of(header);
    // The mmol form is checked before the header names and before the arithmetic test, which would
    // reject the trailing m. For example "2m" under an ion of molar mass 40.08 gives 80.16.
    if (species != 0) {
        if (auto mmol = mmol_value(t)) {
            const double mg_l = *mmol * ions.record(species).molar_mass;
            if (!std::isfinite(mg_l)) {
                user_prompt().show_message("Nombre non valide");
                return t;
            }
            return general_number_text(mg_l);
        }
    }
    // Names and dates are text even when they look like a subtraction ("12-05-2020").
    const std::string_view h = trim_view(header);
    if (h == "Nom" || h == "Libellé" || h == "Date") return t;
    if (!looks_like_arithmetic(t)) return t;
    const auto value = evaluate_expression(t);
    if (!value) {
        user_prompt().show_message("Nombre <" + t + "> non valide");
        return t;
    }
    // A division by zero evaluates to an infinity, which is refused here rather than stored.
    if (!std::isfinite(*value)) {
        user_prompt().show_message("Nombre non valide");
        return t;
    }
    return general_number_text(*value);
}

}  // namespace hydrales
