/*
 * Tests the cell text readers and number formatters. CellNumber runs each case once with '.' and
 * once with ',' as decimal separator and routes conversion errors into g_messages, so tests can
 * check that readable or tolerated text stays silent while a malformed number reports exactly one
 * message. padFixed and format_plain are checked both on hand-picked cases and against reference
 * functions built on snprintf over about eighty thousand awkward and random values. The decimal
 * separator is global state, so every test that changes it sets '.' again.
 */
#include "core/table/cells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace hydrales {
namespace {

// The sink is given a plain function without captures, so messages are collected in this global,
// which SetUp clears.
std::vector<std::string> g_messages;
void record(const std::string& m) {
    g_messages.push_back(m);
}

class CellNumber : public ::testing::TestWithParam<char> {
  protected:
    void SetUp() override {
        set_decimal_separator(GetParam());
        set_conversion_error_sink(&record);
        g_messages.clear();
    }
    void TearDown() override {
        set_decimal_separator('.');
        set_conversion_error_sink(nullptr);
    }
};

struct NumberCase {
    const char* text;
    double expected;
};

TEST_P(CellNumber, ReadsNumbersWhateverTheDecimalMark) {
    // A leading '<' and trailing units are skipped, both marks are read whatever the separator
    // setting, and text without a leading number reads as 0, all without a message; "3e" reads as
    // 3 silently while "1E" below is reported.
    const NumberCase cases[] = {
        {"<0,5", 0.5},
        {"<0.5", 0.5},
        {"12,5 mg/L", 12.5},
        {"E", 0},
        {"abc", 0},
        {"", 0},
        {"   ", 0},
        {"+", 0},
        {"-", 0},
        {"-3.25", -3.25},
        {" 42 ", 42},
        {"2.5e-3", 0.0025},
        {"2.5E-3", 0.0025},
        {"1e5", 100000},
        {"3e", 3},
        {"7 est", 7},
        {"< 10", 10},
        {"1,5E2", 150},
        {"0.000123", 0.000123},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(cell_number(c.text), c.expected) << c.text;
    EXPECT_TRUE(g_messages.empty());
}

TEST_P(CellNumber, SeparatorAloneIsZero) {
    EXPECT_EQ(cell_number(std::string(1, GetParam())), 0);
    EXPECT_TRUE(g_messages.empty());
}

TEST_P(CellNumber, MalformedNumberGivesZeroAndAMessage) {
    const std::string d(1, GetParam());
    for (const std::string& text :
         {"1" + d + "2" + d + "3", std::string("1-2"), std::string("1E")}) {
        g_messages.clear();
        EXPECT_EQ(cell_number(text), 0) << text;
        ASSERT_EQ(g_messages.size(), 1u) << text;
        EXPECT_NE(g_messages[0].find("EConvertError"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(BothSeparators, CellNumber, ::testing::Values('.', ','));

TEST(IsNumber, AcceptsNumbersRatiosAndRanges) {
    EXPECT_TRUE(is_number("12.5"));
    EXPECT_TRUE(is_number("12,5"));
    // One slash makes a ratio, but a second slash or trailing units make the text non-numeric.
    EXPECT_TRUE(is_number("1/2"));
    EXPECT_TRUE(is_number("-3"));
    EXPECT_TRUE(is_number("1E5"));
    EXPECT_FALSE(is_number(""));
    EXPECT_FALSE(is_number("-"));
    EXPECT_FALSE(is_number("1/2/3"));
    EXPECT_FALSE(is_number("12 mg"));
    EXPECT_FALSE(is_number("abc"));
}

TEST(CellInteger, KeepsDigitsOnlyAndSaturates) {
    // Every digit is kept in order and the rest dropped, so the sign of "-5" and the point of
    // "1.5" vanish; a digit string beyond the int range gives 2147483647.
    EXPECT_EQ(cell_integer("-5"), 5);
    EXPECT_EQ(cell_integer("1.5"), 15);
    EXPECT_EQ(cell_integer("group 12"), 12);
    EXPECT_EQ(cell_integer(""), 0);
    EXPECT_EQ(cell_integer("abc"), 0);
    EXPECT_EQ(cell_integer("2021-03-15"), 20210315);
    EXPECT_EQ(cell_integer("99999999999999999999999"), 2147483647);
}

struct PadCase {
    double x;
    int w, d;
    const char* expected;
};

TEST(PadFixed, FormatsFixedWidthNumbers) {
    const PadCase cases[] = {
        {12.5, 4, 3, "12.500"},
        {7, 4, 0, "      7"},
        {-7, 4, 0, "      -7"},
        {12.3456, 4, 3, "12.350"},  // four significant digits before three decimals
        {0.00012345, 4, 6, "0.000123"},
        {123.456, 4, 2, "123.50"},
        {1234, 4, 0, "1234"},
        {12346, 4, 0, "1.235E4"},  // more integer digits than the precision
        {3.14159, 7, -3, "3.14"},  // negative d: −d−1 decimals, no padding
        {0, 4, 2, "0.00"},
        {-0.0001, 4, 3, "0.000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(padFixed(c.x, c.w, c.d), c.expected) << c.x << " w=" << c.w << " d=" << c.d;
}

TEST(PadFixed, UsesTheDecimalSeparator) {
    set_decimal_separator(',');
    EXPECT_EQ(padFixed(12.5, 4, 3), "12,500");
    // format_plain keeps the point whatever the separator setting.
    EXPECT_EQ(format_plain(12.5), "12.5");
    set_decimal_separator('.');
}

// The number texts as the C library prints them: "%.*e" rounding at the significant digits,
// read back, then "%.*f"; "%.*g" for general text. The fast formatting must never differ.
std::string reference_general(double x, int precision, char sep) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", precision, x);
    std::string s(buf);
    const std::size_t e = s.find('e');
    if (e != std::string::npos) {
        std::string mant = s.substr(0, e);
        const int exp = std::atoi(s.c_str() + e + 1);
        if (mant.find('.') != std::string::npos) {
            while (!mant.empty() && mant.back() == '0') mant.pop_back();
            if (!mant.empty() && mant.back() == '.') mant.pop_back();
        }
        s = mant + "E" + std::to_string(exp);
    }
    std::replace(s.begin(), s.end(), '.', sep);
    return s;
}

std::string reference_fixed(double x, int p, int d, char sep) {
    // p is clamped to 1..17 significant digits and d to 0..18 decimals.
    p = std::clamp(p, 1, 17);
    d = std::clamp(d, 0, 18);
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*e", p - 1, x);
    const char* e = std::strchr(buf, 'e');
    const int exp = e ? std::atoi(e + 1) : 0;
    // When the integer digits exceed p, as for 12346 with p 4, the text switches to general form.
    if (x != 0 && exp + 1 > p) return reference_general(x, p, sep);
    // k is how many significant digits survive both limits: 0.00012345 with p 4 and d 6 has
    // exponent -4, so k = min(4, 3) = 3, giving 1.23e-4 and then "0.000123".
    const int k = std::min(p, exp + 1 + d);
    double v = x;
    // With k below 1 no digit survives the rounding, so v keeps x and %f alone rounds it, as for
    // 0.0001 with three decimals.
    if (k >= 1) {
        std::snprintf(buf, sizeof buf, "%.*e", k - 1, x);
        v = std::strtod(buf, nullptr);
    }
    std::snprintf(buf, sizeof buf, "%.*f", d, v);
    std::string s(buf);
    // A negative value that rounds to all zeros, such as "-0.000", loses its minus sign.
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    std::replace(s.begin(), s.end(), '.', sep);
    return s;
}

std::string reference_pad_fixed(double x, int w, int d, char sep) {
    // A negative value gets one more position of width for its sign.
    if (x < 0) ++w;
    if (d < 0) return reference_fixed(x, w, -d - 1, sep);
    std::string s = reference_fixed(x, w, d, sep);
    const int len = static_cast<int>(s.size());
    // Each missing character adds two spaces, so "7" at width 4 gets six.
    if (len < w) s.insert(0, static_cast<std::size_t>(2 * (w - len)), ' ');
    return s;
}

// Values that stress rounding: halves at every position, powers of ten and their neighbours,
// and random magnitudes over the range the compute pass writes.
std::vector<double> awkward_values() {
    std::vector<double> v = {0.5,    1.5,    2.5,     0.125,   0.375,  9.5,  99.5,  999.5,
                             9999.5, 0.05,   0.0005,  1.0005,  12.345, 0.1,  0.3,   2.675,
                             1e-7,   1.5e-7, 9.99995, 99999.5, 1e15,   1e20, 3e-20, 123456789.5};
    for (int e = -12; e <= 16; ++e) {
        const double p = std::pow(10.0, e);
        v.push_back(p);
        v.push_back(std::nextafter(p, 0.0));
        v.push_back(std::nextafter(p, 1e300));
        v.push_back(5 * p);
    }
    // A fixed seed keeps the random values the same on every run.
    std::mt19937_64 rng(20261212);
    std::uniform_real_distribution<double> exponent(-12, 12);
    std::uniform_int_distribution<int> eighths(0, 80000);
    for (int i = 0; i < 20000; ++i) {
        v.push_back(std::pow(10.0, exponent(rng)));
        v.push_back(eighths(rng) / 8.0);  // exact binary fractions: ties in decimal
    }
    // n is taken before the loop so the negatives added inside it are not negated again, which
    // would never end.
    const std::size_t n = v.size();
    for (std::size_t i = 0; i < n; ++i) v.push_back(-v[i]);
    // Both zeros are added once, giving 24 + 116 + 40000 values, doubled, plus 2: 80282.
    v.push_back(0.0);
    v.push_back(-0.0);
    return v;
}

TEST(PadFixed, GivesTheSameTextAsTheCLibraryOnAwkwardAndRandomValues) {
    const struct {
        int w, d;
    } widths[] = {{5, 5}, {4, 2}, {5, 0},  {4, 0},  {4, 1},  {2, 1},  {5, 2}, {7, 3},
                  {1, 0}, {8, 8}, {15, 2}, {16, 0}, {7, -3}, {5, -1}, {3, 12}};
    int failures = 0;
    for (char sep : {'.', ','}) {
        set_decimal_separator(sep);
        for (double x : awkward_values())
            for (const auto& wd : widths) {
                const std::string got = padFixed(x, wd.w, wd.d);
                const std::string want = reference_pad_fixed(x, wd.w, wd.d, sep);
                // Only the first ten differences are reported to keep the output short; the
                // hexfloat shows the exact value that failed.
                if (got != want && ++failures <= 10)
                    ADD_FAILURE() << std::hexfloat << x << std::defaultfloat << " (" << x
                                  << ") w=" << wd.w << " d=" << wd.d << ": \"" << got
                                  << "\" instead of \"" << want << "\"";
            }
    }
    set_decimal_separator('.');
    EXPECT_EQ(failures, 0);
}

TEST(FormatPlain, GivesTheSameTextAsTheCLibraryOnAwkwardAndRandomValues) {
    int failures = 0;
    for (double x : awkward_values()) {
        const std::string got = format_plain(x);
        // format_plain must match %.15g rewritten into the table's exponent style.
        const std::string want = reference_general(x, 15, '.');
        if (got != want && ++failures <= 10)
            ADD_FAILURE() << x << ": \"" << got << "\" instead of \"" << want << "\"";
    }
    EXPECT_EQ(failures, 0);
}

TEST(FormatPlain, WritesShortestTextWithPoint) {
    EXPECT_EQ(format_plain(0.1), "0.1");
    EXPECT_EQ(format_plain(12), "12");
    EXPECT_EQ(format_plain(-2.5), "-2.5");
    EXPECT_EQ(format_plain(1e20), "1E20");
    EXPECT_EQ(format_plain(1.5e-7), "1.5E-7");
}

TEST(AnalysisNumber, StaysAPlainIntegerPastTenThousand) {
    EXPECT_EQ(format_analysis_number(7), "      7");
    // Values below four digits get two spaces per missing digit, and from 10000 upward the number
    // stays whole instead of taking the exponent form padFixed gives 12346.
    EXPECT_EQ(format_analysis_number(123), "  123");
    EXPECT_EQ(format_analysis_number(9999), "9999");
    EXPECT_EQ(format_analysis_number(10000), "10000");
    EXPECT_EQ(format_analysis_number(10496), "10496");
}

}  // namespace
}  // namespace hydrales
