/*
 * Tests the conductivity and BCa steps of the hydrochemistry pass: referencing conductivity to a
 * temperature, the signed deviation text, the advice on what to redo, TDS and the BCa classes.
 * Most tests build an AnalysisTable with table_of and run the pass through the PassSteps fixture.
 * They then read the cells it wrote by column name, with row 1 holding the first analysis. The Bca
 * fixture turns on calcite precipitation and group reassignment with a fixed seed, so its random
 * blurs repeat from run to run.
 */
#include "core/chem/bca.h"
#include "core/chem/conductivity.h"

#include <cmath>

#include "step_test_fixture.h"

namespace hydrales {
namespace {

using test::cell_at;
using test::table_of;
using Steps = test::PassSteps;

// The slope is 0.023 per degree. A reference of 20 °C divides by 1 + 0.023 × 5 = 1.115, turning
// 500 into about 448.4. A value of 46000 at 25 °C still comes back as 44000, so large values are
// compressed even without a temperature change.
TEST(ConductivityAtReference, ConvertsCompressesAndSkipsAnImpossibleReference) {
    EXPECT_DOUBLE_EQ(conductivity_at_reference(500, 25), 500);
    EXPECT_DOUBLE_EQ(conductivity_at_reference(500, 0), 500);  // 0 reads as 25 °C
    EXPECT_NEAR(conductivity_at_reference(500, 20), 500 / (1 + 0.023 * 5), 1e-9);
    EXPECT_DOUBLE_EQ(conductivity_at_reference(46000, 25), 44000);
    // 68.5 °C would divide by zero and more would turn κ negative: κ stays at 25 °C.
    EXPECT_DOUBLE_EQ(conductivity_at_reference(500, 68.5), 500);
    EXPECT_DOUBLE_EQ(conductivity_at_reference(500, 90), 500);
    // A negative reference also leaves 500 unchanged, although the divisor 1 + 0.023 × 30 would be
    // positive.
    EXPECT_DOUBLE_EQ(conductivity_at_reference(500, -5), 500);
}

TEST(DeviationText, RoundsTheMagnitudeWithItsSign) {
    const std::pair<double, const char*> cases[] = {
        {-0.4, "+0%"}, {-0.6, "-1%"}, {12.5, "+13%"}, {-12.5, "-13%"}, {3.2, "+3%"}};
    for (const auto& [cc, text] : cases) EXPECT_EQ(deviation_text(cc), text) << cc;
}

TEST_F(Steps, ConductivityDeviationAndRedoAdviceAgainstTheMeasuredValue) {
    // Row 1 is a full analysis with a measured 25 °C conductivity of 550. Rows 2 and 3 are
    // near-empty waters without a measured value; they cover the small-value formatting and the
    // empty deviation cell.
    AnalysisTable t = table_of({{{"pH", "7.2"},
                                 {"Ca", "80"},
                                 {"Mg", "12"},
                                 {"Na", "15"},
                                 {"Cl", "20"},
                                 {"SO4", "30"},
                                 {"HCO3", "290"},
                                 {"c25°C", "550"}},
                                {{"pH", "7.2"}, {"Ca", "0.4"}},
                                {{"pH", "7.2"}, {"Na", "4"}}});
    const ComputeSummary s = run(t);
    const double k = field(t, 1, "cCALC");  // written without decimals
    ASSERT_GT(k, 100);
    // The deviation is the difference over the sum, in percent, not over the measured value. For
    // example, k = 650 gives 100 × 100 / 1200 ≈ 8.3.
    const double cc = (k - 550) * 100 / (k + 550);
    EXPECT_EQ(s.statistics.conductivity_deviation.count, 1);
    EXPECT_NEAR(s.statistics.conductivity_deviation.sum, cc, 0.1);
    // The cell holds the rounded text that deviation_text makes from the single accumulated
    // deviation.
    EXPECT_EQ(cell_at(t, 1, "cC±%"), deviation_text(s.statistics.conductivity_deviation.sum));
    EXPECT_FALSE(cell_at(t, 1, "refaire").empty());
    // Small conductivities keep their decimals.
    const std::string small = cell_at(t, 2, "cCALC");
    EXPECT_NE(small.find('.'), std::string::npos) << small;
    // Without a measured conductivity no deviation is computed, so the cell stays empty and
    // nothing is added to the statistics.
    EXPECT_EQ(cell_at(t, 2, "cC±%"), "");
    // TDS: the sum, then the dry residue without 31 mg per meq of HCO3.
    EXPECT_NEAR(field(t, 1, "TDS", 2), field(t, 1, "TDS", 1) - 31 * 290 / 61.0171, 1.0);
}

TEST_F(Steps, RedoAdviceForABalanceOfTenAndAConductivityThreeBelow) {
    AnalysisTable t = table_of({{{"Ca", "40"}}});
    run(t);
    const IonColumns columns;
    PassStatistics statistics;
    // The row context ties the fixture's table, constants and options to fresh columns and
    // statistics. redo_advice reads the species of the selected row from this context, so row must
    // be set before the calls.
    RowContext row(t, ions_, constants_, options_, columns, statistics);
    row.row = 1;
    // With a balance of 10, the sign of the conductivity deviation picks the side to redo: -3
    // points at the anions, +3 at the cations.
    EXPECT_EQ(redo_advice(row, 10, -3), "- anions");
    EXPECT_EQ(redo_advice(row, 10, 3), "+ cations");
    // A small balance with a large deviation of 15 advises redoing both sides.
    EXPECT_EQ(redo_advice(row, 2, 15), "tout +et-");
    row.species[ion::K].equivalents_meq_l = 1;
    // Once K carries equivalents, a small balance and a small deviation point at the split between
    // Na and K.
    EXPECT_EQ(redo_advice(row, 2, 3), "? Na <=> K +");
}

TEST_F(Steps, ReferenceOutsideTheRangeSkipsTheConversionWithOneMessage) {
    // A reference of 70 °C is past the 68.5 °C limit, so both rows skip the conversion, yet the
    // prompt gets one message, not one per row.
    options_.default_temperature_c = 70;
    AnalysisTable t = table_of(
        {{{"T°C", "20"}, {"Ca", "40"}, {"Cl", "71"}}, {{"T°C", "20"}, {"Ca", "40"}, {"Cl", "71"}}});
    run(t);
    EXPECT_EQ(prompt_.messages.size(), 1u);
    const double k70 = field(t, 1, "cCALC");
    options_.default_temperature_c = 25;
    run(t);
    // A rerun at 25 °C gives the same cCALC, so at 70 °C the value was left at its 25 °C figure.
    EXPECT_DOUBLE_EQ(field(t, 1, "cCALC"), k70);
}

// Only classes 2 and 3 name the tolerance, with < for class 2 and > for class 3. Other classes,
// such as 10, get an empty legend.
TEST(BcaClassLegend, NamesTheToleranceInClassesTwoAndThree) {
    EXPECT_EQ(bca_class_legend(2, "20"), "2-ca bic cter : TDS < de 20  BCa_..");
    EXPECT_EQ(bca_class_legend(3, "15"), "3-ca bic cter : TDS > de 15 BCa_..");
    EXPECT_EQ(bca_class_legend(10, "20"), "");
}

// Sets up precipitation, group reassignment and seed 7 on top of PassSteps, so every BCa test
// starts from repeatable blurs.
class Bca : public test::PassSteps {
  protected:
    void SetUp() override {
        PassSteps::SetUp();
        options_.bca_precipitation = true;
        options_.bca.reassign_groups = true;
        options_.bca.seed = 7;
    }
};

// A Ca-HCO3 water whose TDS is 0.85 × its conductivity: class 1, the columns copy the data.
TEST_F(Bca, WaterWhoseTdsMatchesItsConductivityIsClassOne) {
    // With 80 Ca and 244 HCO3 the TDS lands near 0.85 × 380 = 323. That puts the water in class 1,
    // so the BCa columns repeat the measured values.
    AnalysisTable t = table_of({{{"Ca", "80"}, {"HCO3", "244"}, {"c25°C", "380"}}});
    run(t);
    const double tds = field(t, 1, "TDS");
    ASSERT_NEAR(tds, 324, 1);  // 380 × 0.85 = 323
    EXPECT_EQ(cell_at(t, 1, "Groupe"), "1");
    EXPECT_EQ(cell_at(t, 1, "BCa_ca"), "80");
    EXPECT_EQ(cell_at(t, 1, "BCa_bic"), "244");
    // BCa_tds is compared with the TDS cell reformatted by cellField to one decimal.
    EXPECT_EQ(cell_at(t, 1, "BCa_tds"), cellField(cell_at(t, 1, "TDS"), 1));
}

// A TDS far below 0.85 × conductivity: class 2, calcite precipitated back; the blurs follow
// the seed, and zero blurs give one answer.
TEST_F(Bca, PrecipitationFollowsTheSeedAndZeroBlursAreExact) {
    const std::initializer_list<test::Cells> rows = {
        {{"Ca", "80"}, {"HCO3", "244"}, {"c25°C", "600"}}};
    AnalysisTable a = table_of(rows), b = table_of(rows), c = table_of(rows);
    run(a);
    // Two runs with the same seed must give identical blurred results; seed 8 must then change
    // them.
    run(b);
    EXPECT_EQ(cell_at(a, 1, "Groupe"), "2");
    EXPECT_EQ(cell_at(a, 1, "BCa_tds"), cell_at(b, 1, "BCa_tds"));
    options_.bca.seed = 8;
    run(c);
    EXPECT_NE(cell_at(a, 1, "BCa_tds"), cell_at(c, 1, "BCa_tds"));

    // With both blurs at zero, BCa_tds is exactly 0.85 × 600 = 510.
    options_.bca.tds_blur = 0;
    options_.bca.balance_blur_percent = 0;
    AnalysisTable d = table_of(rows);
    run(d);
    EXPECT_NEAR(field(d, 1, "BCa_tds"), 600 * 0.85, 0.01);
    const double g = field(d, 1, "TDS") - 510;  // the missing Ca(HCO3)2, mg/L
    // TDS is about 324, so g ≈ -186 mg/L. Scaling by 40.08 / 162.1142 turns that into about 46
    // mg/L of Ca, so BCa_ca comes out near 126.
    EXPECT_NEAR(field(d, 1, "BCa_ca"), 80 - g / 162.1142 * 40.08, 0.3);
}

TEST_F(Bca, AnalysesWithoutConductivityOrCalciumGetTheirClass) {
    // Row 1 has no conductivity, row 2 only a laboratory conductivity, and row 3 no calcium. Each
    // still gets a class: 5, 4 and 8.
    AnalysisTable t = table_of({{{"Ca", "80"}, {"Mg", "10"}, {"Na", "10"}, {"HCO3", "244"}},
                                {{"Ca", "80"}, {"HCO3", "244"}, {"c25Lab", "400"}},
                                {{"Na", "46"}, {"HCO3", "122"}, {"c25°C", "200"}}});
    run(t);
    EXPECT_EQ(cell_at(t, 1, "Groupe"), "5");
    EXPECT_EQ(cell_at(t, 2, "Groupe"), "4");
    EXPECT_EQ(cell_at(t, 3, "Groupe"), "8");
}

}  // namespace
}  // namespace hydrales
