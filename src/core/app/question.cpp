/*
 * Reads a dialog's button code, sizes captions, and recognises quit questions and the keys that
 * answer them. The quit helpers take message 9 of the catalogue as it is at the moment of each
 * call, so a language change takes effect at once.
 */
#include "core/app/question.h"

#include "core/i18n/message_catalogue.h"
#include "core/text/strings.h"

namespace hydrales {

QuestionButtons question_buttons(std::string_view code) {
    QuestionButtons b;
    // Letters may occur in any order, and other characters, such as the '+' of "ON+", are ignored.
    b.no = code.find('N') != std::string_view::npos;
    b.yes = code.find('O') != std::string_view::npos;
    b.cancel = code.find('E') != std::string_view::npos;
    b.ok = code.find('K') != std::string_view::npos;
    return b;
}

int caption_point_size(std::string_view caption) {
    // Characters, not bytes: "Arrêter" is seven characters.
    std::size_t chars = 0;
    for (unsigned char c : caption)
        if ((c & 0xC0) != 0x80) ++chars;
    return chars < 8 ? 11 : 9;
}

std::string quit_word() {
    return replace_all(message_text(9), "&", "");
}

char quit_accelerator() {
    const std::string m = message_text(9);
    const auto amp = m.find('&');
    // A '&' at the very end has no letter after it and gives 0, just like a message without '&'.
    return amp != std::string::npos && amp + 1 < m.size() ? m[amp + 1] : 0;
}

bool is_quit_question(std::string_view text) {
    const std::string word = quit_word();
    // An empty quit word would be found in every text, so it matches none.
    return !trim_view(word).empty() && text.find(word) != std::string_view::npos;
}

char quit_question_key_answer(char key_letter, bool is_enter, char accelerator) {
    if (is_enter) return 'O';
    // Both letters are lowercased before the comparison, so either case answers Yes; a 0 letter or
    // a 0 accelerator never matches.
    if (accelerator != 0 && key_letter != 0 &&
        lower_latin(std::string(1, key_letter)) == lower_latin(std::string(1, accelerator)))
        return 'O';
    return 'E';
}

}  // namespace hydrales
