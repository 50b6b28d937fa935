#include "core/chem/activity.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chem_test_support.h"
#include "core/chem/ion_table.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

// Reference: tests/data/chem/debye_huckel_a_b.pqi (PHREEQC with wateq4f.dat).
TEST(DebyeHuckelConstants, FollowThePermittivityOfWaterFrom0To100Celsius) {
    const auto rows = test::read_selected_output(test::data_dir() / "chem/debye_huckel_a_b.sel");
    ASSERT_EQ(rows.size(), 6u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0]);
        const auto dh = debye_huckel_constants(row[0] + 273.15);
        EXPECT_TRUE(test::near_rel(dh.a, row[1], 0.005));
        EXPECT_TRUE(test::near_rel(dh.b, row[2], 0.005));
    }
}

TEST(DebyeHuckelConstants, RiseWithTemperatureAndMatchTheUsualValuesAt25Celsius) {
    const auto at25 = debye_huckel_constants(298.15);
    EXPECT_GE(at25.a, 0.509);
    EXPECT_LE(at25.a, 0.511);
    EXPECT_GE(at25.b, 0.328);
    EXPECT_LE(at25.b, 0.329);
    EXPECT_LT(debye_huckel_constants(278.15).a, at25.a);
    EXPECT_GT(debye_huckel_constants(323.15).a, at25.a);
}

// The five forms with the constants of the worked examples (A = 0.4913, B = 0.3251) at
// I = 0.01.
TEST(LogGamma, EachApproximationGivesItsOwnForm) {
    const DebyeHuckelConstants dh{0.4913, 0.3251};
    struct Case {
        ActivityModel model;
        int z;
        double size, b, expected;
    };
    const Case cases[] = {
        {ActivityModel::Davies, 1, 4, 0.075, -0.4913 * (0.1 / 1.1 - 0.003)},  // Na ≈ -0.0432
        {ActivityModel::WateqDebyeHuckel, 2, 5, 0.165, -0.1674},              // Ca
        {ActivityModel::SimpleDebyeHuckel, 2, 5, 0.165, -0.4913 * 4 * 0.1},
        {ActivityModel::DebyeHuckel, 1, 4, 0.075, -0.04913 / (1 + 0.3251 * 4 * 0.1)},
        {ActivityModel::Guntelberg, 2, 5, 0.165, -0.4913 * 4 * 0.1 / 1.1},
        {ActivityModel::WateqDebyeHuckel, 0, 0, 0.1, 0.001},  // neutral: b·I
        {ActivityModel::Davies, 0, 0, 0.1, 0.0},
        {ActivityModel::WateqDebyeHuckel, 1, 0, 0, -0.04913},  // blank size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.model));
        EXPECT_NEAR(log_gamma(c.model, c.z, c.size, c.b, 0.01, 0.1, dh), c.expected, 6e-5);
    }
    EXPECT_EQ(log_gamma(ActivityModel::WateqDebyeHuckel, 2, 5, 0.165, 0, 0, dh), 0.0);
}

// Reference: tests/data/chem/dilute_activities.pqi. With the ionic strength PHREEQC found,
// the WATEQ form and the ion table's å and b give PHREEQC's log γ at 5, 25 and 60 °C.
TEST(LogGamma, WateqFormMatchesPhreeqcInADiluteWaterAtThreeTemperatures) {
    const auto rows = test::read_selected_output(test::data_dir() / "chem/dilute_activities.sel");
    ASSERT_EQ(rows.size(), 3u);
    const IonTable ions;
    // NO3 is left out: the ion table gives it å = 2.5 where the database has 3.0.
    const char* species[] = {"Na", "K", "Ca", "Mg", "Cl", "SO4"};
    for (const auto& row : rows) {
        const double t = row[0], i = row[1];
        const auto dh = debye_huckel_constants(t + 273.15);
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(std::string(species[k]) + " at " + std::to_string(t));
            const IonRecord& r = ions.record(ions.index_of(species[k]));
            EXPECT_NEAR(log_gamma(ActivityModel::WateqDebyeHuckel, r.charge, r.ion_size, r.b, i,
                                  std::sqrt(i), dh),
                        row[2 + static_cast<std::size_t>(k)], 2e-4);
        }
    }
}

}  // namespace
}  // namespace hydrales
