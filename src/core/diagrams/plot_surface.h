#pragma once
// The drawing target of every diagram: a size in pixels, a pen, a brush and a font, and the
// drawing operations a diagram layout needs. Screen, printer and every picture format implement
// it; a layout is written once against this interface.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/table/colour.h"

namespace hydrales {

/// A point in pixels, y downwards.
struct Point {
    int x = 0, y = 0;
    constexpr bool operator==(const Point&) const = default;
};

/// How the pen's line is drawn.
enum class PenStyle { Solid, Dotted, Dashed };

/// How the pen and brush colours combine with what is already on the surface: copy replaces,
/// mask keeps the bitwise AND (darkens, never lightens; white leaves the surface as it was), xor
/// inverts where drawn twice.
enum class PenMode { Copy, Mask, Xor };

/// Whether shapes are filled.
enum class BrushStyle { Solid, Clear };

/// Horizontal placement of a one-line text in a box.
enum class TextAlign { Centre, Right };

/// The pen: colour, width in pixels, style and mode.
struct Pen {
    Rgb colour{0, 0, 0};
    int width = 1;  ///< in pixels; 0 draws as 1
    PenStyle style = PenStyle::Solid;
    PenMode mode = PenMode::Copy;
    bool operator==(const Pen&) const = default;
};

/// The brush: fill colour and style.
struct Brush {
    Rgb colour{255, 255, 255};
    BrushStyle style = BrushStyle::Solid;
    bool operator==(const Brush&) const = default;
};

/// The font: face name, height in pixels, weight, colour, and escapement in tenths of a degree
/// counter-clockwise (0 = horizontal text).
struct Font {
    std::string face = "Arial";
    int height = 12;  ///< in pixels
    bool bold = false;
    Rgb colour{0, 0, 0};
    int angle_tenths = 0;
    bool operator==(const Font&) const = default;
};

/// A run of straight segments in pixels. A closed path is a polygon: outlined with the pen when
/// stroked, filled with the brush when filled and the brush is solid.
struct Path {
    std::vector<Point> points;
    bool closed = false;
    bool stroke = true;
    bool fill = false;
};

/// Abstract drawing target. A back-end implements the two pure calls (path and text) and may
/// measure text and mark named parts; rectangles, ellipses, polygons, lines and text boxes have
/// default versions built on the path call, which a back-end overrides for speed or for a native
/// record.
class PlotSurface {
  public:
    PlotSurface(int width_px, int height_px) : width_(width_px), height_(height_px) {}
    virtual ~PlotSurface() = default;
    PlotSurface(const PlotSurface&) = delete;
    PlotSurface& operator=(const PlotSurface&) = delete;

    /// Width of the target in pixels.
    int width() const { return width_; }
    /// Height of the target in pixels.
    int height() const { return height_; }

    const Pen& pen() const { return pen_; }
    const Brush& brush() const { return brush_; }
    const Font& font() const { return font_; }
    /// Replaces the pen; later drawing uses it.
    virtual void set_pen(const Pen& pen) { pen_ = pen; }
    /// Replaces the brush; later drawing uses it.
    virtual void set_brush(const Brush& brush) { brush_ = brush; }
    /// Replaces the font; later text uses it.
    virtual void set_font(const Font& font) { font_ = font; }

    void set_pen_colour(Rgb c);
    void set_pen_width(int width_px);
    void set_pen_style(PenStyle s);
    void set_pen_mode(PenMode m);
    void set_brush_colour(Rgb c);
    void set_brush_style(BrushStyle s);
    void set_font_colour(Rgb c);

    /// Moves the current point without drawing.
    void move_to(int x, int y) { current_ = {x, y}; }
    /// Draws a pen line from the current point to (x, y), which becomes the current point.
    virtual void line_to(int x, int y);
    /// Current point of move_to / line_to.
    Point current_point() const { return current_; }

    /// Draws an open polyline with the pen.
    virtual void polyline(std::span<const Point> points);
    /// Draws a closed polygon: pen outline, brush fill.
    virtual void polygon(std::span<const Point> points);
    /// Draws the rectangle with corners (x1, y1) and (x2, y2): pen outline, brush fill.
    virtual void rectangle(int x1, int y1, int x2, int y2);
    /// Draws the ellipse inscribed in the box: pen outline, brush fill.
    virtual void ellipse(int x1, int y1, int x2, int y2);
    /// Fills the rectangle with the brush only.
    virtual void fill_rect(int x1, int y1, int x2, int y2);

    /// Draws text in the current font with its top-left corner at (x, y); a font with an
    /// escapement turns the text about that corner.
    virtual void text_out(int x, int y, std::string_view text) = 0;
    /// Draws one line of text centred or right-aligned in the box, vertically centred.
    virtual void draw_text_in_box(int x1, int y1, int x2, int y2, std::string_view text,
                                  TextAlign align);
    /// Draws text turned by angle_tenths (tenths of a degree, counter-clockwise) with its
    /// reference corner at (x, y), in the current face and height, bold kept.
    void rotated_text(int x, int y, int angle_tenths, std::string_view text);

    /// Width of text in the current font, in pixels. The default estimates it from the height.
    virtual int text_width(std::string_view text) const;
    /// Height of text in the current font, in pixels. The default is the font height.
    virtual int text_height(std::string_view text) const;

    /// Colour under a pixel, where the target can read it back (the screen image).
    virtual std::optional<Rgb> read_pixel(int x, int y) const;

    /// Opens a named part of the picture (a sub-diagram, the legend); parts nest.
    virtual void begin_group(std::string_view name) { (void)name; }
    /// Closes the last part opened.
    virtual void end_group() {}

  protected:
    /// Draws a path with the current pen and brush: the one drawing call a back-end must give.
    virtual void draw_path(const Path& path) = 0;

  private:
    int width_, height_;
    Pen pen_;
    Brush brush_;
    Font font_;
    Point current_;
};

/// Saves the pen, brush and font of a surface and puts them back when it goes out of scope.
class SurfaceStateGuard {
  public:
    explicit SurfaceStateGuard(PlotSurface& s)
        : surface_(s), pen_(s.pen()), brush_(s.brush()), font_(s.font()) {}
    ~SurfaceStateGuard() {
        surface_.set_pen(pen_);
        surface_.set_brush(brush_);
        surface_.set_font(font_);
    }
    SurfaceStateGuard(const SurfaceStateGuard&) = delete;
    SurfaceStateGuard& operator=(const SurfaceStateGuard&) = delete;

  private:
    PlotSurface& surface_;
    Pen pen_;
    Brush brush_;
    Font font_;
};

/// Points of an ellipse inscribed in a box, for back-ends without a native ellipse.
std::vector<Point> ellipse_points(int x1, int y1, int x2, int y2);

/// Short text of a colour, "#rrggbb".
std::string hex_colour(Rgb c);

/// Name of a pen style, mode or brush style, for recordings and messages.
const char* name_of(PenStyle s);
const char* name_of(PenMode m);
const char* name_of(BrushStyle s);

}  // namespace hydrales
