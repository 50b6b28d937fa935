#pragma once
// What every diagram render shares: the render mode letter, the common start (scale, white
// background, default pen and font, screen frame) and the strict reading of the integer settings
// of the diagram windows, whose failure ends the render where it happened.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/diagrams/diagram_scale.h"
#include "core/diagrams/plot_surface.h"

namespace hydrales {

/// Where a render goes: 'E' the screen, 'P' the printer page, 'C' a picture for the clipboard,
/// 'F' a picture for a file.
enum class RenderMode : char { Screen = 'E', Printer = 'P', Clipboard = 'C', File = 'F' };

/// The mode of a letter, or nothing for any other letter.
std::optional<RenderMode> render_mode_from_letter(char letter);

/// An integer setting of a diagram window holds a text that is not an integer.
class IntegerSettingError : public std::runtime_error {
  public:
    explicit IntegerSettingError(std::string_view text);
    /// The text of the setting as it was read.
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

/// Reads an integer setting strictly: optional leading blanks, an optional sign and decimal
/// digits, within the range of int; anything else (an empty text included) throws
/// IntegerSettingError with the message "'<text>' n'est pas une valeur entière correcte".
int strict_integer(std::string_view text);

/// How a diagram starts its render.
struct RenderStartOptions {
    std::string font_face = "Arial";  ///< the face chosen with the window's font button
    bool fill_background = true;      ///< false where a diagram keeps a transparent background
    bool uses_print_offset = false;   ///< the layouts that move down for the printer page
};

/// Logical y offset of a layout on the printer page.
inline constexpr int kPrintOffsetLogical = 150;

/// Common start of a render: sets the scale to the target's size, fills the target white, sets
/// a black solid pen of width 1 in mask mode, a white solid brush and a black font of the chosen
/// face, and on the screen draws a black frame round the drawing. Returns the logical print
/// offset (150 in printer mode for the layouts that use it, else 0).
int begin_render(PlotSurface& s, DiagramScale& scale, RenderMode mode,
                 const RenderStartOptions& options = {});

/// The outcome of a render: empty error when it ran to its end.
struct RenderOutcome {
    bool completed = true;
    std::string error;  ///< the message shown when an integer setting stopped the render
};

/// Runs a render, stopping it at a malformed integer setting; what was drawn before stays on the
/// surface and the message is returned for the caller to show.
RenderOutcome run_render(const std::function<void()>& render);

}  // namespace hydrales
