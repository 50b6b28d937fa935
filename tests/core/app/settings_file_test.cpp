/*
 * Tests SettingsFile, a text file of key = value lines ending in CRLF, in which lines starting
 * with an apostrophe are kept as they are. read_setting matches a key as a line prefix and
 * normalises the value. It appends a missing key with its default, writing a fixed header line
 * first when the file is new. write_setting rewrites every matching line and drops blank ones. The
 * fixture sends messages into a ScriptedPrompt so that error reports can be counted. load_settings
 * and read_key_value are checked on top of the same file format.
 */
#include "core/app/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/app/settings.h"
#include "core/app/user_prompt.h"
#include "core/table/cells.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

class SettingsFileTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::filesystem::path file = dir / kSettingsFileName;
    ScriptedPrompt prompt;
    void SetUp() override { set_user_prompt(&prompt); }
    void TearDown() override { set_user_prompt(nullptr); }
};

TEST_F(SettingsFileTest, ValueIsNormalisedAndKeepsTheCommentWord) {
    // The spaces around = are dropped, the ';' becomes a space so the following word stays in the
    // value, and the comma decimal is kept. cell_number still reads "0,85" as 0.85.
    test::write_bytes(file, "coef_085_TDS_EC   =   0,85 ;note\r\n");
    SettingsFile s(file);
    const std::string v = s.read_setting("coef_085_TDS_EC", "0.85");
    EXPECT_EQ(v, "0,85  note");
    EXPECT_DOUBLE_EQ(cell_number(v), 0.85);
}

TEST_F(SettingsFileTest, MissingKeyIsAppendedOnceWithItsDefault) {
    SettingsFile s(file);
    EXPECT_EQ(s.read_setting("quit_direct", "false"), "false");
    // The second read finds the line appended by the first one, so exactly one quit_direct line is
    // written.
    EXPECT_EQ(s.read_setting("quit_direct", "false"), "false");
    const std::string expected = std::string(
        "'les lignes commen\xE7"
        "ant par une appostophe sont ignor\xE9"
        "es (commentaires)\r\nquit_direct = false\r\n");
    // A new file starts with a fixed apostrophe line in single-byte encoding, followed by the
    // appended key and its default.
    EXPECT_EQ(test::read_bytes(file), expected);
}

TEST_F(SettingsFileTest, WriteReplacesEveryMatchingLineAndDropsEmptyLines) {
    test::write_bytes(file, "'comment\r\nf_mul = 1\r\n\r\nf_div = 1\r\n\r\nf_mul\t= 3\r\n");
    SettingsFile s(file);
    s.write_setting("f_mul", "2");
    // Both f_mul lines, one of them written with a tab, become "f_mul = 2", and the two blank
    // lines are removed.
    EXPECT_EQ(test::read_bytes(file), "'comment\r\nf_mul = 2\r\nf_div = 1\r\nf_mul = 2\r\n");
}

TEST_F(SettingsFileTest, WriteAppendsAnUnknownKeyAndCreatesTheFile) {
    SettingsFile s(file);
    s.write_setting("rep_hyd", "/data");
    s.write_setting("langage", "Hydrale_lng.en.txt");
    EXPECT_EQ(s.read_setting("rep_hyd", "x"), "/data");
    EXPECT_EQ(s.read_setting("langage", "x"), "Hydrale_lng.en.txt");
}

TEST_F(SettingsFileTest, KeysMatchAsPrefixes) {
    test::write_bytes(file, "rep_hyd_old = /old\r\nrep_hyd = /new\r\n");
    SettingsFile s(file);
    // rep_hyd_old begins with rep_hyd, and it comes first in the file, so its value wins.
    EXPECT_EQ(s.read_setting("rep_hyd", "x"), "/old");
}

TEST_F(SettingsFileTest, ValueStopsAtTheSecondEqualsRun) {
    test::write_bytes(file, "key == a = b\r\n");
    // The value ends at the next '=' and is trimmed, giving "a".
    EXPECT_EQ(SettingsFile(file).read_setting("key", "x"), "a");
}

TEST_F(SettingsFileTest, UnwritableFolderGivesDefaultsAndOneMessage) {
    // root ignores the folder's permission bits, so an unwritable folder cannot be set up.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    ::chmod(dir.path().c_str(), 0500);
    SettingsFile s(file);
    EXPECT_EQ(s.read_setting("quit_direct", "false"), "false");
    s.write_setting("quit_direct", "true");
    // The failed append during the read and the failed write together produce only one message.
    EXPECT_EQ(prompt.messages.size(), 1u);
    ::chmod(dir.path().c_str(), 0700);
}

TEST_F(SettingsFileTest, MissingFolderGivesDefaultsAndOneMessage) {
    SettingsFile s(dir / "no-such-folder" / kSettingsFileName);
    EXPECT_EQ(s.read_setting("quit_direct", "false"), "false");
    s.write_setting("quit_direct", "true");
    EXPECT_EQ(prompt.messages.size(), 1u);
}

TEST_F(SettingsFileTest, LoadSettingsReadsEveryKeyWithDefaults) {
    test::write_bytes(file, "floutage_gaussien = 12,5\r\nlangage = Hydrale_lng.xx.txt\r\n");
    SettingsFile s(file);
    // Only two keys are present. 12,5 with a comma reads as 12.5, the language file named is not
    // in dir, and every other key takes its default, which is also written into the file, as the
    // loop below checks.
    const Settings st = load_settings(s, dir.path());
    EXPECT_DOUBLE_EQ(st.floutage_gaussien, 12.5);
    EXPECT_EQ(st.langage, "Hydrale_lng.fr.txt");  // the named file is missing
    EXPECT_DOUBLE_EQ(st.coef_085_tds_ec, 0.85);
    EXPECT_EQ(st.n_col_lointaine, 50);
    EXPECT_EQ(st.rep_hyd, dir.path().string());
    EXPECT_EQ(st.spreadsheet(), Settings::Spreadsheet::OpenLibreOffice);
    const std::string text = test::read_bytes(file);
    for (const char* key : {"T1/2 = 12.32", "CO = 8.1", "d3H = 1/12/1960", "tableur = OpenLibreOffice"})
        EXPECT_NE(text.find(key), std::string::npos) << key;
}

TEST_F(SettingsFileTest, ReadKeyValueReportsAMissingFile) {
    // A missing file gives an empty value and one message. Once the file exists, the text after
    // the key is returned trimmed.
    EXPECT_EQ(read_key_value(dir / "data.txt", "#unit="), "");
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_NE(prompt.messages[0].find("introuvable (L371)"), std::string::npos);
    test::write_bytes(dir / "data.txt", "#unit= mg/L\r\nCa\tMg\r\n");
    EXPECT_EQ(read_key_value(dir / "data.txt", "#unit="), "mg/L");
}

}  // namespace
}  // namespace hydrales
