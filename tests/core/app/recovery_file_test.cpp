/*
 * Exercises RecoveryFile, a copy of a dataset kept in a folder and offered back later through a
 * yes-or-no question. The fixture fills a two-analysis table that includes a Ca value. The tests
 * save it, answer through a ScriptedPrompt, then check the table, the modified flag and whether
 * the copy still exists. TearDown unregisters the prompt, so a prompt destroyed with the test is
 * not left registered.
 */
#include "core/app/recovery_file.h"

#include <gtest/gtest.h>

#include "core/app/user_prompt.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

class RecoveryFileTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    RecoveryFile recovery{dir.path()};
    Dataset doc;
    void SetUp() override {
        doc.table.set_analysis_count(2);
        doc.table.set_cell(1, 1, "Source du Lez");
        doc.table.set_cell(2, 1, "Forage gypse");
        // The column comes from find_column, so the test does not depend on where Ca sits.
        doc.table.set_cell(2, doc.table.find_column("Ca"), "512.3");
    }
    void TearDown() override { set_user_prompt(nullptr); }
};

TEST_F(RecoveryFileTest, SavedCopyIsRestoredOnYesAndMarksTheTableModified) {
    ASSERT_TRUE(recovery.save(doc));
    ScriptedPrompt prompt("O");
    set_user_prompt(&prompt);
    Dataset restored;
    EXPECT_TRUE(recovery.offer_restore(restored));
    EXPECT_EQ(restored.table.analysis_count(), 2);
    EXPECT_EQ(restored.table.cell(2, restored.table.find_column("Ca")), "512.3");
    EXPECT_TRUE(restored.modified);
    ASSERT_EQ(prompt.questions.size(), 1u);
    // The question must quote the copy's path, so the user can see which file is being offered.
    EXPECT_NE(prompt.questions[0].find(recovery.path().string()), std::string::npos);
    EXPECT_TRUE(recovery.exists());  // the copy stays until the program ends normally
}

TEST_F(RecoveryFileTest, NoDeletesTheCopyAndLeavesTheTable) {
    ASSERT_TRUE(recovery.save(doc));
    ScriptedPrompt prompt("N");
    set_user_prompt(&prompt);
    Dataset other;
    EXPECT_FALSE(recovery.offer_restore(other));
    EXPECT_EQ(other.table.analysis_count(), 0);
    EXPECT_FALSE(recovery.exists());
}

TEST_F(RecoveryFileTest, NothingIsOfferedOrWrittenWithoutAnalyses) {
    ScriptedPrompt prompt("O");
    set_user_prompt(&prompt);
    Dataset empty;
    // Saving a table with no analyses returns true but writes no file, so offer_restore has
    // nothing to offer and asks nothing.
    EXPECT_TRUE(recovery.save(empty));
    EXPECT_FALSE(recovery.exists());
    EXPECT_FALSE(recovery.offer_restore(empty));
    EXPECT_TRUE(prompt.questions.empty());
}

TEST_F(RecoveryFileTest, UnreadableCopyIsReportedAndKept) {
    // These bytes cannot be read back as a dataset. The explicit length of 9 keeps the leading NUL
    // inside the string.
    test::write_bytes(recovery.path(), std::string("\x00\x01garbage", 9));
    ScriptedPrompt prompt("O");
    set_user_prompt(&prompt);
    EXPECT_FALSE(recovery.offer_restore(doc));
    EXPECT_EQ(doc.table.analysis_count(), 2);
    EXPECT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(recovery.exists());
    recovery.remove();
    EXPECT_FALSE(recovery.exists());
}

}  // namespace
}  // namespace hydrales
