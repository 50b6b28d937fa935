// Opening a dataset file from the main window: the table, the title and the failure path.
#include "gui/command_groups.h"
#include "gui_fixture.h"

namespace hydrales::test {
namespace {

TEST_F(MainWindowTest, OpeningTheExampleFillsTheTableComputesAndNamesTheFile) {
    auto& w = open_window();
    const auto example =
        std::filesystem::path(HYDRALES_SOURCE_DIR) / "examples" / "eaux_naturelles.hyd";
    // Setting the flag first lets the test show that a successful open clears it.
    w.state().modified = true;
    ASSERT_TRUE(gui::open_dataset_document(w, example));
    EXPECT_EQ(w.state().table.analysis_count(), 48);
    EXPECT_FALSE(w.state().modified);
    EXPECT_NE(w.windowTitle().toStdString().find("eaux_naturelles.hyd"), std::string::npos);
    const int balance = w.state().table.find_column("Balance");
    ASSERT_GE(balance, 0);
    EXPECT_FALSE(w.state().table.cell(1, balance).empty());  // the compute pass has run
}

TEST_F(MainWindowTest, AFailedOpenTellsWhyAndKeepsTheTable) {
    auto& w = open_window();
    // The table gets a known cell so each failed open can be checked not to replace what was
    // loaded.
    w.state().table.set_analysis_count(1);
    w.state().table.set_cell(1, 1, "Source A");
    EXPECT_FALSE(gui::open_dataset_document(w, home / "missing.hyd"));
    // The missing file must produce exactly one message through the scripted prompt, which is the
    // reason the user sees for the failure.
    EXPECT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(w.state().table.cell(1, 1), "Source A");
    // The string is built with an explicit length of ten because it starts with a NUL byte; the
    // file exists but is not a dataset, so this open must fail too and leave the table as it was.
    test::write_bytes(home / "binary.hyd", std::string("\x00\x01\x02garbage", 10));
    EXPECT_FALSE(gui::open_dataset_document(w, home / "binary.hyd"));
    EXPECT_EQ(w.state().table.cell(1, 1), "Source A");
}

}  // namespace
}  // namespace hydrales::test
