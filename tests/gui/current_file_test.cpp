// The current file of the main window: reading and saving through the commands, the title, the
// recent files and their menus, the recovery copy, the document named at start-up and the quit
// questions.
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "core/app/recovery_file.h"
#include "core/external/process.h"
#include "core/i18n/message_catalogue.h"
#include "core/text/files.h"
#include "gui/command_groups.h"
#include "gui/current_file.h"
#include "gui/startup.h"
#include "gui_fixture.h"

namespace hydrales::test {
namespace {

// The example dataset holds 48 analyses, the count the tests below expect after a full read.
const std::filesystem::path kExample =
    std::filesystem::path(HYDRALES_SOURCE_DIR) / "examples" / "eaux_naturelles.hyd";

// Opens the main window in the test home and reaches its current-file object; answer replaces the
// scripted prompt, whose letters answer the following questions in order.
class CurrentFileTest : public MainWindowTest {
  protected:
    gui::CurrentFile& current() { return gui::current_file(*window); }
    /// A copy of the example dataset under another name in the test folder.
    std::filesystem::path example_copy(const std::string& name) {
        const auto to = home / name;
        // Overwriting lets a test copy the example to a name it has already used.
        std::filesystem::copy_file(kExample, to, std::filesystem::copy_options::overwrite_existing);
        return to;
    }
    /// The paths behind the visible items of a recent menu, in menu order.
    static std::vector<std::string> shown(const std::vector<QAction*>& items) {
        std::vector<std::string> paths;
        for (QAction* a : items)
            if (a->isVisible()) paths.push_back(a->data().toString().toStdString());
        return paths;
    }
    void answer(std::string letters) { prompt = ScriptedPrompt(std::move(letters)); }
};

TEST_F(CurrentFileTest, RecentListNeverHoldsAPathTwiceNorMoreThanFive) {
    std::vector<std::string> files;
    for (int i = 1; i <= 7; ++i)
        files.push_back(example_copy("f" + std::to_string(i) + ".hyd").string());
    // A hand-edited list: doubles, a vanished file, seven files.
    write_cp1252_lines_atomic(home / "~hydrales.~rvr",
                              {files[0], files[0], (home / "gone.hyd").string(), files[1], files[2],
                               files[1], files[3], files[4], files[5], files[6]});
    auto& w = open_window();
    const std::vector<std::string> first_five(files.begin(), files.begin() + 5);
    // Duplicates and the vanished file are dropped and the list is cut to five entries, in file
    // order.
    EXPECT_EQ(shown(current().reopen_items()), first_five);
    EXPECT_EQ(shown(current().file_menu_items()), first_five);

    // A listed file keeps its place; a new one goes to the head and the oldest falls off.
    ASSERT_TRUE(gui::open_dataset_document(w, files[2]));
    EXPECT_EQ(shown(current().reopen_items()), first_five);
    // files[6] is new: it goes to the head and files[4] drops off the end.
    ASSERT_TRUE(gui::open_dataset_document(w, files[6]));
    const std::vector<std::string> after{files[6], files[0], files[1], files[2], files[3]};
    EXPECT_EQ(shown(current().reopen_items()), after);
    EXPECT_EQ(shown(current().file_menu_items()), after);
    const auto on_disk = read_cp1252_lines(home / "~hydrales.~rvr");
    // The file on disk begins with the same five entries as the menus.
    EXPECT_EQ(std::vector<std::string>(on_disk.begin(), on_disk.begin() + 5), after);
}

TEST_F(CurrentFileTest, ARecentItemOpensTheFileOfItsCaptionAfterTheListChanged) {
    const auto a = example_copy("a.hyd"), b = example_copy("b.hyd");
    write_cp1252_lines_atomic(home / "~hydrales.~rvr", {a.string(), b.string()});
    auto& w = open_window();
    // Another instance of the list (a second program run) rewrites the file in another order.
    write_cp1252_lines_atomic(home / "~hydrales.~rvr", {b.string(), a.string()});
    // Item 0 opens a, the file of its caption, even though b now comes first in the file.
    current().file_menu_items()[0]->trigger();
    EXPECT_EQ(current().path(), a.string());
    EXPECT_EQ(w.state().table.analysis_count(), 48);
    EXPECT_NE(w.windowTitle().toStdString().find("a.hyd"), std::string::npos);
}

TEST_F(CurrentFileTest, ReopeningAsksReplaceOrAppendAndRefusesWhatItCannotRead) {
    const auto a = example_copy("a.hyd");
    auto& w = open_window();
    ASSERT_TRUE(gui::open_dataset_document(w, a));
    // "N" appends the file, so the 48 analyses become 96 and the table is marked modified.
    answer("N");  // append
    current().rouvrir(a.string());
    EXPECT_EQ(w.state().table.analysis_count(), 96);
    EXPECT_TRUE(w.state().modified);
    ASSERT_EQ(prompt.questions.size(), 1u);
    // "E" reads nothing and leaves the 96 analyses.
    answer("E");
    current().rouvrir(a.string());
    EXPECT_EQ(w.state().table.analysis_count(), 96);
    // "O" replaces the table, giving 48 analyses that are not marked modified.
    answer("O");
    current().rouvrir(a.string());
    EXPECT_EQ(w.state().table.analysis_count(), 48);
    EXPECT_FALSE(w.state().modified);

    write_bytes(home / "listing.prn", "x");
    answer("");
    current().rouvrir((home / "listing.prn").string());
    current().rouvrir((home / "gone.hyd").string());
    // Both failures, a file that cannot be read and a missing file, show one message each,
    // beginning with a catalogue text, and the table is not touched.
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(prompt.messages[0].rfind(message_text(1421), 0), 0u);
    EXPECT_EQ(prompt.messages[1].rfind(message_text(1422), 0), 0u);
    EXPECT_EQ(w.state().table.analysis_count(), 48);
}

TEST_F(CurrentFileTest, OpenCommandReplacesAppendsOrReadsNothing) {
    auto& w = open_window();
    const auto a = example_copy("a.hyd");
    const std::string title = message_text(178);
    // Without a '.', the chosen name gets ".hyd".
    ASSERT_TRUE(gui::open_dataset_command(w, home / "a", false, title));
    EXPECT_EQ(current().path(), a.string());
    EXPECT_TRUE(prompt.questions.empty());

    struct Case {
        char answer;
        bool read;
        int analyses;
        bool modified;
        std::size_t questions;  // a complete read into a table with legends asks about them
    };
    // "E" reads nothing, "N" appends and "O" replaces; only a complete read that replaces a table
    // with legends asks the second question about them.
    for (const Case c : {Case{'E', false, 48, false, 1}, Case{'N', true, 96, true, 1},
                         Case{'O', true, 48, false, 2}}) {
        answer(std::string(1, c.answer));
        EXPECT_EQ(gui::open_dataset_command(w, a, false, title), c.read) << c.answer;
        EXPECT_EQ(w.state().table.analysis_count(), c.analyses) << c.answer;
        EXPECT_EQ(w.state().modified, c.modified) << c.answer;
        EXPECT_EQ(prompt.questions.size(), c.questions) << c.answer;
    }
    // A failed read leaves the current file as it was.
    answer("O");
    // Reading a missing file fails and leaves the path of the current file as it was.
    EXPECT_FALSE(gui::open_dataset_command(w, home / "missing.hyd", false, title));
    EXPECT_EQ(current().path(), a.string());
}

TEST_F(CurrentFileTest, DataOnlyReadKeepsTheLegendWhileACompleteReadAsksFirst) {
    auto& w = open_window();
    w.state().legend.set_legend(1, "Mes sources");
    answer("O");  // replace the table
    // The data-only read (true) asks only about replacing the table, so the legend is kept without
    // a question.
    ASSERT_TRUE(gui::open_dataset_command(w, kExample, true, message_text(179)));
    EXPECT_EQ(w.state().table.analysis_count(), 48);
    EXPECT_EQ(w.state().legend.legend(1), "Mes sources");
    // The second letter answers the legend question that the complete read asks.
    answer("OO");  // replace the table, then keep the legend ('O' is the button that keeps it)
    ASSERT_TRUE(gui::open_dataset_command(w, kExample, false, message_text(178)));
    EXPECT_EQ(prompt.questions.size(), 2u);
    EXPECT_EQ(w.state().legend.legend(1), "Mes sources");
    answer("ON");  // this time the file's legends replace ours
    ASSERT_TRUE(gui::open_dataset_command(w, kExample, false, message_text(178)));
    EXPECT_NE(w.state().legend.legend(1), "Mes sources");
}

TEST_F(CurrentFileTest, SaveWritesTheWholeDocumentClearsModifiedAndListsTheFile) {
    auto& w = open_window();
    answer("");
    // An empty table saves nothing and shows one catalogue message.
    EXPECT_FALSE(current().save_command());  // empty table: nothing to save
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0], message_text(177));

    ASSERT_TRUE(gui::open_dataset_document(w, example_copy("source.hyd")));
    w.state().legend.set_legend(2, "Forages");
    w.state().modified = true;
    QString proposed;
    // The stub stands in for the save dialog: it records the name offered and returns the path to
    // use.
    current().choose_save_file = [&](const QString&, const QString&, const QString& name,
                                     const QString&) {
        proposed = name;
        return QString::fromStdString((home / "saved.HYD").string());
    };
    ASSERT_TRUE(current().save_command());
    // The name offered is the current file name without its extension.
    EXPECT_EQ(proposed, "source");
    EXPECT_FALSE(w.state().modified);
    EXPECT_EQ(current().path(), (home / "saved.HYD").string());  // ".HYD" gets nothing more
    EXPECT_EQ(current().recent().entry(0), (home / "saved.HYD").string());
    Dataset back;
    // Reading the saved file back shows the legend and all 48 analyses were written.
    ASSERT_TRUE(read_dataset(home / "saved.HYD", back, ReadMode::Complete));
    EXPECT_EQ(back.legend.legend(2), "Forages");
    EXPECT_EQ(back.table.analysis_count(), 48);

    // A folder that does not exist: the error is shown, nothing is marked saved.
    w.state().modified = true;
    current().choose_save_file = [&](auto&&...) {
        return QString::fromStdString((home / "no" / "such" / "x.hyd").string());
    };
    // A folder that does not exist makes the save fail; modified stays set and the path is
    // unchanged.
    EXPECT_FALSE(current().save_command());
    EXPECT_TRUE(w.state().modified);
    EXPECT_EQ(current().path(), (home / "saved.HYD").string());
}

TEST_F(CurrentFileTest, AfterARestoreSavingOntoTheRecoveryCopyIsRefused) {
    Dataset doc;
    ASSERT_TRUE(read_dataset(kExample, doc, ReadMode::Complete));
    // The recovery copy, ~hydrales.hyd, is written into the home folder before the window opens.
    ASSERT_TRUE(RecoveryFile(home.path()).save(doc));
    auto& w = open_window();
    answer("O");
    // With an empty document name and the answer "O", the copy is restored: 48 analyses, marked
    // modified, with no current path.
    gui::traite_parametre(w, "");
    ASSERT_EQ(w.state().table.analysis_count(), 48);
    EXPECT_TRUE(w.state().modified);
    EXPECT_TRUE(current().path().empty());

    QString proposed = "unset";
    const auto copy = home / "~hydrales.hyd";
    current().choose_save_file = [&](const QString&, const QString&, const QString& name,
                                     const QString&) {
        proposed = name;
        // With ".hyd" added, the returned path names the recovery copy itself.
        return QString::fromStdString((home / "." / "~hydrales").string());
    };
    const auto before = std::filesystem::last_write_time(copy);
    EXPECT_FALSE(current().save_command());
    // The dialog is offered an empty name because the restored document has no path.
    EXPECT_TRUE(proposed.isEmpty());
    ASSERT_FALSE(prompt.messages.empty());
    EXPECT_EQ(prompt.messages.back(), message_text(1420));
    EXPECT_TRUE(w.state().modified);
    // The unchanged write time shows the recovery copy was not overwritten.
    EXPECT_EQ(std::filesystem::last_write_time(copy), before);
}

TEST_F(CurrentFileTest, StartingOnZExeGivesAnEmptyTableWithoutTheRestoreQuestion) {
    Dataset doc;
    ASSERT_TRUE(read_dataset(kExample, doc, ReadMode::Complete));
    ASSERT_TRUE(RecoveryFile(home.path()).save(doc));
    auto& w = open_window();
    // This document name skips the restore question, leaves the recovery copy on disk and starts
    // with an empty table.
    gui::traite_parametre(w, "z_exe.hyd");
    EXPECT_TRUE(prompt.questions.empty());
    EXPECT_EQ(w.state().table.analysis_count(), 0);
    EXPECT_TRUE(RecoveryFile(home.path()).exists());
}

TEST_F(CurrentFileTest, ANamedDocumentIsNotReadWhenTheCopyIsRestoredInstead) {
    Dataset doc;
    ASSERT_TRUE(read_dataset(kExample, doc, ReadMode::Complete));
    // Three analyses tell the restored copy apart from the 48 of the named file.
    doc.table.set_analysis_count(3);
    ASSERT_TRUE(RecoveryFile(home.path()).save(doc));
    auto& w = open_window();
    answer("O");
    gui::traite_parametre(w, example_copy("named.hyd").string());
    EXPECT_EQ(w.state().table.analysis_count(), 3);
    ASSERT_EQ(prompt.messages.size(), 1u);
    // The message names the document that was not read.
    EXPECT_NE(prompt.messages[0].find("named.hyd"), std::string::npos);

    // Declining the copy deletes it and reads the named document.
    answer("N");
    // The first restore consumed the copy, so it is saved again before the second start.
    ASSERT_TRUE(RecoveryFile(home.path()).save(doc));
    gui::traite_parametre(w, (home / "named.hyd").string());
    EXPECT_EQ(w.state().table.analysis_count(), 48);
    EXPECT_FALSE(RecoveryFile(home.path()).exists());
    EXPECT_EQ(current().path(), (home / "named.hyd").string());
}

TEST_F(CurrentFileTest, QuittingAnEmptyTableAsksOnlyTheFinalConfirmation) {
    auto& w = open_window();
    w.state().modified = true;
    answer("N");
    // sortie returns false when the user refuses; an empty table brings only the final question,
    // even when it is marked modified.
    EXPECT_FALSE(w.sortie());
    ASSERT_EQ(prompt.questions.size(), 1u);
    EXPECT_NE(prompt.questions[0].find(message_text(101)), std::string::npos);
}

TEST_F(CurrentFileTest, NoToTheSaveQuestionEndsWithoutTouchingTheSettings) {
    auto& w = open_window();
    ASSERT_TRUE(gui::open_dataset_document(w, kExample));
    w.state().modified = true;
    w.state().settings.quit_direct = false;
    // A recovery copy exists before quitting, so the check below shows that quitting removed it.
    w.save_recovery_copy();
    const std::string settings_before = read_bytes(home / "~hydrales.~prm");
    // A normal quit would write this setting; answering "N" must leave the settings file byte for
    // byte as it was.
    w.state().settings.langage = "Hydrale_lng.de.txt";  // would be written by a normal quit
    answer("N");
    EXPECT_TRUE(w.sortie());
    EXPECT_EQ(prompt.questions.size(), 1u);
    EXPECT_EQ(read_bytes(home / "~hydrales.~prm"), settings_before);
    EXPECT_FALSE(RecoveryFile(home.path()).exists());
    EXPECT_FALSE(current().autosave_timer()->isActive());  // nothing writes it again
}

TEST_F(CurrentFileTest, RecoveryCopyIsWrittenOnTheTimerOnlyWhileModified) {
    // The interval is read from the environment when the window opens, so the variable is set just
    // before and removed just after.
    setenv("HYDRALES_AUTOSAVE_MS", "30", 1);
    auto& w = open_window();
    unsetenv("HYDRALES_AUTOSAVE_MS");
    ASSERT_EQ(current().autosave_timer()->interval(), 30);
    ASSERT_TRUE(gui::open_dataset_document(w, kExample));
    // 150 ms covers about five 30 ms ticks, and with the table not modified no copy is written.
    QTest::qWait(150);
    EXPECT_FALSE(RecoveryFile(home.path()).exists());

    const int name = w.state().table.find_column("Nom");
    w.state().table.set_cell(5, name, "Puits modifié");
    w.state().modified = true;
    QTest::qWait(150);
    Dataset copy;
    // Once the table is modified, a tick writes the copy and the edited cell is in it.
    ASSERT_TRUE(read_dataset(home / "~hydrales.hyd", copy, ReadMode::Complete));
    EXPECT_EQ(copy.table.cell(5, name), "Puits modifié");
}

TEST_F(CurrentFileTest, RecoveryCopyIsWrittenBeforeAnOutsideProgramStarts) {
    auto& w = open_window();
    ASSERT_TRUE(gui::open_dataset_document(w, kExample));
    ASSERT_FALSE(RecoveryFile(home.path()).exists());
    // run_program writes the recovery copy before the program starts, even though the table is not
    // marked modified.
    EXPECT_TRUE(run_program("true", {}, true).started);
    EXPECT_TRUE(RecoveryFile(home.path()).exists());
}

TEST_F(CurrentFileTest, TitleAndLabelShowTheFileShortenedPastTheLimit) {
    auto& w = open_window();
    // A folder name of 120 characters makes the path too long to show in full.
    const auto dir = home / std::string(120, 'd');
    std::filesystem::create_directories(dir);
    const auto path = dir / "long.hyd";
    std::filesystem::copy_file(kExample, path);
    ASSERT_TRUE(gui::open_dataset_document(w, path));
    w.resize(800, 600);
    const std::string title = w.windowTitle().toStdString();
    // The path is shortened to its first three characters, then "...", then "/long.hyd"; the title
    // puts the application title in front.
    EXPECT_EQ(title, std::string(kApplicationTitle) + path.string().substr(0, 3) + ".../long.hyd");
    EXPECT_EQ(current().file_label()->text().toStdString(),
              path.string().substr(0, 3) + ".../long.hyd");
}

}  // namespace
}  // namespace hydrales::test
