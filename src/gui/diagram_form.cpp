/*
 * Builds the side-panel controls of a diagram window. Each control is parented to the window,
 * captioned through Captions so its text follows the caption set, and connected so that using it
 * redraws the window. The form object only holds the layout and two references, and the controls
 * talk to the window directly. The free functions read a typed whole number strictly, restoring
 * the last accepted text on refusal, and apply a page format to the shared drawing scale.
 */
#include "gui/diagram_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app/user_prompt.h"
#include "core/diagrams/diagram_settings.h"
#include "core/diagrams/render_start.h"
#include "core/table/cells.h"
#include "gui/captions.h"
#include "gui/diagram_window.h"
#include "gui/qt_text.h"

namespace hydrales::gui {

// On success the box text becomes the new last_good. On refusal (not a strict integer, or below
// minimum, such as "3" with minimum 5) the message is shown, the box gets last_good back and value
// keeps its old content.
bool read_integer_box(QLineEdit* box, int& value, int minimum, QString& last_good) {
    std::string refusal;
    try {
        const int v = strict_integer(ss(box->text()));
        if (v >= minimum) {
            value = v;
            last_good = box->text();
            return true;
        }
        refusal = "'" + ss(box->text().trimmed()) + "' : la valeur doit être au moins " +
                  std::to_string(minimum) + ".";
    } catch (const IntegerSettingError& e) {
        refusal = e.what();
    }
    user_prompt().show_message(refusal);
    box->setText(last_good);
    return false;
}

void apply_page_format(PageFormat format) {
    // The reset comes first, so the base height is the start height and not a zoomed one;
    // page_size derives the width from it.
    reset_shared_diagram_scale();
    DiagramScale& scale = shared_diagram_scale();
    const PageSizePx size = page_size(format, scale.height());
    scale.set(size.width, size.height);
}

DiagramForm::DiagramForm(DiagramWindow& window, QVBoxLayout* side_panel, Captions& captions)
    : w_(window), captions_(captions), form_(new QFormLayout) {
    form_->setVerticalSpacing(2);
    side_panel->addLayout(form_);
}

QLabel* DiagramForm::label(int number) const {
    auto* l = new QLabel(&w_);
    captions_.bind(l, number);
    return l;
}

QLineEdit* DiagramForm::number_box(const QString& text, QString& last) const {
    auto* e = new QLineEdit(text, &w_);
    e->setMaximumWidth(80);
    last = text;
    captions_.bind_hint(e, 1685);
    // Only Enter redraws; typing alone changes nothing until then.
    QObject::connect(e, &QLineEdit::returnPressed, &w_, [w = &w_] { w->redraw(); });
    return e;
}

QComboBox* DiagramForm::choice(std::vector<int> numbers, int current) const {
    auto* c = new QComboBox(&w_);
    // Empty items are made first and then captioned by the bound function. numbers is captured by
    // value, so it outlives this call.
    for (std::size_t i = 0; i < numbers.size(); ++i) c->addItem(QString());
    captions_.bind_custom(c, [c, numbers] {
        for (std::size_t i = 0; i < numbers.size(); ++i)
            c->setItemText(static_cast<int>(i), Captions::text(numbers[i]));
    });
    c->setCurrentIndex(current);
    QObject::connect(c, &QComboBox::activated, &w_, [w = &w_] { w->redraw(); });
    return c;
}

QCheckBox* DiagramForm::check(int number, bool on) const {
    auto* b = new QCheckBox(&w_);
    captions_.bind(b, number);
    b->setChecked(on);
    QObject::connect(b, &QCheckBox::clicked, &w_, [w = &w_] { w->redraw(); });
    return b;
}

QComboBox* DiagramForm::page_format(PageFormat& format) const {
    auto* c = new QComboBox(&w_);
    c->addItems({QString(), QString()});
    captions_.bind_custom(c, [c] {
        // "A4 " keeps its trailing blank, as the window always wrote it.
        c->setItemText(0, Captions::text(1704) + QLatin1Char(' '));
        c->setItemText(1, Captions::text(1705));
    });
    // format is captured by reference, so the PageFormat passed in must outlive the list. Index 1
    // gives square and any other index gives A4.
    QObject::connect(c, &QComboBox::activated, &w_, [w = &w_, c, &format] {
        format = c->currentIndex() == 1 ? PageFormat::Square : PageFormat::A4;
        apply_page_format(format);
        w->redraw();
    });
    return c;
}

}  // namespace hydrales::gui
