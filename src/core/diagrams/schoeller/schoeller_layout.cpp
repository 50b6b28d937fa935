/*
 * Computes the Schoeller-Berkaloff geometry in logical units from the analysis table, the ion
 * table, the window options and the style table. The "Schoeller" column assigns analysis rows to
 * slots 1..25, and schoeller_slots reads that assignment. Style-table filling, the stored entries,
 * selection and the layout all go through schoeller_slots, so a slot number typed twice only
 * counts for the first row. schoeller_layout builds each of the nine axes from the same meq/L
 * range times the axis factor, then places each selected water on the seven ion axes with
 * schoeller_y. schoeller_pick maps a press back to a slot, using the legend rows and the point
 * positions of that layout.
 */
#include "core/diagrams/schoeller/schoeller_layout.h"

#include <algorithm>
#include <cmath>

#include "core/chem/composite_cell.h"
#include "core/chem/ion_table.h"
#include "core/diagrams/drawing_helpers.h"
#include "core/table/analysis_table.h"
#include "core/table/cells.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

// Counted inclusively, 980 − 120 + 1 = 861, so a value equal to hi lands at 980 − 861 = 119, one
// unit above kSchoellerAxisTop.
constexpr int kAxisLength = kSchoellerAxisBottom - kSchoellerAxisTop + 1;
constexpr int kMaxDecades = 60;  // far more than any range a finite double spans in ticks

// The text of a tick value: general text, system decimal separator.
std::string value_text(double v) {
    std::string s = format_plain(v);
    const char d = decimal_separator();
    if (d != '.') std::replace(s.begin(), s.end(), '.', d);
    return s;
}

// j·10^k computed so that 3·10^-2 reads back as 0.03.
double times_power(int j, int k) {
    return k >= 0 ? j * std::pow(10.0, k) : j / std::pow(10.0, -k);
}

// Returns the legend text for a row. kNothing gives an empty string and a missing column gives a
// single blank. Otherwise the result is a blank followed by the trimmed cell of the column named
// for the choice.
std::string label_of(const AnalysisTable& t, int row, SchoellerLabel what) {
    const char* header = nullptr;
    switch (what) {
        case SchoellerLabel::kNothing:
            return {};
        case SchoellerLabel::kLabel:
            header = "Libellé";
            break;
        case SchoellerLabel::kName:
            header = "Nom";
            break;
        case SchoellerLabel::kNumber:
            header = "n";
            break;
        case SchoellerLabel::kDate:
            header = "Date";
            break;
    }
    const int col = t.find_column(header);
    if (col < 0) return " ";
    return " " + std::string(trim(t.cell(row, col)));
}

}  // namespace

// Both bounds must be finite with 0 < min < max. On refusal neither field changes, and the message
// quotes the rejected pair and the kept pair; with the defaults, set_scale(5, 2) keeps 0.001 and
// 300.
std::string SchoellerOptions::set_scale(double min, double max) {
    if (std::isfinite(min) && std::isfinite(max) && min > 0 && max > min) {
        min_meq = min;
        max_meq = max;
        return {};
    }
    return "Échelle impossible : Min. = " + value_text(min) + ", Max. = " + value_text(max) +
           "\n\nMin. doit être positif et inférieur à Max. ; les valeurs précédentes (" +
           value_text(min_meq) + " ; " + value_text(max_meq) + ") sont conservées";
}

// Each factor is the mg/L that one meq/L stands for on that axis, e.g. 40.1 / 2 = 20.05 for Ca.
// Multiplying the common meq/L range by it gives every axis the same meq/L at the same height.
// Axes 0 and 8 have factor 1 and no columns.
const std::array<SchoellerAxisInfo, 9>& schoeller_axes() {
    static const std::array<SchoellerAxisInfo, 9> axes = {{
        {60, "", 0, "meq/L", 1, {nullptr, nullptr}},
        {140, "Ca", 0, "mg/L", 40.1 / 2, {"Ca", nullptr}},
        {220, "Mg", -10, "mg/L", 24.3 / 2, {"Mg", nullptr}},
        {300, "Na+K", -20, "mg/L", 23, {"Na", "K"}},
        {380, "Cl", 0, "mg/L", 35.5, {"Cl", nullptr}},
        {460, "SO4", -20, "mg/L", 96.1 / 2, {"SO4", nullptr}},
        {540, "HCO3+CO3", -40, "mg/L", 61, {"HCO3", "CO3"}},
        {620, "NO3", 0, "mg/L", 62, {"NO3", nullptr}},
        {700, "", 0, "meq/L", 1, {nullptr, nullptr}},
    }};
    return axes;
}

int schoeller_y(double value, double lo, double hi) {
    if (!(value > 0) || !(lo > 0) || !(hi > lo)) return kSchoellerAxisBottom;
    const double span = std::log10(hi) - std::log10(lo);
    double offset = std::log10(value / lo) / span * kAxisLength;
    offset = std::clamp(offset, -1e9, 1e9);
    return kSchoellerAxisBottom - static_cast<int>(std::nearbyint(offset));
}

SchoellerAxisGeometry schoeller_axis_ticks(double lo, double hi) {
    SchoellerAxisGeometry g;
    g.lo = lo;
    g.hi = hi;
    // A non-positive lo, an empty range or an infinite hi returns the range with no ticks.
    if (!(lo > 0) || !(hi > lo) || !std::isfinite(hi)) return g;

    // First tick: the smallest j·10^k strictly above lo.
    int m = 0, k = -9;
    // Only the decades 10^-9 to 10^19 are searched, so a lo of 10^20 or more leaves m at 0 and
    // gives no ticks. The for-step still runs once after the break sets m, which is why k is
    // decremented below.
    for (; k <= 19 && m == 0; ++k)
        for (int j = 1; j <= 10; ++j)
            if (times_power(j, k) > lo) {
                m = j;
                break;
            }
    if (m == 0) return g;
    --k;  // the loop stepped past the decade that held it
    // j = 10 catches a lo just under the next power. For example, lo = 0.0095 finds 10·10^-3,
    // which is turned into 1·10^-2.
    if (m == 10) {
        m = 1;
        ++k;
    }

    // A tick at hi sits at 119 (see kAxisLength), so the limit is one above the axis top. Minor
    // ticks further up lie above hi and are skipped.
    const int top_limit = kSchoellerAxisTop - 1;
    int last_minor = -1;
    // Each decade opens with a labelled major tick at m·10^k, where m is the first tick's digit in
    // the first decade and 1 afterwards. The loop stops at the first major tick above hi. Example
    // with lo = 0.001 and hi = 300: the majors are 0.002, 0.01, 0.1, 1, 10 and 100. In the last
    // decade the minors 100, 200 and 300 fit and 400 is skipped, so 300 gets the closing label.
    for (int decade = 0; decade < kMaxDecades; ++decade, ++k, m = 1) {
        const double t = times_power(m, k);
        if (t > hi) break;
        g.ticks.push_back({t, schoeller_y(t, lo, hi), true, value_text(t)});
        for (int a = m; a <= 9; ++a) {
            const double v = times_power(a, k);
            const int y = schoeller_y(v, lo, hi);
            if (y < top_limit) continue;
            g.ticks.push_back({v, y, false, {}});
            // The tick at a = m lies under the major tick, which already carries its value.
            last_minor = a == m ? -1 : static_cast<int>(g.ticks.size()) - 1;
        }
    }
    // Only the last recorded minor tick gets a label, giving the value at the top of the axis.
    // When the last tick pushed was an a = m tick, last_minor is −1 and no label is added.
    if (last_minor >= 0) {
        auto& t = g.ticks[static_cast<std::size_t>(last_minor)];
        t.label = value_text(t.value);
    }
    return g;
}

// Slot k holds the first analysis row, in table order, whose trimmed cell reads as the integer k.
// Blank cells and numbers outside 1..25 are skipped, and every slot is 0 when the column is
// missing.
std::array<int, kSchoellerSlots + 1> schoeller_slots(const AnalysisTable& table) {
    std::array<int, kSchoellerSlots + 1> slots{};
    const int col = table.find_column("Schoeller");
    if (col < 0) return slots;
    for (int r = 1; r <= table.analysis_count(); ++r) {
        const std::string& cell = table.cell(r, col);
        if (trim(cell).empty()) continue;
        const int k = cell_integer(cell);
        if (k >= 1 && k <= kSchoellerSlots && slots[static_cast<std::size_t>(k)] == 0)
            slots[static_cast<std::size_t>(k)] = r;
    }
    return slots;
}

// Column 1 of the style table takes the row as text. Free slots are cleared, so a row that lost
// its slot no longer shows.
void fill_schoeller_rows(SchoellerStyleTable& styles,
                         const std::array<int, kSchoellerSlots + 1>& slots) {
    for (int k = 1; k <= kSchoellerSlots; ++k) {
        const int row = slots[static_cast<std::size_t>(k)];
        styles.set_cell(k, 1, row > 0 ? std::to_string(row) : std::string());
    }
}

// The entries are reset before filling, so a slot freed in the table disappears. Entry k − 1 stays
// empty for a free slot, and entries_in_use counts the filled entries rather than the highest
// slot: slots 1 and 3 in use give 2.
void rebuild_schoeller_entries(SchoellerSettings& settings, const AnalysisTable& table) {
    const auto slots = schoeller_slots(table);
    settings.entries = {};
    settings.entries_in_use = 0;
    for (int k = 1; k <= kSchoellerSlots; ++k) {
        const int row = slots[static_cast<std::size_t>(k)];
        if (row == 0) continue;
        settings.entries[static_cast<std::size_t>(k - 1)] = {std::to_string(k), row};
        ++settings.entries_in_use;
    }
}

// An analysis that already holds a slot gets that slot back without any write. Otherwise the
// lowest free slot is written into its cell. A missing column, a row outside 1..analysis_count or
// no free slot returns 0 and leaves the table unchanged.
int select_for_schoeller(AnalysisTable& table, int row) {
    const int col = table.find_column("Schoeller");
    if (col < 0 || row < 1 || row > table.analysis_count()) return 0;
    const auto slots = schoeller_slots(table);
    for (int k = 1; k <= kSchoellerSlots; ++k)
        if (slots[static_cast<std::size_t>(k)] == row) return k;
    for (int k = 1; k <= kSchoellerSlots; ++k)
        if (slots[static_cast<std::size_t>(k)] == 0) {
            table.set_cell(row, col, std::to_string(k));
            return k;
        }
    return 0;
}

// Column 2 holds the style. A blank cell gives slot mod 15 (slot 17 → 2), and a typed number above
// 14 becomes 14.
int schoeller_style(const SchoellerStyleTable& styles, int slot) {
    const std::string& cell = styles.cell(slot, 2);
    if (trim(cell).empty()) return slot % kSchoellerStyles;
    return std::min(cell_integer(cell), kSchoellerStyles - 1);
}

// A numeric second field is used as it stands. Otherwise the result is mg/L · |charge| / molar
// mass: 40.1 mg/L of Ca with mass 40.1 and charge 2 gives 2 meq/L. A non-positive mass gives 0.
double ion_meq_per_litre(std::string_view cell, std::string_view ion, const IonTable& ions) {
    const std::string meq = cellField(cell, 2);
    if (!meq.empty() && is_number(meq)) return cell_number(meq);
    const double mass = ions.molar_mass(ion);
    if (mass <= 0) return 0;
    return cell_number(cell) * std::abs(ions.charge(ion)) / mass;
}

SchoellerLayout schoeller_layout(const AnalysisTable& table, const IonTable& ions,
                                 const SchoellerOptions& options,
                                 const SchoellerStyleTable& styles) {
    SchoellerLayout layout;
    const auto& axis_info = schoeller_axes();
    // Every axis shares the meq/L range; with the defaults the Ca axis spans 0.001·20.05 to
    // 300·20.05 mg/L.
    for (std::size_t a = 0; a < axis_info.size(); ++a)
        layout.axes[a] = schoeller_axis_ticks(options.min_meq * axis_info[a].factor,
                                              options.max_meq * axis_info[a].factor);

    const auto slots = schoeller_slots(table);
    for (int k = 1; k <= kSchoellerSlots; ++k) {
        const int row = slots[static_cast<std::size_t>(k)];
        if (row == 0) continue;
        SchoellerWater w;
        w.slot = k;
        w.row = row;
        w.colour = Rgb::from_number(cell_integer(styles.cell(k, 0)));
        w.style = schoeller_style(styles, k);
        // A typed width is rounded and kept within the drawing (a line wider than it is of no use).
        const double typed_width = cell_number(styles.cell(k, 3));
        w.width = std::isfinite(typed_width)
                      ? static_cast<int>(std::nearbyint(std::clamp(typed_width, 0.0, 1000.0)))
                      : 0;
        w.label = label_of(table, row, options.label);
        // This is the inverse of schoeller_pick, where round((y − 200) / 30) gives back the slot.
        w.legend_y = 30 * k + 200;

        // Only axes 1..7 carry ions, and point a − 1 belongs to axis a.
        for (std::size_t a = 1; a <= 7; ++a) {
            const SchoellerAxisInfo& info = axis_info[a];
            double mg = 0, meq = 0;
            int used = 0;
            for (const char* ion : info.columns) {
                if (ion == nullptr) continue;
                // used counts the axis's ions even when their column is missing, so a two-ion axis
                // always goes through the meq/L sum. Example: Na 2 meq/L and K 0.5 meq/L give 2.5
                // · 23 = 57.5 on the Na+K axis.
                ++used;
                const int col = table.find_column(ion);
                if (col < 0) continue;
                const std::string& cell = table.cell(row, col);
                mg += cell_number(cell);
                meq += ion_meq_per_litre(cell, ion, ions);
            }
            // Two ions of different equivalent weights only add up in meq/L.
            if (used > 1) mg = meq * info.factor;
            // With "cellule vide" on, a zero value is replaced by the typed meq/L, converted
            // through the first ion's mass and charge. A zero charge plots the meq/L number
            // itself.
            if (mg == 0 && options.empty_cell_on) {
                const double mass = ions.molar_mass(info.columns[0]);
                const int z = std::abs(ions.charge(info.columns[0]));
                mg = z == 0 ? options.empty_cell_meq : options.empty_cell_meq * mass / z;
                meq = options.empty_cell_meq;
            }
            SchoellerPoint& p = w.points[a - 1];
            // A zero, negative or infinite value leaves the point absent, with no y, and it does
            // not move read_max or read_min. read_min stays at 40000 when no point is present.
            if (mg > 0 && std::isfinite(mg)) {
                p.present = true;
                p.value_mg_l = mg;
                p.meq_l = meq;
                p.y = schoeller_y(mg, layout.axes[a].lo, layout.axes[a].hi);
                layout.read_max = std::max(layout.read_max, meq);
                layout.read_min = std::min(layout.read_min, meq);
            }
        }
        layout.waters.push_back(std::move(w));
    }
    return layout;
}

Rgb schoeller_colour(Rgb c, SchoellerColourMode mode) {
    switch (mode) {
        case SchoellerColourMode::kColour:
            return c;
        case SchoellerColourMode::kBlackAndWhite:
            return c == Rgb{255, 255, 255} ? c : Rgb{0, 0, 0};
        case SchoellerColourMode::kGrey:
            return greyOf(c);
    }
    return c;
}

std::vector<MarkerPoint> marker_points(MarkerPoint p, MarkerPoint q, double spacing) {
    const double length = std::hypot(p.x - q.x, p.y - q.y);
    // n = round(length / spacing), capped at 100000 and at least 1, and the points run from q to
    // p. Example: length 100 and spacing 15 give 6.67 → 7 steps, so 8 points. A non-positive
    // spacing gives the two ends only.
    int n = spacing > 0 ? static_cast<int>(std::nearbyint(std::min(length / spacing, 1e5))) : 1;
    n = std::max(n, 1);  // a spacing beyond twice the segment still marks both ends
    std::vector<MarkerPoint> out;
    out.reserve(static_cast<std::size_t>(n) + 1);
    for (int k = 0; k <= n; ++k)
        out.push_back({q.x + k * (p.x - q.x) / n, q.y + k * (p.y - q.y) / n});
    return out;
}

int schoeller_pick(const SchoellerLayout& layout, double x, double y, double px_per_unit) {
    if (layout.waters.empty()) return 0;
    // Right of x = 730 the press reads the legend: y = 260 gives round(60 / 30) = 2, which is slot
    // 2 if a water holds it.
    if (x > 730) {
        const long slot = std::lround((y - 200) / 30);
        if (slot < 1 || slot > kSchoellerSlots) return 0;
        for (const auto& w : layout.waters)
            if (w.slot == slot) return w.slot;
        return 0;
    }
    const auto& axis_info = schoeller_axes();
    int best = 0;
    // The starting value is the largest squared pixel distance accepted, so a press farther than
    // that from every point chooses nothing.
    double best_d2 = 500000;
    for (const auto& w : layout.waters)
        for (std::size_t a = 0; a < 7; ++a) {
            const double px = axis_info[a + 1].x;
            // A missing value is measured as if it sat at y = −1, above the drawing.
            const double py = w.points[a].present ? w.points[a].y : -1;
            const double dx = (x - px) * px_per_unit, dy = (y - py) * px_per_unit;
            const double d2 = dx * dx + dy * dy;
            // The strict comparison keeps the earlier water, in slot order, on a tie.
            if (d2 < best_d2) {
                best_d2 = d2;
                best = w.slot;
            }
        }
    return best;
}

}  // namespace hydrales
