#pragma once
// The progress panel of long operations (compute pass, imports): it takes the table's place
// while a loop runs, lets pending events run after each step, and carries the Escape stop
// (`f_stop_svp`) that sets StopRequested. It is the GUI's Progress.
#include <QWidget>

#include "core/app/user_prompt.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace hydrales::gui {

class Captions;

class ProgressPanel : public QWidget, public Progress {
    Q_OBJECT
  public:
    explicit ProgressPanel(QWidget* parent = nullptr);

    /// Shows the panel for a long operation and clears StopRequested.
    void begin(const std::string& text);
    /// Hides the panel again (the table shows) and restores the mouse cursor.
    void end();
    /// Tells whether a long operation is running.
    bool running() const { return running_; }

    void set_text(const std::string& text) override;
    void set_fraction(long done, long total) override;
    /// Lets pending events run (that is how Escape arrives) and tells whether to stop.
    bool stop_requested() override;

    /// StopRequested as the long loops read it without running events.
    bool stop_flag() const { return stop_; }
    /// Clears StopRequested (an operation that starts a long loop does it first).
    void clear_stop() { stop_ = false; }

    /// The Escape handler: only while a long operation runs, asks whether to stop; Yes sets
    /// StopRequested, hides the panel and shows the table again.
    void f_stop_svp();

    void bind_captions(Captions& captions);
    QPushButton* stop_button() const { return stop_button_; }

  signals:
    /// The panel was shown (true) or hidden (false): the window swaps it with the table.
    void running_changed(bool running);

  private:
    QLabel* text_;
    QProgressBar* bar_;
    QPushButton* stop_button_;
    bool running_ = false;
    bool stop_ = false;
    bool asking_ = false;
};

/// Shows the progress panel for the life of a scope, even when the operation throws.
class ProgressScope {
  public:
    ProgressScope(ProgressPanel& panel, const std::string& text) : panel_(panel) {
        panel_.begin(text);
    }
    ~ProgressScope() { panel_.end(); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

  private:
    ProgressPanel& panel_;
};

}  // namespace hydrales::gui
