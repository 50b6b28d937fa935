/*
 * Tests the message subcommand, which prints catalogue texts by number, one per line. Before each
 * test the fixture writes the four built-in language files, built from the message table, into a
 * fresh program folder. The language comes from --lang, which may stand before or after the
 * subcommand, or else from the langage entry in the settings file. A setting naming a missing file
 * falls back to French. An overlay file named in the settings replaces only the numbers it lists.
 * Unknown numbers print a placeholder, malformed arguments exit 2, and a missing language file
 * exits 1.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"
#include "core/app/program_dir.h"
#include "core/app/settings_file.h"
#include "core/i18n/message_catalogue.h"
#include "core/i18n/message_table.h"
#include "core/text/files.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

// Captures both streams, because these tests compare stdout exactly.
int run(const std::vector<std::string>& args, std::string& out, std::string& err) {
    std::ostringstream o, e;
    const int rc = cli::run_cli(args, o, e);
    out = o.str();
    err = e.str();
    return rc;
}

/// A program folder holding the four built-in language files made from the message table.
class MessageCommand : public ::testing::Test {
  protected:
    // The command reads its texts from the program folder, so the files must exist there before
    // any run.
    void SetUp() override {
        set_program_dir(home_.path());
        const MessageTable table = read_message_table(HYDRALES_MESSAGE_TABLE_FILE);
        // l indexes kLanguageCodes, and the file name for each code comes from
        // language_file_for_code.
        for (int l = 0; l < 4; ++l)
            write_cp1252_lines_atomic(home_ / language_file_for_code(kLanguageCodes[l]),
                                      builtin_language_lines(table, l));
    }
    test::TempDir home_;
};

TEST_F(MessageCommand, PrintsTextsInTheChosenLanguage) {
    std::string out, err;
    ASSERT_EQ(run({"message", "286", "287"}, out, err), 0) << err;
    // With no --lang or setting, French texts are printed.
    EXPECT_EQ(out, "Oui\nNon\n");
    ASSERT_EQ(run({"--lang", "en", "message", "286", "287"}, out, err), 0) << err;
    EXPECT_EQ(out, "Yes\nNo\n");
    ASSERT_EQ(run({"message", "286", "--lang", "es"}, out, err), 0) << err;
    EXPECT_EQ(out, "Sí\n");
    ASSERT_EQ(run({"message", "5000", "-2"}, out, err), 0) << err;
    // Numbers outside the table are not errors: each prints "ww(n)=?" and the exit code stays 0.
    EXPECT_EQ(out, "ww(5000)=?\nww(-2)=?\n");
}

TEST_F(MessageCommand, NumberedKeepsTheMessageNumberForThisRunOnly) {
    std::string out, err;
    ASSERT_EQ(run({"--lang", "de", "message", "--numbered", "286", "9"}, out, err), 0) << err;
    // --numbered puts the message number before each text.
    EXPECT_EQ(out, "286 Ja\n9 &Beenden\n");
    ASSERT_EQ(run({"--lang", "de", "message", "286"}, out, err), 0) << err;
    EXPECT_EQ(out, "Ja\n");
    // The global numbering flag is cleared again after the run, so later runs print plain texts.
    EXPECT_FALSE(with_numbers());
}

TEST_F(MessageCommand, DefaultLanguageComesFromTheSettings) {
    // The settings file in the program folder names a language file, and that file's texts are
    // used.
    SettingsFile(home_ / kSettingsFileName).write_setting("langage", "Hydrale_lng.de.txt");
    std::string out, err;
    ASSERT_EQ(run({"message", "287"}, out, err), 0) << err;
    EXPECT_EQ(out, "Nein\n");
    // A setting that names a missing file falls back to French.
    SettingsFile(home_ / kSettingsFileName).write_setting("langage", "Hydrale_lng.xx.txt");
    ASSERT_EQ(run({"message", "287"}, out, err), 0) << err;
    EXPECT_EQ(out, "Non\n");
}

TEST_F(MessageCommand, OverlayNamedInTheSettingsPatchesEnglish) {
    // The overlay lists only 286, so 287 still comes from the English file.
    test::write_bytes(home_ / "Hydrale_lng_terrain.en.txt", "' terrain\r\n286 Yes, go on\r\n");
    SettingsFile(home_ / kSettingsFileName).write_setting("langage", "Hydrale_lng_terrain.en.txt");
    std::string out, err;
    ASSERT_EQ(run({"message", "286", "287"}, out, err), 0) << err;
    EXPECT_EQ(out, "Yes, go on\nNo\n");
}

TEST_F(MessageCommand, BadArgumentsAndMissingFiles) {
    std::string out, err;
    EXPECT_EQ(run({"message"}, out, err), 2);
    // A non-numeric argument is a usage error, and the message repeats it.
    EXPECT_EQ(run({"message", "12a"}, out, err), 2);
    EXPECT_NE(err.find("12a"), std::string::npos);
    std::filesystem::remove(home_ / "Hydrale_lng.en.txt");
    // Removing the English file turns --lang en into a failure (exit 1). The error names the file
    // as missing, and nothing is printed on stdout.
    EXPECT_EQ(run({"--lang", "en", "message", "286"}, out, err), 1);
    EXPECT_NE(err.find("introuvable"), std::string::npos) << err;
    EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace hydrales
