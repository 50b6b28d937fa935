/*
 * Keeps the drawable diagrams in a vector searched by name, and builds the program-wide registry
 * once, on first call, from each family's entry function. Callers look an entry up with find and
 * invoke its drawing or point-listing callbacks. write_points_table turns the PlottedPointRow list
 * those callbacks return into a tab-separated table with two-decimal coordinates.
 */
#include "core/diagrams/diagram_registry.h"

#include <cstdio>
#include <ostream>

#include "core/diagrams/piper/piper_drawing.h"
#include "core/diagrams/schoeller/schoeller_drawing.h"
#include "core/diagrams/xy/xy_drawing.h"
#include "core/diagrams/stiff/stiff_drawing.h"

namespace hydrales {

// A linear scan keeps names unique: a later entry of an existing name replaces the first in place,
// so names() keeps the order of first insertion.
void DiagramRegistry::add(DiagramEntry entry) {
    for (auto& e : entries_)
        if (e.name == entry.name) {
            e = std::move(entry);
            return;
        }
    entries_.push_back(std::move(entry));
}

// The pointer refers into entries_, so a later add that grows the vector may leave it dangling.
const DiagramEntry* DiagramRegistry::find(std::string_view name) const {
    for (const auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

std::vector<std::string> DiagramRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& e : entries_) out.push_back(e.name);
    return out;
}

DiagramRegistry& diagram_registry() {
    // Each diagram family registers itself here with one line as it is built.
    static DiagramRegistry registry = [] {
        DiagramRegistry r;
        r.add(piper_diagram_entry());
        r.add(ternary_diagram_entry());
        r.add(schoeller_diagram_entry());
        r.add(xy_diagram_entry());
        r.add(stiff_diagram_entry());
        r.add(stabler_diagram_entry());
        return r;
    }();
    return registry;
}

namespace {
std::string two_decimals(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    // snprintf prints small negatives such as −0.004 as "-0.00"; they are written "0.00" so a zero
    // never shows a sign.
    return s == "-0.00" ? "0.00" : s;
}
// A tab or line break inside a name would break the table.
std::string cell_text(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return out;
}
}  // namespace

void write_points_table(std::ostream& out, const std::vector<PlottedPointRow>& points) {
    out << "row\tname\tgroup\tpart\tx\ty\n";
    for (const auto& p : points)
        out << p.row << '\t' << cell_text(p.name) << '\t' << cell_text(p.group) << '\t' << p.part
            << '\t' << two_decimals(p.x_logical) << '\t' << two_decimals(p.y_logical) << '\n';
}

}  // namespace hydrales
