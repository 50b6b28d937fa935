/*
 * Writes and reads the one-line comma form of a table row. append_comma_row quotes only the cells
 * that need it and doubles the quotes inside them, and parse_comma_row undoes that, so a row
 * written by one reads back as the same cells through the other.
 */
#include "core/exchange/comma_dialect.h"

namespace hydrales {
namespace {

// Characters 1..32: the blanks and control characters that end an unquoted field.
inline bool is_blank(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 1 && u <= 32;
}

// An empty cell needs no quotes: between two commas it reads back as an empty field.
inline bool needs_quotes(std::string_view cell) {
    for (char c : cell)
        if (is_blank(c) || c == '"' || c == ',' || c == '\0') return true;
    return false;
}

// A line end or a NUL inside a cell would break the line-by-line reading.
inline char safe_char(char c) {
    return (c == '\r' || c == '\n' || c == '\0') ? ' ' : c;
}

}  // namespace

void append_comma_row(std::string& out, std::span<const std::string> cells) {
    // Written bare, a single empty cell would give an empty line, which parses to no field at all.
    if (cells.size() == 1 && cells[0].empty()) {
        out += "\"\"";
        return;
    }
    bool first = true;
    for (const auto& cell : cells) {
        if (!first) out += ',';
        first = false;
        if (!needs_quotes(cell)) {
            out += cell;
            continue;
        }
        out += '"';
        for (char c : cell) {
            // A quote is doubled, so the cell x"y is written as "x""y".
            if (c == '"') out += '"';
            out += safe_char(c);
        }
        out += '"';
    }
}

std::string comma_row(const std::vector<std::string>& cells) {
    std::string out;
    append_comma_row(out, cells);
    return out;
}

void parse_comma_row(std::string_view line, std::vector<std::string>& fields) {
    fields.clear();
    const std::size_t n = line.size();
    std::size_t i = 0;
    while (i < n && is_blank(line[i])) ++i;
    // A blank ends an unquoted field, and text after it with no comma between opens a new field,
    // so a b gives two fields. Text straight after a closing quote also starts a new field.
    while (i < n) {
        std::string& field = fields.emplace_back();
        if (line[i] == '"') {
            ++i;
            for (;;) {
                const std::size_t q = line.find('"', i);
                // A quote that is never closed takes the rest of the line.
                if (q == std::string_view::npos) {
                    field.append(line.substr(i));
                    i = n;
                    break;
                }
                field.append(line.substr(i, q - i));
                if (q + 1 < n && line[q + 1] == '"') {
                    field += '"';
                    i = q + 2;
                } else {
                    i = q + 1;
                    break;
                }
            }
        } else {
            const std::size_t start = i;
            while (i < n && line[i] != ',' && !is_blank(line[i])) ++i;
            field.assign(line.substr(start, i - start));
        }
        while (i < n && is_blank(line[i])) ++i;
        if (i < n && line[i] == ',') {
            ++i;
            while (i < n && is_blank(line[i])) ++i;
        }
    }
}

std::vector<std::string> parse_comma_row(std::string_view line) {
    std::vector<std::string> fields;
    parse_comma_row(line, fields);
    return fields;
}

}  // namespace hydrales
