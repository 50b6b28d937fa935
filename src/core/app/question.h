#pragma once
// The rules of the program's question dialog that do not depend on a screen: which buttons a
// letter code shows, the caption font size, and how a key press answers.
#include <string>
#include <string_view>

namespace hydrales {

/// The buttons a letter code shows, in the dialog's order N, O, E, K.
struct QuestionButtons {
    bool no = false;      ///< 'N'
    bool yes = false;     ///< 'O'
    bool cancel = false;  ///< 'E'
    bool ok = false;      ///< 'K'
    constexpr bool operator==(const QuestionButtons&) const = default;
};

/// The buttons of a code such as "ONE", "ON", "OE", "ON+" or "OK": a button is shown when its
/// letter occurs in the code.
QuestionButtons question_buttons(std::string_view code);

/// The point size of a button caption: 11 below 8 characters, 9 otherwise.
int caption_point_size(std::string_view caption_utf8);

/// The quit word: message 9 without its '&'.
std::string quit_word();
/// The letter that answers Yes in a quit question: the letter after the '&' of message 9, the
/// letter the quit command underlines; 0 when message 9 has no '&'.
char quit_accelerator();
/// Tells whether a question text is a quit question (it holds the quit word).
bool is_quit_question(std::string_view text);

/// The answer to a key press in a quit question: Enter and the accelerator letter (either case)
/// answer 'O', any other key 'E'.
char quit_question_key_answer(char key_letter, bool is_enter, char accelerator);

}  // namespace hydrales
