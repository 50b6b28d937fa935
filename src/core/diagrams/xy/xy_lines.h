#pragma once
// The reference lines of the XY diagram: the end points of a line y = a·x + b inside the plot
// frame (the regression line, the meteoric water line), the caption angles and the equations
// of the line table and of the segment drawn with the mouse.
#include <optional>
#include <string>
#include <string_view>

#include "core/diagrams/diagram_settings.h"
#include "core/diagrams/xy/xy_axes.h"

namespace hydrales {

/// Columns of the line table.
namespace xy_line {
inline constexpr int kNumber = 0, kColour = 1, kWidth = 2, kActive = 3, kText = 4, kAngle = 5,
                     kX1 = 6, kY1 = 7, kX2 = 8, kY2 = 9, kXt = 10, kYt = 11;
/// Row of the regression line and of the meteoric (or y = a·x + b) line.
inline constexpr int kRegressionRow = 5, kMeteoricRow = 6;
}  // namespace xy_line

/// The two ends of a segment, in data units.
struct XyLineEnds {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

/// The part of the line y = a·x + b that lies inside the axis limits, from its left end to its
/// right end; nothing when the line misses the frame (a level line above or below it, say).
std::optional<XyLineEnds> line_in_frame(double a, double b, const XyAxisTable& axes);

/// Writes the ends of y = a·x + b inside the frame into a row of the line table (as shortest
/// texts). A line that misses the frame keeps its ends at the two limits of X, which the drawing
/// leaves out. Returns whether the line crosses the frame.
bool set_line_through_frame(XyLineTable& lines, int row, double a, double b,
                            const XyAxisTable& axes);

/// Tells whether a row is drawn ("?" holds "x").
bool line_active(const XyLineTable& lines, int row);
/// The ends of a row, in data units.
XyLineEnds line_ends(const XyLineTable& lines, int row);
/// Tells whether a segment lies wholly outside the axis limits on one side.
bool segment_misses_frame(const XyLineEnds& e, const XyAxisTable& axes);

/// The caption angle of a segment from its ends in logical units (y downwards, so a rising line
/// has a positive angle), rounded to whole degrees; nothing when both ends have the same x.
std::optional<int> caption_angle(double x1, double y1, double x2, double y2);

/// The meteoric-line panel: slope A, intercept B, band half-width and the caption.
struct XyMeteoricLine {
    std::string a = "8";
    std::string b = "10";
    std::string caption = "droite météorique mondiale";
    std::string caption_angle = "45";
    bool show_line = true;  ///< "droite météorique mondiale " / "afficher la droite"
    bool show_text = true;  ///< "Texte"
    Rgb colour{0, 0, 128};
    std::string width = "2";
    std::string band = "0";  ///< half-width of the band, in Y units
    Rgb band_colour{200, 240, 200};
};

/// The caption of the line y = A·x + B in "y = a.x + b" mode: "Y = A x X" then " + B" unless B
/// is "0", then "  +-" and the band unless it is empty or "0". `from_intercept` is the form the
/// intercept field builds: " xxxxx " in place of " x " and no band.
std::string linear_equation_text(std::string_view y_item, std::string_view x_item,
                                 const XyMeteoricLine& m, bool from_intercept = false);

/// The segment the user draws with Shift + click, in logical units.
struct XyMouseSegment {
    bool enabled = false;
    Rgb colour{0, 0, 128};
    int width = 2;
    std::string caption = "y=a.x+b";
    int caption_angle = 45;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int caption_x = 0, caption_y = 0;  ///< no caption while both are 0
};

/// The line through the mouse segment in data units (linear formula of `dataAtPosition`).
struct XySegmentEquation {
    double a = 0, b = 0;
    int angle = 0;
    std::string text;  ///< "y = a . x + b" with 4 significant digits
};
/// The equation of the segment; nothing when its ends have the same x.
std::optional<XySegmentEquation> segment_equation(const XyMouseSegment& s, const XyAxisTable& axes);

}  // namespace hydrales
