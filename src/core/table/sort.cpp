/*
 * Sorts the analysis rows of a table by one column. trier checks the column and turns the number
 * modes into date modes on the "Date" column. It then reads every row's key into a vector indexed
 * like the rows, with slot 0 unused. gap_sort swaps keys and rows together, so the two stay
 * aligned. Failures come back in SortResult with a text from the message catalogue.
 */
#include "core/table/sort.h"

#include <utility>
#include <vector>

#include "core/i18n/message_catalogue.h"
#include "core/table/analysis_table.h"
#include "core/table/cells.h"
#include "core/table/dates.h"
#include "core/text/encoding.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

// The diminishing-gap sort over keys[1..m], exchanging the table rows along with their keys.
template <typename Key, typename Less>
int gap_sort(AnalysisTable& table, std::vector<Key>& keys, int m, Less out_of_order) {
    int exchanges = 0;
    // The first gap is m/2; for example, m = 5 gives gaps 2 and then 1.
    int gap = m;
    do {
        gap /= 2;
        // With m below 2, the first halving gives 0 and nothing moves.
        if (gap < 1) break;
        bool moved = true;
        // Passes at one gap repeat until a full pass makes no exchange, so when gap 1 ends every
        // neighbouring pair is in order.
        while (moved) {
            moved = false;
            for (int r = 1; r + gap <= m; ++r) {
                auto& a = keys[static_cast<std::size_t>(r)];
                auto& b = keys[static_cast<std::size_t>(r + gap)];
                // out_of_order must be strict: if it returned true for equal keys, every pass
                // would swap them again and the loop would never end.
                if (!out_of_order(a, b)) continue;
                std::swap(a, b);
                // Swapping the rows in step with the keys keeps keys[r] the key of table row r.
                std::swap(table.row(r), table.row(r + gap));
                moved = true;
                ++exchanges;
            }
        }
    } while (gap > 1);
    return exchanges;
}

}  // namespace

SortResult trier(AnalysisTable& table, char mode, int col) {
    SortResult result;
    if (col < 0 || col >= table.column_count()) {
        result.ok = false;
        result.message = message_text(1351);
        return result;
    }
    // Rows 1..m are sorted and row 0 is left out; m is 0 when the table holds no analysis, and the
    // sort then does nothing.
    const int m = table.row_count() - 1;
    // Blanks around the header are ignored, so " Date " also switches to date comparison.
    if (trim_view(table.header(col)) == "Date") {
        if (mode == sort_mode::kNumberUp) mode = sort_mode::kDateUp;
        if (mode == sort_mode::kNumberDown) mode = sort_mode::kDateDown;
    }
    switch (mode) {
        case sort_mode::kTextUp:
        case sort_mode::kTextDown: {
            // Byte order of the program's single-byte text, as the table shows it.
            std::vector<std::string> keys(static_cast<std::size_t>(m + 1));
            for (int r = 1; r <= m; ++r)
                keys[static_cast<std::size_t>(r)] = utf8_to_cp1252(table.cell(r, col));
            auto cmp = [](const std::string& x, const std::string& y) {
                return std::string_view(x).compare(y);
            };
            // Ascending swaps when the earlier key is greater; descending swaps when it is
            // smaller.
            result.exchanges =
                mode == sort_mode::kTextUp
                    ? gap_sort(table, keys, m, [&](auto& a, auto& b) { return cmp(a, b) > 0; })
                    : gap_sort(table, keys, m, [&](auto& a, auto& b) { return cmp(a, b) < 0; });
            break;
        }
        case sort_mode::kNumberUp:
        case sort_mode::kNumberDown: {
            std::vector<double> keys(static_cast<std::size_t>(m + 1));
            for (int r = 1; r <= m; ++r)
                keys[static_cast<std::size_t>(r)] = cell_number(table.cell(r, col));
            result.exchanges =
                mode == sort_mode::kNumberUp
                    ? gap_sort(table, keys, m, [](double a, double b) { return b < a; })
                    : gap_sort(table, keys, m, [](double a, double b) { return b > a; });
            break;
        }
        case sort_mode::kDateUp:
        case sort_mode::kDateDown: {
            std::vector<int> keys(static_cast<std::size_t>(m + 1));
            // Every date is read before gap_sort starts, so the first unreadable one returns with
            // invalid_row set and no row moved.
            for (int r = 1; r <= m; ++r) {
                const auto days = date_day_count(table.cell(r, col));
                if (!days) {
                    result.ok = false;
                    result.invalid_row = r;
                    result.message = message_text(1352) + " " + std::to_string(r) + " : <" +
                                     table.cell(r, col) + ">\r" + message_text(1353);
                    return result;
                }
                keys[static_cast<std::size_t>(r)] = *days;
            }
            result.exchanges = mode == sort_mode::kDateUp
                                   ? gap_sort(table, keys, m, [](int a, int b) { return b < a; })
                                   : gap_sort(table, keys, m, [](int a, int b) { return b > a; });
            break;
        }
        // An unknown mode character gets the same message as a column out of range.
        default:
            result.ok = false;
            result.message = message_text(1351);
            break;
    }
    return result;
}

}  // namespace hydrales
