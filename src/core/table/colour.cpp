/*
 * Computes a colour's perceived brightness and picks black or white text for a fill by comparing
 * that brightness with 130.
 */
#include "core/table/colour.h"

#include <cmath>

namespace hydrales {

int brightness(Rgb c) {
    const double v = std::sqrt(0.241 * c.r * c.r + 0.691 * c.g * c.g + 0.068 * c.b * c.b);
    return static_cast<int>(std::nearbyint(v));
}

Rgb readable_text_colour(Rgb fill) {
    return brightness(fill) >= 130 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
}

}  // namespace hydrales
