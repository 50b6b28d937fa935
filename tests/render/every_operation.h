#pragma once
// One drawing that uses every operation of the plot surface, with the colours expected at a few
// points, so that each back-end's picture can be checked in the same way.
#include <vector>

#include "core/diagrams/plot_surface.h"

namespace hydrales::test {

inline constexpr int kDrawingWidth = 400;
inline constexpr int kDrawingHeight = 300;

/// Draws lines in the three pen styles and the three pen modes, filled and clear shapes, text,
/// boxed and turned text, a label, a tilted five-sided group symbol with a cross, in named parts.
void draw_every_operation(PlotSurface& s);

/// A point of the drawing and the colour it must show.
struct Probe {
    int x, y;
    Rgb colour;
    const char* what;
};

/// Points inside shapes and on blank paper: every faithful rendering shows these colours.
std::vector<Probe> shape_probes();
/// Points on the lines drawn in copy, mask and xor mode over a cyan band: yellow, green (cyan
/// AND yellow, or multiplied) and magenta (cyan XOR yellow, or their difference).
std::vector<Probe> mode_probes();

}  // namespace hydrales::test
