/*
 * Draws a fixed-size frameless start-up window centred on the primary screen's usable area, with
 * the program name and version painted on a plain background; it deletes itself once closed.
 */
#include "gui/splash_screen.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace hydrales::gui {

SplashScreen::SplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    // Mouse tracking delivers move events without a button held, so merely passing the pointer
    // over it closes it.
    setMouseTracking(true);
    resize(420, 200);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void SplashScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(213, 189, 117));
    p.setPen(QColor(60, 40, 10));
    QFont f = font();
    f.setPointSize(28);
    f.setBold(true);
    p.setFont(f);
    // The name is centred in the area above the bottom 50 pixels, and the version line in the area
    // below the top 90.
    p.drawText(rect().adjusted(0, 0, 0, -50), Qt::AlignCenter, QStringLiteral("Hydrales"));
    f.setPointSize(11);
    f.setBold(false);
    p.setFont(f);
    p.drawText(rect().adjusted(0, 90, 0, 0), Qt::AlignCenter,
               QStringLiteral("Hydrochimie hydrales  " HYDRALES_VERSION));
}

void SplashScreen::mouseMoveEvent(QMouseEvent*) {
    close();
}

}  // namespace hydrales::gui
