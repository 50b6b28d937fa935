/*
 * Guards the example dataset kept in the repository. Its bytes must match what dataset_bytes
 * writes for example_dataset(). Read back in full, each analysis must be charge-balanced and carry
 * a group, and the set must span a wide chloride range.
 */
#include "example_dataset.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/exchange/dataset_file.h"
#include "core/table/cells.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

std::filesystem::path example_file() {
    return std::filesystem::path(HYDRALES_SOURCE_DIR) / "examples" / "eaux_naturelles.hyd";
}

TEST(ExampleDataset, TheFileInTheRepositoryIsWhatTheBuilderWrites) {
    // On a mismatch, the streamed text names the command that rewrites the file.
    EXPECT_EQ(test::read_bytes(example_file()), dataset_bytes(example_dataset()))
        << "run hydrales_make_example examples/eaux_naturelles.hyd";
}

// Sums of cations and anions in meq/L agree within 5 % for every analysis of the example, and
// each facies keeps its character: seawater far saltier than the granite waters.
TEST(ExampleDataset, AnalysesAreBalancedAndFaciesDistinct) {
    Dataset doc;
    ASSERT_TRUE(read_dataset(example_file(), doc, ReadMode::Complete));
    const AnalysisTable& t = doc.table;
    ASSERT_GE(t.analysis_count(), 40);
    const struct {
        const char* ion;
        double mg_per_meq;
        int sign;
    } ions[] = {{"Ca", 20.039, 1},  {"Mg", 12.153, 1},   {"Na", 22.990, 1},    {"K", 39.098, 1},
                {"Sr", 43.81, 1},   {"Li+", 6.941, 1},   {"HCO3", 61.017, -1}, {"SO4", 48.031, -1},
                {"Cl", 35.453, -1}, {"NO3", 62.004, -1}, {"F", 18.998, -1},    {"Br", 79.904, -1}};
    double min_cl = 1e9, max_cl = 0;
    for (int r = 1; r <= t.analysis_count(); ++r) {
        double cat = 0, an = 0;
        for (const auto& i : ions) {
            // Each cell is divided by its mass per milliequivalent, so 100 mg/L of Ca counts 100 /
            // 20.039 ≈ 4.99 meq/L, and is added to the cation or anion sum by sign.
            const double meq = t.number_at(r, i.ion) / i.mg_per_meq;
            (i.sign > 0 ? cat : an) += meq;
        }
        // Percent imbalance: cations 10 and anions 9 give 1 / 19 × 100 ≈ 5.3, which fails; the
        // row's first cell labels the failure.
        EXPECT_LT(std::abs(cat - an) / (cat + an) * 100, 5.0) << t.cell(r, 1);
        const double cl = t.number_at(r, "Cl");
        min_cl = std::min(min_cl, cl);
        max_cl = std::max(max_cl, cl);
        EXPECT_GE(cell_integer(t.cell(r, t.group_column())), 1);
    }
    EXPECT_GT(max_cl / min_cl, 1000.0);
    EXPECT_FALSE(doc.legend.legend(8).empty());
    EXPECT_TRUE(t.has_column("Altitude"));
}

}  // namespace
}  // namespace hydrales
