#pragma once
// How core talks to the person at the screen without opening a window: the GUI implements these
// interfaces with its dialogs, the command line and the tests with scripted answers.
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace hydrales {

/// Questions and messages for the user.
class UserPrompt {
  public:
    virtual ~UserPrompt() = default;
    /// Asks a question with the buttons of the letter code ("ONE", "ON", "OE", "ON+", "OK");
    /// returns 'O' (Yes or Enter), 'N' (No) or 'E' (Cancel, OK, Escape).
    virtual char ask_user(const std::string& title, const std::string& buttons,
                          const std::string& text, const std::string& no_caption = {},
                          const std::string& yes_caption = {}) = 0;
    /// Shows a message that needs no answer.
    virtual void show_message(const std::string& text) = 0;
    /// Asks the user to pick one of several captioned buttons; returns the index of the one
    /// chosen, or −1 when the box was closed without a choice. The default closes the box.
    virtual int choose(const std::string& title, const std::string& text,
                       const std::vector<std::string>& options) {
        (void)title, (void)text, (void)options;
        return -1;
    }
};

/// Progress reports of long loops and the user's stop request (Escape).
class Progress {
  public:
    virtual ~Progress() = default;
    /// Shows a progress text (the name of the step and the row reached).
    virtual void set_text(const std::string& text) { (void)text; }
    /// Shows how far a loop has come: done of total.
    virtual void set_fraction(long done, long total) { (void)done, (void)total; }
    /// Lets pending events run and tells whether the user asked to stop.
    virtual bool stop_requested() { return false; }
};

/// A prompt that answers from a script of letters and records every question and message; the
/// command line and the tests use it. When the script runs out it answers `fallback`.
class ScriptedPrompt : public UserPrompt {
  public:
    explicit ScriptedPrompt(std::string answers = {}, char fallback = 'O')
        : answers_(answers.begin(), answers.end()), fallback_(fallback) {}
    char ask_user(const std::string& title, const std::string& buttons, const std::string& text,
                  const std::string& no_caption = {}, const std::string& yes_caption = {}) override;
    void show_message(const std::string& text) override;
    /// Answers with the next scripted letter: '1'..'9' pick that option, anything else closes.
    int choose(const std::string& title, const std::string& text,
               const std::vector<std::string>& options) override;

    /// Called with each message and question text (the command line prints them to stderr).
    std::function<void(const std::string&)> echo;
    std::vector<std::string> questions;
    std::vector<std::string> messages;

  private:
    std::deque<char> answers_;
    char fallback_;
};

/// The prompt of the process: the GUI or the command line installs its own at start.
UserPrompt& user_prompt();
/// Installs the process's prompt (nullptr restores the default, which answers Yes and prints
/// messages to stderr).
void set_user_prompt(UserPrompt* prompt);

/// The progress sink of the process (default: silent, never stops).
Progress& progress();
void set_progress(Progress* p);

}  // namespace hydrales
