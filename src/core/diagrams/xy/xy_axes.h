#pragma once
// The axis machinery of the XY plots: the axis table, the mapping between data values and the
// plot frame on linear and logarithmic axes, the checks made before a drawing, the ticks of both
// kinds of axis and the automatic limits ("Zoom tout") with the step rule.
//
// Positions are logical units of the diagram (1000 across the drawing width, y downwards). The
// plot frame runs from x = 100 to 900 and from y = 900 (bottom) to 100 (top).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/table/text_grid.h"

namespace hydrales {

/// The two axes, numbered as the rows of the axis table.
enum class XyAxis { X = 1, Y = 2 };

/// The plot frame in logical units.
inline constexpr int kFrameLeft = 100;
inline constexpr int kFrameBottom = 900;
inline constexpr int kFrameSize = 800;

/// The most ticks one axis draws; a step so small that it would need more is cut there, so a
/// typed step can never make a drawing run without end.
inline constexpr int kMaxAxisTicks = 10000;

/// Limits, steps and label settings of the two axes: a 9-column, 3-row text grid whose row 0
/// holds the headers "", "mini", "maxi", "pas", "déb pas", "minLU", "maxLU", "taille", "modulo"
/// and rows 1 and 2 the X and Y axes; cells are read with `cell_number`. The dataset file
/// stores it as it is.
class XyAxisTable : public TextGrid {
  public:
    enum Column { kName = 0, kMini, kMaxi, kPas, kDebPas, kMinLU, kMaxLU, kTaille, kModulo };
    static constexpr int kColumns = 9;
    static constexpr int kRows = 3;

    /// A table with the headers and the default limits (X 1..1070 step 100, Y −7..108 step 10).
    XyAxisTable();

    using TextGrid::cell;
    using TextGrid::set_cell;
    const std::string& cell(XyAxis axis, Column col) const { return cell(row_of(axis), col); }
    void set_cell(XyAxis axis, Column col, std::string text) {
        set_cell(row_of(axis), col, std::move(text));
    }
    /// The cell of an axis read as a number (0 when it does not read as one).
    double number(XyAxis axis, Column col) const;
    /// The cell of an axis read as a number and cut to an integer within ±1e9 (0 when it does
    /// not read as a finite number): label sizes and the label modulo.
    int integer(XyAxis axis, Column col) const;
    /// Writes a number into a cell as its shortest text, with the system decimal separator.
    void set_number(XyAxis axis, Column col, double value);

    /// Replaces a negative "pas" by its absolute value (done when the user leaves the table).
    void make_steps_positive();

    static constexpr int row_of(XyAxis axis) { return static_cast<int>(axis); }
    bool operator==(const XyAxisTable&) const = default;
};

/// Which axes are logarithmic ("Log." of the XY window).
struct XyAxisScales {
    bool log_x = false;
    bool log_y = false;
    bool is_log(XyAxis axis) const { return axis == XyAxis::X ? log_x : log_y; }
};

/// Places a data value on an axis: the logical x of an X value, the logical y of a Y value.
/// A logarithmic axis places values ≤ 0 (and any value of an axis with a limit ≤ 0 or with equal
/// limits) on its origin edge; positions are kept within ±1e9 so that they stay integers.
int plotPosition(const XyAxisTable& table, const XyAxisScales& scales, XyAxis axis, double value);

/// A data point.
struct XyValue {
    double x = 0;
    double y = 0;
};

/// Reads the data values under a logical position: the inverse of `plotPosition` on each axis,
/// linear or logarithmic by the axis setting.
XyValue dataAtPosition(const XyAxisTable& table, const XyAxisScales& scales, double px, double py);

/// A message of the axis checks as its pieces: catalogue numbers (positive entries of
/// `numbers`) interleaved with literal text, so that any language can put it together.
struct AxisMessage {
    struct Piece {
        int number = 0;    ///< catalogue message number, 0 for a literal
        std::string text;  ///< the literal when number is 0
    };
    std::vector<Piece> pieces;
    /// Puts the message together with the catalogue texts given by `lookup`.
    std::string compose(const std::function<std::string(int)>& lookup) const;
};

/// The outcome of the checks made before a drawing.
struct AxisCheck {
    bool draw = true;     ///< false: nothing is drawn this time
    bool redraw = false;  ///< true: the limits were repaired and the diagram is drawn again
    std::vector<AxisMessage> messages;
};

/// Runs the checks made before each drawing, in the order the user sees their messages:
/// a logarithmic axis with a lower limit ≤ 0 is repaired to (|maxi| / 100, |maxi|) with a
/// message; a step ≤ 0 stops the drawing with a message. Limits that no repair can make
/// drawable (a logarithmic axis with equal limits or reaching below 1e-8, a non-finite limit)
/// are refused with a message and the axis row takes back the values of `accepted`, the last
/// table that was drawn; the same holds for a step ≤ 0 when `accepted` has a positive one.
/// When the table passes, the caller keeps it as its new `accepted` table.
AxisCheck check_axes(XyAxisTable& table, const XyAxisScales& scales, const XyAxisTable& accepted);

/// The tick origin of an axis: "déb pas" moved down by whole steps until it is not above the
/// axis minimum (computed with floor, never by a loop over steps).
double tick_origin(const XyAxisTable& table, XyAxis axis);

/// What a drawn element of an axis is, which decides its colour and length at drawing time.
enum class AxisMark {
    kMajorTick,    ///< tick colour, 10 units long, with a label
    kMinorTick,    ///< tick colour, 5 units long
    kClosingTick,  ///< last tick of a logarithmic axis at its maximum, grid colour
};

/// One tick of an axis.
struct AxisTick {
    double value = 0;
    int position = 0;  ///< logical x (X axis) or y (Y axis)
    AxisMark mark = AxisMark::kMajorTick;
    bool grid = true;         ///< a grid line crosses the frame here
    bool major_grid = false;  ///< logarithmic decades: the grid line is dark grey
    bool label = false;       ///< the value is written beside the tick
    std::string label_text;   ///< the value as written (system decimal separator)
};

/// The ticks, grid lines and labels of one axis, in logical units.
struct AxisGeometry {
    XyAxis axis = XyAxis::X;
    bool logarithmic = false;
    double min = 0, max = 0;
    int min_position = 0, max_position = 0;
    std::string min_label, max_label;  ///< end labels (a log axis writes only the minimum)
    std::vector<AxisTick> ticks;
    bool truncated = false;  ///< more than `kMaxAxisTicks` ticks would have been needed
};

/// Computes the ticks and labels of an axis from the table (after `check_axes` passed).
AxisGeometry axis_geometry(const XyAxisTable& table, const XyAxisScales& scales, XyAxis axis);

/// The leading power of ten of v with its sign: 1070 → 1000, 5 → 1, 0.05 → 0.01, 0.1 → 0.1,
/// −12 → −10; 0 for 0.
double leadingPowerOfTen(double v);

/// The first digit 1–9 of v written as text, plus 1 when v is negative; 0 when there is none.
int leadingDigit(double v);

/// What "Zoom tout" achieved.
enum class FitOutcome {
    kFitted,        ///< both axes received new limits and steps
    kNothingFound,  ///< no plotted range to fit: the limits are kept
};

/// "Zoom tout": rounds the plotted range of each axis ("minLU", "maxLU") outwards to one
/// significant digit, a non-negative lower limit becoming 0, and sets a step of a tenth of the
/// span from tick origin 0. `redraw` is called first (to refresh "minLU"/"maxLU") when the
/// limits and steps allow a drawing, and again after the fit. A range that rounds to nothing
/// (all data within ±1e-5) takes the data's own limits; an axis with no plotted range keeps
/// its limits and the result says so.
FitOutcome fitAll(XyAxisTable& table, bool x_chosen, bool y_chosen,
                  const std::function<void()>& redraw);

/// The step rule applied when the user confirms a new maximum: when the span holds more than
/// 10 or fewer than 2 steps, the step becomes a tenth of the span rounded to one significant
/// digit. Returns whether the step changed; an empty span leaves it alone.
bool apply_step_rule(XyAxisTable& table, XyAxis axis);

}  // namespace hydrales
