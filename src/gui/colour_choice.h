#pragma once
// Colours chosen by the user: the colour dialog on a starting colour, and the swatch buttons
// that show a colour.
#include <optional>

#include "core/table/colour.h"

class QPushButton;
class QWidget;

namespace hydrales::gui {

/// The colour dialog opened on `initial`; nothing when the user cancels.
std::optional<Rgb> choose_colour(QWidget* parent, Rgb initial);

/// Paints a colour swatch button in its colour.
void paint_swatch(QPushButton* swatch, Rgb colour);

}  // namespace hydrales::gui
