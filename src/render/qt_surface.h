#pragma once
// The Qt painter back-end of PlotSurface: the screen image, the printer page, bitmaps and PDF.
#include <QFont>
#include <QPainter>
#include <memory>
#include <string>

#include "core/diagrams/plot_surface.h"

namespace hydrales {

/// The em size in pixels of a plot font. A plot font's height is the height of its character
/// cell (ascent plus descent, as a text height measures it), not its em: a 25-pixel Arial is an
/// em of about 22 pixels, so that a label set to the height of a measured text comes out the
/// same size again.
int qt_em_pixels(const Font& f);
/// The Qt font of a plot font, its pixel size the em of the font's cell height.
QFont to_qfont(const Font& f);
/// Width in pixels of text in a font, as Qt lays it out.
int qt_text_width(const Font& f, std::string_view text);
/// Line height in pixels of a font, as Qt lays it out.
int qt_text_height(const Font& f);
/// Ascent in pixels of a font (top of the text to its baseline).
int qt_text_ascent(const Font& f);

/// Draws through a QPainter. On a raster target (an image) the mask and xor pen modes are the
/// bitwise raster operations; on a vector target (PDF, printer) they become the nearest blends:
/// multiply for mask, difference for xor.
class QtPainterSurface : public PlotSurface {
  public:
    /// Draws on painter, whose device is width × height pixels; raster tells whether the device
    /// is an image (raster operations available, read_pixel works when image is given).
    QtPainterSurface(QPainter& painter, int width_px, int height_px, bool raster,
                     const QImage* image = nullptr);
    ~QtPainterSurface() override;

    /// Whether a shape drawn again with the same size, pen and brush is copied from the pixels
    /// its first drawings left (on when the painter draws on `image` without transform or clip).
    /// The picture is the same either way; a diagram of thousands of group symbols and circles
    /// is drawn many times faster.
    void set_shape_reuse(bool on) { reuse_ = on; }

    void ellipse(int x1, int y1, int x2, int y2) override;
    void rectangle(int x1, int y1, int x2, int y2) override;
    void fill_rect(int x1, int y1, int x2, int y2) override;
    void text_out(int x, int y, std::string_view text) override;
    int text_width(std::string_view text) const override;
    int text_height(std::string_view text) const override;
    std::optional<Rgb> read_pixel(int x, int y) const override;

  protected:
    void draw_path(const Path& path) override;

  private:
    class ShapeStamps;
    void apply(bool stroke, bool fill);
    void apply_to(QPainter& p, bool stroke, bool fill) const;
    void apply_mode(QPainter& p, PenMode m) const;
    bool can_reuse_shapes() const;
    qsizetype stride() const;
    const QFont& qfont() const;
    QPainter& p_;
    bool raster_;
    const QImage* image_;
    bool reuse_ = true;
    std::unique_ptr<ShapeStamps> stamps_;
    std::string key_;
    mutable Font font_key_;
    mutable std::unique_ptr<QFont> qfont_;
};

}  // namespace hydrales
