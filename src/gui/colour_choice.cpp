#include "gui/colour_choice.h"

#include <QColorDialog>
#include <QPushButton>

namespace hydrales::gui {

// Opens the colour dialog on the starting colour; a cancelled dialog gives an invalid colour,
// which becomes nullopt. Channels are 0..255, so they fit in uint8_t.
std::optional<Rgb> choose_colour(QWidget* parent, Rgb initial) {
    const QColor chosen = QColorDialog::getColor(QColor(initial.r, initial.g, initial.b), parent);
    if (!chosen.isValid()) return std::nullopt;
    return Rgb{static_cast<std::uint8_t>(chosen.red()), static_cast<std::uint8_t>(chosen.green()),
               static_cast<std::uint8_t>(chosen.blue())};
}

void paint_swatch(QPushButton* swatch, Rgb c) {
    // This replaces any style sheet the button already had.
    swatch->setStyleSheet(
        QStringLiteral("background-color: rgb(%1, %2, %3);").arg(c.r).arg(c.g).arg(c.b));
}

}  // namespace hydrales::gui
