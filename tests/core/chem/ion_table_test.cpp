/*
 * Checks the built-in ion records (molar mass, charge, ion size, b) looked up by name. Lookup is
 * exact after trimming, and an unknown name gives index 0 and zero values. The test also makes a
 * round trip through the editable grid, where unreadable cells read as zero and missing rows read
 * as blank.
 */
#include "core/chem/ion_table.h"

#include <gtest/gtest.h>

namespace hydrales {
namespace {

TEST(IonTable, HoldsTheWateqParametersOfTheMajorIons) {
    const IonTable ions;
    struct Case {
        const char* name;
        double mass;
        int charge;
        double size, b;
    };
    const Case cases[] = {
        {"Ca", 40.08, 2, 5, 0.165},     {"Mg", 24.305, 2, 5.5, 0.20},
        {"Na", 22.98977, 1, 4, 0.075},  {"K", 39.0983, 1, 3.5, 0.015},
        {"Cl", 35.453, -1, 3.5, 0.015}, {"SO4", 96.0576, -2, 5.0, -0.04},
        {"HCO3", 61.0171, -1, 5.4, 0},  {"Mn", 54.9, 2, 9, 0},  // dissolved manganese is Mn2+
        {"SiO2", 60.0843, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(ions.molar_mass(c.name), c.mass);
        EXPECT_EQ(ions.charge(c.name), c.charge);
        EXPECT_DOUBLE_EQ(ions.ion_size(c.name), c.size);
        EXPECT_DOUBLE_EQ(ions.b(c.name), c.b);
    }
}

TEST(IonTable, LooksNamesUpExactlyAfterTrimming) {
    const IonTable ions;
    // Index 0 means not found, so ions start at 1: Cl is first and S2- is at 31.
    EXPECT_EQ(ions.index_of("Cl"), 1);
    EXPECT_EQ(ions.index_of(" S2- "), 31);
    EXPECT_EQ(ions.index_of("cl"), 0);
    EXPECT_EQ(ions.index_of("Uranium"), 0);
    EXPECT_EQ(ions.molar_mass("Uranium"), 0);
    EXPECT_EQ(ions.charge("Uranium"), 0);
}

TEST(IonTable, ReadsTheUsersEditsBackFromItsGrid) {
    IonTable ions;
    // Grid row 0 is the header, and row i holds ion i. Ca sits on row 9.
    auto grid = ions.to_grid();
    ASSERT_EQ(grid.size(), 32u);
    EXPECT_EQ(grid[0][0], "espèce");
    EXPECT_EQ(grid[17][4], " ");  // Sr has no ion size
    grid[9][1] = "40,078";        // Ca, typed with a decimal comma
    // The "abc" charge reads as 0. Cutting the grid to 20 rows blanks every later ion, so HCO3 is
    // no longer found and record 20 has mass 0.
    grid[9][2] = "abc";
    grid.resize(20);  // rows 20..31 lost: they read as blank
    ions.read_grid(grid);
    EXPECT_DOUBLE_EQ(ions.molar_mass("Ca"), 40.078);
    EXPECT_EQ(ions.charge("Ca"), 0);
    EXPECT_EQ(ions.index_of("HCO3"), 0);
    EXPECT_EQ(ions.record(20).molar_mass, 0);
}

}  // namespace
}  // namespace hydrales
