#pragma once
// Logical units of every diagram: x from 0 to 1000 across the drawing width, y downwards with the
// same factor. Pixel values come from integer arithmetic that truncates towards zero.

namespace hydrales {

/// The drawing size in pixels that all diagram windows share, and the conversions between
/// logical units (thousandths of the drawing width) and pixels.
class DiagramScale {
  public:
    static constexpr int kMaxZoomPx = 2500;  ///< a zoom in past this is refused
    static constexpr int kMinZoomPx = 150;   ///< a zoom out from this or below is refused

    DiagramScale() = default;
    DiagramScale(int width_px, int height_px) : width_(width_px), height_(height_px) {}

    /// The start value for a screen of the given height: both sides screen height · 27 div 30.
    static DiagramScale start_value(int screen_height_px);

    int width() const { return width_; }
    int height() const { return height_; }
    void set(int width_px, int height_px) {
        width_ = width_px;
        height_ = height_px;
    }

    /// Pixels of a length in logical units: u · W div 1000, truncated towards zero.
    int toPixels(long long logical) const;
    /// Logical units of a length in pixels: p · 1000 div W, truncated; 0 when W is 0.
    int fromPixels(long long pixels) const;

    /// Enlarges both sides by 12/10; refused (returns false, nothing changes) when either would
    /// pass 2500 pixels.
    bool zoom_in();
    /// Reduces both sides by 10/12; refused (returns false) when W is 150 pixels or less.
    bool zoom_out();
    /// Makes the pair square on its larger side, as the symbol diagrams open.
    void make_square();

    bool operator==(const DiagramScale&) const = default;

  private:
    int width_ = 0, height_ = 0;
};

}  // namespace hydrales
