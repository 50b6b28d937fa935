/*
 * Turns a date cell into a day count from 1900-01-01. split_date cuts the trimmed text into three
 * digit runs, and date_day_count chooses ISO or day-first order from the width of the first run.
 * It then widens short years, checks the day against days_in_month, and subtracts the
 * days_from_civil count of 1900-01-01 from that of the date.
 */
#include "core/table/dates.h"

#include <array>
#include <charconv>

namespace hydrales {
namespace {

bool is_leap(int y) {
    // Gregorian rule: 2000 is a leap year, 1900 is not.
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int days_in_month(int y, int m) {
    static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1..12; date_day_count checks the month before calling, so the table index always
    // stays in range.
    return m == 2 && is_leap(y) ? 29 : kDays[static_cast<std::size_t>(m - 1)];
}

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's civil algorithm).
long days_from_civil(long y, unsigned m, unsigned d) {
    // Counting the year from March puts February's leap day at the year's end, so January and
    // February belong to the previous year.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

struct Parts {
    std::array<int, 3> value{};
    std::array<int, 3> digits{};
};

// Splits "a?b?c" where ? is one separator used twice; every part is 1..4 digits.
std::optional<Parts> split_date(std::string_view s) {
    char sep = 0;
    Parts p;
    std::size_t part = 0, start = 0;
    for (std::size_t i = 0; i <= s.size(); ++i) {
        const bool end = i == s.size();
        if (!end && s[i] >= '0' && s[i] <= '9') continue;
        if (!end) {
            if (s[i] != '/' && s[i] != '.' && s[i] != '-') return std::nullopt;
            if (sep == 0) sep = s[i];
            if (s[i] != sep) return std::nullopt;
        }
        const std::size_t len = i - start;
        // An empty run such as "1//2" or a trailing separator, a run of more than four digits, or
        // a fourth part rejects the text.
        if (len == 0 || len > 4 || part > 2) return std::nullopt;
        // The run holds one to four digits only, so the conversion always fits an int.
        std::from_chars(s.data() + start, s.data() + i, p.value[part]);
        p.digits[part] = static_cast<int>(len);
        ++part;
        start = i + 1;
    }
    if (part != 3) return std::nullopt;
    return p;
}

}  // namespace

std::optional<int> date_day_count(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    const auto parts = split_date(text);
    if (!parts) return std::nullopt;
    int day = 0, month = 0, year = 0;
    if (parts->digits[0] == 4) {  // ISO year-month-day
        if (parts->digits[1] > 2 || parts->digits[2] > 2) return std::nullopt;
        year = parts->value[0], month = parts->value[1], day = parts->value[2];
    } else {
        // A three-digit year is rejected; only two-digit or four-digit years are read in day-first
        // order.
        if (parts->digits[0] > 2 || parts->digits[1] > 2 || parts->digits[2] == 3)
            return std::nullopt;
        day = parts->value[0], month = parts->value[1], year = parts->value[2];
        // Example: "05/03/49" gives 2049 and "05/03/50" gives 1950; a four-digit year is kept as
        // written.
        if (parts->digits[2] <= 2) year += year < 50 ? 2000 : 1900;
    }
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month))
        return std::nullopt;
    // Subtracting the count of 1900-01-01 makes that day 0, so 1900-01-02 gives 1.
    return static_cast<int>(
        days_from_civil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
        days_from_civil(1900, 1, 1));
}

}  // namespace hydrales
