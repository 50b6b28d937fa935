/*
 * Runs run_quit_sequence over a table of cases, each with its own scripted answers, and records
 * which of the four callbacks fired, in order, as a string of letters. A case fixes the modified,
 * empty-table and quick-quit flags and whether saving succeeds. It then checks the outcome, how
 * many questions were asked and the exact action string. The prompt is registered for each case
 * and removed before the next one.
 */
#include "core/app/quit_sequence.h"

#include <gtest/gtest.h>

#include <string>

#include "core/app/user_prompt.h"

namespace hydrales {
namespace {

// One scenario. The answers are read in order, and actions must equal the recorded letters
// exactly, so a right action in the wrong order fails.
struct QuitCase {
    const char* what;
    bool modified, table_empty, quit_direct, save_succeeds;
    const char* answers;
    QuitOutcome outcome;
    std::size_t questions;
    const char* actions;  // s = save, w = settings written, r = recovery written, d = deleted
};

TEST(QuitSequence, AsksSavesAndEndsAsTheUserAnswers) {
    const QuitCase cases[] = {
        {"empty table: only the final confirmation", true, true, false, true, "O",
         QuitOutcome::Terminate, 1, "wd"},
        {"unmodified, final No stays", false, false, false, true, "N", QuitOutcome::Stay, 1, "w"},
        {"save then confirm", true, false, false, true, "OO", QuitOutcome::Terminate, 2, "swd"},
        {"failed or cancelled save returns to the program", true, false, false, false, "OO",
         QuitOutcome::Stay, 1, "s"},
        {"No to the save question ends without writing settings", true, false, false, true, "N",
         QuitOutcome::Terminate, 1, "d"},
        {"Cancel to the save question goes on to the confirmation", true, false, false, true,
         "EN", QuitOutcome::Stay, 2, "w"},
        {"quick quit keeps a fresh recovery copy", true, false, true, true, "",
         QuitOutcome::Terminate, 0, "wr"},
        {"quick quit without edits leaves the copy alone", false, false, true, true, "",
         QuitOutcome::Terminate, 0, "w"},
    };
    for (const auto& c : cases) {
        ScriptedPrompt prompt(c.answers, 'E');
        set_user_prompt(&prompt);
        std::string done;
        QuitActions a;
        a.modified = c.modified;
        a.table_empty = c.table_empty;
        a.quit_direct = c.quit_direct;
        // save returns the case's flag, and a false return is what makes the sequence stay, as in
        // the failed-save case that records only s.
        a.save = [&] {
            done += 's';
            return c.save_succeeds;
        };
        a.write_settings = [&] { done += 'w'; };
        a.write_recovery = [&] { done += 'r'; };
        a.delete_recovery = [&] { done += 'd'; };
        // The lambdas capture this case and done by reference, so each iteration records into a
        // fresh string.
        EXPECT_EQ(run_quit_sequence(a), c.outcome) << c.what;
        EXPECT_EQ(prompt.questions.size(), c.questions) << c.what;
        EXPECT_EQ(done, c.actions) << c.what;
        set_user_prompt(nullptr);
    }
}

}  // namespace
}  // namespace hydrales
