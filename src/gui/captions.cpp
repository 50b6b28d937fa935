/*
 * Keeps a list of bindings from Qt objects to message numbers. Each bind call writes the text at
 * once and records the binding, and assign_all writes every text again. The constructor registers
 * assign_all as a language listener; the destructor removes that listener by its stored id.
 * Targets are held by QPointer, and bindings whose object was destroyed are dropped at the next
 * assignment.
 */
#include "gui/captions.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>

#include "core/i18n/message_catalogue.h"
#include "gui/qt_text.h"

namespace hydrales::gui {

Captions::Captions(QObject* parent) : QObject(parent) {
    listener_ = add_language_listener([this] { assign_all(); });
}

Captions::~Captions() {
    remove_language_listener(listener_);
}

QString Captions::text(int number, Padding pad) {
    // Padding adds plain spaces outside the message, e.g. {2, 1} around "Fichier" gives "  Fichier
    // ".
    return QString(pad.before, QLatin1Char(' ')) + msg(number) +
           QString(pad.after, QLatin1Char(' '));
}

void Captions::bind(QAction* action, int number, Padding pad) {
    bindings_.push_back({action, number, pad, Binding::Action, {}});
    // The text is written at bind time, so a control bound after the last language load does not
    // stay blank until the next one.
    action->setText(text(number, pad));
}

void Captions::bind(QMenu* menu, int number, Padding pad) {
    bindings_.push_back({menu, number, pad, Binding::Menu, {}});
    menu->setTitle(text(number, pad));
}

namespace {

void set_widget_text(QWidget* w, const QString& t) {
    // Check boxes and push buttons are QAbstractButton; any widget that is not a button, label or
    // group box, for example a dialog, gets the text as its window title.
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(t);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(t);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(t);
    else
        w->setWindowTitle(t);
}

}  // namespace

void Captions::bind(QWidget* widget, int number, Padding pad) {
    bindings_.push_back({widget, number, pad, Binding::Widget, {}});
    set_widget_text(widget, text(number, pad));
}

void Captions::bind_hint(QWidget* widget, int number) {
    bindings_.push_back({widget, number, {}, Binding::Hint, {}});
    widget->setToolTip(text(number));
}

void Captions::bind_custom(QObject* owner, std::function<void()> assign) {
    // The function runs once at once, then at every assignment while its owner lives; number is
    // left at 0 because the function reads its own texts.
    assign();
    bindings_.push_back({owner, 0, {}, Binding::Custom, std::move(assign)});
}

void Captions::assign_all() {
    // Pruning first means the static_casts below act only on live objects of the kind recorded at
    // bind time.
    std::erase_if(bindings_, [](const Binding& b) { return b.target.isNull(); });
    for (const auto& b : bindings_) {
        QObject* o = b.target.data();
        switch (b.kind) {
            case Binding::Action:
                static_cast<QAction*>(o)->setText(text(b.number, b.pad));
                break;
            case Binding::Menu:
                static_cast<QMenu*>(o)->setTitle(text(b.number, b.pad));
                break;
            case Binding::Widget:
                set_widget_text(static_cast<QWidget*>(o), text(b.number, b.pad));
                break;
            case Binding::Hint:
                static_cast<QWidget*>(o)->setToolTip(text(b.number));
                break;
            case Binding::Custom:
                b.custom();
                break;
        }
    }
    // Emitted after every binding is set, so listeners see a complete set of captions.
    emit assigned();
}

}  // namespace hydrales::gui
