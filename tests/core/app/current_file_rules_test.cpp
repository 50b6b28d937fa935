// The rules of the current file: the kind of a reopened file, the reopen question, the
// recovery copy's own path and the period of the timed copy.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/app/current_file.h"
#include "core/app/recent_files.h"
#include "core/app/user_prompt.h"
#include "core/i18n/message_catalogue.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

// ".PRN" anywhere in the upper-cased path gives Listing, and .xlsx or .ods give Spreadsheet. Every
// other path here, .hyd in either case, .txt and .csv, gives Dataset.
TEST(ReopenKind, FollowsTheUpperCasePath) {
    const struct {
        const char* path;
        ReopenKind kind;
    } cases[] = {
        {"/data/ICP_2024.prn", ReopenKind::Listing},
        {"/data/listing.PRN.hyd", ReopenKind::Listing},  // ".PRN" anywhere wins
        {"/data/forages.HYD", ReopenKind::Dataset},
        {"/data/forages.hyd", ReopenKind::Dataset},
        {"/data/export.txt", ReopenKind::Dataset},
        {"/data/export.csv", ReopenKind::Dataset},
        {"/data/campagne.xlsx", ReopenKind::Spreadsheet},
        {"/data/campagne.ods", ReopenKind::Spreadsheet},
    };
    for (const auto& c : cases) EXPECT_EQ(reopen_kind(c.path), c.kind) << c.path;
}

TEST(ReopenQuestion, OffersAppendOnlyForDatasetsOutsideTextOnlyMode) {
    // The scripted prompt answers its questions in order: first 'N', then 'E'.
    ScriptedPrompt prompt("NE");
    set_user_prompt(&prompt);
    // With false, the question joins messages 180 and 181 with "\r\r"; with true, only message 180
    // is asked.
    EXPECT_EQ(ask_reopen_replace_or_append("/d/forages.hyd", false), 'N');
    EXPECT_EQ(ask_reopen_replace_or_append("/d/export.txt", true), 'E');
    // The global prompt is cleared before the recorded questions are checked, so later tests do
    // not answer through this script.
    set_user_prompt(nullptr);
    ASSERT_EQ(prompt.questions.size(), 2u);
    EXPECT_EQ(prompt.questions[0], message_text(180) + "\r\r" + message_text(181));
    EXPECT_EQ(prompt.questions[1], message_text(180));
}

// The recovery copy is ~hydrales.hyd directly in the given folder, recognised after ".." and a
// symlink are resolved. The same name in a subfolder, or a longer name, does not count.
TEST(RecoveryCopyPath, IsRecognisedThroughDotsAndLinks) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "sub");
    std::filesystem::create_directory_symlink(dir.path(), dir / "link");
    EXPECT_TRUE(is_recovery_copy_path(dir / "~hydrales.hyd", dir.path()));
    EXPECT_TRUE(is_recovery_copy_path(dir / "sub" / ".." / "~hydrales.hyd", dir.path()));
    EXPECT_TRUE(is_recovery_copy_path(dir / "link" / "~hydrales.hyd", dir.path()));
    EXPECT_FALSE(is_recovery_copy_path(dir / "sub" / "~hydrales.hyd", dir.path()));
    EXPECT_FALSE(is_recovery_copy_path(dir / "~hydrales.hyd.hyd", dir.path()));
}

// The variable is read in milliseconds with surrounding spaces ignored. Zero, negative, suffixed
// or empty values fall back to 120000.
TEST(AutosaveInterval, IsTwoMinutesUnlessTheVariableHoldsAPositiveNumber) {
    const struct {
        const char* value;
        int ms;
    } cases[] = {{nullptr, 120000}, {"250", 250},   {" 40 ", 40}, {"0", 120000},
                 {"-5", 120000},    {"2m", 120000}, {"", 120000}};
    for (const auto& c : cases) {
        if (c.value)
            setenv("HYDRALES_AUTOSAVE_MS", c.value, 1);
        else
            unsetenv("HYDRALES_AUTOSAVE_MS");
        EXPECT_EQ(autosave_interval_ms(), c.ms) << (c.value ? c.value : "(unset)");
    }
    // Unset so that later tests see the default.
    unsetenv("HYDRALES_AUTOSAVE_MS");
}

}  // namespace
}  // namespace hydrales
