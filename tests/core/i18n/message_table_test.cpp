/*
 * Tests the message table, a tab-separated text with one row per message number holding a role and
 * French, English, German and Spanish texts, and the four builtin language files derived from it.
 * parse_message_table is fed inline text to check row order, gap filling and each refused row. The
 * shipped table is read once through shipped_table, compared byte for byte with the language files
 * in both language directories, and read back through MessageCatalogue. Further checks on the
 * shipped texts cover the yes and no words, the quit accelerator and sentences copied between
 * languages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "core/i18n/message_catalogue.h"
#include "core/i18n/message_table.h"
#include "core/text/files.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

// Both directories come from preprocessor definitions, so the build decides where the source and
// built language files lie.
const std::filesystem::path kLangSourceDir = HYDRALES_LANG_SOURCE_DIR;
const std::filesystem::path kLangBuildDir = HYDRALES_LANG_BUILD_DIR;
std::string file_name(int language) {
    return std::string("Hydrale_lng.") + kLanguageCodes[language] + ".txt";
}

const MessageTable& shipped_table() {
    // A function-local static, so the shipped table is read on the first call and then shared by
    // every test that uses it.
    static const MessageTable table = read_message_table(HYDRALES_MESSAGE_TABLE_FILE);
    return table;
}

TEST(MessageTableParsing, ReadsRowsInNumberOrderAndFillsGapsWithBareNumbers) {
    const MessageTable t = parse_message_table(
        "# comment\n"
        "number\trole\tfr\ten\tde\tes\n"
        "\n"
        "4\tquit\t&Quitter\t&Quit\t&Beenden\t&Salir\r\n"
        "2\tyes button\tOui\tYes\tJa\tSí\n"
        "3\n"
        "1201\tmain window caption\t Fichier\t File\t Datei\t Archivo\n",
        "t.tsv");
    ASSERT_EQ(t.rows.size(), 4u);
    EXPECT_EQ(t.rows[0].number, 2);
    EXPECT_FALSE(t.find(3)->used());
    EXPECT_EQ(t.find(1201)->text[3], " Archivo");
    EXPECT_EQ(t.highest(), 1201);
    const auto lines = builtin_language_lines(t, 2);
    ASSERT_EQ(lines.size(), 1202u);
    EXPECT_EQ(lines[0].front(), '\'');
    EXPECT_EQ(lines[1], "1");
    EXPECT_EQ(lines[2], "2 Ja");
    EXPECT_EQ(lines[3], "3");
    EXPECT_EQ(lines[4], "4 &Beenden");
    EXPECT_EQ(lines[1201], "1201  Datei");
}

TEST(MessageTableParsing, RefusesRowsThatWouldCorruptALanguageFile) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"x1\tr\ta\tb\tc\td\n", "not a message number"},
        {"0\tr\ta\tb\tc\td\n", "outside"},
        {"2000\tr\ta\tb\tc\td\n", "outside"},
        {"5\tr\ta\tb\tc\td\n5\tr\ta\tb\tc\td\n", "appears twice"},
        {"5\tr\ta\tb\tc\td\textra\n", "more than six columns"},
        {"5\tr\ta\tb \tc\td\n", "ends with a space"},
        {"5\tr\ta\tb\t  \td\n", "ends with a space"},
        {"5\tr\ta\tb\tc ≤ d\td\n", "Windows-1252"},
        {"5\tr\ta\tb\t\td\n", "no German text"},
        {"5\t\ta\tb\tc\td\n", "no role"},
    };
    // Every case must throw, and the message must contain both the expected reason and the source
    // name followed by a colon.
    for (const auto& [text, why] : cases) {
        try {
            parse_message_table(text, "t.tsv");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const MessageTableError& e) {
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos)
                << e.what() << " (expected: " << why << ")";
            EXPECT_NE(std::string(e.what()).find("t.tsv:"), std::string::npos) << e.what();
        }
    }
}

TEST(ShippedLanguageFiles, MatchTheMessageTableLineForLine) {
    const MessageTable& table = shipped_table();
    for (int l = 0; l < 4; ++l) {
        // Language l is both the table column and the index into kLanguageCodes, so the same l
        // picks the file name and the expected bytes.
        const std::string expected = join_cp1252_lines(builtin_language_lines(table, l));
        for (const auto& dir : {kLangSourceDir, kLangBuildDir}) {
            const auto path = dir / file_name(l);
            const std::string bytes = read_file_bytes(path);
            EXPECT_EQ(bytes, expected)
                << path << " differs from the message table; rebuild, or run "
                << "cmake --build build --target update-language-files";
            // Every line ends with CR LF.
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                if (bytes[i] != '\n') continue;
                // The i > 0 test keeps an LF at the very first byte from reading before the
                // buffer.
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << path << " byte " << i;
            }
        }
        // Read back the way the program reads it, text line k is message k of the table.
        MessageCatalogue cat;
        ASSERT_TRUE(cat.read_language_file(kLangSourceDir / file_name(l), false));
        // One entry per number 1..highest() plus entry 0, so the size is highest() + 1.
        ASSERT_EQ(cat.size(), static_cast<std::size_t>(table.highest()) + 1);
        for (int k = 1; k <= table.highest(); ++k) {
            const MessageRow* row = table.find(k);
            // A number with no row must read back as an empty text, matching the bare number
            // written for it.
            EXPECT_EQ(cat.message_text(k), row ? row->text[l] : "")
                << kLanguageCodes[l] << " message " << k;
        }
    }
}

TEST(ShippedLanguageFiles, EveryUsedMessageHasFourTexts) {
    const MessageTable& table = shipped_table();
    std::size_t used = 0;
    for (const auto& row : table.rows) {
        if (!row.used()) continue;
        ++used;
        for (int l = 0; l < 4; ++l)
            EXPECT_FALSE(row.text[l].empty()) << kLanguageCodes[l] << " message " << row.number;
        // The used counter below makes the test fail on an empty table, where the loop would
        // otherwise check nothing.
        EXPECT_LE(row.number, kMaxMessageNumber);
    }
    EXPECT_GT(used, 0u);
}

TEST(ShippedLanguageFiles, DialogWordsAndTheQuitAccelerator) {
    const MessageTable& table = shipped_table();
    ASSERT_NE(table.find(286), nullptr);
    ASSERT_NE(table.find(287), nullptr);
    ASSERT_NE(table.find(9), nullptr);
    // Message 286 holds the yes word and 287 the no word in the column order fr, en, de, es.
    const std::array<const char*, 4> yes = {"Oui", "Yes", "Ja", "Sí"};
    const std::array<const char*, 4> no = {"Non", "No", "Nein", "No"};
    for (int l = 0; l < 4; ++l) {
        EXPECT_EQ(table.find(286)->text[l], yes[l]);
        EXPECT_EQ(table.find(287)->text[l], no[l]);
        // The question dialog answers Yes to the letter after the '&' of the quit word.
        const std::string& quit = table.find(9)->text[l];
        const auto amp = quit.find('&');
        ASSERT_NE(amp, std::string::npos) << kLanguageCodes[l];
        ASSERT_LT(amp + 1, quit.size());
        EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(quit[amp + 1])));
        EXPECT_EQ(quit.find('&', amp + 1), std::string::npos);
        // A question whose text holds the quit word gets the quit dialog's keys, so only the
        // quit confirmation (message 101) may hold it.
        const std::string word = quit.substr(0, amp) + quit.substr(amp + 1);
        for (const auto& row : table.rows) {
            if (row.number == 9 || row.number == 101) continue;
            EXPECT_EQ(row.text[l].find(word), std::string::npos)
                << kLanguageCodes[l] << " message " << row.number << " holds " << word;
        }
        // Message 101 must be exactly that word, so the quit confirmation always triggers the quit
        // dialog's keys.
        EXPECT_EQ(table.find(101)->text[l], word);
    }
}

TEST(ShippedLanguageFiles, TranslationsAreNotCopiesOfEachOther) {
    // Literal cell values and column headers may repeat across languages; whole sentences may
    // not. A sentence here is a text of four words or more.
    const MessageTable& table = shipped_table();
    for (const auto& row : table.rows) {
        if (!row.used()) continue;
        const std::string& en = row.text[1];
        // Three spaces mark four single-spaced words; shorter texts such as "Yes" or a column
        // label may repeat.
        if (std::count(en.begin(), en.end(), ' ') < 3) continue;
        EXPECT_NE(row.text[2], en) << "German copies English at " << row.number;
        EXPECT_NE(row.text[3], en) << "Spanish copies English at " << row.number;
        EXPECT_NE(row.text[0], en) << "French copies English at " << row.number;
    }
}

}  // namespace
}  // namespace hydrales
