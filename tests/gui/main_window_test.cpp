// The main window: start-up effects, the language menu, the Options menu, the count label, the
// Escape stop, the floating help and the quit command.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "core/app/settings_file.h"
#include "core/i18n/message_catalogue.h"
#include "core/text/files.h"
#include "gui/analysis_table_model.h"
#include "gui/analysis_table_view.h"
#include "gui/floating_help.h"
#include "gui/message_dialog.h"
#include "gui/progress_panel.h"
#include "gui_fixture.h"

namespace hydrales::test {
namespace {

using gui::MainWindow;

// Reads the settings file as CP-1252 and skips blank lines and lines that start with an
// apostrophe. It keeps the text before " = ", so "langage = Hydrale_lng.fr.txt" gives "langage". A
// line without " = " is kept whole, because find returns npos.
std::vector<std::string> setting_keys(const std::filesystem::path& file) {
    std::vector<std::string> keys;
    for (const auto& line : read_cp1252_lines(file)) {
        if (line.empty() || line[0] == '\'') continue;
        keys.push_back(line.substr(0, line.find(" = ")));
    }
    return keys;
}

TEST_F(MainWindowTest, FreshStartAppendsEveryKeyInStartOrderAndLoadsFrench) {
    MainWindow& w = open_window();
    const std::vector<std::string> expected = {"langage",
                                               "options_minimum",
                                               "tableur",
                                               "librairie",
                                               "Feuille1-Only",
                                               "quit_direct",
                                               "aide_flottante",
                                               "ne_pas_vider_groupe",
                                               "calcul_facteur_concentration",
                                               "TDS_sans_SiO2",
                                               "coef_085_TDS_EC",
                                               "limite_correction_TDS",
                                               "floutage_gaussien",
                                               "balance_limite_correction",
                                               "floutage_balance",
                                               "CO",
                                               "T1/2",
                                               "d3H",
                                               "n_col_lointaine",
                                               "f_mul",
                                               "f_div",
                                               "rep_hyd",
                                               "rep_xls",
                                               "repertoire_presse_papier",
                                               "rep_image"};
    // Comparing whole vectors checks the written order and that no key is missing, doubled or
    // extra.
    EXPECT_EQ(setting_keys(home / kSettingsFileName), expected);
    EXPECT_EQ(current_language_file(), "Hydrale_lng.fr.txt");
    EXPECT_EQ(w.file_menu()->title(), "Fichier");
    EXPECT_TRUE(action("language_fr")->isChecked());
    // 113 is the number of built-in columns. The extra-columns test expects 115 after adding two.
    EXPECT_EQ(w.table_model().columnCount(), 113);
    EXPECT_EQ(w.table_model().rowCount(), 1);  // the blank analysis row of an empty table
    // There is no dedication file in a fresh ProgramDir, so the label is not shown.
    EXPECT_FALSE(w.dedication_label()->isVisibleTo(&w));
}

TEST_F(MainWindowTest, StartsInTheStoredLanguageWithItsCheckMark) {
    // The settings file is written before open_window, because the window reads it when it is
    // created.
    write_bytes(home / kSettingsFileName, "langage = Hydrale_lng.es.txt\r\n");
    MainWindow& w = open_window();
    EXPECT_EQ(w.file_menu()->title(), "Archivo");
    EXPECT_TRUE(action("language_es")->isChecked());
    // With Spanish loaded, the Spanish item carries its Spanish name.
    EXPECT_EQ(action("language_es")->text(), "Español");
}

TEST_F(MainWindowTest, MissingStoredLanguageFallsBackToFrench) {
    // No file exists for "xx", so start-up uses the French file and checks the French item.
    write_bytes(home / kSettingsFileName, "langage = Hydrale_lng.xx.txt\r\n");
    MainWindow& w = open_window();
    EXPECT_EQ(w.file_menu()->title(), "Fichier");
    EXPECT_TRUE(action("language_fr")->isChecked());
}

TEST_F(MainWindowTest, ExtraColumnsAndDedicationComeFromProgramDir) {
    // The apostrophe line and the blank line are skipped, and "  Uranium " is trimmed. That adds
    // two columns, Uranium and Rn, so 113 becomes 115.
    write_bytes(home / "colonnes_supplementaires.txt", "'commentaire\r\n\r\n  Uranium \r\nRn\r\n");
    // The dedication file's lines are shown joined with "\n", without the CR of each CRLF and
    // without a trailing line break.
    write_bytes(home / "hydrales.~ded", "a dire\r\nA.\r\nB.\r\n");
    MainWindow& w = open_window();
    EXPECT_EQ(w.table_model().columnCount(), 115);
    // Header indices are 0-based: 113 is the first column after the 113 built-in ones.
    EXPECT_EQ(w.table_model().headerData(113, Qt::Horizontal, Qt::DisplayRole).toString(),
              "Uranium");
    EXPECT_TRUE(w.dedication_label()->isVisibleTo(&w));
    EXPECT_EQ(w.dedication_label()->text(), "a dire\nA.\nB.");
}

TEST_F(MainWindowTest, LanguageMenuReCaptionsEveryControl) {
    MainWindow& w = open_window();
    action("language_de")->trigger();
    EXPECT_EQ(w.file_menu()->title(), "Datei");
    EXPECT_EQ(w.options_menu()->title(), "Optionen");
    // Captions are compared exactly, with their padding spaces and the & that marks the menu
    // shortcut.
    EXPECT_EQ(action("option_excel")->text(), "  Bevorzugte Tabellenkalkulation = EXCEL   ");
    EXPECT_EQ(action("action_quit")->text(), "&Beenden");
    EXPECT_EQ(w.message_dialog().button('E')->text(), "Abbrechen");
    EXPECT_TRUE(w.count_label()->text().contains("Analysen"));
    EXPECT_TRUE(action("language_de")->isChecked());
    EXPECT_FALSE(action("language_fr")->isChecked());
    // Choosing a language also stores its file name in the settings.
    EXPECT_EQ(w.state().settings.langage, "Hydrale_lng.de.txt");

    action("language_en")->trigger();
    EXPECT_EQ(w.file_menu()->title(), "File");
    EXPECT_EQ(action("language_edit_file")->text(), "Edit the text file ");
}

TEST_F(MainWindowTest, SpanishItemIsCaptionedSpanishAndLoadsTheEsFile) {
    MainWindow& w = open_window();
    // Before switching, the Spanish item has the caption from the French catalogue. After loading
    // Spanish it reads "Español", as StartsInTheStoredLanguage shows.
    EXPECT_EQ(action("language_es")->text(), "Espagnol");
    action("language_es")->trigger();
    EXPECT_EQ(current_language_file(), "Hydrale_lng.es.txt");
    EXPECT_EQ(w.options_menu()->title(), "Opciones");
}

TEST_F(MainWindowTest, WithNumbersShowsAndRemovesTheMessageNumbers) {
    MainWindow& w = open_window();
    // The numbered mode prefixes each caption with its message number, as in "1201 Fichier".
    // Triggering it again brings back the plain texts.
    action("language_with_numbers")->trigger();
    EXPECT_TRUE(action("language_with_numbers")->isChecked());
    EXPECT_EQ(w.file_menu()->title(), "1201 Fichier");
    EXPECT_EQ(action("language_fr")->text(), "1230 Français");
    EXPECT_TRUE(action("language_fr")->isChecked());
    action("language_with_numbers")->trigger();
    EXPECT_EQ(w.file_menu()->title(), "Fichier");
    EXPECT_FALSE(action("language_with_numbers")->isChecked());
}

TEST_F(MainWindowTest, MissingLanguageFileIsReportedAndKeepsTheTexts) {
    MainWindow& w = open_window();
    // The German file is removed only after start-up, so the window opens normally and only the
    // switch fails.
    std::filesystem::remove(home / "Hydrale_lng.de.txt");
    action("language_de")->trigger();
    ASSERT_FALSE(prompt.questions.empty());
    // The failure is reported through a question whose text names the missing file.
    EXPECT_NE(prompt.questions.back().find("Hydrale_lng.de.txt"), std::string::npos);
    // The English list was read before the missing German file: texts stay readable.
    EXPECT_EQ(w.file_menu()->title(), "File");
}

TEST_F(MainWindowTest, OptionsMenuBindsItsChecksToTheSettings) {
    MainWindow& w = open_window();
    // The spy counts the preference-change signals: one each for the three triggers of text-only,
    // text-only again and the OpenOffice/LibreOffice library.
    QSignalSpy changed(&w, &MainWindow::spreadsheet_preference_changed);
    // On a fresh start, OpenOffice/LibreOffice is the checked spreadsheet.
    EXPECT_TRUE(action("option_openlibreoffice")->isChecked());
    EXPECT_EQ(action("option_end_processes")->text(), "Terminer les processus Open/LibreOffice");

    action("option_text_only")->trigger();
    // The three spreadsheet choices act as one exclusive set: checking text-only unchecks the
    // other two.
    EXPECT_EQ(w.state().settings.spreadsheet(), Settings::Spreadsheet::TextOnly);
    EXPECT_FALSE(action("option_openlibreoffice")->isChecked());
    EXPECT_FALSE(action("option_excel")->isChecked());
    EXPECT_TRUE(action("option_text_only")->isChecked());

    action("option_text_only")->trigger();  // off again: Excel becomes the preference
    EXPECT_TRUE(action("option_excel")->isChecked());
    EXPECT_TRUE(action("option_library_excel")->isChecked());
    // The end-processes caption names whichever spreadsheet is currently preferred.
    EXPECT_EQ(action("option_end_processes")->text(), "Terminer les processus EXCEL");
    action("option_library_openlibreoffice")->trigger();
    EXPECT_TRUE(action("option_openlibreoffice")->isChecked());
    EXPECT_EQ(changed.count(), 3);

    // Each of these three options toggles its own boolean setting, which starts false in a fresh
    // settings file.
    action("option_quit_direct")->trigger();
    action("option_sheet1_only")->trigger();
    action("option_keep_group")->trigger();
    EXPECT_TRUE(w.state().settings.quit_direct);
    EXPECT_TRUE(w.state().settings.feuille1_only);
    EXPECT_TRUE(w.state().settings.ne_pas_vider_groupe);
}

TEST_F(MainWindowTest, StoredOptionsAreCheckedAtStart) {
    // Options are written as "true" text. A key left out, such as Feuille1-Only, starts unchecked.
    write_bytes(home / kSettingsFileName,
                "tableur = Excel\r\nlibrairie = librairie Excel\r\nquit_direct = "
                "true\r\naide_flottante = true\r\n");
    open_window();
    EXPECT_TRUE(action("option_excel")->isChecked());
    EXPECT_TRUE(action("option_quit_direct")->isChecked());
    EXPECT_TRUE(action("option_floating_help")->isChecked());
    EXPECT_FALSE(action("option_sheet1_only")->isChecked());
}

TEST_F(MainWindowTest, CountLabelFollowsTheTableAndTheImportRow) {
    MainWindow& w = open_window();
    EXPECT_EQ(w.count_label()->text(),
              "0 analyses    (\"Nom\" repéré dans le tableur à la ligne L-)");
    w.state().table.set_analysis_count(3);
    w.state().import_name_row = 7;
    // The label and the model row count change only once table_changed is called after the edits.
    w.table_changed();
    EXPECT_EQ(w.count_label()->text(),
              "3 analyses    (\"Nom\" repéré dans le tableur à la ligne L7)");
    EXPECT_EQ(w.table_model().rowCount(), 3);
    action("language_en")->trigger();
    // The new language re-captions the label but keeps the stored row, L7.
    EXPECT_EQ(w.count_label()->text(),
              "3 analyses    (\"Nom\" found in the spreadsheet at row L7)");
}

TEST_F(MainWindowTest, FloatingHelpShowsTheTextOfTheControlUnderTheMouse) {
    MainWindow& w = open_window();
    w.show();
    QEvent enter(QEvent::Enter);
    // Sending the Enter event stands in for the mouse entering the table view.
    QApplication::sendEvent(&w.table_view(), &enter);
    EXPECT_FALSE(w.help_panel()->isVisible());  // the option is off
    action("option_floating_help")->trigger();
    QApplication::sendEvent(&w.table_view(), &enter);
    EXPECT_TRUE(w.help_panel()->isVisible());
    // With the option on, the panel shows the help text of the control under the mouse, and a
    // language change re-captions it.
    EXPECT_TRUE(w.help_panel()->text().startsWith("Tableau des analyses"));
    action("language_en")->trigger();
    EXPECT_TRUE(w.help_panel()->text().startsWith("Table of analyses"));
    action("option_floating_help")->trigger();
    EXPECT_FALSE(w.help_panel()->isVisible());
    // Turning the option off hides the panel and clears aide_flottante.
    EXPECT_FALSE(w.state().settings.aide_flottante);
}

// A long loop that lets events run after each step, as the compute pass does.
int run_loop(gui::ProgressPanel& panel, int steps) {
    // The scope shows the progress panel for the loop. Each step checks the stop flag, then waits
    // 5 ms so that queued events, such as a timed Escape key, can run.
    gui::ProgressScope scope(panel, "calcul");
    for (int i = 0; i < steps; ++i) {
        if (panel.stop_requested()) return i;
        QTest::qWait(5);
    }
    return steps;
}

TEST_F(MainWindowTest, EscapeStopsALongLoopWhenConfirmed) {
    MainWindow& w = open_window();
    // Registers the window's progress panel through set_progress before the loop runs.
    set_progress(&w.progress_panel());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    prompt = ScriptedPrompt("O");
    // Fires 100 ms in, while the 400 × 5 ms loop (at least 2 s) is still running.
    QTimer::singleShot(100, &w, [&w] { QTest::keyClick(&w, Qt::Key_Escape); });
    const int done = run_loop(w.progress_panel(), 400);
    EXPECT_LT(done, 400);
    EXPECT_TRUE(w.progress_panel().stop_flag());
    ASSERT_EQ(prompt.questions.size(), 1u);
    // The question is message 1026 followed by a newline.
    EXPECT_EQ(prompt.questions[0], message_text(1026) + "\n");
    // Once the scope ends, the panel is hidden again, the table view shown, the override cursor
    // removed and the menu bar enabled.
    EXPECT_FALSE(w.progress_panel().isVisible());
    EXPECT_TRUE(w.table_view().isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(w.menuBar()->isEnabled());
}

TEST_F(MainWindowTest, RefusedEscapeLetsTheLoopFinish) {
    MainWindow& w = open_window();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    prompt = ScriptedPrompt("N");
    // Fires 50 ms into a loop of 30 × 5 ms (about 150 ms), so these checks run while the loop is
    // active.
    QTimer::singleShot(50, &w, [&w] {
        EXPECT_TRUE(w.progress_panel().isVisible());
        EXPECT_FALSE(w.menuBar()->isEnabled());  // no second command while a loop runs
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    EXPECT_EQ(run_loop(w.progress_panel(), 30), 30);
    EXPECT_EQ(prompt.questions.size(), 1u);
    // Answering No leaves the stop flag unset, so the loop runs all 30 steps.
    EXPECT_FALSE(w.progress_panel().stop_flag());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowTest, EscapeOutsideALongLoopAsksNothing) {
    MainWindow& w = open_window();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // No progress scope is open, so Escape asks no question and sets no flag.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(prompt.questions.empty());
    EXPECT_FALSE(w.progress_panel().stop_flag());
}

TEST_F(MainWindowTest, QuitWritesTheSettingsThenAsksTheFinalConfirmation) {
    MainWindow& w = open_window();
    action("language_en")->trigger();
    action("option_text_only")->trigger();
    prompt = ScriptedPrompt("N");
    // sortie returns false when the final confirmation is refused.
    EXPECT_FALSE(w.sortie());
    ASSERT_EQ(prompt.questions.size(), 1u);
    EXPECT_EQ(prompt.questions[0], message_text(101));
    // The settings are already saved, with English and the text-only choices, even though the quit
    // was refused.
    SettingsFile f(home / kSettingsFileName);
    EXPECT_EQ(f.read_setting("langage", "?"), "Hydrale_lng.en.txt");
    EXPECT_EQ(f.read_setting("tableur", "?"), "Texte");
    EXPECT_EQ(f.read_setting("librairie", "?"), "librairie texte");
    prompt = ScriptedPrompt("O");
    // A yes to the same question lets sortie return true.
    EXPECT_TRUE(w.sortie());
}

TEST_F(MainWindowTest, QuitWithoutConfirmationAsksNothing) {
    MainWindow& w = open_window();
    action("option_quit_direct")->trigger();
    // With quit_direct on, sortie returns true without any question, and the option itself is
    // saved.
    EXPECT_TRUE(w.sortie());
    EXPECT_TRUE(prompt.questions.empty());
    EXPECT_EQ(SettingsFile(home / kSettingsFileName).read_setting("quit_direct", "?"), "true");
}

}  // namespace
}  // namespace hydrales::test

namespace hydrales::test {
namespace {

TEST_F(MainWindowTest, QuitWithUnsavedEditsAsksToSaveFirst) {
    gui::MainWindow& w = open_window();
    w.state().table.set_analysis_count(2);
    w.state().modified = true;
    int saves = 0;
    // save_command is replaced by a counter, so a save costs nothing and the test can count calls.
    w.save_command = [&saves] {
        ++saves;
        return true;
    };
    action("language_en")->trigger();
    prompt = ScriptedPrompt("N");  // quit without saving: the settings stay as they were
    // One question only: "N" to saving quits at once, without the final confirmation.
    EXPECT_TRUE(w.sortie());
    EXPECT_EQ(prompt.questions.size(), 1u);
    // Quitting without saving also leaves the settings file as it was, still French.
    EXPECT_EQ(SettingsFile(home / kSettingsFileName).read_setting("langage", "?"),
              "Hydrale_lng.fr.txt");
    // "OO" answers the save question, then the final confirmation. This time the new language is
    // written.
    prompt = ScriptedPrompt("OO");  // save, then confirm
    EXPECT_TRUE(w.sortie());
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(SettingsFile(home / kSettingsFileName).read_setting("langage", "?"),
              "Hydrale_lng.en.txt");
}

}  // namespace
}  // namespace hydrales::test

namespace hydrales::test {
namespace {

TEST_F(MainWindowTest, SimpleDisplayIsStoredAndKeepsTheGroupOfIncompleteAnalyses) {
    write_bytes(home / kSettingsFileName, "options_minimum = true\r\n");
    gui::MainWindow& w = open_window();
    // options_minimum = true opens in the simple display, index 0. Both items keep their leading
    // space.
    EXPECT_EQ(w.display_selector()->currentIndex(), 0);
    EXPECT_EQ(w.display_selector()->itemText(0), " simplifié");
    EXPECT_EQ(w.display_selector()->itemText(1), " avancé");
    // The simple display also turns on keeping the group of incomplete analyses, and checks that
    // option.
    EXPECT_TRUE(w.state().settings.ne_pas_vider_groupe);
    EXPECT_TRUE(action("option_keep_group")->isChecked());
    w.display_selector()->setCurrentIndex(1);
    // Switching to the advanced display clears options_minimum, and keep-group can then be turned
    // off.
    EXPECT_FALSE(w.state().settings.options_minimum);
    action("option_keep_group")->trigger();
    EXPECT_FALSE(w.state().settings.ne_pas_vider_groupe);
    w.display_selector()->setCurrentIndex(0);
    EXPECT_TRUE(w.state().settings.options_minimum);
    // Going back to the simple display forces keep-group on again.
    EXPECT_TRUE(action("option_keep_group")->isChecked());
    prompt = ScriptedPrompt("O");
    ASSERT_TRUE(w.sortie());
    // The display choice is written to the settings file on quit.
    EXPECT_EQ(SettingsFile(home / kSettingsFileName).read_setting("options_minimum", "?"), "true");
}

}  // namespace
}  // namespace hydrales::test
