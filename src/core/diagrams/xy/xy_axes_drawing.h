#pragma once
// Drawing of the two axes of an XY plot (ticks, tick labels and grid) from their geometry.
#include <functional>

#include "core/diagrams/diagram_scale.h"
#include "core/diagrams/plot_surface.h"
#include "core/diagrams/xy/xy_axes.h"

namespace hydrales {

/// The colours of the axes, before the window's colour mode turns them.
struct XyAxisColours {
    Rgb grid{192, 192, 192};  ///< silver
    Rgb axis{192, 192, 192};  ///< silver
    Rgb ticks{255, 0, 0};     ///< red
    Rgb labels{0, 0, 128};    ///< navy
};

/// How the axes are drawn: pen width of the axis lines (pixels), colours, and the colour-mode
/// conversion every colour passes through.
struct XyAxisLook {
    int axis_pen_width_px = 1;
    XyAxisColours colours;
    std::function<Rgb(Rgb)> colour_mode = [](Rgb c) { return c; };
};

/// Draws one axis (line, ticks, labels and grid lines) in the plot frame. Labels are written
/// only when the tick-label font ("taille") is more than 5 pixels high.
void draw_xy_axis(PlotSurface& s, const DiagramScale& scale, const AxisGeometry& g,
                  int label_size_logical, const XyAxisLook& look);

/// Draws both axes of the table; the caller has run `check_axes` and draws only when it passed.
void draw_xy_axes(PlotSurface& s, const DiagramScale& scale, const XyAxisTable& table,
                  const XyAxisScales& scales, const XyAxisLook& look);

}  // namespace hydrales
