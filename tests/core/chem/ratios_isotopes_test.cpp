/*
 * Runs the whole compute pass of the PassSteps fixture over small tables and checks the columns it
 * derives: hardness, ion ratios, ionic balance, Durov coordinates, tritium ages and carbon-isotope
 * cells. Concentrations equal the molar masses, which is 1 mmol of each ion, so ratios come out at
 * 1. Hardness is 20 °THf because Ca + Mg = 2 mmol/L and 1 °f is 0.1 mmol/L.
 */
#include "core/chem/ratios_isotopes.h"

#include <cmath>

#include "step_test_fixture.h"

namespace hydrales {
namespace {

using test::cell_at;
using test::table_of;
using Steps = test::PassSteps;

// The number after a marker in a cell of text.
double number_after(const std::string& cell, const std::string& marker) {
    const auto at = cell.find(marker);
    // NaN makes any EXPECT_NEAR on a missing marker fail instead of passing by chance.
    if (at == std::string::npos) return std::nan("");
    std::string rest = cell.substr(at + marker.size());
    const auto begin = rest.find_first_not_of(' ');
    // Skips the spaces after the marker and keeps the text up to the next space.
    rest = rest.substr(begin, rest.find(' ', begin) - begin);
    return cell_number(rest);
}

TEST_F(Steps, HardnessRatiosAndDurovCoordinates) {
    AnalysisTable t =
        table_of({{{"Ca", "40.08"}, {"Mg", "24.305"}, {"Na", "22.99"}, {"Cl", "35.453"}},
                  {{"pH", "7.5"}, {"Ca", "40.08"}, {"HCO3", "122.0342"}}});
    run(t);
    EXPECT_NEAR(field(t, 1, "dureté[°THf]"), 20, 1e-9);
    EXPECT_NEAR(field(t, 1, "Mg/Ca"), 1.0, 1e-3);
    EXPECT_NEAR(field(t, 1, "Ca/Mg"), 1.0, 1e-3);
    EXPECT_NEAR(field(t, 1, "IEB"), 0.0, 1e-3);
    // A ratio whose ion is missing is left blank rather than written as 0 or infinity.
    EXPECT_EQ(cell_at(t, 1, "Na/K"), "");  // no potassium
    EXPECT_EQ(cell_at(t, 1, "Sr/Ca"), "");
    // A pure Ca-HCO3 water sits in the corner of both Durov triangles.
    EXPECT_NEAR(field(t, 2, "Durov_Y_NaK_Ca"), 100, 1e-6);
    EXPECT_NEAR(field(t, 2, "Durov_X_SO4_HCO3"), 100, 1e-6);
    EXPECT_NEAR(field(t, 2, "Act.Rés.Ca"), 0, 1e-4);
    EXPECT_NEAR(field(t, 2, "Ca+Mg-Na-K", 1), 100, 1e-6);
    EXPECT_EQ(cell_at(t, 2, "IEB"), "");
}

TEST_F(Steps, TritiumAgesNeedPositiveContents) {
    options_.tritium_initial_tu = 8;
    options_.tritium_half_life_years = 12.32;
    AnalysisTable t = table_of({{{"Ca", "40"}, {"3H", "8"}},
                                {{"Ca", "40"}, {"3H", "4"}},
                                {{"Ca", "40"}, {"3H", "0"}},
                                {{"Ca", "40"}, {"3H", "-2"}},
                                {{"Ca", "40"}, {"3H", "n.d."}}});
    // A stale value on a row with zero tritium must be cleared by the pass.
    t.set_cell(3, t.column_index("age3H"), "old");
    run(t);
    EXPECT_NEAR(field(t, 1, "age3H"), 0, 1e-9);
    const std::string half = cell_at(t, 2, "age3H");
    const auto tab = half.find('\t');
    ASSERT_NE(tab, std::string::npos);
    // The cell holds two tab-separated numbers. Going from 8 to 4 TU takes one half-life, 12.32
    // years, and the second number is 12.32 / ln 2, about 17.8.
    EXPECT_NEAR(cell_number(half.substr(0, tab)), 12.32, 0.05);
    EXPECT_NEAR(cell_number(half.substr(tab + 1)), 12.32 / std::log(2.0), 0.05);
    for (int r : {3, 4, 5}) EXPECT_EQ(cell_at(t, r, "age3H"), "") << r;

    // With a zero half-life no age can be computed, so the cell is left blank.
    options_.tritium_half_life_years = 0;
    run(t);
    EXPECT_EQ(cell_at(t, 2, "age3H"), "");
}

TEST_F(Steps, CarbonSamplingVolumesAndNoCarryOverToARowWithoutHco3) {
    AnalysisTable t =
        table_of({{{"pH", "7"}, {"Ca", "40.08"}, {"HCO3", "122.0342"}, {"13C", "-12"}},
                  {{"pH", "7"}, {"Ca", "40.08"}, {"Cl", "70.9"}}});
    run(t);
    const std::string c14 = cell_at(t, 1, "C14calc");
    EXPECT_NEAR(number_after(c14, "HCO3 seul =>"), 125.0, 0.05) << c14;
    const std::string c13 = cell_at(t, 1, "C13calc");
    EXPECT_NEAR(number_after(c13, "HCO3 seul =>"), 500, 0.5) << c13;
    EXPECT_FALSE(cell_at(t, 1, "C13Ouvert").empty());
    // Row 2 has no carbon: no volumes from the carbonate of row 1, no carbon-13.
    EXPECT_EQ(field(t, 2, "C14calc"), 0) << cell_at(t, 2, "C14calc");
    EXPECT_EQ(cell_at(t, 2, "C13Ouvert"), "");
    EXPECT_EQ(cell_at(t, 2, "C13gazFermé"), "");
}

}  // namespace
}  // namespace hydrales
