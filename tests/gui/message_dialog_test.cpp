// The question dialog: buttons by letter code, captions and their font size, and the answers
// to clicks and keys, including the quit question's letter.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/i18n/message_catalogue.h"
#include "gui/message_dialog.h"
#include "gui_fixture.h"

namespace hydrales::test {
namespace {

using gui::MessageDialog;

// Each test gets a fresh temporary home holding the language files, with the program directory
// pointed at it and the French catalogue loaded. The dialog is built last, once the directory and
// the catalogue are in place.
class MessageDialogTest : public ::testing::Test {
  protected:
    TempDir home;
    std::unique_ptr<MessageDialog> dialog;
    void SetUp() override {
        copy_language_files(home.path());
        set_program_dir(home.path());
        load_language("Hydrale_lng.fr.txt");
        dialog = std::make_unique<MessageDialog>();
    }
    // Shows a question, lets `act` answer it, and gives the answer.
    char answer_with(const char* buttons, const std::string& text,
                     const std::function<void()>& act) {
        // answer_with prepares the dialog, shows it and waits until it is exposed, so that the
        // simulated clicks and keys reach a mapped window. It then runs `act` and reads the answer
        // only after the dialog has been dismissed.
        dialog->prepare("titre", buttons, text);
        dialog->show();
        // EXPECT rather than ASSERT: a window that is never exposed is recorded as a failure, but
        // the action still runs.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        act();
        // Every action used with this helper has to dismiss the dialog. A dialog that is still
        // visible means the input was not taken as an answer.
        EXPECT_FALSE(dialog->isVisible());
        return dialog->answer();
    }
};

TEST_F(MessageDialogTest, LetterCodeShowsTheButtonsWithTheirCaptions) {
    struct Case {
        const char* code;
        bool n, o, e, k;
    };
    // Each letter in the code shows one button. K appears only with "OK", and "+" adds no button,
    // so "ON+" shows what "ON" shows. isVisibleTo is used because the dialog is never shown here.
    for (const Case c :
         {Case{"ONE", true, true, true, false}, Case{"ON", true, true, false, false},
          Case{"OE", false, true, true, false}, Case{"ON+", true, true, false, false},
          Case{"OK", false, true, false, true}}) {
        dialog->prepare("t", c.code, "texte");
        EXPECT_EQ(dialog->button('N')->isVisibleTo(dialog.get()), c.n) << c.code;
        EXPECT_EQ(dialog->button('O')->isVisibleTo(dialog.get()), c.o) << c.code;
        EXPECT_EQ(dialog->button('E')->isVisibleTo(dialog.get()), c.e) << c.code;
        EXPECT_EQ(dialog->button('K')->isVisibleTo(dialog.get()), c.k) << c.code;
    }
    dialog->prepare("t", "ONE", "texte");
    // Default captions come from the French catalogue at point size 11.
    EXPECT_EQ(dialog->button('O')->text(), "Oui");
    EXPECT_EQ(dialog->button('N')->text(), "Non");
    EXPECT_EQ(dialog->button('O')->font().pointSize(), 11);
    // The two extra arguments replace the No caption and then the Yes caption. Replaced captions
    // drop to point size 9.
    dialog->prepare("t", "ONE", "texte", "Ne pas enregistrer", "Enregistrer");
    EXPECT_EQ(dialog->button('N')->text(), "Ne pas enregistrer");
    EXPECT_EQ(dialog->button('N')->font().pointSize(), 9);
    EXPECT_EQ(dialog->button('O')->text(), "Enregistrer");
    EXPECT_EQ(dialog->button('O')->font().pointSize(), 9);
    // After prepare, the input row stays hidden but keeps its preset values "20" and "modulo".
    EXPECT_FALSE(dialog->edit1()->isVisibleTo(dialog.get()));
    EXPECT_EQ(dialog->edit1()->text(), "20");
    EXPECT_EQ(dialog->label3()->text(), "modulo");
}

TEST_F(MessageDialogTest, ButtonsAndKeysGiveTheirAnswers) {
    struct Case {
        const char* what;
        std::function<void(MessageDialog&)> act;
        char expected;
    };
    const Case cases[] = {
        {"No button", [](MessageDialog& d) { QTest::mouseClick(d.button('N'), Qt::LeftButton); },
         'N'},
        {"Yes button", [](MessageDialog& d) { QTest::mouseClick(d.button('O'), Qt::LeftButton); },
         'O'},
        {"Cancel button",
         [](MessageDialog& d) { QTest::mouseClick(d.button('E'), Qt::LeftButton); }, 'E'},
        {"OK button", [](MessageDialog& d) { QTest::mouseClick(d.button('K'), Qt::LeftButton); },
         'E'},
        {"Enter", [](MessageDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }, 'O'},
        {"Enter on the No button",
         [](MessageDialog& d) {
             // Focus on No does not change this: Enter still answers Yes rather than the focused
             // button.
             d.button('N')->setFocus();
             QTest::keyClick(d.button('N'), Qt::Key_Enter);
         },
         'O'},
        {"Escape", [](MessageDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 'E'},
        {"window closed", [](MessageDialog& d) { d.close(); }, 'E'},
    };
    for (const auto& c : cases) {
        // Only the OK case needs the "OK" code, because "ONE" shows no K button.
        const char* code = std::string(c.what) == "OK button" ? "OK" : "ONE";
        EXPECT_EQ(answer_with(code, "Continuer ?", [&] { c.act(*dialog); }), c.expected) << c.what;
    }
}

TEST_F(MessageDialogTest, QuitQuestionAnswersYesToTheQuitLetterOnly) {
    const std::string text = "\r\r" + message_text(101);  // "Quitter" holds the quit word
    dialog->prepare("fin", "ON+", text);
    // The "ON+" code together with this text makes the dialog a quit question.
    EXPECT_TRUE(dialog->quit_question());
    struct Case {
        const char* what;
        std::function<void(QWidget*)> act;
        char expected;
    };
    const Case cases[] = {
        {"q", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Q); }, 'O'},
        {"Q", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Q, Qt::ShiftModifier); }, 'O'},
        {"x", [](QWidget* w) { QTest::keyClick(w, Qt::Key_X); }, 'E'},
        {"space on Yes", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Space); }, 'E'},
        {"n", [](QWidget* w) { QTest::keyClick(w, Qt::Key_N); }, 'E'},
        {"Enter", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }, 'O'},
    };
    for (const auto& c : cases) {
        const char a = answer_with("ON+", text, [&] {
            // Focus starts on the Yes button each time, and the key is sent to whichever widget
            // holds focus.
            EXPECT_EQ(QApplication::focusWidget(), dialog->button('O')) << c.what;
            c.act(QApplication::focusWidget());
        });
        EXPECT_EQ(a, c.expected) << c.what;
    }
    // Shift pressed alone before the letter is not an answer.
    dialog->prepare("fin", "ON+", text);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    QTest::keyPress(dialog->button('O'), Qt::Key_Shift);
    EXPECT_TRUE(dialog->isVisible());
    // The dialog is closed so that it does not stay open after the test.
    dialog->close();
}

TEST_F(MessageDialogTest, QuitLetterFollowsTheLanguage) {
    load_language("Hydrale_lng.de.txt");
    const char a = answer_with("ON+", message_text(101),
                               [&] { QTest::keyClick(dialog->button('O'), Qt::Key_B); });
    EXPECT_EQ(a, 'O');
}

TEST_F(MessageDialogTest, AskUserRunsModallyAndInputRowIsReadAfterwards) {
    dialog->label3()->setText("modulo");
    dialog->edit2()->setText("");
    dialog->set_input_row_visible(true);
    // ask_user blocks in a modal loop, so the input is queued on a timer that fires 50 ms later
    // inside that loop. Typing into the field and pressing Return there answers Yes.
    QTimer::singleShot(50, dialog.get(), [this] {
        QTest::keyClicks(dialog->edit2(), "35");
        QTest::keyClick(dialog->edit2(), Qt::Key_Return);
    });
    EXPECT_EQ(dialog->ask_user("Largeur", "OE", "Combien ?"), 'O');
    // The field's text is still there after ask_user returns, so the caller can read it
    // afterwards.
    EXPECT_EQ(dialog->edit2()->text(), "35");
    EXPECT_EQ(dialog->title_label()->text(), "Largeur");
}

}  // namespace
}  // namespace hydrales::test
