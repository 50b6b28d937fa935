/*
 * Tests recalcule's pass over analysis tables: sums, balance, ionic strength, activity
 * coefficients, the HCO3 and Al rules, correction and concentration factors, progress and
 * stopping, and bad input. Each test builds a table with table_of, sets options_ and calls run,
 * then reads composite cells field by field. The fixture routes messages to a ScriptedPrompt and
 * resets the global prompt, progress hook and decimal separator after each test. Further tests
 * check load_and_compute on a written dataset and RowContext's lookup of activities by name.
 */
#include "core/chem/compute_pass.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chem_test_support.h"
#include "core/app/user_prompt.h"
#include "core/chem/composite_cell.h"
#include "core/chem/constant_table.h"
#include "core/chem/ion_table.h"
#include "core/chem/load_and_compute.h"
#include "core/table/analysis_table.h"
#include "core/table/cells.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

using test::cell_at;
using test::table_of;

// Every test gets its own ion table, constant table and options. TearDown clears the global prompt
// and progress hooks and restores '.', so no test leaks them into the next.
class ComputePass : public ::testing::Test {
  protected:
    void SetUp() override {
        set_user_prompt(&prompt_);
        set_decimal_separator('.');
    }
    void TearDown() override {
        set_user_prompt(nullptr);
        set_progress(nullptr);
        set_decimal_separator('.');
    }
    // Options are read when this is called, so a test sets options_ before each run to change the
    // mode.
    ComputeSummary run(AnalysisTable& t) { return recalcule(t, ions_, constants_, options_); }
    // Reads field n of a composite cell as a number.
    double field(const AnalysisTable& t, int row, const std::string& header, int n) {
        return cell_number(cellField(cell_at(t, row, header), n));
    }

    ScriptedPrompt prompt_;
    IonTable ions_;
    ConstantTable constants_;
    ComputeOptions options_;
};

// Worked analyses and real waters: the sums, the balance cell, the ionic strength and the
// activity coefficients written into the ion cells.
TEST_F(ComputePass, ComputesSumsBalanceIonicStrengthAndActivitiesOfRealWaters) {
    struct Gamma {
        const char* ion;
        double expected;
        double tolerance;
    };
    struct Case {
        const char* name;
        HplusMode mode;
        ActivityModel model;
        test::Cells cells;
        const char* balance;
        // A negative total is not checked, as in the rain water, whose H3O+ comes from the pH.
        double cations, anions;  // meq/L; negative: not checked
        double ionic_strength;   // mol/L
        double strength_tolerance;
        std::vector<Gamma> gammas;
    };
    // Columns of the reference row as used here: 0 is the ionic strength, 1 the balance error in
    // percent, and 3 to 6 log γ of Ca, SO4, Na and Cl.
    const auto rain = test::read_selected_output(test::data_dir() / "chem/rain_water.sel");
    ASSERT_EQ(rain.size(), 1u);
    // Ca 40.08 mg/L is 1 mmol/L, or 2 meq/L, so I = ½ × 0.001 × 2² = 0.002. With 2 mmol/L of HCO3,
    // I = ½(0.004 + 0.002) = 0.003. 10 mmol/L of NaCl gives I = 0.01.
    const std::vector<Case> cases = {
        {"calcium alone",
         HplusMode::WithoutHplus,
         ActivityModel::WateqDebyeHuckel,
         {{"Ca", "40.08"}},
         "+100%",
         2,
         0,
         0.002,
         1e-9,
         {}},
        {"calcium bicarbonate",
         HplusMode::WithoutHplus,
         ActivityModel::WateqDebyeHuckel,
         {{"Ca", "40.08"}, {"HCO3", "122.0342"}},
         "+0%",
         2,
         2,
         0.003,
         1e-6,
         {}},
        // 10 mmol/L NaCl, Davies at 25 °C with PHREEQC's A (debye_huckel_a_b.sel).
        {"sodium chloride",
         HplusMode::WithoutHplus,
         ActivityModel::Davies,
         {{"Na", "229.9"}, {"Cl", "354.53"}, {"T°C", "25"}},
         "+0%",
         10,
         10,
         0.01,
         1e-4,
         {{"Na", std::pow(10.0, -0.51002 * (0.1 / 1.1 - 0.003)), 2e-5}}},
        // Standard seawater of practical salinity 35 (Millero et al. 2008 reference
        // composition, mol/kg of seawater, written as mg/L); I = 19.924 S / (1000 - 1.005 S)
        // mol/kg of water, i.e. 0.6973 per kg of seawater.
        {"seawater",
         HplusMode::WithoutHplus,
         ActivityModel::WateqDebyeHuckel,
         {{"Na", "10781.5"},
          {"Mg", "1283.72"},
          {"Ca", "412.107"},
          {"K", "399.104"},
          {"Sr", "7.94713"},
          {"Cl", "19352.7"},
          {"SO4", "2712.21"},
          {"Br", "67.2872"},
          {"F", "1.29759"},
          {"HCO3", "104.809"},
          {"CO3", "14.3422"},
          {"T°C", "25"}},
         "+0%",
         605.2,
         605.5,
         0.6973,
         0.005,
         {}},
        // Acid rain water at 10 °C, pH 4.6 (rain_water.pqi): H3O+ enters the balance.
        {"rain water",
         HplusMode::WithHplus,
         ActivityModel::WateqDebyeHuckel,
         {{"Na", "0.42"},
          {"K", "0.11"},
          {"Ca", "0.35"},
          {"Mg", "0.08"},
          {"NH4", "0.45"},
          {"Cl", "0.78"},
          {"SO4", "2.1"},
          {"NO3", "1.9"},
          {"pH", "4.6"},
          {"T°C", "10"}},
         "+0%",
         -1,
         -1,
         rain[0][0],
         0.01,
         {{"Ca", std::pow(10.0, rain[0][3]), 5e-4},
          {"SO4", std::pow(10.0, rain[0][4]), 5e-4},
          {"Na", std::pow(10.0, rain[0][5]), 2e-4},
          {"Cl", std::pow(10.0, rain[0][6]), 2e-4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs on a one-row table of its own, after its H+ mode and activity model are
        // set.
        AnalysisTable t = table_of({c.cells});
        options_.hplus = c.mode;
        options_.activity = c.model;
        const ComputeSummary s = run(t);
        ASSERT_TRUE(s.ran);
        EXPECT_EQ(s.failed_row, 0);
        EXPECT_EQ(cell_at(t, 1, "Balance"), c.balance);
        const double cations = cell_number(cell_at(t, 1, "Cations[meq]"));
        const double anions = cell_number(cell_at(t, 1, "Anions[meq]"));
        if (c.cations >= 0) {
            EXPECT_TRUE(test::near_rel(cations, c.cations, 1e-3));
        }
        if (c.anions >= 0) {
            EXPECT_TRUE(test::near_rel(anions, c.anions, 1e-3));
        }
        // FI is divided by 1000 to compare it with the expected value in mol/L.
        EXPECT_TRUE(
            test::near_rel(field(t, 1, "FI", 1) / 1000, c.ionic_strength, c.strength_tolerance));
        for (const Gamma& g : c.gammas) {
            SCOPED_TRACE(g.ion);
            // Field 3 of an ion cell holds γ.
            EXPECT_NEAR(field(t, 1, g.ion, 3), g.expected, g.tolerance);
        }
        // Only the rain water has a PHREEQC balance to compare with.
        if (std::string(c.name) == "rain water") {
            // PHREEQC's charge-balance error of the same water, in percent.
            EXPECT_NEAR((cations - anions) / (cations + anions) * 100, rain[0][1], 0.15);
        }
    }
}

TEST_F(ComputePass, WritesFourFieldsIntoEveryIonCellAndKeepsTheValueAsTyped) {
    AnalysisTable t = table_of({{{"Ca", "40.08"}, {"Mg", "12"}, {"SiO2", "12.5"}}});
    options_.hplus = HplusMode::WithoutHplus;
    run(t);
    const std::string ca = cell_at(t, 1, "Ca");
    // The first pass keeps the typed text, adds ten spaces and then the separator.
    EXPECT_EQ(ca.rfind("40.08" + std::string(10, ' ') + " | ", 0), 0u) << ca;
    EXPECT_EQ(cell_field_count(ca), 4);
    EXPECT_DOUBLE_EQ(cell_number(ca), 40.08);
    EXPECT_NEAR(field(t, 1, "Ca", 2), 2.0, 1e-5);  // meq/L
    const double gamma = field(t, 1, "Ca", 3);
    EXPECT_LT(gamma, 1.0);
    // 40.08 mg/L of Ca is 1 mmol/L, so the activity in field 4 equals γ.
    EXPECT_NEAR(field(t, 1, "Ca", 4), gamma * 1.0, 1e-5);  // activity, mmol/L
    // An empty ion cell is rebuilt with a blank first field; SiO2 keeps its text.
    EXPECT_EQ(cellField(cell_at(t, 1, "Na"), 1), "");
    // Na was never typed, yet it still gets all four fields.
    EXPECT_EQ(cell_field_count(cell_at(t, 1, "Na")), 4);
    // SiO2 is not rebuilt into ion fields; its text stays as typed.
    EXPECT_EQ(cell_at(t, 1, "SiO2"), "12.5");
    // A neutral species shows mmol/L as its second field.
    AnalysisTable co2 = table_of({{{"CO2", "44"}}});
    run(co2);
    // 44 mg/L of CO2 is 1 mmol/L. Having no charge, it shows mmol/L rather than meq/L.
    EXPECT_NEAR(field(co2, 1, "CO2", 2), 1.0, 1e-5);

    // Later passes realign the first field; its number never changes.
    run(t);
    const std::string again = cell_at(t, 1, "Ca");
    // From the second pass on, the first field is right-aligned in nine characters.
    EXPECT_EQ(again.rfind("    40.08", 0), 0u) << again;
    run(t);
    // A third pass gives the same text, so the realignment is stable.
    EXPECT_EQ(cell_at(t, 1, "Ca"), again);
    EXPECT_DOUBLE_EQ(cell_number(again), 40.08);
    EXPECT_EQ(cell_field_count(again), 4);
}

TEST_F(ComputePass, ShowsWhatHco3OrCaWouldBalanceTheAnalysis) {
    AnalysisTable t =
        table_of({{{"Ca", "40.08"}, {"HCO3", "122.0342"}}, {{"Ca", "40.08"}, {"Cl", "35.453"}}});
    options_.hplus = HplusMode::WithoutHplus;
    run(t);
    // Row 1 is already balanced, so the HCO3 that would balance it is the 122 mg/L already there.
    EXPECT_EQ(cell_at(t, 1, "Bal=0% si HCO3="), "    122 |122.0");
    // Ca 2 meq/L against Cl 1 meq/L: HCO3 would need 1 meq/L, Ca half its content.
    EXPECT_NEAR(cell_number(cell_at(t, 2, "Bal=0% si HCO3=")), 61, 1);
    const std::string ca = cell_at(t, 2, "Bal=0% si Ca=");
    // Field 1 is 0.5 because only half of the 2 meq/L of Ca is needed. Field 3 is the matching
    // 20.04 mg/L.
    EXPECT_EQ(ca.rfind("   0.5  |  ", 0), 0u) << ca;
    EXPECT_NEAR(cell_number(cellField(ca, 3)), 20.04, 0.01);
    // Without a measured conductivity the conductivity ratio is out of range.
    EXPECT_EQ(cellField(ca, 2), "-");
    // A balanced row needs a factor of 1 on its Ca.
    EXPECT_EQ(cellField(cell_at(t, 1, "Bal=0% si Ca="), 1), "1");
}

TEST_F(ComputePass, BalanceTextRoundsTheMagnitude) {
    struct Case {
        double bal;
        const char* text;
    };
    for (const Case& c : {Case{-0.4, "+0%"}, Case{-0.6, " -1%"}, Case{0.5, "+1%"},
                          Case{12.4, "+12%"}, Case{-100, " -100%"}, Case{100, "+100%"}}) {
        SCOPED_TRACE(c.bal);
        // Magnitudes are rounded. A positive or zero result gets '+', a negative one a leading
        // space and '-', and -0.4 rounds to "+0%".
        EXPECT_EQ(balance_text(c.bal), c.text);
    }
}

TEST_F(ComputePass, PureWaterHasNoIonicStrengthAndKeepsItsBalanceCells) {
    AnalysisTable t = table_of({{{"Balance", "old"}}});
    options_.hplus = HplusMode::WithoutHplus;
    const ComputeSummary s = run(t);
    // With no ions there is no balance, and the typed cell is kept.
    EXPECT_EQ(cell_at(t, 1, "Balance"), "old");
    EXPECT_EQ(field(t, 1, "FI", 1), 0.0);
    // At zero ionic strength log γ is 0, so γ is 1.
    EXPECT_DOUBLE_EQ(field(t, 1, "Ca", 3), 1.0);
    EXPECT_EQ(cell_at(t, 1, "H3O+").substr(0, 1), "0");
    // A row with no balance adds nothing to the statistics, so there is no range and the mean
    // label shows 0.
    EXPECT_EQ(s.statistics.balance.count, 0);
    EXPECT_EQ(s.balance_range_label(), "");  // no data: no range
    EXPECT_EQ(s.mean_balance_label(), " Bal% = 0 % ");
}

TEST_F(ComputePass, ActivitiesFollowTheSampleOrDefaultTemperature) {
    AnalysisTable t = table_of({{{"Ca", "400"}, {"Cl", "709"}, {"T°C", "5"}},
                                {{"Ca", "400"}, {"Cl", "709"}},
                                {{"Ca", "400"}, {"Cl", "709"}, {"T°C", "60"}}});
    options_.hplus = HplusMode::WithoutHplus;
    // Row 2 has no temperature, so it takes this default.
    options_.default_temperature_c = 25;
    run(t);
    const double g5 = field(t, 1, "Ca", 3), g25 = field(t, 2, "Ca", 3), g60 = field(t, 3, "Ca", 3);
    EXPECT_GT(g5, g25);
    EXPECT_GT(g25, g60);
    options_.default_temperature_c = 60;
    run(t);
    // With the default raised to 60 °C, row 2 computes exactly as row 3.
    EXPECT_DOUBLE_EQ(field(t, 2, "Ca", 3), g60);
}

TEST_F(ComputePass, HydrogenIonsFollowThePhAndEnterTheBalance) {
    // pH 16 is out of range and "abc" is not a number: each should give one message.
    AnalysisTable t = table_of({{{"pH", "4"}, {"Cl", "3.5453"}}, {{"pH", "16"}}, {{"pH", "abc"}}});
    options_.hplus = HplusMode::WithHplus;
    run(t);
    // pH 4: an activity of 0.1 mmol/L of H3O+, against 0.1 mmol/L of Cl.
    EXPECT_TRUE(test::near_rel(cell_number(cell_at(t, 1, "H3O+")) * field(t, 1, "H3O+", 3),
                               1.902322, 1e-4));
    // Because γ < 1, the H3O+ content is a little above the 0.1 meq/L of Cl, and the balance
    // rounds to +1%.
    EXPECT_EQ(cell_at(t, 1, "Balance"), "+1%");
    // An impossible pH is reported and counts as missing (neutral water).
    ASSERT_EQ(prompt_.messages.size(), 2u);
    EXPECT_EQ(prompt_.messages[0], "la ligne n° 2 contient un pH erroné de 16");
    EXPECT_EQ(prompt_.messages[1], "la ligne n° 3 contient un pH erroné de abc");
    // A rejected pH counts as pH 7: 1e-4 mmol/L of H3O+ and of OH-, times their molar masses.
    EXPECT_TRUE(test::near_rel(cell_number(cell_at(t, 2, "H3O+")), 0.001902322, 1e-3));
    EXPECT_TRUE(test::near_rel(cell_number(cell_at(t, 2, "OH-")), 0.001700734, 1e-3));
    // The bad pH text stays in its cell.
    EXPECT_EQ(cell_at(t, 2, "pH"), "16");

    options_.hplus = HplusMode::WithoutHplus;
    options_.report_bad_ph = false;
    run(t);
    // With report_bad_ph off, the rerun adds no message.
    EXPECT_EQ(prompt_.messages.size(), 2u);
    EXPECT_EQ(cellField(cell_at(t, 1, "H3O+"), 1), "0");
    // With H+ left out, only the Cl counts, so the balance is -100%.
    EXPECT_EQ(cell_at(t, 1, "Balance"), " -100%");
}

TEST_F(ComputePass, Hco3RuleActsOnlyWhileItsBoxIsChecked) {
    const test::Cells water = {{"Ca", "40.08"}, {"HCO3", "100"}, {"CO2", "44"}, {"pH", "7.352"}};
    options_.hplus = HplusMode::WithHplus;

    options_.hco3_rule = Hco3Rule::Zero;
    options_.compute_hco3 = false;
    AnalysisTable kept = table_of({water});
    run(kept);
    // While compute_hco3 is off, the Zero rule is ignored and the typed 100 mg/L stays.
    EXPECT_DOUBLE_EQ(cell_number(cell_at(kept, 1, "HCO3")), 100);

    options_.compute_hco3 = true;
    AnalysisTable zero = table_of({water});
    run(zero);
    EXPECT_EQ(cellField(cell_at(zero, 1, "HCO3"), 1), "0");
    // With HCO3 set to zero, only the Ca is left, which gives +100%.
    EXPECT_EQ(cell_at(zero, 1, "Balance"), "+100%");

    // HCO3 = K1 × CO2 / H+: one pH unit above pK1 (6.352 at 25 °C, Plummer and Busenberg
    // 1982) gives ten times the CO2 content in mmol/L.
    options_.hco3_rule = Hco3Rule::FromCo2;
    AnalysisTable from_co2 = table_of({{{"CO2", "44"}, {"pH", "7.352"}}});
    run(from_co2);
    // 44 mg/L of CO2 is 1 mmol/L, so HCO3 is 10 mmol/L × 61.017 mg/mmol = 610.17 mg/L.
    EXPECT_TRUE(test::near_rel(cell_number(cell_at(from_co2, 1, "HCO3")), 610.171, 0.003));

    // The balancing rule writes the content that zeroes the balance.
    options_.hco3_rule = Hco3Rule::Balance;
    AnalysisTable balance = table_of({water});
    run(balance);
    // 2 meq/L of HCO3 balances 1 mmol/L of Ca. This is 122 mg/L, written as an integer.
    EXPECT_EQ(cell_at(balance, 1, "HCO3"), "    122");
    run(balance);
    // A second pass computes with the HCO3 written by the first, and the balance reads +0%.
    EXPECT_EQ(cell_at(balance, 1, "Balance"), "+0%");
}

TEST_F(ComputePass, AlRuleWritesAluminiumFromHydrogenIonsForTheNextPass) {
    AnalysisTable t = table_of({{{"pH", "4"}, {"Al", "5"}}});
    options_.compute_al = true;
    options_.al_rule = AlRule::FourTimesHplus;
    run(t);
    // Dividing by 19.02322 mg/mmol turns the H3O+ content into mmol/L.
    const double h3o_mmol = cell_number(cell_at(t, 1, "H3O+")) / 19.02322;
    // The rule writes 4 × H3O+ in mmol/L, times 26.9815 mg/mmol for Al.
    EXPECT_TRUE(test::near_rel(cell_number(cell_at(t, 1, "Al")), 26.9815 * 4 * h3o_mmol, 1e-9));
    // At pH 4 the H3O+ content is near 0.1 mmol/L, because γ is close to 1.
    EXPECT_NEAR(h3o_mmol, 0.1, 0.005);
    options_.al_rule = AlRule::Zero;
    run(t);
    // The Zero rule overwrites the Al content with 0.
    EXPECT_EQ(cellField(cell_at(t, 1, "Al"), 1), "0");
    options_.compute_al = false;
    t.set_cell(1, t.find_column("Al"), "5");
    run(t);
    // With compute_al off, a typed Al value is left alone.
    EXPECT_DOUBLE_EQ(cell_number(cell_at(t, 1, "Al")), 5);
}

TEST_F(ComputePass, CorrectionFactorsScaleEachIonAndABlankFactorDropsIt) {
    AnalysisTable t = table_of({{{"Ca", "40.08"}, {"Mg", "24.305"}}});
    options_.hplus = HplusMode::WithoutHplus;
    options_.correct_ions = true;
    options_.correction_factors = default_correction_factors(t);
    // One factor per ion column, from Ca to SiO2.
    ASSERT_EQ(options_.correction_factors.size(), 29u);  // Ca..SiO2
    options_.correction_factors[0] = 2;                  // Ca
    // Truncating leaves Mg and the later ions without a factor, which drops them from the sums. Ca
    // × 2 then gives 4 meq/L of cations from 1 mmol/L.
    options_.correction_factors.resize(1);               // Mg and the rest blank
    run(t);
    EXPECT_TRUE(test::near_rel(cell_number(cell_at(t, 1, "Cations[meq]")), 4, 1e-6));
    // A dropped ion keeps its typed value in its cell.
    EXPECT_DOUBLE_EQ(cell_number(cell_at(t, 1, "Mg")), 24.305);
}

TEST_F(ComputePass, ConcentrationFactorDoesNotPileUpOverPasses) {
    AnalysisTable t = table_of({{{"Ca", "40.08"}, {"SiO2", "6"}}, {{"Ca", "80.16"}}});
    options_.hplus = HplusMode::WithoutHplus;
    options_.concentration_factor = true;
    run(t);
    run(t);
    const std::string ca2 = cell_at(t, 2, "Ca");
    // Two passes still give five fields, so the factor field is replaced, not appended again.
    EXPECT_EQ(cell_field_count(ca2), 5) << ca2;
    EXPECT_EQ(cellField(ca2, 5), "2.00");
    EXPECT_EQ(cellField(cell_at(t, 1, "Ca"), 5), "1.00");
    // A plain SiO2 cell gets the factor after a separator.
    EXPECT_EQ(cell_at(t, 1, "SiO2"), "6 | 1.00");
    EXPECT_EQ(cell_at(t, 2, "SiO2"), "");  // an empty cell stays empty
}

TEST_F(ComputePass, ReportsProgressOnceForOneRowAndSummarisesTheBalance) {
    struct Recorder : Progress {
        std::vector<std::string> texts;
        void set_text(const std::string& t) override { texts.push_back(t); }
    } rec;
    set_progress(&rec);
    // Turning message numbers into "m<number>" lets the test match progress and status texts.
    options_.message = [](int n) { return "m" + std::to_string(n); };
    options_.hplus = HplusMode::WithoutHplus;
    AnalysisTable t = table_of({{{"Ca", "40.08"}, {"Cl", "17.7265"}}});
    const ComputeSummary s = run(t);
    ASSERT_GE(rec.texts.size(), 1u);
    EXPECT_EQ(rec.texts[0], "m1027 100 %   ");
    EXPECT_EQ(std::count_if(rec.texts.begin(), rec.texts.end(),
                            [](const std::string& x) { return x.rfind("m1027", 0) == 0; }),
              1);
    // Ca 2 meq/L against Cl 0.5 meq/L: (2 - 0.5) / 2.5 = 60 %. A single row has a range of 0.
    EXPECT_EQ(s.mean_balance_label(), " Bal% = 60 % ");
    EXPECT_EQ(s.balance_range_label(), " étendue = 0 % ");
    EXPECT_EQ(s.status_line.rfind("OK     m971 : ", 0), 0u);
}

TEST_F(ComputePass, StopsAfterTheCurrentRowWhenAskedAndSkipsTheEndSteps) {
    struct StopAfterFirst : Progress {
        int calls = 0;
        // Returns true on its second call, so the pass stops after the first row.
        bool stop_requested() override { return ++calls >= 2; }
    } stop;
    set_progress(&stop);
    AnalysisTable t = table_of({{{"Ca", "40.08"}}, {{"Ca", "40.08"}}});
    options_.concentration_factor = true;
    const ComputeSummary s = run(t);
    EXPECT_TRUE(s.stopped);
    EXPECT_EQ(s.rows_computed, 1);
    // The end steps are skipped, so no concentration factor is added.
    EXPECT_EQ(cell_field_count(cell_at(t, 1, "Ca")), 4);  // no factor appended
    // Row 2 was never computed and keeps its typed text.
    EXPECT_EQ(cell_at(t, 2, "Ca"), "40.08");
}

TEST_F(ComputePass, AnIonicStrengthBelowZeroStopsAtThatRowAndSaysSo) {
    auto grid = ions_.to_grid();
    grid[11][1] = "-22.98977";  // Na with a negative molar mass
    // The negative molar mass gives row 2 a negative ionic strength.
    ions_.read_grid(grid);
    AnalysisTable t = table_of({{{"Ca", "40.08"}}, {{"Na", "500"}}, {{"Ca", "40.08"}}});
    const ComputeSummary s = run(t);
    EXPECT_EQ(s.failed_row, 2);
    EXPECT_EQ(s.rows_computed, 1);
    EXPECT_EQ(s.status_line.find("OK"), std::string::npos);
    EXPECT_NE(s.status_line.find("Analysis 2"), std::string::npos);
    // The pass stops at row 2, so row 3 is left as typed.
    EXPECT_EQ(cell_at(t, 3, "Ca"), "40.08");
}

TEST_F(ComputePass, BadTablesGetAMessageAndLoseNothing) {
    AnalysisTable empty;
    const ComputeSummary s0 = run(empty);
    EXPECT_FALSE(s0.ran);
    EXPECT_NE(s0.message.find("empty"), std::string::npos);

    AnalysisTable no_ions = table_of({{{"Ca", "40"}, {"pH", "7"}}});
    // Renaming the Ca header in row 0 leaves the table with no ion columns. The row must stay
    // unchanged.
    no_ions.set_cell(0, no_ions.find_column("Ca"), "Calcium");
    const auto before = no_ions.row(1);
    const ComputeSummary s1 = run(no_ions);
    EXPECT_FALSE(s1.ran);
    EXPECT_NE(s1.message.find("no ion columns"), std::string::npos);
    EXPECT_EQ(no_ions.row(1), before);

    // A row of letters: read as zeros, every typed text kept as the first field.
    test::Cells letters;
    for (const char* h : {"T°C", "pH", "c25°C", "Ca", "Mg", "Na", "HCO3", "Cl", "SO4", "SiO2"})
        letters.emplace_back(h, "abc");
    AnalysisTable t = table_of({letters});
    const ComputeSummary s2 = run(t);
    EXPECT_TRUE(s2.ran);
    EXPECT_EQ(s2.failed_row, 0);
    // Each ion cell keeps the typed letters as its first field.
    for (const char* h : {"Ca", "Mg", "Na", "HCO3", "Cl", "SO4"})
        EXPECT_EQ(cellField(cell_at(t, 1, h), 1), "abc") << h;
    EXPECT_EQ(cell_at(t, 1, "pH"), "abc");
    EXPECT_EQ(cell_at(t, 1, "SiO2"), "abc");
}

TEST_F(ComputePass, ManganeseCountsAsADivalentIon) {
    AnalysisTable t = table_of({{{"Mn", "54.9"}}});
    options_.hplus = HplusMode::WithoutHplus;
    run(t);
    // Mn 54.9 mg/L is about 1 mmol/L, so a charge of 2 gives 2 meq/L.
    EXPECT_TRUE(test::near_rel(cell_number(cell_at(t, 1, "Cations[meq]")), 2, 1e-6));
    EXPECT_TRUE(test::near_rel(field(t, 1, "FI", 1), 2, 1e-6));  // 1 mmol/L × 4 / 2
}

TEST_F(ComputePass, WorksWithTheDecimalComma) {
    // TearDown restores '.' after this test.
    set_decimal_separator(',');
    AnalysisTable t = table_of({{{"Ca", "40,08"}, {"HCO3", "122,0342"}, {"pH", "7,0"}}});
    run(t);
    EXPECT_EQ(cell_at(t, 1, "Balance"), "+0%");
    EXPECT_EQ(cellField(cell_at(t, 1, "Bal=0% si Ca="), 1), "1");
    // Numbers written by the pass use the comma as well.
    EXPECT_NE(cell_at(t, 1, "Cations[meq]").find(','), std::string::npos);
}

}  // namespace
}  // namespace hydrales

namespace hydrales {
namespace {

TEST(LoadAndCompute, ReadingADatasetComputesItAndAFailedReadChangesNothing) {
    test::TempDir dir;
    Dataset doc;
    doc.table.set_analysis_count(1);
    doc.table.set_cell(1, doc.table.find_column("Ca"), "40.08");
    write_dataset(dir / "in.hyd", doc);

    const IonTable ions;
    const ConstantTable constants = builtin_constant_table();
    Dataset loaded;
    // Reading the written file runs a full pass with default options. A lone Ca gives +100%.
    const LoadResult ok =
        load_and_compute(dir / "in.hyd", loaded, ReadMode::Complete, ions, constants, {});
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok.summary.ran);
    EXPECT_EQ(cell_at(loaded.table, 1, "Balance"), "+100%");
    EXPECT_EQ(ok.summary.status_line.rfind("OK =>  ", 0), 0u);

    const auto before = loaded.table.row(1);
    const LoadResult bad =
        load_and_compute(dir / "absent.hyd", loaded, ReadMode::Complete, ions, constants, {});
    EXPECT_FALSE(bad);
    EXPECT_FALSE(bad.summary.ran);
    EXPECT_FALSE(bad.read.message.empty());
    // A failed read leaves the target dataset as it was.
    EXPECT_EQ(loaded.table.row(1), before);
}

}  // namespace
}  // namespace hydrales

namespace hydrales {
namespace {

TEST(RowContext, GivesActivitiesByNameAndTheirLogarithmInMolPerLitre) {
    AnalysisTable t;
    const IonTable ions;
    const ConstantTable constants;
    const ComputeOptions options;
    const IonColumns columns;
    PassStatistics statistics;
    RowContext ctx(t, ions, constants, options, columns, statistics);
    // Activities are stored in mmol/L.
    ctx.species[ion::Ca].activity_mmol_l = 0.5;
    EXPECT_DOUBLE_EQ(ctx.activity("Ca"), 0.5);
    // log_activity converts to mol/L first: 0.5 mmol/L gives log10(5e-4).
    EXPECT_NEAR(ctx.log_activity("Ca"), std::log10(5e-4), 1e-12);
    // An unknown name gives 0 for both the activity and its logarithm.
    EXPECT_EQ(ctx.activity("Uranium"), 0.0);
    EXPECT_EQ(ctx.log_activity("Uranium"), 0.0);
}

}  // namespace
}  // namespace hydrales
