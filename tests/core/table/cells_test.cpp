#include "core/table/cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hydrales {
namespace {

std::vector<std::string> g_messages;
void record(const std::string& m) { g_messages.push_back(m); }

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
    const NumberCase cases[] = {
        {"<0,5", 0.5},        {"<0.5", 0.5},        {"12,5 mg/L", 12.5}, {"E", 0},
        {"abc", 0},           {"", 0},              {"   ", 0},          {"+", 0},
        {"-", 0},             {"-3.25", -3.25},     {" 42 ", 42},        {"2.5e-3", 0.0025},
        {"2.5E-3", 0.0025},   {"1e5", 100000},      {"3e", 3},           {"7 est", 7},
        {"< 10", 10},         {"1,5E2", 150},       {"0.000123", 0.000123},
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
    for (const std::string& text : {"1" + d + "2" + d + "3", std::string("1-2"), std::string("1E")}) {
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
        {12.3456, 4, 3, "12.350"},   // four significant digits before three decimals
        {0.00012345, 4, 6, "0.000123"},
        {123.456, 4, 2, "123.50"},
        {1234, 4, 0, "1234"},
        {12346, 4, 0, "1.235E4"},    // more integer digits than the precision
        {3.14159, 7, -3, "3.14"},    // negative d: −d−1 decimals, no padding
        {0, 4, 2, "0.00"},
        {-0.0001, 4, 3, "0.000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(padFixed(c.x, c.w, c.d), c.expected) << c.x << " w=" << c.w << " d=" << c.d;
}

TEST(PadFixed, UsesTheDecimalSeparator) {
    set_decimal_separator(',');
    EXPECT_EQ(padFixed(12.5, 4, 3), "12,500");
    EXPECT_EQ(format_plain(12.5), "12.5");
    set_decimal_separator('.');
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
    EXPECT_EQ(format_analysis_number(123), "  123");
    EXPECT_EQ(format_analysis_number(9999), "9999");
    EXPECT_EQ(format_analysis_number(10000), "10000");
    EXPECT_EQ(format_analysis_number(10496), "10496");
}

}  // namespace
}  // namespace hydrales
