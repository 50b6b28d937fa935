#pragma once
// Floating help: while the option is on, moving the mouse over a control shows its help text
// from the message catalogue in the help panel.
#include <QHash>
#include <QObject>

class QLabel;
class QWidget;

namespace hydrales::gui {

class FloatingHelp : public QObject {
    Q_OBJECT
  public:
    /// Shows the help texts in `panel`.
    explicit FloatingHelp(QLabel* panel, QObject* parent = nullptr);

    /// Gives a control its help text, message `number`.
    void add(QWidget* control, int number);
    /// Turns the floating help on or off (the panel hides when off).
    void set_enabled(bool on);
    bool enabled() const { return enabled_; }
    /// The message number of the text on show, 0 for none.
    int shown() const { return shown_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void show_help(int number);
    QLabel* panel_;
    QHash<QObject*, int> numbers_;
    bool enabled_ = false;
    int shown_ = 0;
};

}  // namespace hydrales::gui
