/*
 * Tests date reading and the table sort trier, which reorders analysis rows by one column: text
 * modes by byte order, number modes by the numeric value, and on the date column by day count.
 * table_with names the rows S1, S2 and so on in column 1, so names shows where each row went after
 * a sort. The tests check that equal keys are never exchanged, reported through the exchanges
 * count, that rows move whole in a table of 1000, and that an unreadable date stops the sort with
 * its row and text reported and the table left unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/table/analysis_table.h"
#include "core/table/dates.h"
#include "core/table/sort.h"

namespace hydrales {
namespace {

// A table whose analyses carry a name and one value in column `col`.
AnalysisTable table_with(const std::string& header, const std::vector<std::string>& values) {
    AnalysisTable t;
    t.set_analysis_count(static_cast<int>(values.size()));
    const int col = t.find_column(header);
    for (int r = 1; r <= static_cast<int>(values.size()); ++r) {
        // Column 1 holds the name SN for the N-th value, so a row's name tells which value it
        // started with.
        t.set_cell(r, 1, "S" + std::to_string(r));
        t.set_cell(r, col, values[static_cast<std::size_t>(r - 1)]);
    }
    return t;
}

std::vector<std::string> names(const AnalysisTable& t) {
    std::vector<std::string> out;
    // Rows 1 to row_count() - 1 are the analyses.
    for (int r = 1; r < t.row_count(); ++r) out.push_back(t.cell(r, 1));
    return out;
}

TEST(DateReading, AcceptsDayMonthYearWithThreeSeparatorsAndIsoDates) {
    struct Case {
        const char* text;
        std::optional<int> days;
    };
    // Day 0 is 01/01/1900, and 01.03.1900 gives 59 (31 + 28), so 1900 counts as a common year.
    // Two-digit years 05 and 75 read as 2005 and 1975. One separator used throughout or an ISO
    // date is accepted; mixed separators, trailing text, a time, an impossible day or month, and
    // day 0 give no date.
    const std::vector<Case> cases = {{"01/01/1900", 0},
                                     {"2/1/1900", 1},
                                     {"01.03.1900", 59},
                                     {"1-1-1901", 365},
                                     {"1900-01-02", 1},
                                     {" 29/02/2000 ", 36583},
                                     {"01/01/05", 38351},
                                     {"01/01/75", 27393},
                                     {"29/02/2001", std::nullopt},
                                     {"31/04/2020", std::nullopt},
                                     {"", std::nullopt},
                                     {"  ", std::nullopt},
                                     {"12/2020", std::nullopt},
                                     {"01/13/2020", std::nullopt},
                                     {"01/01-2020", std::nullopt},
                                     {"2020-1-1x", std::nullopt},
                                     {"1/1/2020 10:00", std::nullopt},
                                     {"0/1/2020", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(date_day_count(c.text), c.days) << c.text;
}

TEST(TableSort, TextModesUseByteOrderBlanksFirstCapitalsBeforeSmallLetters) {
    auto t = table_with("Libellé", {"b", "B", "", " z", "a", "A"});
    const int col = t.find_column("Libellé");
    // Byte order puts the empty text first, then " z" for its leading space, then capitals before
    // small letters: S3, S4, S6 (A), S2 (B), S5 (a), S1 (b).
    ASSERT_TRUE(trier(t, sort_mode::kTextUp, col).ok);
    EXPECT_EQ(names(t), (std::vector<std::string>{"S3", "S4", "S6", "S2", "S5", "S1"}));
    ASSERT_TRUE(trier(t, sort_mode::kTextDown, col).ok);
    EXPECT_EQ(names(t), (std::vector<std::string>{"S1", "S5", "S2", "S6", "S4", "S3"}));
}

TEST(TableSort, NumberModesReadCellsAsNumbersWithUnreadableCellsAsZero) {
    auto t = table_with("Ca", {"12", "<5", "n.d.", "3,5", "", "-1"});
    const int col = t.find_column("Ca");
    // The keys read as 12, 5, 0, 3.5, 0 and -1, so S6 comes first and S2 and S1 last; row 4 then
    // holds S4, whose text "3,5" is left as written.
    ASSERT_TRUE(trier(t, sort_mode::kNumberUp, col).ok);
    const auto up = names(t);
    EXPECT_EQ(up.front(), "S6");
    EXPECT_EQ(std::vector<std::string>(up.begin() + 4, up.end()),
              (std::vector<std::string>{"S2", "S1"}));
    EXPECT_EQ(t.cell(4, col), "3,5");
    ASSERT_TRUE(trier(t, sort_mode::kNumberDown, col).ok);
    EXPECT_EQ(names(t).front(), "S1");
    EXPECT_EQ(names(t).back(), "S6");
}

TEST(TableSort, EqualKeysAreNeverExchanged) {
    auto t = table_with("Ca", {"7", "7", "7", "7", "7"});
    const int col = t.find_column("Ca");
    // Each mode on five equal keys must report zero exchanges and keep the original row order.
    for (char mode : {'A', 'a', 'N', 'n'}) {
        EXPECT_EQ(trier(t, mode, col).exchanges, 0) << mode;
        EXPECT_EQ(names(t), (std::vector<std::string>{"S1", "S2", "S3", "S4", "S5"}));
    }
    auto one = table_with("Ca", {"3"});
    // The column index from t fits one as well, since every fresh table has the same standard
    // columns.
    EXPECT_EQ(trier(one, 'N', col).exchanges, 0);
    EXPECT_EQ(one.cell(1, 1), "S1");
}

TEST(TableSort, LargeTableComesOutOrderedAndNothingIsLost) {
    std::vector<std::string> values;
    // 1009 is prime and 7919 is no multiple of it, so the 1000 values are all different.
    for (int i = 0; i < 1000; ++i) values.push_back(std::to_string((i * 7919) % 1009));
    auto t = table_with("Ca", values);
    const int col = t.find_column("Ca");
    ASSERT_TRUE(trier(t, 'N', col).ok);
    for (int r = 2; r <= 1000; ++r)
        ASSERT_LE(std::stoi(t.cell(r - 1, col)), std::stoi(t.cell(r, col)));
    // Every row moved whole: its name still matches its value.
    for (int r = 1; r <= 1000; ++r) {
        // Dropping the leading 'S' gives the row's original position, whose value must have moved
        // with it.
        const int i = std::stoi(t.cell(r, 1).substr(1)) - 1;
        ASSERT_EQ(t.cell(r, col), values[static_cast<std::size_t>(i)]);
    }
}

TEST(TableSort, NumberModesOnTheDateColumnCompareDates) {
    auto t = table_with("Date", {"15/03/2021", "2020-12-31", "01.01.2021", "9/3/2021"});
    const int col = t.find_column("Date");
    // The number modes compare days, giving 31/12/2020, 01/01/2021, 09/03/2021, 15/03/2021,
    // whatever the separator each date uses.
    ASSERT_TRUE(trier(t, 'N', col).ok);
    EXPECT_EQ(names(t), (std::vector<std::string>{"S2", "S3", "S4", "S1"}));
    ASSERT_TRUE(trier(t, 'n', col).ok);
    EXPECT_EQ(names(t), (std::vector<std::string>{"S1", "S4", "S3", "S2"}));
    // The text modes compare the texts themselves.
    ASSERT_TRUE(trier(t, 'A', col).ok);
    EXPECT_EQ(names(t), (std::vector<std::string>{"S3", "S1", "S2", "S4"}));
}

TEST(TableSort, UnreadableDateNamesItsRowAndLeavesTheTableAsItWas) {
    auto t = table_with("Date", {"15/03/2021", "2020-12-31", "31/02/2021", "01/01/2019"});
    const int col = t.find_column("Date");
    const auto before = names(t);
    // 31/02/2021 is no date, so the sort fails at row 3, names that text and leaves every row in
    // place.
    const auto r = trier(t, 'N', col);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.invalid_row, 3);
    EXPECT_NE(r.message.find("31/02/2021"), std::string::npos);
    EXPECT_EQ(names(t), before);
    auto blank = table_with("Date", {"15/03/2021", ""});
    // A blank date in the second row is likewise reported as row 2.
    EXPECT_EQ(trier(blank, 'D', col).invalid_row, 2);
}

}  // namespace
}  // namespace hydrales
