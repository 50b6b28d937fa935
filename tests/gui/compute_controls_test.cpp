// The compute controls of the main window: they fill the options of the pass, run it on the
// window's table and show its summary; the conductivity copy; the settings boxes.
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "core/app/settings_file.h"
#include "core/chem/composite_cell.h"
#include "core/external/process.h"
#include "core/i18n/message_catalogue.h"
#include "core/table/cells.h"
#include "core/text/strings.h"
#include "gui/compute_controls.h"
#include "gui_fixture.h"

namespace hydrales::test {
namespace {

// Reaches the compute controls of the window the fixture opens and edits its analysis table by
// column header, so each test can fill one analysis and then read back the cells the pass wrote.
class ComputeControlsTest : public MainWindowTest {
  protected:
    gui::ComputeControls& controls() {
        auto& w = open_window();
        // A null result is reported by EXPECT_NE, but the dereference below still runs, so a
        // missing widget ends the test there.
        gui::ComputeControls* c = gui::find_compute_controls(w);
        EXPECT_NE(c, nullptr);
        return *c;
    }
    AnalysisTable& table() { return window->state().table; }
    void set(int row, const char* header, const char* text) {
        // Rows are 1-based analysis numbers; find_column turns the header into the column index
        // the table uses.
        table().set_cell(row, table().find_column(header), text);
    }
    const std::string& cell(int row, const char* header) {
        return table().cell(row, table().find_column(header));
    }
    // One analysis of calcium alone, or calcium and bicarbonate of equal meq.
    void calcium_water(bool with_bicarbonate) {
        // 40.08 mg of Ca is 1 mmol, or 2 meq; 122.0342 mg of HCO3 is 2 mmol, or 2 meq, so the two
        // ions balance.
        table().set_analysis_count(1);
        set(1, "Nom", "Ca only");
        set(1, "pH", "7");
        set(1, "Ca", "40.08");
        if (with_bicarbonate) set(1, "HCO3", "122.0342");
    }
};

TEST_F(ComputeControlsTest, ControlsFillTheOptionsOfThePass) {
    auto& c = controls();
    ComputeOptions o = c.pass_options();
    EXPECT_EQ(o.default_temperature_c, 25);
    EXPECT_EQ(o.hplus, HplusMode::WithHplus);
    EXPECT_EQ(o.activity, ActivityModel::WateqDebyeHuckel);
    EXPECT_FALSE(o.compute_hco3);
    EXPECT_FALSE(o.bca_precipitation);
    // Twenty-nine factors are expected by default.
    EXPECT_EQ(o.correction_factors.size(), 29u);  // one per column from "Ca" to "SiO2"

    c.temperature_box()->setText(QStringLiteral("12.5"));
    // In this group, button 4 selects the Davies model, as the check below shows.
    c.approximation_group()->button(4)->setChecked(true);
    c.al_box()->click();
    c.al_rule_group()->button(1)->click();
    // Clicking BCa after Al leaves Al unchecked, so the order of these clicks matters for the
    // expectations below.
    c.bca_box()->click();
    // A comma as the decimal mark is accepted and read as 0.7.
    c.bca_setting_box(0)->setText(QStringLiteral("0,7"));
    c.bca_limit_group()->button(1)->setChecked(true);
    c.reassign_groups_box()->setChecked(true);
    o = c.pass_options();
    EXPECT_EQ(o.default_temperature_c, 12.5);
    EXPECT_EQ(o.activity, ActivityModel::Davies);
    EXPECT_FALSE(o.compute_al);  // BCa unchecked it
    EXPECT_EQ(o.al_rule, AlRule::FourTimesHplus);
    EXPECT_TRUE(o.bca_precipitation);
    EXPECT_DOUBLE_EQ(o.bca.tds_per_conductivity, 0.7);
    EXPECT_TRUE(o.bca.correct_above_limit);
    EXPECT_TRUE(o.bca.reassign_groups);
}

TEST_F(ComputeControlsTest, TheFourRuleBoxesExcludeEachOtherAndShowTheirPanels) {
    auto& c = controls();
    window->show();
    // The HCO3 rule panel and the factor grid stay hidden until their boxes are checked; the
    // window is shown first so that isVisible can report true.
    EXPECT_FALSE(c.hco3_rule_box()->isVisible());
    EXPECT_FALSE(c.factor_grid()->isVisible());
    // The caption of the corrections box switches between two catalogue texts as the box is
    // checked and unchecked.
    EXPECT_EQ(c.corrections_box()->text().toStdString(), message_text(775));

    c.hco3_box()->click();
    EXPECT_TRUE(c.hco3_rule_box()->isVisible());
    c.corrections_box()->click();
    EXPECT_FALSE(c.hco3_box()->isChecked());
    EXPECT_FALSE(c.hco3_rule_box()->isVisible());
    EXPECT_TRUE(c.factor_grid()->isVisible());
    EXPECT_EQ(c.corrections_box()->text().toStdString(), message_text(735));
    c.bca_box()->click();
    EXPECT_FALSE(c.corrections_box()->isChecked());
    EXPECT_FALSE(c.factor_grid()->isVisible());
    EXPECT_TRUE(c.bca_block()->isVisible());

    // The simple display unchecks every rule box.
    window->set_simple_display(true);
    EXPECT_FALSE(c.bca_box()->isChecked());
    EXPECT_FALSE(c.bca_block()->isVisible());
}

TEST_F(ComputeControlsTest, CalculerComputesTheTableAndTheHplusBoxesChooseTheBalance) {
    auto& c = controls();
    calcium_water(false);
    // A click on one H+ box unchecks the other and runs the pass at once, with no need for the
    // calculate button.
    c.without_hplus_box()->click();  // "sans": the other box follows, the pass runs
    EXPECT_FALSE(c.with_hplus_box()->isChecked());
    // Only calcium is present, so all the charge is cationic and the balance is +100%; without H+,
    // field 1 of H3O+ is 0.
    EXPECT_EQ(cell(1, "Balance"), "+100%");
    EXPECT_EQ(cellField(cell(1, "H3O+"), 1), "0");
    EXPECT_NE(c.status_label()->text().toStdString().find("OK"), std::string::npos);

    set(1, "HCO3", "122.0342");
    QTest::mouseClick(c.calculate_button(), Qt::LeftButton);
    // With 2 meq of Ca and 2 meq of HCO3 the balance comes out as +0%.
    EXPECT_EQ(cell(1, "Balance"), "+0%");
    EXPECT_EQ(c.last_summary().rows_computed, 1);

    c.with_hplus_box()->click();
    EXPECT_FALSE(c.without_hplus_box()->isChecked());
    // Field 1 of the H3O+ cell is compared because the other fields of the composite cell are not
    // what this check is about.
    EXPECT_NE(cellField(cell(1, "H3O+"), 1), "0");  // H3O+ from the pH now
}

TEST_F(ComputeControlsTest, AnHco3RuleActsOnlyWhileItsBoxIsChecked) {
    auto& c = controls();
    calcium_water(true);
    c.hco3_box()->click();
    // The button id of the rule group is the Hco3Rule value cast to int.
    c.hco3_rule_group()->button(static_cast<int>(Hco3Rule::Zero))->click();
    // While its box is checked, the Zero rule overwrites the HCO3 concentration with 0.
    EXPECT_EQ(cellField(cell(1, "HCO3"), 1), "0");

    // The measured value typed again survives every later pass once the box is unchecked.
    set(1, "HCO3", "122.0342");
    c.hco3_box()->click();
    ASSERT_FALSE(c.hco3_box()->isChecked());
    // recalcule runs the same pass that the calculate button runs.
    c.recalcule();
    EXPECT_EQ(cellField(cell(1, "HCO3"), 1), "122.0342");
}

TEST_F(ComputeControlsTest, ApproximationClickShowsTheFormulasAndRecomputes) {
    auto& c = controls();
    calcium_water(true);
    c.recalcule();
    const std::string wateq = cell(1, "Ca");
    c.approximation_group()->button(1)->click();  // "Debye-Hückel simple"
    const QString help = window->help_panel()->text();
    EXPECT_TRUE(
        help.startsWith(QString(32, QLatin1Char(' ')) + QString::fromStdString(message_text(241))));
    EXPECT_TRUE(help.contains(QStringLiteral("Güntelberg")));
    EXPECT_NE(cell(1, "Ca"), wateq);  // γ of Ca changed with the approximation
    // The whole Ca cell changes while field 1 keeps the typed concentration, so the difference
    // lies in the other fields of the cell.
    EXPECT_EQ(cellField(cell(1, "Ca"), 1), "40.08");
}

TEST_F(ComputeControlsTest, TemperatureEnterRecomputesAndRefusesText) {
    auto& c = controls();
    calcium_water(true);
    c.recalcule();
    const std::string at_25 = cell(1, "Ca");
    c.temperature_box()->setText(QStringLiteral("5"));
    QTest::keyClick(c.temperature_box(), Qt::Key_Return);
    EXPECT_NE(cell(1, "Ca"), at_25);  // the empty "T°C" cell takes the box

    prompt.messages.clear();
    c.temperature_box()->setText(QStringLiteral("warm"));
    QTest::keyClick(c.temperature_box(), Qt::Key_Return);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_NE(prompt.messages[0].find("warm"), std::string::npos);
    // Text that is not a number brings one message that quotes it, and the box returns to its
    // previous value, 25.
    EXPECT_EQ(c.temperature_box()->text(), QStringLiteral("25"));
}

TEST_F(ComputeControlsTest, AnEmptyCorrectionFactorCountsTheIonAsZero) {
    auto& c = controls();
    calcium_water(true);
    c.corrections_box()->click();
    QTableWidget* f = c.factor_grid();
    ASSERT_EQ(f->horizontalHeaderItem(0)->text(), QStringLiteral("Ca"));
    EXPECT_EQ(f->item(0, 0)->text(), QStringLiteral("1.0"));
    // An empty factor counts as 0, so calcium drops out and only the 2 meq of HCO3 remain, giving
    // -100%.
    f->item(0, 0)->setText(QString());
    // Both H+ boxes are set directly here and the pass is then run explicitly with recalcule.
    c.without_hplus_box()->setChecked(true);
    c.with_hplus_box()->setChecked(false);
    c.recalcule();
    // The expected string begins with a space before the minus sign, which is the form the pass
    // writes for this value.
    EXPECT_EQ(cell(1, "Balance"), " -100%");
}

TEST_F(ComputeControlsTest, BcaBoxesStoreNumbersAndKeepTheOldValueOnText) {
    auto& c = controls();
    c.bca_box()->click();
    QLineEdit* limit = c.bca_setting_box(1);
    limit->setText(QStringLiteral("35"));
    QTest::keyClick(limit, Qt::Key_Return);
    // Enter stores the number in the session settings.
    EXPECT_EQ(window->state().settings.limite_correction_tds, 35);
    limit->setText(QStringLiteral("beaucoup"));
    QTest::keyClick(limit, Qt::Key_Return);
    // Rejected text keeps 35 in the settings, puts 35 back in the box and shows a message.
    EXPECT_EQ(window->state().settings.limite_correction_tds, 35);
    EXPECT_EQ(limit->text(), QStringLiteral("35"));
    EXPECT_FALSE(prompt.messages.empty());
}

TEST_F(ComputeControlsTest, ReassignedBcaClassesNameTheGroupsOfAnEmptyLegendOnly) {
    auto& c = controls();
    calcium_water(true);
    set(1, "c25°C", "600");
    c.bca_box()->click();
    c.bca_setting_box(1)->setText(QStringLiteral("35"));
    c.reassign_groups_box()->setChecked(true);
    MainState& st = window->state();
    // modified is cleared first so that the check further down proves the pass sets it.
    st.modified = false;
    c.calculate_button()->click();
    EXPECT_EQ(st.legend.legend(1), "1-ca bic cter : TDS = .8 x cter => g1=OK");
    EXPECT_EQ(st.legend.legend(2), "2-ca bic cter : TDS < de 35  BCa_..");
    EXPECT_EQ(st.legend.legend(9), "9-Bic et Ca vides");
    EXPECT_EQ(st.legend.legend(10), "");
    // The style grids of the symbol diagrams show the same legends, and the change is saved.
    EXPECT_EQ(st.xy.styles.cell(2, GroupStyleTable::kLegendCol), st.legend.legend(2));
    EXPECT_TRUE(st.modified);
    // The legend grid beside the table shows them.
    auto* legend_grid = window->findChild<QTableWidget*>(QStringLiteral("legend_grid"));
    ASSERT_NE(legend_grid, nullptr);
    // Row 2 of the grid is 0-based and so shows legend 3: grid rows are one below the legend
    // numbers.
    EXPECT_EQ(legend_grid->item(2, LegendTable::kLegendCol)->text().toStdString(),
              st.legend.legend(3));

    // A legend of the user's is never overwritten.
    st.legend.set_legend(1, "sources du plateau");
    // Once the user has set a legend, even one cleared to empty, the next pass leaves it alone.
    st.legend.set_legend(2, "");
    c.calculate_button()->click();
    EXPECT_EQ(st.legend.legend(1), "sources du plateau");
    EXPECT_EQ(st.legend.legend(2), "");
}

TEST_F(ComputeControlsTest, EditedSettingsFileIsReadBackKeepingTheChangesOfTheSession) {
    auto& c = controls();
    MainState& st = window->state();
    // A change of the session, not yet in the file.
    c.bca_setting_box(1)->setText(QStringLiteral("35"));
    // Enter makes 35 a change of the session before the settings file is edited.
    QTest::keyClick(c.bca_setting_box(1), Qt::Key_Return);
    std::filesystem::path opened;
    // The opener is replaced, so no editor starts; it records the path and writes one coefficient
    // into the file as an editor would.
    set_file_opener([&](const std::filesystem::path& p) {
        opened = p;
        // The user's editor changes one coefficient and saves.
        SettingsFile(p).write_setting("coef_085_TDS_EC", "0.7");
        return true;
    });
    action("option_edit_settings")->trigger();
    // The opener is reset so that later tests get the default behaviour.
    set_file_opener(nullptr);
    EXPECT_EQ(opened, st.settings_file.path());
    EXPECT_EQ(st.settings.coef_085_tds_ec, 0.7);
    EXPECT_EQ(c.bca_setting_box(0)->text(), QStringLiteral("0.7"));
    // Re-reading the file changes only what the file changed: the limit of 35 set in the session
    // is kept.
    EXPECT_EQ(st.settings.limite_correction_tds, 35);

    // A later save in the editor is read as well.
    SettingsFile(st.settings_file.path()).write_setting("TDS_sans_SiO2", "true");
    // The second read happens later rather than during write_setting, so the test waits up to 5000
    // ms for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return st.settings.tds_sans_sio2; }, 5000));
    EXPECT_TRUE(action("option_tds_without_silica")->isChecked());
}

TEST_F(ComputeControlsTest, ConductivityCopyAsksFirstAndCountsTheCopies) {
    auto& c = controls();
    table().set_analysis_count(2);
    set(1, "cCALC", "  512");
    set(2, "cCALC", "   78");
    set(2, "c25Lab", "80");
    c.copy_panel_button()->click();
    window->show();
    EXPECT_TRUE(c.copy_panel()->isVisible());

    // Each letter answers one question; "N" refuses the copy, so c25Lab stays empty.
    prompt = ScriptedPrompt("N");
    c.copy_ok_button()->click();
    EXPECT_EQ(cell(1, "c25Lab"), "");

    prompt = ScriptedPrompt("O");
    c.copy_ok_button()->click();
    ASSERT_EQ(prompt.questions.size(), 1u);
    EXPECT_NE(prompt.questions[0].find("cCALC    => c25Lab"), std::string::npos);
    EXPECT_EQ(cell(1, "c25Lab"), "  512");
    EXPECT_EQ(cell(2, "c25Lab"), "80");  // "que si vide" keeps a measured value
    ASSERT_EQ(prompt.messages.size(), 1u);
    // The message begins with the number of copies, here 1, since row 2 already had a measured
    // value.
    EXPECT_EQ(prompt.messages[0].rfind("1 ", 0), 0u);
    EXPECT_TRUE(window->state().modified);
    // The panel hides itself once the copy is done.
    EXPECT_FALSE(c.copy_panel()->isVisible());
}

TEST_F(ComputeControlsTest, TdsWithoutSilicaMenuSwitchesTheFormulaAndThePass) {
    auto& c = controls();
    QAction* tds = action("option_tds_without_silica");
    ASSERT_NE(tds, nullptr);
    // One trigger of the menu action sets both the stored setting and the matching option of the
    // next pass.
    tds->trigger();
    EXPECT_TRUE(window->state().settings.tds_sans_sio2);
    EXPECT_TRUE(c.pass_options().tds_without_sio2);
    action("option_concentration_factor")->trigger();
    EXPECT_TRUE(c.pass_options().concentration_factor);
}

}  // namespace
}  // namespace hydrales::test
