#include "core/chem/carbonate.h"

#include <cmath>

#include "step_test_fixture.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

using test::cell_at;
using test::table_of;
using Steps = test::PassSteps;

// The waters of tests/data/chem/saturation_real_waters.pqi, in the same order, as the table
// holds them (mg/L, alkalinity as HCO3).
const std::initializer_list<test::Cells> kRealWaters = {
    {{"T°C", "12"},
     {"pH", "7.3"},
     {"Ca", "95"},
     {"Mg", "8"},
     {"Na", "6"},
     {"K", "1.5"},
     {"Cl", "12"},
     {"SO4", "15"},
     {"NO3", "10"},
     {"HCO3", "305"}},
    {{"T°C", "10"},
     {"pH", "6.5"},
     {"Ca", "5"},
     {"Mg", "1.5"},
     {"Na", "8"},
     {"K", "1.2"},
     {"Cl", "7"},
     {"SO4", "6"},
     {"NO3", "3"},
     {"HCO3", "25"}},
    {{"T°C", "15"},
     {"pH", "7.6"},
     {"Ca", "60"},
     {"Mg", "35"},
     {"Na", "10"},
     {"K", "2"},
     {"Cl", "18"},
     {"SO4", "40"},
     {"HCO3", "370"}},
    {{"T°C", "20"},
     {"pH", "7.8"},
     {"Ca", "45"},
     {"Mg", "10"},
     {"Na", "15"},
     {"K", "3"},
     {"Cl", "25"},
     {"SO4", "30"},
     {"NO3", "5"},
     {"HCO3", "160"}},
    {{"T°C", "11"},
     {"pH", "7.1"},
     {"Ca", "120"},
     {"Mg", "6"},
     {"Na", "12"},
     {"K", "2"},
     {"Cl", "25"},
     {"SO4", "45"},
     {"NO3", "30"},
     {"HCO3", "330"}},
    {{"T°C", "14"},
     {"pH", "7.2"},
     {"Ca", "200"},
     {"Mg", "40"},
     {"Na", "20"},
     {"K", "3"},
     {"Cl", "30"},
     {"SO4", "600"},
     {"HCO3", "250"}},
    {{"T°C", "14"},
     {"pH", "7.1"},
     {"Ca", "560"},
     {"Mg", "90"},
     {"Na", "40"},
     {"K", "5"},
     {"Cl", "50"},
     {"SO4", "1600"},
     {"HCO3", "250"}},
    {{"T°C", "16"},
     {"pH", "3.5"},
     {"Ca", "100"},
     {"Mg", "30"},
     {"Na", "10"},
     {"Cl", "20"},
     {"SO4", "500"}},
    // clang-format off
    {{"T°C", "8"}, {"pH", "6.8"}, {"Ca", "12"}, {"Mg", "3"}, {"Na", "6"}, {"K", "1"},
     {"Cl", "9"}, {"SO4", "10"}, {"NO3", "4"}, {"HCO3", "40"}},
    {{"T°C", "12"}, {"pH", "7.4"}, {"Ca", "25"}, {"Mg", "6"}, {"Na", "8"}, {"K", "2"},
     {"Cl", "12"}, {"SO4", "20"}, {"NO3", "8"}, {"HCO3", "85"}},
    // clang-format on
};

// Reference: tests/data/chem/saturation_real_waters.pqi. The model has free ions only, so it
// meets PHREEQC where ion pairs are negligible: in soft waters (I < 0.005) every index within
// 0.05. Up to I = 0.02 calcite, aragonite and pCO2 still agree within 0.05, while CaSO4°,
// MgSO4° and the bicarbonate pairs, which PHREEQC forms and this model does not, raise gypsum,
// anhydrite and dolomite by up to 0.16 (the acid sulphate water); at I = 0.05 the gap reaches
// 0.14 for calcite and 0.28 for dolomite.
TEST_F(Steps, SaturationIndicesAgreeWithPhreeqcWhereIonPairsAreNegligible) {
    const auto ref =
        test::read_selected_output(test::data_dir() / "chem/saturation_real_waters.sel");
    ASSERT_EQ(ref.size(), kRealWaters.size());
    AnalysisTable t = table_of(kRealWaters);
    run(t);
    struct Mineral {
        const char* column;
        int field;
        bool paired;  // a sulphate or magnesium mineral, sensitive to ion pairs
    };
    const Mineral minerals[] = {{"IsCalcite", 1, false},  {"IsAragonite", 1, false},
                                {"IsDolomite", 1, true},  {"IsGypse", 1, true},
                                {"IsAnhydrite", 1, true}, {"pCO2 éq.[atm]", 2, false}};
    for (std::size_t w = 0; w < ref.size(); ++w) {
        const int row = static_cast<int>(w) + 1;
        const double i_ref = ref[w][1];
        SCOPED_TRACE("water " + std::to_string(row) + ", I = " + std::to_string(i_ref));
        // The acid sulphate water (I = 0.015) loses a quarter of its ionic strength to CaSO4°
        // and HSO4- in PHREEQC; the fresh waters agree within a tenth.
        if (i_ref < 0.012) {
            EXPECT_NEAR(field(t, row, "FI") / 1000, i_ref, 0.1 * i_ref);
        }
        for (std::size_t k = 0; k < 6; ++k) {
            const double expected = ref[w][2 + k];
            const std::string& cell = cell_at(t, row, minerals[k].column);
            if (expected < -90) {  // no carbon in this water
                EXPECT_EQ(cell, "") << minerals[k].column;
                continue;
            }
            ASSERT_FALSE(cell.empty()) << minerals[k].column;
            const double got = field(t, row, minerals[k].column, minerals[k].field);
            // 0.005 on top of 0.05: the cells hold two decimals.
            const double tolerance = i_ref < 0.005                         ? 0.055
                                     : i_ref < 0.02 && !minerals[k].paired ? 0.05
                                     : i_ref < 0.02                        ? 0.17
                                                                           : 0.3;
            EXPECT_NEAR(got, expected, tolerance) << minerals[k].column;
            // The model leaves out the pairs, so it never finds less free Ca or SO4.
            if (minerals[k].paired) {
                EXPECT_GT(got, expected - 0.05) << minerals[k].column;
            }
        }
    }
}

TEST_F(Steps, UndersaturatedWaterAtPh7ReadsAggressive) {
    AnalysisTable t = table_of(
        {{{"T°C", "25"}, {"pH", "7"}, {"Ca", "40.08"}, {"HCO3", "122.03"}, {"Cl", "35.45"}}});
    run(t);
    EXPECT_LT(field(t, 1, "IsCalcite"), 0);
    EXPECT_NEAR(std::pow(10.0, field(t, 1, "IsCalcite")), field(t, 1, "IsCalcite", 2), 0.01);
    EXPECT_GT(field(t, 1, "pHs calcite"), 7);
    const std::string ryznar = cell_at(t, 1, "Ryznar\tR-tendance\tLangelier\tL-tendance");
    EXPECT_NE(ryznar.find("eau agressive"), std::string::npos) << ryznar;
    EXPECT_EQ(cell_at(t, 1, "IsDolomite"), "");  // no magnesium
    EXPECT_EQ(cell_at(t, 1, "IsGypse"), "");     // no sulphate
}

TEST(RyznarClass, ReadsTheBandOfTheIndex) {
    const std::pair<double, const char*> cases[] = {
        {3.9, "hors cadre"},
        {4.0, "Très incrustante"},
        {5.5, "Faiblement incrustante"},
        {6.0, "Equilibre"},
        {7.2, "Légèrement corrosive"},
        {7.5, "Fortement corrosive"},
        {9.0, "Très fortement corrosive"},
        {std::nan(""), "hors cadre"},
    };
    for (const auto& [ri, expected] : cases) EXPECT_EQ(ryznar_class(ri), expected) << ri;
}

// Acid and sulphate waters have no bicarbonate: gypsum and anhydrite are still computed.
TEST_F(Steps, GypsumSaturationNeedsNoBicarbonate) {
    AnalysisTable t = table_of({{{"pH", "3.5"}, {"Ca", "600"}, {"SO4", "1440"}}});
    run(t);
    EXPECT_FALSE(cell_at(t, 1, "IsGypse").empty());
    EXPECT_LT(field(t, 1, "IsAnhydrite"), field(t, 1, "IsGypse"));
    EXPECT_EQ(cell_at(t, 1, "IsCalcite"), "");
}

TEST_F(Steps, AlkalinityRouteTakesHco3WhenTacIsEmptyAndNeedsAPositiveTac) {
    AnalysisTable t =
        table_of({{{"pH", "7.5"}, {"Ca", "40.08"}, {"HCO3", "122.0342"}},
                  {{"pH", "7.5"}, {"Ca", "40.08"}, {"HCO3", "122.0342"}, {"TAC", "-1"}},
                  {{"pH", "7.5"}, {"Ca", "40.08"}, {"HCO3", "122.0342"}, {"TAC", "3"}}});
    run(t);
    EXPECT_NEAR(field(t, 1, "_TAC", 1), 2.0, 1e-6);
    EXPECT_NEAR(field(t, 1, "_TAC", 2), 2.0, 1e-6);
    // The fractions add up to one and the total reproduces the alkalinity.
    const double a0 = field(t, 1, "_H2CO3", 2), a1 = field(t, 1, "_HCO3", 2),
                 a2 = field(t, 1, "_CO3", 2);
    EXPECT_NEAR(a0 + a1 + a2, 1.0, 2e-3);
    EXPECT_NEAR(field(t, 1, "_HCO3", 1) + 2 * field(t, 1, "_CO3", 1), 2.0, 1e-4);
    EXPECT_GT(field(t, 1, "_pCO2", 1), 0);
    for (const char* h : {"_TAC", "CMTD", "_H2CO3", "_HCO3", "_CO3", "_pCO2"})
        EXPECT_EQ(cell_at(t, 2, h), "") << h;
    EXPECT_FALSE(cell_at(t, 2, "pCO2 éq.[atm]").empty());
    EXPECT_NEAR(field(t, 3, "_TAC", 1), 3.0, 1e-6);
}

// A second pass after the inputs have gone leaves no result of the first one behind.
TEST_F(Steps, DerivedCellsAreEmptiedWhenTheirIonsGo) {
    AnalysisTable t = table_of({{{"pH", "7.2"},
                                 {"Ca", "80"},
                                 {"Mg", "20"},
                                 {"SO4", "96"},
                                 {"HCO3", "244"},
                                 {"c25°C", "600"}}});
    run(t);
    const char* derived[] = {"IsCalcite",
                             "IsDolomite",
                             "IsGypse",
                             "IsAnhydrite",
                             "CO3calc",
                             "pCO2 éq.[atm]",
                             "_TAC",
                             "CMTD",
                             "cC±%",
                             "refaire",
                             "Ryznar\tR-tendance\tLangelier\tL-tendance"};
    for (const char* h : derived) ASSERT_FALSE(cell_at(t, 1, h).empty()) << h;
    for (const char* h : {"Ca", "SO4", "HCO3", "c25°C"}) t.set_cell(1, t.column_index(h), "");
    run(t);
    for (const char* h : derived) EXPECT_EQ(cell_at(t, 1, h), "") << h;
}

TEST_F(Steps, SilicaSpeciesFollowThePhAndTheCellSurvivesAnotherPass) {
    AnalysisTable t = table_of({{{"T°C", "25"}, {"pH", "7"}, {"SiO2", "60.08"}},
                                {{"T°C", "25"}, {"pH", "10.5"}, {"SiO2", "60.08"}}});
    run(t);
    const double m_h4 = ions_.molar_mass("H4SiO4");
    // At pH 7 silica is almost all H4SiO4 (pK1 near 9.8); at 10.5 H3SiO4 dominates.
    EXPECT_NEAR(field(t, 1, "H4SiO4"), m_h4, 0.01 * m_h4);
    EXPECT_GT(field(t, 2, "H3SiO4"), field(t, 2, "H4SiO4"));
    EXPECT_NEAR(field(t, 1, "SiO2", 2), 1.0, 1e-4);
    EXPECT_NEAR(field(t, 1, "SiO2", 3), constants_.log_k("Ki13", 25), 1e-3);
    const std::string first = cell_at(t, 1, "SiO2");
    run(t);
    EXPECT_EQ(cell_at(t, 1, "SiO2"), first);

    // Without constants k1 = k2 = 1: at pH 7 nearly all silica is H2SiO4.
    ConstantTable empty;
    AnalysisTable u = table_of({{{"T°C", "25"}, {"pH", "7"}, {"SiO2", "60.08"}}});
    recalcule(u, ions_, empty, options_);
    EXPECT_NEAR(field(u, 1, "H2SiO4"), ions_.molar_mass("H2SiO4"), 0.01);  // five digits
}

TEST_F(Steps, RedoxPotentialGivesPe) {
    AnalysisTable t = table_of({{{"T°C", "25"}, {"pH", "7"}, {"Ca", "40"}, {"eH", "400"}}});
    run(t);
    // pe = E F / (ln 10 R T) = 0.4 V / 0.05916 V.
    EXPECT_EQ(cellField(cell_at(t, 1, "eH"), 1), "400");
    EXPECT_NEAR(field(t, 1, "eH", 2), 6.7614, 1e-3);
    run(t);
    EXPECT_NEAR(field(t, 1, "eH", 2), 6.7614, 1e-3);
}

}  // namespace
}  // namespace hydrales
