// The ternary panel of the Piper window: reading a definition into its grids, refusing a comma
// in a zone text, saving with the extension and the replace question, the zone detection
// filling the zone grid, the assignment of groups to the analyses drawn only, the mouse
// gestures and the single-zone refusal.
#include <QApplication>
#include <QPainter>
#include <QSpinBox>
#include <QTableWidget>

#include "core/diagrams/recording_surface.h"
#include "core/groups/group_colour_table.h"
#include "core/groups/group_style_table.h"
#include "core/table/analysis_table.h"
#include "gui/captions.h"
#include "gui/gui_fixture.h"
#include "gui/ternary_panel.h"

namespace hydrales {
namespace {

// The panel reaches the rest of the program only through the host callbacks set here. Each
// callback returns a fixture member or counts what the panel asks for, so tests can check redraws,
// recorded paint calls and table changes.
class TernaryPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Questions and messages go to the scripted prompt while the test runs. TearDown clears
        // the pointer again so that no global refers to a destroyed fixture.
        set_user_prompt(&prompt);
        table.set_analysis_count(3);
        // All three analyses start in group 7, so any group the panel assigns later shows as a
        // change from "7".
        for (int r = 1; r <= 3; ++r) table.set_cell(r, table.find_column("Groupe"), "7");
        gui::TernaryPanelHost host;
        host.redraw = [this] { ++redraws; };
        // The panel's painting is run on a 1000 × 1000 recording surface. The number of drawing
        // calls it records is added to painted, which the detection test uses to see that
        // something was drawn.
        host.paint_over = [this](const std::function<void(PlotSurface&)>& paint) {
            RecordingSurface s(1000, 1000);
            paint(s);
            painted += static_cast<int>(s.calls().size());
        };
        host.scale = [this]() -> const DiagramScale& { return scale; };
        // Only rows 1 and 3 are reported as drawn, with positions in the same 1000-unit space as
        // the scale. Row 2 can therefore show that unplotted analyses keep their group.
        host.drawn_points = [] {
            // Rows 1 and 3 drawn: a calcium water low on the left, a magnesium one at the top.
            return std::vector<DrawnTernaryPoint>{{1, {150, 850}}, {3, {500, 300}}};
        };
        host.table = [this]() -> AnalysisTable& { return table; };
        host.table_changed = [this] { ++table_changes; };
        host.styles = [this]() -> GroupStyleTable& { return styles; };
        host.colours = [this]() -> const GroupColourTable& { return colours; };
        // The panel keeps its memory, such as the last file opened, in the temporary home, where
        // load_ternary_memory reads it back.
        host.memory_dir = home.path();
        // The panel is built last, once every callback is set. Because it is declared last it is
        // also destroyed first, while the table, styles and counters its callbacks reach still
        // exist.
        panel = std::make_unique<gui::TernaryPanel>(host, captions);
    }
    void TearDown() override { set_user_prompt(nullptr); }
    std::filesystem::path example(const char* name) const {
        return std::filesystem::path(HYDRALES_SOURCE_DIR) / "examples" / "ternaire" / name;
    }

    test::TempDir home;
    ScriptedPrompt prompt;
    AnalysisTable table;
    GroupStyleTable styles;
    GroupColourTable colours;
    DiagramScale scale{1000, 1000};
    gui::Captions captions;
    std::unique_ptr<gui::TernaryPanel> panel;
    int redraws = 0, painted = 0, table_changes = 0;
};

// The cation example has 3 lines and 4 zones, and zone 4's text sits in column 3 of the zone grid.
// Opening it also copies the zone legends into the legend column of the style table and records
// the file path in the memory.
TEST_F(TernaryPanelTest, OpeningFillsTheGridsLegendsAndMemory) {
    ASSERT_TRUE(panel->open_file(example("facies_cationique.ternaire.txt")));
    EXPECT_EQ(panel->line_grid()->rowCount(), 3);
    EXPECT_EQ(panel->zone_grid()->rowCount(), 4);
    EXPECT_EQ(panel->zone_grid()->item(3, 3)->text(), QStringLiteral("mixte"));
    EXPECT_EQ(styles.cell(2, GroupStyleTable::kLegendCol), "sodique");
    EXPECT_EQ(load_ternary_memory(home.path()).file,
              example("facies_cationique.ternaire.txt").string());
    // A missing file returns false with exactly one message, and the grids keep what the earlier
    // read put there.
    EXPECT_FALSE(panel->open_file(home / "absent.ternaire.txt"));
    EXPECT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(panel->zone_grid()->rowCount(), 4);  // the failed read changed nothing
}

TEST_F(TernaryPanelTest, CommaInAZoneTextIsRefusedAndTheCellGoesBack) {
    ASSERT_TRUE(panel->open_file(example("facies_cationique.ternaire.txt")));
    // The check follows setText directly, so the panel reacts to the cell edit itself. It restores
    // the cell to the text the definition still holds and warns with a message mentioning a comma.
    panel->zone_grid()->item(0, 3)->setText(QStringLiteral("Ca, Mg"));
    EXPECT_EQ(panel->definition().surfaces[0].text, "Ca");
    EXPECT_EQ(panel->zone_grid()->item(0, 3)->text(), QStringLiteral("Ca"));
    ASSERT_FALSE(prompt.messages.empty());
    EXPECT_NE(prompt.messages.back().find("virgule"), std::string::npos);
}

TEST_F(TernaryPanelTest, SavingAddsTheExtensionAndAsksBeforeReplacing) {
    ASSERT_TRUE(panel->open_file(example("facies_anionique.ternaire.txt")));
    // The name is given without an extension and the file appears as "copie.ternaire.txt". Reading
    // that file back yields the same zones as the panel's definition.
    ASSERT_TRUE(panel->save_file(home / "copie"));
    const auto saved = home / "copie.ternaire.txt";
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(read_ternary_definition(saved, {}).surfaces, panel->definition().surfaces);
    // Assigning a new ScriptedPrompt keeps the fixture member at the same address, so the
    // registered pointer stays valid. The answer "N" to the replace question makes the save return
    // false after one question.
    prompt = ScriptedPrompt("N");
    EXPECT_FALSE(panel->save_file(saved));
    EXPECT_EQ(prompt.questions.size(), 1u);
}

TEST_F(TernaryPanelTest, DetectionRebuildsTheZoneGridAndPaints) {
    ASSERT_TRUE(panel->open_file(example("facies_cationique.ternaire.txt")));
    // "O" answers yes to the panel's question. Detection then rebuilds the 4 zone rows, whose
    // first row has number 4 and text "g4", and paints more than 1000 recorded calls with three
    // messages along the way.
    prompt = ScriptedPrompt("O");
    ASSERT_TRUE(panel->detect_surfaces());
    EXPECT_EQ(panel->zone_grid()->rowCount(), 4);
    EXPECT_EQ(panel->zone_grid()->item(0, 2)->text(), QStringLiteral("4"));
    EXPECT_EQ(panel->zone_grid()->item(0, 3)->text(), QStringLiteral("g4"));
    EXPECT_GT(painted, 1000);
    EXPECT_EQ(prompt.messages.size(), 3u);
}

TEST_F(TernaryPanelTest, AssignmentGivesZoneGroupsToTheDrawnAnalysesOnly) {
    ASSERT_TRUE(panel->open_file(example("facies_cationique.ternaire.txt")));
    prompt = ScriptedPrompt("O");
    // With the answer yes, rows 1 and 3, the drawn ones, get the groups of the zones their points
    // fall in. Row 2 stays in group 7, and the table-change and redraw callbacks each fire once.
    ASSERT_TRUE(panel->assign_groups());
    const int g = table.find_column("Groupe");
    EXPECT_EQ(table.cell(1, g), "1");  // calcium zone
    EXPECT_EQ(table.cell(2, g), "7");  // not drawn
    EXPECT_EQ(table.cell(3, g), "3");  // magnesium zone
    EXPECT_EQ(table_changes, 1);
    EXPECT_EQ(redraws, 1);
}

TEST_F(TernaryPanelTest, ZoneCommandsNeedMoreThanOneZone) {
    // No definition is opened, so the panel has no more than one zone. Each of the three zone
    // commands is called through a member pointer, with the prompt reset each time so the single
    // refusal message is counted per command.
    for (auto command : {&gui::TernaryPanel::detect_surfaces, &gui::TernaryPanel::colour_zones,
                         &gui::TernaryPanel::assign_groups}) {
        prompt = ScriptedPrompt("O");
        EXPECT_FALSE((panel.get()->*command)());
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.messages[0], kSingleZoneMessage);
    }
}

TEST_F(TernaryPanelTest, GesturesSetLineEndsOnlyWhileEditing) {
    panel->line_count_box()->setValue(2);
    EXPECT_EQ(panel->zone_grid()->rowCount(), 4);
    panel->line_grid()->setCurrentCell(1, 0);
    EXPECT_FALSE(panel->mouse_gesture(Qt::LeftButton, Qt::ControlModifier, 100, 800));
    prompt = ScriptedPrompt("O");
    panel->new_definition();  // lines exist: asks first; then empty, black lines, editing shown
    panel->line_count_box()->setValue(2);
    panel->line_grid()->setCurrentCell(1, 0);
    EXPECT_TRUE(panel->mouse_gesture(Qt::LeftButton, Qt::ControlModifier, 100, 800));
    EXPECT_TRUE(panel->mouse_gesture(Qt::RightButton, Qt::ControlModifier, 600, 300));
    EXPECT_EQ(panel->definition().lines[1], (TernaryLine{"100", "800", "600", "300", ""}));
    EXPECT_EQ(panel->state().line_colour, (Rgb{0, 0, 0}));
}

}  // namespace
}  // namespace hydrales
