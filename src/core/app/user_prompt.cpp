/*
 * Keeps one process-wide prompt and one progress object, and offers a prompt that replays scripted
 * answers. While none is installed, user_prompt() gives a default that prints questions and
 * messages to standard error and answers every question 'O'. progress() then gives a
 * default-constructed Progress. The setters store only the raw pointer, so the installed object
 * must live until it is replaced or reset to null.
 */
#include "core/app/user_prompt.h"

#include <iostream>

namespace hydrales {
namespace {

class DefaultPrompt : public UserPrompt {
  public:
    char ask_user(const std::string& title, const std::string&, const std::string& text,
                  const std::string&, const std::string&) override {
        std::cerr << title << '\n' << text << '\n';
        return 'O';
    }
    void show_message(const std::string& text) override { std::cerr << text << '\n'; }
};

DefaultPrompt g_default_prompt;
UserPrompt* g_prompt = nullptr;
Progress g_silent_progress;
Progress* g_progress = nullptr;

}  // namespace

// Every question is recorded. Answers are used first in, first out, and once they run out the
// fallback is returned every time.
char ScriptedPrompt::ask_user(const std::string& title, const std::string&, const std::string& text,
                              const std::string&, const std::string&) {
    questions.push_back(text);
    if (echo) echo(title.empty() ? text : title + "\n" + text);
    if (answers_.empty()) return fallback_;
    const char a = answers_.front();
    answers_.pop_front();
    return a;
}

// The answer '1' picks option 0. Example: '3' with two options, or any non-digit, gives -1.
int ScriptedPrompt::choose(const std::string& title, const std::string& text,
                           const std::vector<std::string>& options) {
    questions.push_back(text);
    if (echo) echo(title.empty() ? text : title + "\n" + text);
    const char a = answers_.empty() ? fallback_ : answers_.front();
    if (!answers_.empty()) answers_.pop_front();
    const int index = a - '1';
    return index >= 0 && index < static_cast<int>(options.size()) ? index : -1;
}

void ScriptedPrompt::show_message(const std::string& text) {
    messages.push_back(text);
    if (echo) echo(text);
}

UserPrompt& user_prompt() {
    return g_prompt ? *g_prompt : g_default_prompt;
}
void set_user_prompt(UserPrompt* prompt) {
    g_prompt = prompt;
}
Progress& progress() {
    return g_progress ? *g_progress : g_silent_progress;
}
void set_progress(Progress* p) {
    g_progress = p;
}

}  // namespace hydrales
