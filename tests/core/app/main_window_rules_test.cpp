// Screen-free rules of the main window: background gradient, count label, question-dialog
// buttons and keys, start-up placement, dedication.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/count_label.h"
#include "core/app/dedication.h"
#include "core/app/gradient_fill.h"
#include "core/app/program_dir.h"
#include "core/app/question.h"
#include "core/app/window_geometry.h"
#include "core/i18n/message_catalogue.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

// A catalogue whose message k reads "m<k>", with the given texts put in place.
void load_numbered_catalogue(const std::vector<std::pair<int, std::string>>& texts = {}) {
    // Lines "k mk" are built for messages 1 to 1100; message n is then replaced by its given text,
    // and the lines are loaded as the built-in catalogue.
    std::vector<std::string> lines;
    for (int k = 1; k <= 1100; ++k) lines.push_back(std::to_string(k) + " m" + std::to_string(k));
    for (const auto& [n, t] : texts)
        lines[static_cast<std::size_t>(n - 1)] = std::to_string(n) + " " + t;
    messages().read_builtin_lines(lines, false);
}

TEST(GradientFillTest, BandsCoverTheHeightWithEndColoursAtBothEnds) {
    const GradientFill g{{0, 0, 255}, {255, 255, 0}};
    // 256 bands over 600 px, the first in the top colour and the last in the bottom colour, with
    // no gap between neighbours.
    const auto bands = g.bands(600);
    ASSERT_EQ(bands.size(), 256u);
    EXPECT_EQ(bands.front().y_top, 0);
    EXPECT_EQ(bands.back().y_bottom, 600);
    for (std::size_t i = 1; i < bands.size(); ++i) EXPECT_EQ(bands[i].y_top, bands[i - 1].y_bottom);
    EXPECT_EQ(bands.front().colour, (Rgb{0, 0, 255}));
    EXPECT_EQ(bands.back().colour, (Rgb{255, 255, 0}));
    // Band 100 of 600 px: y from 100·600/256 = 234 to 101·600/256 = 236; channel 0 + 100·255/255.
    EXPECT_EQ(bands[100].y_top, 234);
    EXPECT_EQ(bands[100].y_bottom, 236);
    EXPECT_EQ(bands[100].colour, (Rgb{100, 100, 155}));
}

TEST(GradientFillTest, DarkeningChannelTruncatesTowardsTheTopColour) {
    // 200 + 1·(10 − 200)/255 = 200 − 0.745…: integer division keeps 200.
    const auto bands = GradientFill{{200, 200, 200}, {10, 10, 10}}.bands(256);
    // Band 2: 200 + 2·(−190)/255 = 200 − 1.49…, which truncates to 199.
    EXPECT_EQ(bands[1].colour.r, 200);
    EXPECT_EQ(bands[2].colour.r, 199);
    // At 256 px each band is one pixel high, so band i starts at y = i.
    EXPECT_EQ(bands[1].y_top, 1);
}

TEST(GradientFillTest, ShortWindowGivesEmptyBandsButNoGap) {
    // Ten pixels shared by 256 bands leave most bands empty (y_top equals y_bottom), yet the
    // heights still add up to 10.
    const auto bands = GradientFill{{0, 0, 0}, {255, 255, 255}}.bands(10);
    int covered = 0;
    for (const auto& b : bands) covered += b.y_bottom - b.y_top;
    EXPECT_EQ(covered, 10);
    // Even a zero height returns bands, the last of which ends at 0.
    EXPECT_EQ(GradientFill{}.bands(0).back().y_bottom, 0);
}

TEST(CountLabelTest, ShowsCountMessagesAndImportRow) {
    load_numbered_catalogue({{97, "analyses"}, {345, "Nom"}, {47, "en"}, {48, "ligne"}});
    // Row 0 prints as "L-" in place of a row number; four spaces separate the count from the
    // parenthesis.
    EXPECT_EQ(af_nb_analyse(0, 0), "0 analyses    (\"Nom\" en ligne L-)");
    EXPECT_EQ(af_nb_analyse(10496, 7), "10496 analyses    (\"Nom\" en ligne L7)");
}

TEST(QuestionRulesTest, LetterCodeChoosesTheButtons) {
    struct Case {
        const char* code;
        QuestionButtons expected;
    };
    // In these cases N sets the first flag, O the second, E the third and K the fourth. A trailing
    // '+' changes nothing, and an empty code sets none.
    const Case cases[] = {
        {"ONE", {true, true, true, false}}, {"ON", {true, true, false, false}},
        {"OE", {false, true, true, false}}, {"ON+", {true, true, false, false}},
        {"OK", {false, true, false, true}}, {"", {false, false, false, false}},
    };
    for (const auto& c : cases) EXPECT_EQ(question_buttons(c.code), c.expected) << c.code;
}

TEST(QuestionRulesTest, ShortCaptionsTakeTheLargerFont) {
    // Captions of at most seven characters get 11 pt and longer ones 9 pt, counting characters
    // rather than UTF-8 bytes.
    EXPECT_EQ(caption_point_size("Oui"), 11);
    EXPECT_EQ(caption_point_size("Arrêter"), 11);  // seven characters, eight bytes
    EXPECT_EQ(caption_point_size("Annuler!"), 9);
    EXPECT_EQ(caption_point_size("Enregistrer"), 9);
}

TEST(QuestionRulesTest, QuitQuestionAnswersFromTheQuitWordLetter) {
    load_numbered_catalogue({{9, "&Quitter"}});
    // The quit word is message 9 without its '&', and the accelerator is the letter that follows
    // the '&'.
    EXPECT_EQ(quit_word(), "Quitter");
    EXPECT_EQ(quit_accelerator(), 'Q');
    // The question is recognised by containing the quit word, here after a leading "\r\r".
    EXPECT_TRUE(is_quit_question("\r\rQuitter le programme ?"));
    EXPECT_FALSE(is_quit_question("Enregistrer ?"));
    // The key matches the accelerator in either case and answers 'O'. Any other key, or 0, answers
    // 'E', unless the second argument is true, when 0 answers 'O'.
    EXPECT_EQ(quit_question_key_answer('q', false, 'Q'), 'O');
    EXPECT_EQ(quit_question_key_answer('Q', false, 'Q'), 'O');
    EXPECT_EQ(quit_question_key_answer('x', false, 'Q'), 'E');
    EXPECT_EQ(quit_question_key_answer(0, false, 'Q'), 'E');
    EXPECT_EQ(quit_question_key_answer(0, true, 'Q'), 'O');

    load_numbered_catalogue({{9, "Qu&itter"}});
    // The accelerator keeps the case of the letter after the '&'.
    EXPECT_EQ(quit_accelerator(), 'i');
    EXPECT_EQ(quit_word(), "Quitter");
    load_numbered_catalogue({{9, "Quitter&"}});  // no letter after the '&': no accelerator
    EXPECT_EQ(quit_accelerator(), 0);
}

TEST(QuestionRulesTest, EmptyQuitWordNeverMakesAQuitQuestion) {
    // "&" alone leaves an empty quit word, which then matches no question.
    load_numbered_catalogue({{9, "&"}});
    EXPECT_FALSE(is_quit_question("anything"));
}

TEST(MainWindowPlacementTest, FollowsScreenSize) {
    struct Case {
        int sw, sh;
        ScreenRect work, expected;
        int scroll;
    };
    // The 1366-, 1024×600- and 1024×660-pixel screens fill their work area; the 600 and 660 px
    // high ones also ask for a content height of 660. Larger screens centre 1920×1080, for example
    // x = (2560 − 1920)/2 = 320 and y = (1400 − 1080)/2 = 160. On the 1080-pixel-high screen the
    // height is limited to the 1040-pixel work area starting at y = 40.
    const Case cases[] = {
        {1366, 768, {0, 0, 1366, 728}, {0, 0, 1366, 728}, 0},
        {1024, 600, {0, 0, 1024, 560}, {0, 0, 1024, 560}, 660},
        {1024, 660, {0, 0, 1024, 620}, {0, 0, 1024, 620}, 660},
        {2560, 1440, {0, 0, 2560, 1400}, {320, 160, 1920, 1080}, 0},
        {3840, 1080, {0, 40, 3840, 1040}, {960, 40, 1920, 1040}, 0},
    };
    for (const auto& c : cases) {
        const auto p = main_window_placement(c.sw, c.sh, c.work);
        EXPECT_EQ(p.rect, c.expected) << c.sw << "x" << c.sh;
        EXPECT_EQ(p.min_content_height, c.scroll) << c.sw << "x" << c.sh;
    }
}

TEST(DedicationTest, ShownOnlyWithTheMarkerAtPositionThree) {
    test::TempDir dir;
    // Without the file there is no dedication.
    EXPECT_FALSE(read_dedication(dir.path()));
    // Accepted only when the first line has "di" from its third character on. The first three
    // lines are then joined with "\n" and the fourth is dropped; "dire" at the start of the line
    // fails.
    test::write_bytes(dir / kDedicationFileName, "a dire\r\nligne 2\r\nligne 3\r\nligne 4\r\n");
    EXPECT_EQ(read_dedication(dir.path()).value_or("?"), "a dire\nligne 2\nligne 3");
    test::write_bytes(dir / kDedicationFileName, "dire\r\n");
    EXPECT_FALSE(read_dedication(dir.path()));
    test::write_bytes(dir / kDedicationFileName, "xxdi\xE9\r\n");
    // The Windows-1252 byte E9 comes back as UTF-8.
    EXPECT_EQ(read_dedication(dir.path()).value_or("?"), "xxdi\xC3\xA9");
}

}  // namespace
}  // namespace hydrales

namespace hydrales {
namespace {

// With HYDRALES_HOME set, the home folder becomes the program dir. Bundled Hydrale_lng.*.txt files
// are copied only where home has no file of that name, so the user's edited English file stays,
// and other bundle files are not copied.
TEST(ProgramDirTest, FreshHomeReceivesTheBundledLanguageFilesOnly) {
    test::TempDir bundle, home;
    test::write_bytes(bundle / "Hydrale_lng.fr.txt", "1 Fichier\r\n");
    test::write_bytes(bundle / "hydrales", "not a language file");
    test::write_bytes(home / "Hydrale_lng.en.txt", "edited by the user\r\n");
    test::write_bytes(bundle / "Hydrale_lng.en.txt", "1 File\r\n");
    ::setenv("HYDRALES_HOME", home.path().c_str(), 1);
    EXPECT_EQ(resolve_program_dir(bundle.path(), bundle.path()), home.path());
    ::unsetenv("HYDRALES_HOME");
    EXPECT_EQ(test::read_bytes(home / "Hydrale_lng.fr.txt"), "1 Fichier\r\n");
    EXPECT_EQ(test::read_bytes(home / "Hydrale_lng.en.txt"), "edited by the user\r\n");
    EXPECT_FALSE(std::filesystem::exists(home / "hydrales"));
}

}  // namespace
}  // namespace hydrales
