#include "core/table/cells.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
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
bool convert_run(std::string_view text, double& out) {
    std::string run(text);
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

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t kPow10Int[] = {1ull,
                                       10ull,
                                       100ull,
                                       1000ull,
                                       10000ull,
                                       100000ull,
                                       1000000ull,
                                       10000000ull,
                                       100000000ull,
                                       1000000000ull,
                                       10000000000ull,
                                       100000000000ull,
                                       1000000000000ull,
                                       10000000000000ull,
                                       100000000000000ull,
                                       1000000000000000ull};

// The quick rounding: |x| scaled by an exact power of ten into [10^(digits-1), 10^digits)
// carries at most half an ulp of error, so the rounded integer is the one "%.*e" gives unless
// the scaled value lies within that error of a half. Returns false in that rare case (and for
// magnitudes beyond the exact powers), leaving the decision to the exact conversion.
bool round_significant_quick(double x, int digits, Rounded& out) {
    if (digits < 1 || digits > 15 || !std::isfinite(x)) return false;
    if (x == 0) {
        out.negative = std::signbit(x);
        out.count = digits;
        out.exponent = 0;
        std::fill_n(out.digits, digits, '0');
        return true;
    }
    const double a = std::fabs(x);
    // floor(log10 |x|) from the binary exponent: exact or one too low, which the loop mends.
    int e = static_cast<int>(std::floor(std::ilogb(a) * 0.30102999566398119521));
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int s = digits - 1 - e;
        if (s > 22 || s < -22) return false;
        const double y = s >= 0 ? a * kPow10[s] : a / kPow10[-s];
        if (y >= kPow10[digits]) {
            ++e;
            continue;
        }
        if (y < kPow10[digits - 1] * (1 - 1e-15)) {
            --e;
            continue;
        }
        const double floor_y = std::floor(y);
        const double frac = y - floor_y;
        if (std::fabs(frac - 0.5) <= y * 4.5e-16 + 1e-300) return false;
        std::uint64_t m = static_cast<std::uint64_t>(floor_y) + (frac > 0.5 ? 1 : 0);
        int exponent = e;
        if (m >= kPow10Int[digits]) {
            m /= 10;
            ++exponent;
        }
        if (m < kPow10Int[digits - 1]) return false;
        out.negative = x < 0;
        out.count = digits;
        out.exponent = exponent;
        for (int i = digits - 1; i >= 0; --i) {
            out.digits[i] = static_cast<char>('0' + m % 10);
            m /= 10;
        }
        return true;
    }
    return false;
}

void round_significant(double x, int digits, Rounded& out) {
    if (round_significant_quick(x, digits, out)) return;
    char buf[64];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, digits - 1);
    out = Rounded{};
    const char* p = buf;
    if (*p == '-') {
        out.negative = true;
        ++p;
    }
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p != '.') out.digits[out.count++] = *p;
    if (p < r.ptr) std::from_chars(p + (p[1] == '+' ? 2 : 1), r.ptr, out.exponent);
}

// "00".."99": the digits of a number are written two at a time.
constexpr auto kDigitPairs = [] {
    std::array<char, 200> t{};
    for (int i = 0; i < 100; ++i) {
        t[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        t[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return t;
}();

// Writes the k decimal digits of m (m < 10^k, leading zeros included) at out.
void write_digits(char* out, std::uint64_t m, int k) {
    char* p = out + k;
    while (k >= 2) {
        const std::uint64_t q = m / 100;
        p -= 2;
        std::memcpy(p, kDigitPairs.data() + 2 * (m - q * 100), 2);
        m = q;
        k -= 2;
    }
    if (k) *--p = static_cast<char>('0' + m);
}

// The usual fixed text, rounded once: |x| scaled by an exact power of ten to keep whichever of
// p significant digits or d decimals comes first. Writes the text at buf and returns its
// length, or 0 when the value needs the general path: zero, scientific notation, a rounding
// that carries into a new leading digit, a scaled value within its error of a half, or more
// than 15 digits in all. It gives the text of rounding at p digits and then at k, because
// rounding at k <= p digits never carries where rounding at p digits would not.
std::size_t fixed_text_quick(char* buf, double x, int p, int d) {
    const double a = std::fabs(x);
    if (!(a >= 1e-22 && a < 1e15)) return 0;
    // floor(log10 |x|) from the binary exponent (78913 / 2^18 is log10 2 to within 1e-7): exact
    // or one too low, which the loop mends.
    std::uint64_t bits;
    std::memcpy(&bits, &a, sizeof bits);
    const int binary_exponent = static_cast<int>((bits >> 52) & 0x7ff) - 1023;
    int e = (binary_exponent * 78913) >> 18;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (e + 1 > p || e + 1 + d > 15) return 0;
        const int s = std::min(p - 1 - e, d);
        const int k = e + 1 + s;
        if (k < 1 || s > 22 || s < -22) return 0;
        const double y = s >= 0 ? a * kPow10[s] : a / kPow10[-s];
        if (y >= kPow10[k]) {
            ++e;
            continue;
        }
        if (y < kPow10[k - 1] * (1 - 1e-15)) {
            --e;
            continue;
        }
        const auto whole_y = static_cast<std::uint64_t>(y);
        const double frac = y - static_cast<double>(whole_y);
        if (std::fabs(frac - 0.5) <= y * 4.5e-16 + 1e-300) return 0;
        const std::uint64_t m = whole_y + (frac > 0.5 ? 1 : 0);
        if (m >= kPow10Int[k] || m < kPow10Int[k - 1]) return 0;
        // The k digits of m, the first of weight 10^e; s of them are decimals (s <= d).
        char digits[16];
        write_digits(digits, m, k);
        char* o = buf;
        // m >= 1 puts a non-zero digit among those printed, so a negative number keeps its sign.
        if (x < 0) *o++ = '-';
        auto copy = [&o](const char* from, int n) {
            std::memcpy(o, from, static_cast<std::size_t>(n));
            o += n;
        };
        auto zeros = [&o](int n) {
            std::memset(o, '0', static_cast<std::size_t>(n));
            o += n;
        };
        if (e >= 0) {
            copy(digits, e + 1);
            if (d > 0) {
                *o++ = g_decimal;
                copy(digits + e + 1, s);
                zeros(d - s);
            }
        } else {
            *o++ = '0';
            *o++ = g_decimal;
            zeros(-e - 1);
            copy(digits, k);
            zeros(d - s);
        }
        return static_cast<std::size_t>(o - buf);
    }
    return 0;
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
void append_fixed_text(std::string& out, double x, int p, int d) {
    p = std::clamp(p, 1, 17);
    d = std::clamp(d, 0, 18);
    if (!std::isfinite(x)) {
        out += std::isnan(x) ? "NAN" : (x > 0 ? "INF" : "-INF");
        return;
    }
    if (x == 0) {
        // Empty ion columns give most of the zeros of a pass; -0 prints without its sign.
        out += '0';
        if (d > 0) {
            out += g_decimal;
            out.append(static_cast<std::size_t>(d), '0');
        }
        return;
    }
    char quick[48];
    if (const std::size_t len = fixed_text_quick(quick, x, p, d)) {
        out.append(quick, len);
        return;
    }
    Rounded rd;
    round_significant(x, p, rd);
    if (x != 0 && rd.exponent + 1 > p) {
        out += general_text(x, p, g_decimal);
        return;
    }
    const int k = std::min(p, rd.exponent + 1 + d);
    if (k >= 1 && rd.exponent + 1 + d <= 15) {
        if (k < p) round_significant(x, k, rd);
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
        out.append(first, static_cast<std::size_t>(o - first));
        return;
    }
    std::string s = fixed_text_exact(x, k, d);
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    if (g_decimal != '.') std::replace(s.begin(), s.end(), '.', g_decimal);
    out += s;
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
    // Every ion cell is read several times per analysis, so the text is worked on in place in a
    // stack buffer instead of through temporary strings.
    char local[160];
    std::string heap;
    char* buf = local;
    if (text.size() > sizeof local) {
        heap.assign(text);
        buf = heap.data();
    } else {
        std::memcpy(local, text.data(), text.size());
    }
    // The first foreign decimal mark becomes D, so that "0,5" and "0.5" read alike.
    const std::size_t dot = text.find('.');
    if (dot != std::string_view::npos && d != '.') {
        buf[dot] = d;
    } else {
        const std::size_t comma = text.find(',');
        if (comma != std::string_view::npos && d != ',') buf[comma] = d;
    }
    std::string_view s = trim_view(std::string_view(buf, text.size()));
    if (!s.empty() && s[0] == '<') s = trim_view(s.substr(1));
    if (s.size() == 1 && s[0] == d) return 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '+' || c == '-' || is_digit(c) || c == 'E' || c == d) {
            buf[n++] = c;  // the run never outgrows the text it is read from
        } else if (c == 'e') {
            // Lower-case exponent, as scripts write it, only when a digit follows (after a sign).
            std::size_t j = i + 1;
            if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
            if (j < s.size() && is_digit(s[j])) {
                buf[n++] = 'E';
            } else {
                break;
            }
        } else {
            break;
        }
    }
    const std::string_view run(buf, n);
    if (run.empty() || run == "+" || run == "-" || run == "E") return 0;
    double value = 0;
    if (!convert_run(run, value)) {
        if (g_conversion_sink)
            g_conversion_sink("EConvertError\n\r'" + std::string(run) +
                              "' is not a valid floating point value");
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

void append_padFixed(std::string& out, double x, int w, int d) {
    if (x < 0) ++w;
    if (d < 0) {
        append_fixed_text(out, x, w, -d - 1);
        return;
    }
    if (w >= 1 && w <= 17 && d <= 18) {
        char buf[48];
        const std::size_t len = fixed_text_quick(buf, x, w, d);
        if (len) {
            if (static_cast<int>(len) < w) out.append(2 * (static_cast<std::size_t>(w) - len), ' ');
            out.append(buf, len);
            return;
        }
    }
    const std::size_t start = out.size();
    append_fixed_text(out, x, w, d);
    const int len = static_cast<int>(out.size() - start);
    if (len < w) out.insert(start, static_cast<std::size_t>(2 * (w - len)), ' ');
}

std::string padFixed(double x, int w, int d) {
    std::string s;
    append_padFixed(s, x, w, d);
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
