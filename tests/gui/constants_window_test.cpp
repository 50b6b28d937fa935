// The constants window: opened from the main window, evaluation at a temperature, search,
// editing, the saved copy and the clipboard, and the editable species table.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <cstdlib>

#include "core/chem/composite_cell.h"
#include "core/chem/constant_database.h"
#include "core/i18n/message_catalogue.h"
#include "core/table/cells.h"
#include "gui/compute_controls.h"
#include "gui/constants_window.h"
#include "gui_fixture.h"

namespace hydrales::test {
namespace {

// Opens the main window, keeps its compute controls and clicks Button_constantes to bring up the
// constants window, which the controls own; later checks compare the grids with the controls'
// constant and ion tables.
class ConstantsWindowTest : public MainWindowTest {
  protected:
    gui::ConstantsWindow& open_constants() {
        auto& w = open_window();
        controls = gui::find_compute_controls(w);
        EXPECT_NE(controls, nullptr);
        auto* button = w.findChild<QPushButton*>(QStringLiteral("Button_constantes"));
        EXPECT_NE(button, nullptr);
        button->click();
        return controls->constants_window();
    }
    // The grid row (0-based) of a constant name, -1 when absent.
    static int grid_row(QTableWidget* g, const char* name) {
        // A linear scan of the name column returns the first row that matches.
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, ConstantTable::kConstant)->text() == QLatin1String(name)) return r;
        return -1;
    }
    gui::ComputeControls* controls = nullptr;
};

TEST_F(ConstantsWindowTest, OpensWithTheBuiltInRowsEvaluatedAtTheMainTemperature) {
    auto& cw = open_constants();
    EXPECT_TRUE(cw.isVisible());
    QTableWidget* g = cw.constants_grid();
    // The grid has one row fewer than the table: grid row r shows table row r+1, as the edit test
    // relies on.
    EXPECT_EQ(g->rowCount(), controls->constants().row_count() - 1);
    EXPECT_TRUE(cw.source_label()->text().isEmpty());  // no database in this ProgramDir
    const int kd = grid_row(g, "Kd");
    ASSERT_GE(kd, 0);
    // -16.54 is the value at the main window's default temperature.
    EXPECT_EQ(g->item(kd, ConstantTable::kLogKT)->text(), QStringLiteral("-16.54"));

    // Enter in its temperature box evaluates there and hands the temperature to the main window.
    cw.temperature_box()->setText(QStringLiteral("10"));
    QTest::keyClick(cw.temperature_box(), Qt::Key_Return);
    EXPECT_NE(g->item(kd, ConstantTable::kLogKT)->text(), QStringLiteral("-16.54"));
    // The temperature typed here is also copied into the main window's temperature box.
    EXPECT_EQ(controls->temperature_box()->text(), QStringLiteral("10"));

    // Pictures for the documentation, when asked for (run under Xvfb with the xcb platform).
    if (const char* dir = std::getenv("HYDRALES_SCREENSHOT_DIR")) {
        cw.resize(1300, 760);
        cw.search(true);
        QTest::qWait(200);
        cw.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/constants-window.png"));
    }
}

TEST_F(ConstantsWindowTest, SearchFindsReactionsBothWaysAndKeysMove) {
    auto& cw = open_constants();
    QTableWidget* g = cw.constants_grid();
    // The padded upper-case text still finds the calcite row, so the search trims spaces and
    // ignores case.
    cw.search_box()->setText(QStringLiteral(" CALCITE "));
    QTest::keyClick(cw.search_box(), Qt::Key_Return);
    ASSERT_GE(g->currentRow(), 0);
    EXPECT_EQ(g->item(g->currentRow(), ConstantTable::kConstant)->text(), QStringLiteral("Kc"));
    // The cursor lands on the reaction column, where the match was found.
    EXPECT_EQ(g->currentColumn(), ConstantTable::kReaction);

    cw.search_box()->setText(QStringLiteral("carbone"));
    // search(false) goes upward from the current row and returns whether a row matched.
    EXPECT_TRUE(cw.search(false));  // upwards from calcite: the last carbonate row
    EXPECT_EQ(g->item(g->currentRow(), ConstantTable::kConstant)->text(), QStringLiteral("K2"));
    EXPECT_FALSE(cw.search_box()->text().isEmpty());
    cw.search_box()->setText(QStringLiteral("no such mineral"));
    const int before = g->currentRow();
    EXPECT_FALSE(cw.search(true));
    // With no match, false is returned and the current row does not move.
    EXPECT_EQ(g->currentRow(), before);

    QTest::keyClick(&cw, Qt::Key_End);
    EXPECT_EQ(g->currentRow(), g->rowCount() - 1);
    QTest::keyClick(&cw, Qt::Key_Home);
    EXPECT_EQ(g->currentRow(), 0);
}

TEST_F(ConstantsWindowTest, EditsReachTheTableOnlyWhenEditableAndSurviveSaveAndRestart) {
    auto& cw = open_constants();
    QTableWidget* g = cw.constants_grid();
    // The grid is read-only until the editable box is checked.
    EXPECT_EQ(g->editTriggers(), QAbstractItemView::NoEditTriggers);
    cw.editable_box()->setChecked(true);
    EXPECT_NE(g->editTriggers(), QAbstractItemView::NoEditTriggers);
    const int kg = grid_row(g, "Kg");
    ASSERT_GE(kg, 0);
    g->item(kg, ConstantTable::kName)->setText(QStringLiteral("gypse, \"CaSO4\" 2H2O"));
    // Text with commas and quotes reaches the table unchanged, at table row kg+1.
    EXPECT_EQ(controls->constants().cell(kg + 1, ConstantTable::kName), "gypse, \"CaSO4\" 2H2O");

    prompt = ScriptedPrompt("N");
    cw.save_copy();
    const auto saved = home.path() / std::string(kSavedCopyFileName);
    // With the answer "N" nothing is written.
    EXPECT_FALSE(std::filesystem::exists(saved));
    prompt = ScriptedPrompt("O");
    cw.save_copy();
    ASSERT_TRUE(std::filesystem::exists(saved));
    // The prompt is replaced before the second save, so this counts the one question that save
    // asked.
    EXPECT_EQ(prompt.questions.size(), 1u);

    // A restart reads the saved copy first: the same grid, the edited cell included.
    ConstantTable reread;
    // Loading from the home folder finds the saved copy first and reports it as the source.
    const ConstantLoadReport report = load_constant_table(reread, home.path());
    EXPECT_EQ(report.source, ConstantLoadReport::Source::SavedCopy);
    ASSERT_EQ(reread.row_count(), controls->constants().row_count());
    for (int r = 0; r < reread.row_count(); ++r)
        for (int c = 0; c < ConstantTable::kColumnCount; ++c)
            EXPECT_EQ(reread.cell(r, c), controls->constants().cell(r, c)) << r << "," << c;
}

TEST_F(ConstantsWindowTest, CopyPutsTheHeaderAndTheSelectedRowsOnTheClipboard) {
    auto& cw = open_constants();
    QTableWidget* g = cw.constants_grid();
    // Grid rows 0 and 1 are selected, across columns 1 to 3.
    g->setRangeSelected(QTableWidgetSelectionRange(0, 1, 1, 3), true);
    QApplication::clipboard()->clear();
    prompt = ScriptedPrompt("N");
    cw.copy_selection();
    // Refusing the question leaves the clipboard empty.
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
    prompt = ScriptedPrompt("O");
    cw.copy_selection();
    const QStringList lines =
        QApplication::clipboard()->text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("minéral_ions\téquilibre\tcste\t"));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("\tK0\t")));
}

TEST_F(ConstantsWindowTest, SpeciesGridEditsTakeEffectOnEnterAndReachThePass) {
    auto& cw = open_constants();
    QTableWidget* s = cw.species_grid();
    // The species grid has 31 rows.
    ASSERT_EQ(s->rowCount(), 31);
    // Row 9 is Ca: a doubled molar mass halves its milliequivalents.
    ASSERT_EQ(s->item(8, 0)->text(), QStringLiteral("Ca"));
    s->item(8, 1)->setText(QStringLiteral("80.16"));
    s->setFocus();
    // The edit takes effect only when Enter is pressed; after that the ion table holds the new
    // mass and the notice shows a catalogue text.
    QTest::keyClick(s, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(controls->ions().molar_mass("Ca"), 80.16);
    EXPECT_EQ(cw.notice_label()->text().toStdString(), message_text(1495));

    AnalysisTable& t = window->state().table;
    t.set_analysis_count(1);
    t.set_cell(1, t.find_column("Ca"), "40.08");
    controls->without_hplus_box()->click();
    // Field 2 holds meq: 40.08 / 80.16 × 2 = 1.00000.
    EXPECT_EQ(cellField(t.cell(1, t.find_column("Ca")), 2), "1.00000");
}

}  // namespace
}  // namespace hydrales::test
