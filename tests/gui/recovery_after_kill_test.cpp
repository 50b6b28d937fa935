// A session killed with unsaved edits comes back whole at the next start: a second process
// starts on the example dataset as the program does, changes a cell, lets the timed recovery
// copy run and is killed with SIGKILL; the next start offers the copy and restores every cell.
#include <signal.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <cstdlib>

#include "core/app/recovery_file.h"
#include "core/exchange/dataset_file.h"
#include "gui/command_groups.h"
#include "gui/startup.h"
#include "gui_fixture.h"

namespace hydrales::test {
namespace {

const std::filesystem::path kExample =
    std::filesystem::path(HYDRALES_SOURCE_DIR) / "examples" / "eaux_naturelles.hyd";
constexpr const char* kChildHome = "HYDRALES_KILLED_SESSION_HOME";
constexpr const char* kEditedName = "Source éditée avant l'arrêt brutal";
constexpr int kEditedRow = 7;

// The edit the killed session makes: a name typed into the entry box, which marks the table
// as holding unsaved edits.
void edit_a_cell(gui::MainWindow& w) {
    const int name = w.state().table.find_column("Nom");
    w.state().table.set_cell(kEditedRow, name, kEditedName);
    w.state().modified = true;
    w.table_changed();
}

// The session that gets killed. It runs only as the second process of the test below.
TEST(KilledSession, StartsEditsAndWaitsToBeKilled) {
    const char* home = std::getenv(kChildHome);
    if (!home) GTEST_SKIP() << "runs only inside EditedTableComesBackAfterAKill";
    set_program_dir(home);
    ScriptedPrompt prompt("N");  // no question is expected; never restore into this session
    gui::MainWindow w(home);
    set_user_prompt(&prompt);
    w.load_start_language();
    w.show();
    gui::traite_parametre(w, kExample.string());
    ASSERT_EQ(w.state().table.analysis_count(), 48);
    edit_a_cell(w);
    write_bytes(std::filesystem::path(home) / "edited", "1");
    QTest::qWait(60000);  // the parent kills this process long before
    FAIL() << "the session was not killed";
}

class KillAndRestoreTest : public MainWindowTest {};

TEST_F(KillAndRestoreTest, EditedTableComesBackAfterAKill) {
    // What the killed session holds, made the same way in this process.
    auto& expected_window = open_window();
    ASSERT_TRUE(gui::open_dataset_document(expected_window, kExample));
    edit_a_cell(expected_window);
    const AnalysisTable expected = expected_window.state().table;
    window.reset();

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildHome, QString::fromStdString(home.path().string()));
    env.insert("HYDRALES_AUTOSAVE_MS", "200");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=KilledSession.StartsEditsAndWaitsToBeKilled"});
    ASSERT_TRUE(child.waitForStarted(10000));

    // Wait for the timed copy to hold the edit, then kill the session without warning.
    const auto copy = home / "~hydrales.hyd";
    bool saved = false;
    for (int i = 0; i < 600 && !saved && child.state() == QProcess::Running; ++i) {
        QTest::qWait(100);
        Dataset doc;
        saved = std::filesystem::exists(home / "edited") &&
                read_dataset(copy, doc, ReadMode::Complete) &&
                doc.table.cell(kEditedRow, doc.table.find_column("Nom")) == kEditedName;
    }
    ASSERT_EQ(child.state(), QProcess::Running) << "the session ended on its own";
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(10000));
    ASSERT_TRUE(saved) << "no recovery copy with the edit appeared";
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    // The next start offers the copy; Yes brings back every cell of the killed session.
    prompt = ScriptedPrompt("O");
    auto& w = open_window();
    gui::traite_parametre(w, "");
    ASSERT_EQ(prompt.questions.size(), 1u);
    EXPECT_NE(prompt.questions[0].find(copy.string()), std::string::npos);
    const AnalysisTable& restored = w.state().table;
    ASSERT_EQ(restored.row_count(), expected.row_count());
    ASSERT_EQ(restored.column_count(), expected.column_count());
    int differing = 0;
    for (int r = 0; r < expected.row_count(); ++r)
        for (int c = 0; c < expected.column_count(); ++c)
            if (restored.cell(r, c) != expected.cell(r, c) && ++differing <= 5)
                ADD_FAILURE() << "row " << r << " column " << c << ": '" << restored.cell(r, c)
                              << "' instead of '" << expected.cell(r, c) << "'";
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(w.state().modified);
}

}  // namespace
}  // namespace hydrales::test
