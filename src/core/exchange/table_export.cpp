/*
 * Flattens an analysis table into rows of plain fields and writes them as tab text or CSV.
 * exchange_rows is the one place both writers get their fields from. It first measures, per
 * column, the widest tab-split cell. It then reduces composite cells, turns decimal-comma numbers
 * outside text columns into decimal-point numbers, and pads each cell to its column's width.
 * tab_text_bytes joins the fields with tabs and converts the result to Windows-1252, while
 * csv_bytes quotes fields where needed and keeps UTF-8.
 */
#include "core/exchange/table_export.h"

#include <algorithm>

#include "core/table/parameter_catalogue.h"
#include "core/text/encoding.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

// Text columns keep their commas: only measured and computed values are numbers.
bool is_text_column(std::string_view header) {
    const std::string_view h = trim_view(header);
    for (const auto& c : standard_columns()) {
        // Only Identity and Selection columns count as text; a header absent from
        // standard_columns() is treated as numeric, so its comma numbers get a point.
        if (c.kind != ColumnKind::Identity && c.kind != ColumnKind::Selection) continue;
        if (h == c.header) return true;
    }
    return false;
}

// "12,5", "-0,3", "1,2E-3": a number written with a decimal comma.
bool is_comma_number(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    std::size_t digits = 0, commas = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == ',') {
            if (++commas > 1) return false;
        } else {
            break;
        }
    }
    // Exactly one comma is required, so "12" and "12.5" stay untouched and "1,2,3" fails; for
    // "1,2E-3" the loop stops at 'E' after two digits and one comma, then the exponent part runs
    // to the end.
    if (digits == 0 || commas != 1) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        // An exponent mark needs at least one digit after its sign: "1,2E" and "1,2E-" are not
        // numbers.
        if (i == s.size()) return false;
        for (; i < s.size(); ++i)
            if (s[i] < '0' || s[i] > '9') return false;
    }
    return i == s.size();
}

std::string one_line(std::string s) {
    // A cell may hold line breaks; as spaces they cannot split one analysis over several exported
    // lines.
    std::replace(s.begin(), s.end(), '\r', ' ');
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

}  // namespace

std::vector<std::vector<std::string>> exchange_rows(const AnalysisTable& table) {
    const int cols = table.column_count();
    const int rows = table.analysis_count() + 1;
    std::vector<bool> text_col(static_cast<std::size_t>(cols));
    // Every column is at least one field wide; the header row is measured too, so a header
    // "a\tb\tc" makes each row of that column give three fields.
    std::vector<std::size_t> width(static_cast<std::size_t>(cols), 1);
    for (int c = 0; c < cols; ++c) {
        text_col[static_cast<std::size_t>(c)] = is_text_column(table.header(c));
        for (int r = 0; r < rows; ++r) {
            const auto& cell = table.cell(r, c);
            const std::size_t tabs =
                static_cast<std::size_t>(std::count(cell.begin(), cell.end(), '\t'));
            width[static_cast<std::size_t>(c)] =
                std::max(width[static_cast<std::size_t>(c)], tabs + 1);
        }
    }
    std::vector<std::vector<std::string>> out(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        auto& line = out[static_cast<std::size_t>(r)];
        for (int c = 0; c < cols; ++c) {
            std::string cell = one_line(table.cell(r, c));
            // The header row keeps its '|' and its commas; only analysis rows are reduced and
            // converted.
            if (r > 0) {
                const auto bar = cell.find('|');
                // A computed ion cell gives its first field, the value entered, without the
                // padding that aligns it in the table.
                if (bar != std::string::npos) cell = trim(std::string_view(cell).substr(0, bar));
            }
            std::vector<std::string> parts = split(cell, '\t');
            // Width is the column's maximum, so this only adds empty fields and never cuts one.
            parts.resize(width[static_cast<std::size_t>(c)]);
            for (auto& p : parts) {
                if (r > 0 && !text_col[static_cast<std::size_t>(c)]) {
                    const std::string t = trim(p);
                    // A field is trimmed only when it is a comma number; other text keeps its
                    // spacing.
                    if (is_comma_number(t)) {
                        p = t;
                        std::replace(p.begin(), p.end(), ',', '.');
                    }
                }
                line.push_back(std::move(p));
            }
        }
    }
    return out;
}

std::string tab_text_bytes(const AnalysisTable& table) {
    std::string out;
    for (const auto& row : exchange_rows(table)) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i) out += '\t';
            out += row[i];
        }
        out += "\r\n";
    }
    // The whole text is built in UTF-8 and converted once at the end.
    return utf8_to_cp1252(out);
}

std::string csv_bytes(const AnalysisTable& table) {
    std::string out;
    for (const auto& row : exchange_rows(table)) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i) out += ',';
            const std::string& f = row[i];
            // Only a field holding a comma, quote or line end is quoted; any other field, empty
            // ones included, is written bare.
            if (f.find_first_of(",\"\r\n") == std::string::npos) {
                out += f;
                continue;
            }
            out += '"';
            for (char c : f) {
                if (c == '"') out += '"';
                out += c;
            }
            out += '"';
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace hydrales
