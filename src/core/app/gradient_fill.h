#pragma once
// The two-colour background of the program's windows: a vertical gradient in 256 bands.
#include <vector>

#include "core/table/colour.h"

namespace hydrales {

/// One horizontal band of the gradient, from y_top (included) to y_bottom (excluded), in pixels.
struct GradientBand {
    int y_top = 0;
    int y_bottom = 0;
    Rgb colour;
};

/// A vertical gradient from a top colour to a bottom colour.
struct GradientFill {
    Rgb top;
    Rgb bottom;

    /// The number of bands the gradient is drawn with, whatever the height.
    static constexpr int kBands = 256;

    /// The 256 bands covering a client area `height_px` high: band i spans i·h/256 to
    /// (i+1)·h/256 and each channel is top + i·(bottom − top)/255, in integer arithmetic.
    std::vector<GradientBand> bands(int height_px) const;
};

}  // namespace hydrales
