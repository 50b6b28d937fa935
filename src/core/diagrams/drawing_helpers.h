#pragma once
// Drawing helpers every diagram uses: regular polygons, label texts, the symbol of a group and
// the grey of a colour.
#include <string_view>
#include <vector>

#include "core/diagrams/diagram_scale.h"
#include "core/diagrams/plot_surface.h"

namespace hydrales {

/// Most vertices a regular polygon may have.
inline constexpr int kMaxPolygonVertices = 50;

/// Vertices of a regular n-gon of radius r_px about (cx, cy), pixels with y downwards: vertex k
/// lies at angle k·step + rotation + π/2 + step/2 (step = 2π/n), rounded to the nearest pixel with
/// ties to even. n is limited to 1..50; below 1 gives no vertex.
std::vector<Point> regular_polygon_vertices(int n, int cx, int cy, double r_px, double rotation);

/// Draws a regular n-gon as one filled polygon (pen outline, brush fill).
void drawRegularPolygon(PlotSurface& s, int n, int cx, int cy, double r_px, double rotation);

/// Draws a label: nothing for an empty text. With angle_tenths 0 the text is centred in the box
/// from (x, y) of its own width and the height of "M"; otherwise it is turned by the angle (tenths
/// of a degree, counter-clockwise) about its top-left corner at (x, y), at the height of its first
/// character. The background fills behind the text unless transparent. The brush colour, brush
/// style and pen mode are put back afterwards.
void drawLabelText(PlotSurface& s, int x, int y, PenMode mode, bool transparent, Rgb background,
                   Rgb colour, int angle_tenths, std::string_view text);

/// The look of a group's symbol, as its row of the style table gives it.
struct GroupSymbol {
    int size_logical = 9;       ///< radius, in logical units
    int sides = 0;              ///< below 3 or above 49: a circle
    bool tilted = false;        ///< polygon turned by half a side (π/n)
    bool opaque = true;         ///< copy mode; otherwise mask mode (darkens what is under it)
    int thickness_logical = 2;  ///< outline thickness, in logical units
    bool cross = false;         ///< a cross through the centre
    Rgb fill{255, 255, 255};
    Rgb border{0, 0, 0};

    /// Reads the integer cells strictly ("Taille", "Polyg.", "épais."; IntegerSettingError on a
    /// text that is not an integer) and the check-box cells as set when not blank.
    static GroupSymbol from_cells(std::string_view taille, std::string_view polyg,
                                  std::string_view penche, std::string_view plein,
                                  std::string_view epais, std::string_view croix, Rgb fill,
                                  Rgb border);
};

/// Draws a group's symbol centred at (cx, cy) pixels; the brush colour is then set to the
/// window's background colour.
void draw_group_symbol(PlotSurface& s, const DiagramScale& scale, int cx, int cy,
                       const GroupSymbol& symbol, Rgb background);

/// The grey of a colour: each of R, G and B becomes (R + G + B) div 3.
Rgb greyOf(Rgb c);

/// Sets the font height (in logical units, turned into pixels by the scale), weight and colour,
/// keeping the face; the text is drawn level.
void use_font(PlotSurface& s, const DiagramScale& scale, int size_logical, bool bold, Rgb colour);

/// Draws one straight segment from a to b (pixels) with the current pen.
void draw_segment(PlotSurface& s, Point a, Point b);

}  // namespace hydrales
