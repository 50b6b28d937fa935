#include "core/chem/composite_cell.h"

#include "core/table/cells.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

// Calls f(begin, end) for each field; runs of '|' separate only once.
template <typename F>
void for_each_field(std::string_view text, F&& f) {
    std::size_t start = 0;
    int n = 0;
    while (true) {
        const std::size_t bar = text.find('|', start);
        const std::size_t end = bar == std::string_view::npos ? text.size() : bar;
        if (!f(++n, start, end)) return;
        if (bar == std::string_view::npos) return;
        start = bar + 1;
        while (start < text.size() && text[start] == '|') ++start;
    }
}

// The value field realigned so that the decimal marks of a column line up: numbers with a
// short integer part are pushed right by pairs of spaces.
std::string realign_value(std::string v) {
    const std::size_t p = v.find(decimal_separator());
    if (p != std::string::npos) {
        const std::size_t pos1 = p + 1;
        if (pos1 <= 4) v.insert(0, 2 * (5 - pos1), ' ');
    } else if (v.size() < 4) {
        v.insert(0, 2 * (4 - v.size()), ' ');
    }
    return v;
}

}  // namespace

std::string cellField(std::string_view text, int n) {
    std::string out;
    for_each_field(text, [&](int k, std::size_t b, std::size_t e) {
        if (k == n) {
            out = trim(text.substr(b, e - b));
            return false;
        }
        return true;
    });
    return out;
}

int cell_field_count(std::string_view text) {
    int count = 0;
    for_each_field(text, [&](int k, std::size_t, std::size_t) {
        count = k;
        return true;
    });
    return count;
}

std::string_view first_fields(std::string_view text, int n) {
    std::size_t cut = text.size();
    for_each_field(text, [&](int k, std::size_t, std::size_t e) {
        if (k == n) {
            cut = e;
            return false;
        }
        return true;
    });
    return text.substr(0, cut);
}

void write_ion_cell(std::string& out, std::string_view cell, double equivalents, double gamma,
                    double activity_mmol_l) {
    // Copied into out's own storage (not moved), so that a reused buffer keeps its capacity.
    if (cell.find('|') != std::string_view::npos) {
        const std::string v = realign_value(cellField(cell, 1));
        out.assign(v.data(), v.size());
    } else {
        out.assign(cell);
    }
    if (out.size() < 10) out.append(2 * (10 - out.size()), ' ');
    out += " | ";
    append_padFixed(out, equivalents, 5, 5);
    out += "  | ";
    append_padFixed(out, gamma, 5, 5);
    out += "  | ";
    append_padFixed(out, activity_mmol_l, 5, 5);
}

std::string ion_cell_text(std::string_view cell, double equivalents, double gamma,
                          double activity_mmol_l) {
    std::string out;
    write_ion_cell(out, cell, equivalents, gamma, activity_mmol_l);
    return out;
}

}  // namespace hydrales
