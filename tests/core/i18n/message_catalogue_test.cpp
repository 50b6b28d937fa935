/*
 * Tests the message catalogue: how one language-file line splits into a number and a text, how a
 * builtin file fills entries by position while an overlay patches existing entries by number, and
 * how load_language, reload_language and listeners behave against files written into a temporary
 * program directory. The LanguageLoading fixture points the program directory and the user prompt
 * at its own objects in SetUp and resets them in TearDown, so each test starts with an empty
 * global catalogue and numbering off. Failed loads are checked for what they ask or report and for
 * which texts remain afterwards.
 */
#include <gtest/gtest.h>

#include "core/app/program_dir.h"
#include "core/app/user_prompt.h"
#include "core/i18n/message_catalogue.h"
#include "core/text/encoding.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

/// A language file as the program stores it: Windows-1252 with CR LF lines.
std::string cp1252_file(const std::vector<std::string>& utf8_lines) {
    std::string out;
    // Every line, the last one included, gets CR LF, so a two-line list gives two terminated lines
    // and no unterminated tail.
    for (const auto& l : utf8_lines) out += utf8_to_cp1252(l) + "\r\n";
    return out;
}

/// A fresh ProgramDir and catalogue for each test, with a prompt that records the questions.
class LanguageLoading : public ::testing::Test {
  protected:
    // The prompt is installed before any load, so questions and echoed texts raised by loads land
    // in prompt_ and shown_; clearing the catalogue and the numbering option drops global state
    // left by earlier tests.
    void SetUp() override {
        set_program_dir(home_.path());
        // The lambda captures this, so echoed texts go to this fixture's shown_ vector.
        prompt_.echo = [this](const std::string& t) { shown_.push_back(t); };
        set_user_prompt(&prompt_);
        messages().clear();
        set_with_numbers(false);
    }
    void TearDown() override {
        // Passing nullptr drops the address of prompt_ that SetUp handed over, since prompt_ dies
        // with the fixture.
        set_user_prompt(nullptr);
        set_with_numbers(false);
        messages().clear();
    }
    void write(const std::string& name, const std::vector<std::string>& lines) {
        test::write_bytes(home_ / name, cp1252_file(lines));
    }

    test::TempDir home_;
    ScriptedPrompt prompt_{"", 'O'};
    std::vector<std::string> shown_;
};

// A line whose trimmed text is empty or starts with an apostrophe is not text; otherwise the
// number is everything before the first space, even a non-numeric word such as abc.
TEST(LanguageLine, SplitsNumberAndTextAtTheFirstSpace) {
    struct Case {
        std::string line;
        bool is_text;
        std::string number, text;
    };
    const std::vector<Case> cases = {
        {"12 Bonjour", true, "12", "Bonjour"},
        {"12   mot", true, "12", "  mot"},  // further spaces belong to the text
        {"  7 Non  ", true, "7", "Non"},    // the line is trimmed first
        {"42", true, "42", ""},             // no space: empty text
        {"abc texte", true, "abc", "texte"},
        {"", false, "", ""},
        {"   ", false, "", ""},
        {"' commentaire", false, "", ""},
        {"  ' commentaire indenté", false, "", ""},
    };
    for (const auto& c : cases) {
        const LanguageLine l = parse_language_line(c.line);
        EXPECT_EQ(l.is_text, c.is_text) << c.line;
        EXPECT_EQ(l.number, c.number) << c.line;
        EXPECT_EQ(l.text, c.text) << c.line;
    }
}

// Entry 0 is a single space. Comments and blank lines are skipped, and each other line takes the
// next position whatever number it carries: "5 premier" becomes entry 1, "1 deuxième" entry 2, the
// spaceless line entry 3 with empty text, "99   quatrième" entry 4 keeping two spaces, and "5"
// entry 5. Indices outside 0..5, -1 included, give the ww(n)=? placeholder.
TEST(MessageCatalogue, BuiltinFileIsNumberedByPositionOnly) {
    MessageCatalogue cat;
    cat.read_builtin_lines({"' en-tête", "5 premier", "", "   ", "' milieu", "1 deuxième",
                            "troisième_sans_numéro", "99   quatrième", "5"},
                           false);
    ASSERT_EQ(cat.size(), 6u);
    EXPECT_EQ(cat.message_text(0), " ");
    EXPECT_EQ(cat.message_text(1), "premier");
    EXPECT_EQ(cat.message_text(2), "deuxième");
    EXPECT_EQ(cat.message_text(3), "");
    EXPECT_EQ(cat.message_text(4), "  quatrième");
    EXPECT_EQ(cat.message_text(5), "");
    EXPECT_EQ(cat.message_text(6), "ww(6)=?");
    EXPECT_EQ(cat.message_text(-1), "ww(-1)=?");
}

TEST(MessageCatalogue, OverlayPatchesByNumberAndNeverGrows) {
    MessageCatalogue cat;
    cat.read_builtin_lines({"1 one", "2 two", "3 three", "4 four"}, false);
    cat.apply_overlay_lines({"3 trois", "' 2 commentaire", "sans numéro", "0 zéro", "-1 moins",
                             "5 hors liste", "+2 deux", " 1    un"},
                            false);
    // The size stays 5 because only numbers naming an existing entry 1..4 change anything: 0, -1,
    // 5 and the word "sans" are ignored, "+2" counts as 2, and " 1    un" is trimmed, then keeps
    // three of its four spaces after the first.
    ASSERT_EQ(cat.size(), 5u);
    EXPECT_EQ(cat.message_text(0), " ");  // a line without a number never reaches entry 0
    EXPECT_EQ(cat.message_text(1), "   un");
    EXPECT_EQ(cat.message_text(2), "deux");
    EXPECT_EQ(cat.message_text(3), "trois");
    EXPECT_EQ(cat.message_text(4), "four");
    EXPECT_EQ(cat.message_text(5), "ww(5)=?");
}

TEST(MessageCatalogue, WithNumbersKeepsTheWholeLine) {
    MessageCatalogue cat;
    // With numbers on, each entry stores the whole trimmed line, while position still picks the
    // entry, so "7 Non" lands in entry 2.
    cat.read_builtin_lines({"1 Oui", "7 Non", "3"}, true);
    EXPECT_EQ(cat.message_text(1), "1 Oui");
    EXPECT_EQ(cat.message_text(2), "7 Non");  // the number shown is the one written
    EXPECT_EQ(cat.message_text(3), "3");
    cat.apply_overlay_lines({"2 Nein"}, true);
    EXPECT_EQ(cat.message_text(2), "2 Nein");
}

TEST(LanguageFileNames, OnlyTheFourExactNamesAreBuiltin) {
    EXPECT_TRUE(is_builtin_language_file("Hydrale_lng.fr.txt"));
    EXPECT_TRUE(is_builtin_language_file("Hydrale_lng.es.txt"));
    EXPECT_FALSE(is_builtin_language_file("hydrale_lng.fr.txt"));
    EXPECT_FALSE(is_builtin_language_file("Hydrale_lng.pt.txt"));
    EXPECT_FALSE(is_builtin_language_file("Hydrale_lng.fr.txt.bak"));
    // Codes map to the builtin file name; a code without a builtin file, such as pt, gives an
    // empty name.
    EXPECT_EQ(language_file_for_code("de"), "Hydrale_lng.de.txt");
    EXPECT_EQ(language_file_for_code("pt"), "");
}

TEST_F(LanguageLoading, FrenchAloneOrEnglishFirst) {
    // The French file alone gives only its two entries; loading English afterwards replaces them,
    // adds entry 3 and becomes the current file.
    write(kFrenchLanguageFile, {"1 Oui", "2 Non"});
    write(kEnglishLanguageFile, {"1 Yes", "2 No", "3 Cancel"});
    ASSERT_TRUE(load_language(kFrenchLanguageFile));
    EXPECT_EQ(message_text(1), "Oui");
    EXPECT_EQ(message_text(3), "ww(3)=?");
    ASSERT_TRUE(load_language(kEnglishLanguageFile));
    EXPECT_EQ(message_text(1), "Yes");
    EXPECT_EQ(message_text(3), "Cancel");
    EXPECT_EQ(current_language_file(), kEnglishLanguageFile);
}

TEST_F(LanguageLoading, GermanAfterEnglishLeavesNoEnglishBehind) {
    // The German file replaces the whole catalogue rather than patching the English one, so
    // English entry 3 is gone.
    write(kEnglishLanguageFile, {"1 Yes", "2 No", "3 Cancel"});
    write(kGermanLanguageFile, {"1 Ja", "2 Nein"});
    ASSERT_TRUE(load_language(kEnglishLanguageFile));
    ASSERT_TRUE(load_language(kGermanLanguageFile));
    EXPECT_EQ(message_text(1), "Ja");
    EXPECT_EQ(message_text(2), "Nein");
    EXPECT_EQ(message_text(3), "ww(3)=?");
}

TEST_F(LanguageLoading, OverlayPatchesEnglishAndKeepsTheRest) {
    // The catalogue starts empty, yet the non-builtin file ends up on top of the English texts:
    // entries 1 and 3 come from English, entry 2 is patched, and number 9 lies beyond the English
    // size and is dropped.
    write(kEnglishLanguageFile, {"1 Yes", "2 No", "3 Cancel"});
    write("Hydrale_lng_perso.it.txt", {"' italiano", "2 No, grazie", "9 fuori"});
    ASSERT_TRUE(load_language("Hydrale_lng_perso.it.txt"));
    EXPECT_EQ(message_text(1), "Yes");
    EXPECT_EQ(message_text(2), "No, grazie");
    EXPECT_EQ(message_text(3), "Cancel");
    EXPECT_EQ(message_text(9), "ww(9)=?");
    EXPECT_EQ(current_language_file(), "Hydrale_lng_perso.it.txt");
}

// reload_language applies the numbering option current at the time of the reload, so turning it
// back off gives the plain texts again.
TEST_F(LanguageLoading, NumberingOptionOnAndOffRestoresPlainTexts) {
    write(kFrenchLanguageFile, {"1 Oui", "2 Non"});
    ASSERT_TRUE(load_language(kFrenchLanguageFile));
    set_with_numbers(true);
    ASSERT_TRUE(reload_language());
    EXPECT_EQ(message_text(2), "2 Non");
    set_with_numbers(false);
    ASSERT_TRUE(reload_language());
    EXPECT_EQ(message_text(2), "Non");
}

TEST_F(LanguageLoading, MissingFileAsksAndKeepsThePreviousTexts) {
    // Only the French file exists. Loading German fails, keeps the French text, asks two questions
    // whose first is the full English path, and first echoes that the English file was not found.
    write(kFrenchLanguageFile, {"1 Oui"});
    ASSERT_TRUE(load_language(kFrenchLanguageFile));
    shown_.clear();
    EXPECT_FALSE(load_language(kGermanLanguageFile));  // neither English nor German exist
    EXPECT_EQ(message_text(1), "Oui");
    ASSERT_EQ(prompt_.questions.size(), 2u);
    const std::string path = (home_.path() / kEnglishLanguageFile).string();
    EXPECT_EQ(prompt_.questions[0], path);
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_[0], "fichier langage <" + path + "> introuvable\n" + path);
}

TEST_F(LanguageLoading, UnreadableFileIsReportedAndKeepsThePreviousTexts) {
    write(kFrenchLanguageFile, {"1 Oui"});
    ASSERT_TRUE(load_language(kFrenchLanguageFile));
    // A directory named like the German file makes the German read fail, while the English file
    // written next to it is read.
    std::filesystem::create_directory(home_ / kGermanLanguageFile);
    write(kEnglishLanguageFile, {"1 Yes"});
    EXPECT_FALSE(load_language(kGermanLanguageFile));
    EXPECT_EQ(message_text(1), "Yes");  // English was read; the folder named like German was not
    ASSERT_EQ(prompt_.messages.size(), 1u);
    EXPECT_NE(prompt_.messages[0].find(kGermanLanguageFile), std::string::npos);
}

TEST_F(LanguageLoading, NoLanguageFileAtAllGivesTheNumberedPlaceholder) {
    // With no file at all, loading fails and every number gives its placeholder.
    EXPECT_FALSE(load_language(kFrenchLanguageFile));
    EXPECT_EQ(message_text(286), "ww(286)=?");
}

TEST_F(LanguageLoading, ListenersHearEveryLoadUntilRemoved) {
    write(kFrenchLanguageFile, {"1 Oui"});
    int calls = 0;
    // The listener fires on the load and the reload, but not on the load after removal, giving 2
    // calls.
    const int id = add_language_listener([&calls] { ++calls; });
    load_language(kFrenchLanguageFile);
    reload_language();
    remove_language_listener(id);
    load_language(kFrenchLanguageFile);
    EXPECT_EQ(calls, 2);
}

TEST_F(LanguageLoading, ShowMessageShowsTheCatalogueText) {
    write(kFrenchLanguageFile, {"1 Oui", "2 Le tableau est vide"});
    ASSERT_TRUE(load_language(kFrenchLanguageFile));
    // show_message passes the catalogue text to the prompt, so an undefined number shows its
    // placeholder.
    show_message(2);
    show_message(40);
    ASSERT_EQ(prompt_.messages.size(), 2u);
    EXPECT_EQ(prompt_.messages[0], "Le tableau est vide");
    EXPECT_EQ(prompt_.messages[1], "ww(40)=?");
}

}  // namespace
}  // namespace hydrales
