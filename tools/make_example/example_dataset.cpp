/*
 * Builds the example dataset from eight facies templates, each giving several samples. Each
 * sample's ions are varied with a fixed-seed generator, and then its anions are rescaled to a
 * small ion-balance error. All values go into the table as text cells, after the row count is set
 * and before the cached columns are refreshed. Then group legends, two group colours, the
 * Schoeller and Stiff entries and the isotope axes of the xy diagram are set. Because every value
 * comes from one random sequence, adding, removing or reordering calls to rnd.next() changes every
 * later value.
 */
#include "example_dataset.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/table/cells.h"

namespace hydrales {
namespace {

// Concentrations in mg/L of the ions a facies is made of.
struct Ions {
    // Concentrations in mg/L; a 0 becomes an empty cell, because reported() gives nothing for
    // values at or below 0.
    double ca, mg, na, k, hco3, so4, cl, no3, sio2, f, br, sr, li;
};

struct Facies {
    const char* legend;
    const char* label;
    const char* name_stem;
    // The eight facies give 8+6+6+6+4+8+6+4 = 48 analyses.
    int samples;
    double t_c, ph, cond_per_meq;  // temperature °C, pH, µS/cm per meq/L of cations
    // With a spread of 0.18, each vary() factor lies between 0.82 and 1.18.
    double spread;                 // relative spread of the concentrations between samples
    Ions ions;
    double d18o;  // δ18O ‰ (δ2H from the meteoric line with a small excess)
    int altitude_m;
};

// Typical compositions: each row is close to electroneutral before the sample spread.
const std::array<Facies, 8> kFacies = {{
    {"Sources karstiques Ca-HCO3",
     "karst",
     "Source karstique",
     8,
     11.5,
     7.35,
     98,
     0.18,
     {96, 7.5, 5.2, 1.1, 298, 16, 9.5, 8.5, 7.2, 0.1, 0, 0.15, 0},
     -8.6,
     420},
    {"Sources dolomitiques Ca-Mg-HCO3",
     "dolomie",
     "Source dolomitique",
     6,
     10.2,
     7.5,
     96,
     0.15,
     {58, 34, 4.1, 1.0, 362, 18, 7.1, 5.2, 6.5, 0.1, 0, 0.3, 0},
     -9.1,
     610},
    {"Eaux gypseuses Ca-SO4",
     "gypse",
     "Forage gypse",
     6,
     13.8,
     7.1,
     75,
     0.15,
     {548, 62, 21, 4.2, 212, 1440, 31, 2.8, 11, 0.6, 0, 6.5, 0},
     -7.9,
     280},
    {"Nappe saumâtre Na-Cl",
     "saumâtre",
     "Piézomètre côtier",
     6,
     15.6,
     7.45,
     88,
     0.2,
     {152, 138, 1790, 61, 305, 455, 3190, 12, 14, 0.4, 11, 2.9, 0.1},
     -5.6,
     4},
    {"Eau de mer",
     "mer",
     "Eau de mer",
     4,
     17.5,
     8.12,
     86,
     0.02,
     {412, 1290, 10770, 399, 142, 2712, 19350, 0, 2, 1.3, 67, 8.1, 0.18},
     0.6,
     0},
    {"Eaux de granite peu minéralisées",
     "granite",
     "Source du granite",
     8,
     9.1,
     6.35,
     118,
     0.25,
     {6.2, 1.6, 8.4, 1.6, 26, 6.1, 7.4, 3.1, 18, 0.2, 0, 0.05, 0},
     -9.8,
     890},
    {"Eaux thermales Na-HCO3",
     "thermale bicarbonatée",
     "Griffon thermal",
     6,
     61.5,
     6.85,
     84,
     0.12,
     {9.8, 1.1, 452, 31, 1104, 41, 62, 0, 92, 8.1, 0.3, 0.6, 1.6},
     -10.4,
     350},
    {"Eaux thermales sulfatées calciques",
     "thermale sulfatée",
     "Forage thermal",
     4,
     48.2,
     7.05,
     78,
     0.12,
     {405, 42, 60, 12, 160, 1160, 72, 0, 48, 2.4, 0.2, 9.5, 0.3},
     -9.5,
     150},
}};

// Molar mass / charge, in mg per meq.
constexpr double kCa = 20.039, kMg = 12.153, kNa = 22.990, kK = 39.098, kSr = 43.81, kLi = 6.941,
                 kHco3 = 61.017, kSo4 = 48.031, kCl = 35.453, kNo3 = 62.004, kF = 18.998,
                 kBr = 79.904;

// Sums milli-equivalents by dividing each mg/L value by mg per meq; for example 96 mg/L Ca gives
// 96 / 20.039 ≈ 4.79 meq/L.
double cations_meq(const Ions& i) {
    return i.ca / kCa + i.mg / kMg + i.na / kNa + i.k / kK + i.sr / kSr + i.li / kLi;
}
double anions_meq(const Ions& i) {
    return i.hco3 / kHco3 + i.so4 / kSo4 + i.cl / kCl + i.no3 / kNo3 + i.f / kF + i.br / kBr;
}

// A small deterministic generator, so that the example is the same on every machine.
class Lcg {
  public:
    explicit Lcg(std::uint32_t seed) : s_(seed) {}
    // Uniform in [-1, 1].
    double next() {
        // The state wraps modulo 2^32; its top 24 bits divided by 2^24 lie in [0, 1), which maps
        // to [-1, 1) after doubling and subtracting 1.
        s_ = s_ * 1664525u + 1013904223u;
        return static_cast<double>(s_ >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    }

  private:
    std::uint32_t s_;
};

// A value rounded to about three significant figures, as a laboratory reports it.
std::string reported(double v) {
    if (v <= 0) return {};
    // 1234 keeps no decimals, 56.78 becomes 56.8 and 0.0456 becomes 0.046, which is about three
    // significant figures.
    const int digits = v >= 100 ? 0 : v >= 10 ? 1 : v >= 1 ? 2 : 3;
    const double f = std::pow(10.0, digits);
    return format_plain(std::round(v * f) / f);
}

}  // namespace

Dataset example_dataset() {
    Dataset doc(ParameterCatalogue({"Altitude"}));
    AnalysisTable& t = doc.table;
    const auto col = [&t](const char* h) { return t.find_column(h); };
    Lcg rnd(20260101u);

    int n = 0;
    int total = 0;
    for (const auto& f : kFacies) total += f.samples;
    // The row count is set before any cell is written; n then counts rows from 1 across all
    // facies.
    t.set_analysis_count(total);
    for (std::size_t g = 0; g < kFacies.size(); ++g) {
        const Facies& f = kFacies[g];
        for (int s = 1; s <= f.samples; ++s) {
            ++n;
            // Each call to vary() draws a fresh random number, so two calls on the same value
            // differ.
            const auto vary = [&](double v) { return v * (1.0 + f.spread * rnd.next()); };
            Ions i = f.ions;
            // Cations and anions vary together (dilution or concentration), then each ion a bit.
            const double dilution = 1.0 + f.spread * rnd.next();
            // Each of the twelve balanced ions takes the shared dilution, then its own variation,
            // then a further factor within 0.25 times the spread; silica has no charge and is
            // varied only once.
            for (double* v : {&i.ca, &i.mg, &i.na, &i.k, &i.hco3, &i.so4, &i.cl, &i.no3, &i.f,
                              &i.br, &i.sr, &i.li})
                *v = vary(*v * dilution) * (1.0 + 0.25 * f.spread * rnd.next());
            i.sio2 = vary(i.sio2);
            // Laboratory balances of natural waters stay within a few per cent: scale the
            // anions to an imbalance between −3 % and +3 %.
            const double target = 0.03 * rnd.next();
            const double c = cations_meq(i);
            // Anions equal to c(1 − t)/(1 + t) make (c − a)/(c + a) equal t: with c = 10 and t =
            // 0.02 the anions become 9.608, and 0.392 / 19.608 = 0.02.
            const double want = c * (1.0 - target) / (1.0 + target);
            const double scale = want / anions_meq(i);
            // Only the anions are scaled, so the cation sum c also drives the conductivity below.
            for (double* v : {&i.hco3, &i.so4, &i.cl, &i.no3, &i.f, &i.br}) *v *= scale;

            const auto set = [&](const char* h, std::string v) { t.set_cell(n, col(h), v); };
            set("n", format_analysis_number(n));
            set("Nom", std::string(f.name_stem) + " " + std::to_string(s));
            set("Libellé", f.label);
            set("Date", (s % 28 + 1 < 10 ? "0" : "") + std::to_string(s % 28 + 1) + "/" +
                            (g % 12 + 1 < 10 ? "0" : "") + std::to_string(g % 12 + 1) + "/2024");
            set("Groupe", std::to_string(g + 1));
            set("T°C", format_plain(std::round(vary(f.t_c) * 10) / 10));
            set("pH", format_plain(std::round((f.ph + 0.15 * rnd.next()) * 100) / 100));
            set("c25°C", format_plain(std::round(c * f.cond_per_meq * (1 + 0.05 * rnd.next()))));
            set("Ca", reported(i.ca));
            set("Mg", reported(i.mg));
            set("Na", reported(i.na));
            set("K", reported(i.k));
            set("Sr", reported(i.sr));
            set("Li+", reported(i.li));
            set("HCO3", reported(i.hco3));
            set("Cl", reported(i.cl));
            set("SO4", reported(i.so4));
            set("NO3", reported(i.no3));
            set("F", reported(i.f));
            set("Br", reported(i.br));
            set("SiO2", reported(i.sio2));
            // δ2H follows 8·δ18O + 10 within ±2, so a δ18O of -8.6 gives about -58.8.
            const double d18o = f.d18o + 0.3 * rnd.next();
            set("18O", format_plain(std::round(d18o * 100) / 100));
            set("2H", format_plain(std::round((8 * d18o + 10 + 2 * rnd.next()) * 10) / 10));
            set("Altitude", std::to_string(f.altitude_m + static_cast<int>(40 * rnd.next())));
            set("Piper", s == 1 ? "CAL" : "");
        }
    }
    // The cached columns are refreshed only after every cell is written, so they see the final
    // values.
    t.refresh_cached_columns();

    for (std::size_t g = 0; g < kFacies.size(); ++g) {
        // Group numbers are g + 1, the same numbers written in each row's Groupe cell.
        doc.legend.set_legend(static_cast<int>(g + 1), kFacies[g].legend);
        doc.piper.styles.set_cell(static_cast<int>(g + 1), GroupStyleTable::kLegendCol,
                                  kFacies[g].legend);
        doc.xy.styles.set_cell(static_cast<int>(g + 1), GroupStyleTable::kLegendCol,
                               kFacies[g].legend);
    }
    // Seawater in sea blue, the brackish water in a paler blue.
    doc.colours.set_fill(5, {0, 105, 190});
    doc.colours.set_border(5, {0, 40, 100});
    doc.colours.set_fill(4, {120, 190, 235});
    doc.colours.set_border(4, {20, 80, 140});
    doc.piper.second_title = "Eaux naturelles de contextes variés";

    // The first analysis of each facies on the Schoeller and Stiff diagrams.
    int row = 1;
    for (std::size_t g = 0; g < kFacies.size(); ++g) {
        const int k = static_cast<int>(g) + 1;
        t.set_cell(row, t.find_column("Schoeller"), std::to_string(k));
        t.set_cell(row, t.find_column("Stiff"), std::to_string(k));
        doc.schoeller.entries[g] = {std::to_string(k), row};
        doc.stiff.entries[g] = {std::to_string(k), row};
        row += kFacies[g].samples;
    }
    doc.schoeller.entries_in_use = static_cast<int>(kFacies.size());
    doc.stiff.entries_in_use = static_cast<int>(kFacies.size());
    doc.schoeller.title = "Eaux naturelles";
    doc.stiff.title = "Eaux naturelles";

    const auto items = xy_variable_items(t);
    // Each axis index is the position of its column in the xy variable list; when a name is not
    // found, that index keeps its earlier value.
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (items[k] == "18O") doc.xy.x_index = static_cast<int>(k);
        if (items[k] == "2H") doc.xy.y_index = static_cast<int>(k);
    }
    doc.xy.x_title = "18O";
    doc.xy.y_title = "2H";
    return doc;
}

}  // namespace hydrales
