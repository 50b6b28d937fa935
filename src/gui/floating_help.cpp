/*
 * Shows a control's catalogue help text in one shared label when the mouse enters that control,
 * but only while enabled. add maps the control to its message number and filters its events;
 * eventFilter turns an Enter into show_help, which fills the label and records the number.
 */
#include "gui/floating_help.h"

#include <QEvent>
#include <QLabel>
#include <QWidget>

#include "gui/qt_text.h"

namespace hydrales::gui {

FloatingHelp::FloatingHelp(QLabel* panel, QObject* parent) : QObject(parent), panel_(panel) {
    panel_->hide();
}

void FloatingHelp::add(QWidget* control, int number) {
    numbers_.insert(control, number);
    control->installEventFilter(this);
    // Removing destroyed controls keeps stale pointers out of the map.
    connect(control, &QObject::destroyed, this, [this](QObject* o) { numbers_.remove(o); });
}

void FloatingHelp::set_enabled(bool on) {
    enabled_ = on;
    if (!on) {
        shown_ = 0;
        panel_->hide();
    }
}

bool FloatingHelp::eventFilter(QObject* watched, QEvent* event) {
    if (enabled_ && event->type() == QEvent::Enter) {
        const auto it = numbers_.constFind(watched);
        if (it != numbers_.constEnd()) show_help(it.value());
    }
    return QObject::eventFilter(watched, event);
}

void FloatingHelp::show_help(int number) {
    shown_ = number;
    panel_->setText(msg(number));
    panel_->show();
}

}  // namespace hydrales::gui
