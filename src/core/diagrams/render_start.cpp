/*
 * Provides the start that diagram renders share and the strict integer reading whose failure stops
 * a render. begin_render sets the scale from the surface size, then the brush, pen and font, and
 * frames the drawing only on the screen. It returns the printer offset that layouts add to logical
 * y. run_render catches only IntegerSettingError, so any other exception reaches its caller.
 */
#include "core/diagrams/render_start.h"

#include <climits>

namespace hydrales {

std::optional<RenderMode> render_mode_from_letter(char letter) {
    switch (letter) {
        case 'E':
            return RenderMode::Screen;
        case 'P':
            return RenderMode::Printer;
        case 'C':
            return RenderMode::Clipboard;
        case 'F':
            return RenderMode::File;
        default:
            return std::nullopt;
    }
}

IntegerSettingError::IntegerSettingError(std::string_view text)
    : std::runtime_error("'" + std::string(text) + "' n'est pas une valeur entière correcte"),
      text_(text) {}

// Leading spaces and tabs are skipped, but trailing ones are not, so "12 " throws. Digits build up
// in a long long, and reading stops once the value passes INT_MAX+1, the magnitude INT_MIN needs.
// The sign is applied afterwards, and the final check rejects INT_MAX+1 when positive. Examples: "
// -42" gives -42, while "1e3" throws.
int strict_integer(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // An empty text, blanks only or a lone sign leaves no digit to read and throws here.
    if (i == text.size()) throw IntegerSettingError(text);
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') throw IntegerSettingError(text);
        value = value * 10 + (c - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) throw IntegerSettingError(text);
    }
    if (negative) value = -value;
    if (value < INT_MIN || value > INT_MAX) throw IntegerSettingError(text);
    return static_cast<int>(value);
}

int begin_render(PlotSurface& s, DiagramScale& scale, RenderMode mode,
                 const RenderStartOptions& options) {
    scale.set(s.width(), s.height());
    // The brush is set before the fill, so the background is white whatever brush the surface held
    // before.
    s.set_brush(Brush{{255, 255, 255}, BrushStyle::Solid});
    if (options.fill_background) s.fill_rect(0, 0, s.width(), s.height());
    s.set_pen(Pen{{0, 0, 0}, 1, PenStyle::Solid, PenMode::Mask});
    Font f = s.font();
    f.face = options.font_face;
    f.colour = {0, 0, 0};
    f.angle_tenths = 0;
    s.set_font(f);
    if (mode == RenderMode::Screen) {
        // The frame is a rectangle of (0,0)-(1000, fromPixels(H)) logical units; the white brush
        // inside leaves the fresh background as it is.
        s.rectangle(0, 0, scale.toPixels(1000), scale.toPixels(scale.fromPixels(s.height())));
    }
    // The offset is non-zero only when the options ask for it and the mode is Printer.
    return options.uses_print_offset && mode == RenderMode::Printer ? kPrintOffsetLogical : 0;
}

// A default RenderOutcome means the render completed with no error.
RenderOutcome run_render(const std::function<void()>& render) {
    try {
        render();
    } catch (const IntegerSettingError& e) {
        return {false, e.what()};
    }
    return {};
}

}  // namespace hydrales
