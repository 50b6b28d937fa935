#include "core/table/cells.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/text/strings.h"

namespace hydrales {
namespace {

char g_decimal = '.';
ConversionErrorSink g_conversion_sink = nullptr;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Swaps the first foreign decimal mark for D, so that "0,5" and "0.5" read alike.
std::string with_local_decimal(std::string_view text) {
    std::string s(text);
    const char d = g_decimal;
    const std::size_t dot = s.find('.');
    if (dot != std::string::npos && d != '.') {
        s[dot] = d;
    } else {
        const std::size_t comma = s.find(',');
        if (comma != std::string::npos && d != ',') s[comma] = d;
    }
    return s;
}

// Converts a numeric run (D as separator) to a double; false when the run is not one number.
bool convert_run(std::string run, double& out) {
    for (char& c : run)
        if (c == g_decimal) c = '.';
    std::string_view v = run;
    if (!v.empty() && v[0] == '+') v.remove_prefix(1);
    if (v.empty() || v[0] == '+') return false;
    const auto* first = v.data();
    const auto* last = v.data() + v.size();
    auto [ptr, ec] = std::from_chars(first, last, out, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        out = std::strtod(std::string(v).c_str(), nullptr);
        return ptr == last;
    }
    return ec == std::errc() && ptr == last;
}

// Delphi-style general text: mantissa without trailing zeros, "E" and a bare exponent.
std::string general_text(double x, int precision, char sep) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, precision);
    std::string s(buf, r.ptr);
    const std::size_t e = s.find('e');
    if (e != std::string::npos) {
        std::string mant = s.substr(0, e);
        int exp = std::atoi(s.c_str() + e + 1);
        if (mant.find('.') != std::string::npos) {
            while (!mant.empty() && mant.back() == '0') mant.pop_back();
            if (!mant.empty() && mant.back() == '.') mant.pop_back();
        }
        s = mant + "E" + std::to_string(exp);
    }
    std::replace(s.begin(), s.end(), '.', sep);
    return s;
}

// x rounded to `digits` significant digits: its digit string and decimal exponent, exactly as
// "%.*e" prints them.
struct Rounded {
    bool negative = false;
    char digits[24];
    int count = 0;
    int exponent = 0;
};

Rounded round_significant(double x, int digits) {
    char buf[64];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, digits - 1);
    Rounded out;
    const char* p = buf;
    if (*p == '-') {
        out.negative = true;
        ++p;
    }
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p != '.') out.digits[out.count++] = *p;
    if (p < r.ptr) std::from_chars(p + (p[1] == '+' ? 2 : 1), r.ptr, out.exponent);
    return out;
}

// The exact path: round at k significant digits, read back, print with d decimals.
std::string fixed_text_exact(double x, int k, int d) {
    char buf[512];
    double v = x;
    if (k >= 1) {
        const auto r =
            std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, k - 1);
        std::from_chars(buf, r.ptr, v);
    }
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, d);
    return std::string(buf, r.ptr);
}

// Fixed text of x with p significant digits and d decimals, rounded once at whichever of the
// two limits comes first; scientific when x has more integer digits than p. The compute pass
// writes hundreds of thousands of these, so the usual case is laid out from the rounded
// digits directly; it gives the same text as reading the rounded value back and printing it,
// because with at most 15 digits in all the double never differs from them in a printed digit.
std::string fixed_text(double x, int p, int d) {
    p = std::clamp(p, 1, 17);
    d = std::clamp(d, 0, 18);
    if (!std::isfinite(x)) return std::isnan(x) ? "NAN" : (x > 0 ? "INF" : "-INF");
    Rounded rd = round_significant(x, p);
    if (x != 0 && rd.exponent + 1 > p) return general_text(x, p, g_decimal);
    const int k = std::min(p, rd.exponent + 1 + d);
    if (k >= 1 && rd.exponent + 1 + d <= 15) {
        if (k < p) rd = round_significant(x, k);
        const int e = rd.exponent;
        auto digit = [&](int i) { return i >= 0 && i < rd.count ? rd.digits[i] : '0'; };
        char buf[48];
        char* o = buf;
        *o++ = '-';
        if (e < 0) {
            *o++ = '0';
        } else {
            for (int i = 0; i <= e; ++i) *o++ = digit(i);
        }
        if (d > 0) {
            *o++ = g_decimal;
            for (int i = 0; i < d; ++i) *o++ = digit(e + 1 + i);
        }
        bool any_nonzero = false;
        for (const char* q = buf + 1; q < o; ++q)
            if (*q >= '1' && *q <= '9') any_nonzero = true;
        const char* first = (rd.negative && any_nonzero) ? buf : buf + 1;
        return std::string(first, static_cast<std::size_t>(o - first));
    }
    std::string s = fixed_text_exact(x, k, d);
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    if (g_decimal != '.') std::replace(s.begin(), s.end(), '.', g_decimal);
    return s;
}

}  // namespace

char decimal_separator() {
    return g_decimal;
}
void set_decimal_separator(char d) {
    g_decimal = (d == ',') ? ',' : '.';
}
void set_conversion_error_sink(ConversionErrorSink sink) {
    g_conversion_sink = sink;
}

double cell_number(std::string_view text) {
    const char d = g_decimal;
    std::string s = trim(with_local_decimal(text));
    if (!s.empty() && s[0] == '<') s = trim(std::string_view(s).substr(1));
    if (s.size() == 1 && s[0] == d) return 0;
    std::string run;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '+' || c == '-' || is_digit(c) || c == 'E' || c == d) {
            run += c;
        } else if (c == 'e') {
            // Lower-case exponent, as scripts write it, only when a digit follows (after a sign).
            std::size_t j = i + 1;
            if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
            if (j < s.size() && is_digit(s[j])) {
                run += 'E';
            } else {
                break;
            }
        } else {
            break;
        }
    }
    if (run.empty() || run == "+" || run == "-" || run == "E") return 0;
    double value = 0;
    if (!convert_run(run, value)) {
        if (g_conversion_sink)
            g_conversion_sink("EConvertError\n\r'" + run + "' is not a valid floating point value");
        return 0;
    }
    return value;
}

bool is_number(std::string_view text) {
    const std::string s = trim(with_local_decimal(text));
    if (s.empty() || s == "-") return false;
    if (std::count(s.begin(), s.end(), '/') > 1) return false;
    const char d = g_decimal;
    return std::all_of(s.begin(), s.end(), [d](char c) {
        return c == '*' || c == '+' || c == '-' || c == '/' || is_digit(c) || c == 'E' || c == d;
    });
}

int cell_integer(std::string_view text) {
    long long v = 0;
    bool any = false;
    for (char c : text) {
        if (!is_digit(c)) continue;
        any = true;
        v = v * 10 + (c - '0');
        if (v > INT_MAX) return INT_MAX;
    }
    return any ? static_cast<int>(v) : 0;
}

std::string padFixed(double x, int w, int d) {
    if (x < 0) ++w;
    if (d < 0) return fixed_text(x, w, -d - 1);
    std::string s = fixed_text(x, w, d);
    const int len = static_cast<int>(s.size());
    if (len < w) s.insert(0, static_cast<std::size_t>(2 * (w - len)), ' ');
    return s;
}

std::string format_plain(double x) {
    if (!std::isfinite(x)) return std::isnan(x) ? "NAN" : (x > 0 ? "INF" : "-INF");
    return general_text(x, 15, '.');
}

std::string format_analysis_number(int n) {
    std::string s = std::to_string(n);
    const int missing = 4 - static_cast<int>(s.size());
    if (missing > 0) s.insert(0, static_cast<std::size_t>(2 * missing), ' ');
    return s;
}

std::string with_point_decimal(std::string_view text) {
    std::string s(text);
    if (g_decimal != '.') std::replace(s.begin(), s.end(), g_decimal, '.');
    return s;
}

}  // namespace hydrales
