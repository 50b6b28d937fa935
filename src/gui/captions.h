#pragma once
// Caption assignment: every caption, hint and menu text of the windows is bound to a message
// number once; `assign_all` sets them all from the catalogue, and runs again after every
// language load and every change of the spreadsheet preference.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace hydrales::gui {

/// Spaces put around a message text on its control.
struct Padding {
    int before = 0;
    int after = 0;
};

class Captions : public QObject {
    Q_OBJECT
  public:
    /// Listens to the language loads of the process for as long as it lives.
    explicit Captions(QObject* parent = nullptr);
    ~Captions() override;

    /// The message text with its padding.
    static QString text(int number, Padding pad = {});

    /// Binds a menu item, menu, button, label, check box or window title to a message.
    void bind(QAction* action, int number, Padding pad = {});
    void bind(QMenu* menu, int number, Padding pad = {});
    /// Buttons, labels, check boxes, group boxes: their text; any other widget: its window title.
    void bind(QWidget* widget, int number, Padding pad = {});
    /// Binds the hint (tool tip) of a widget to a message.
    void bind_hint(QWidget* widget, int number);
    /// A caption made of more than one text (a message and a font name, a group count…): the
    /// function is called at every assignment; it lives as long as `owner`.
    void bind_custom(QObject* owner, std::function<void()> assign);

    /// Assigns every bound caption from the current catalogue.
    void assign_all();

  signals:
    /// Emitted after every assignment.
    void assigned();

  private:
    struct Binding {
        QPointer<QObject> target;
        int number = 0;
        Padding pad;
        enum Kind { Action, Menu, Widget, Hint, Custom } kind = Widget;
        std::function<void()> custom;
    };
    std::vector<Binding> bindings_;
    int listener_ = -1;
};

}  // namespace hydrales::gui
