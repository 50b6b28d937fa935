/*
 * Lays out the Stabler diagram. Each selected water, taken from stiff_positions, becomes one bar
 * of two 20-unit strips, cations over anions. Each strip is cut into segments by rounded
 * percentages of its meq/L values. stabler_column_meq converts the table cells and
 * stabler_percentages rounds the shares so that each strip adds up to 100. stabler_layout places
 * the bars in one or two columns and positions the segment names with the caller's text-width
 * function.
 */
#include "core/diagrams/stiff/stabler_layout.h"

#include <algorithm>
#include <cmath>

#include "core/chem/ion_table.h"
#include "core/table/analysis_table.h"
#include "core/table/cells.h"

namespace hydrales {
namespace {

constexpr int kBarHeight = 20;

// The alkalinity has no fixed name; stabler_layout takes its caption from the options instead.
const char* fixed_name(StablerIon ion) {
    switch (ion) {
        case StablerIon::Ca:
            return "Ca";
        case StablerIon::Mg:
            return "Mg";
        case StablerIon::K:
            return "K";
        case StablerIon::Na:
            return "Na";
        case StablerIon::H3O:
            return "H3O+";
        case StablerIon::Alkalinity:
            return "";
        case StablerIon::SO4:
            return "SO4";
        case StablerIon::NO3:
            return "NO3";
        case StablerIon::Cl:
            return "Cl";
        case StablerIon::OH:
            return "OH-";
    }
    return "";
}

}  // namespace

std::array<StablerIonColours, kStablerIons> default_stabler_colours() {
    constexpr Rgb black{0, 0, 0};
    return {{
        {{0, 128, 0}, black},            // Ca green
        {{128, 128, 0}, black},          // Mg olive
        {{128, 0, 128}, black},          // K purple
        {{255, 255, 0}, black},          // Na yellow
        {{255, 0, 0}, black},            // H3O+ red
        {{255, 0, 255}, black},          // alkalinity fuchsia
        {{0, 255, 255}, black},          // SO4 aqua
        {{0, 255, 0}, black},            // NO3 lime
        {{0, 128, 128}, black},          // Cl teal
        {{0, 0, 128}, {255, 255, 255}},  // OH- navy, white text
    }};
}

// Accepts heights of 1 or more. Otherwise the previous height stays and the message quotes both
// values.
std::string StablerOptions::set_element_height(int value) {
    if (value >= 1) {
        element_height = value;
        return {};
    }
    return "Hauteur d'un élément impossible : " + std::to_string(value) +
           " (elle doit être au moins 1).\nLa valeur précédente (" +
           std::to_string(element_height) + ") est conservée.";
}

// Non-finite and non-positive values count as 0, and a total at or below 1e-5 gives all zeros.
// Otherwise each share is rounded, and the first index in priority order that holds the largest
// share takes 100 minus the others. Example: 1, 1, 1, 0, 0 each round to 33, so index 0 becomes 34
// and the strip adds up to 100.
std::array<int, 5> stabler_percentages(const std::array<double, 5>& values,
                                       const std::array<int, 5>& priority) {
    std::array<int, 5> pct{};
    std::array<double, 5> v{};
    double total = 0;
    for (std::size_t k = 0; k < 5; ++k) {
        // A negative or unreadable content has no share of the total.
        v[k] = std::isfinite(values[k]) && values[k] > 0 ? values[k] : 0.0;
        total += v[k];
    }
    if (!(total > 1e-5) || !std::isfinite(total)) return pct;
    for (std::size_t k = 0; k < 5; ++k)
        pct[k] = static_cast<int>(std::nearbyint(v[k] / total * 100));
    const int top = *std::max_element(pct.begin(), pct.end());
    for (int i : priority) {
        const auto k = static_cast<std::size_t>(i);
        if (pct[k] != top) continue;
        int others = 0;
        for (std::size_t j = 0; j < 5; ++j)
            if (j != k) others += pct[j];
        pct[k] = 100 - others;
        break;
    }
    return pct;
}

// A missing column gives 0. When ions.index_of returns 0, the cell value is returned as it stands.
// Otherwise the result is mg/L / molar mass · |charge|: 48 mg/L of a mass-24 ion with charge 2
// gives 4. A zero charge gives the plain value / mass.
double stabler_column_meq(const AnalysisTable& table, int row, std::string_view column,
                          const IonTable& ions) {
    const int col = table.find_column(column);
    if (col < 0) return 0;
    const double value = cell_number(table.cell(row, col));
    if (ions.index_of(column) == 0) return value;
    const double mass = ions.molar_mass(column);
    if (mass <= 0) return 0;
    const int z = std::abs(ions.charge(column));
    return z == 0 ? value / mass : value / mass * z;
}

StablerLayout stabler_layout(const AnalysisTable& table, const IonTable& ions,
                             const StablerOptions& o, int page_height_logical,
                             const TextWidthFn& name_width) {
    StablerLayout L;
    L.page_height = page_height_logical;
    const auto rows = stiff_positions(table);
    std::vector<int> used;
    // Positions 1..kStiffPositions that hold a row are kept in order, and n counts them.
    for (int k = 1; k <= kStiffPositions; ++k)
        if (rows[static_cast<std::size_t>(k)] != 0) used.push_back(k);
    const int n = static_cast<int>(used.size());
    L.count = n;
    // Only an empty selection in a non-empty table asks for the message; an empty table does not.
    L.nothing_selected = n == 0 && table.analysis_count() > 0;

    // The height is kept at 1 or more so the fit test below never divides by zero.
    const int h = std::max(o.element_height, 1);
    // Two columns are used when fewer than n bars of height h fit in the page height less 80.
    // Example: a height of 1000 and h = 60 give 920 / 60 = 15, so 20 waters split into 10 and 10,
    // with top = (1000 − 600) / 2 = 200.
    L.two_columns = (L.page_height - 80) / h < n;
    const int first_count = L.two_columns ? n - n / 2 : n;
    L.top = (L.page_height - first_count * h) / 2;
    // In one column, x0 and bar_length keep their defaults from StablerLayout.
    if (L.two_columns) {
        L.x0[0] = 170;
        L.x0[1] = 670;
        L.bar_length = 240;
    }

    for (int j = 0; j < n; ++j) {
        StablerBar b;
        b.position = used[static_cast<std::size_t>(j)];
        b.row = rows[static_cast<std::size_t>(b.position)];
        b.column = j < first_count ? 0 : 1;
        // index counts from 1 within the bar's column, so the second column starts again at top.
        b.index = b.column == 0 ? j + 1 : j + 1 - first_count;
        b.y = L.top + (b.index - 1) * h;
        b.label = water_label(table, b.row, o.label) + " ";
        const auto meq = [&](std::string_view c) {
            return stabler_column_meq(table, b.row, c, ions);
        };
        // The reading order is Ca, Mg, Na, K, H3O+ for cations and Cl, alkalinity, SO4, NO3, OH-
        // for anions. The strips below reorder them, so cat[3] is K and an[0] is Cl.
        b.cation_meq = {meq("Ca"), meq("Mg"), meq("Na"), meq("K"), meq("H3O+")};
        b.anion_meq = {meq("Cl"), meq(o.alkalinity_column), meq("SO4"), meq("NO3"), meq("OH-")};
        // Shares in reading order; the rounding error goes to the first at the maximum.
        const auto cat = stabler_percentages(b.cation_meq, {0, 1, 2, 3, 4});
        const auto an = stabler_percentages(b.anion_meq, {0, 1, 2, 3, 4});

        struct Piece {
            StablerIon ion;
            int percent;
        };
        const Piece cations[5] = {{StablerIon::Ca, cat[0]},
                                  {StablerIon::Mg, cat[1]},
                                  {StablerIon::K, cat[3]},
                                  {StablerIon::Na, cat[2]},
                                  {StablerIon::H3O, cat[4]}};
        const Piece anions[5] = {{StablerIon::Alkalinity, an[1]},
                                 {StablerIon::SO4, an[2]},
                                 {StablerIon::NO3, an[3]},
                                 {StablerIon::Cl, an[0]},
                                 {StablerIon::OH, an[4]}};
        const int x0 = L.x0[b.column];
        for (int bar = 0; bar < 2; ++bar) {
            const Piece* pieces = bar == 0 ? cations : anions;
            const int bar_top = b.y + bar * kBarHeight;
            int x = x0, previous_name_end = x0;
            for (int k = 0; k < 5; ++k) {
                StablerSegment s;
                s.ion = pieces[k].ion;
                s.percent = pieces[k].percent;
                s.x_start = x;
                // Integer division truncates each width: 34% of 240 gives 81. The strip can
                // therefore end a few units short of x0 + bar_length, but never past it.
                s.x_end = x + L.bar_length * s.percent / 100;
                x = s.x_end;
                s.name = s.ion == StablerIon::Alkalinity ? o.alkalinity_caption : fixed_name(s.ion);
                if (s.percent > 0) {
                    const int w = name_width(s.name);
                    // The name is centred on its segment, then pushed right so it starts no
                    // earlier than its segment and no earlier than the end of the previous shown
                    // name. Names in one strip therefore do not overlap, even when a segment is
                    // narrower than its name.
                    s.name_x = std::max(
                        {s.x_start + (s.x_end - s.x_start - w) / 2, s.x_start, previous_name_end});
                    previous_name_end = s.name_x + w;
                    // Inside names go 5 units below the strip top. Outside names go above the
                    // cation strip or below the anion strip, at b.y + 40.
                    if (!o.names_outside) {
                        s.name_y = bar_top + 5;
                    } else if (bar == 0) {
                        s.name_y = b.y;
                        s.name_above = true;
                    } else {
                        s.name_y = b.y + 2 * kBarHeight;
                    }
                }
                // Zero-share segments are kept, with no name position, so every bar has ten
                // segments, cations first, as the drawing's k < 5 test expects.
                b.segments.push_back(std::move(s));
            }
        }
        L.bars.push_back(std::move(b));
    }
    return L;
}

}  // namespace hydrales
