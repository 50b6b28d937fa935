/*
 * Fills a rectangle with the gradient's bands, each drawn as a full-width strip offset from the
 * rectangle's top; the widget paints this over its whole rect on every paint.
 */
#include "gui/gradient_background.h"

#include <QPainter>

namespace hydrales::gui {

void paint_gradient(QPainter& painter, const QRect& rect, const GradientFill& gradient) {
    for (const GradientBand& b : gradient.bands(rect.height())) {
        if (b.y_bottom <= b.y_top) continue;
        painter.fillRect(
            QRect(rect.left(), rect.top() + b.y_top, rect.width(), b.y_bottom - b.y_top),
            QColor(b.colour.r, b.colour.g, b.colour.b));
    }
}

GradientBackground::GradientBackground(GradientFill gradient, QWidget* parent)
    : QWidget(parent), gradient_(gradient) {
    // Opaque painting tells Qt not to clear the background before paintEvent.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GradientBackground::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint_gradient(p, rect(), gradient_);
}

}  // namespace hydrales::gui
