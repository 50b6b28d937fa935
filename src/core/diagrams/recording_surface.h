#pragma once
// Surfaces that draw nothing: the recording one lists every call with the state it was made in
// (tests assert on it); the null one only measures text (layouts that need sizes before drawing).
#include <string>
#include <vector>

#include "core/diagrams/plot_surface.h"

namespace hydrales {

/// One drawing call as a recording surface saw it.
struct RecordedCall {
    std::string op;  ///< "line", "polyline", "polygon", "rectangle", "ellipse", "fill_rect",
                     ///< "text", "box_text", "begin_group", "end_group", "path"
    std::vector<Point> points;
    std::string text;
    Pen pen;
    Brush brush;
    Font font;

    /// One line describing the call, e.g. "line 0,0 10,5 pen=#000000/1/solid/copy".
    std::string describe() const;
};

/// Lists every call made on it, in order; draws nothing.
class RecordingSurface : public PlotSurface {
  public:
    RecordingSurface(int width_px, int height_px) : PlotSurface(width_px, height_px) {}

    const std::vector<RecordedCall>& calls() const { return calls_; }
    /// The calls whose op is the one given.
    std::vector<RecordedCall> calls_of(std::string_view op) const;
    /// Every call described, one per line.
    std::string transcript() const;
    void clear() { calls_.clear(); }

    void line_to(int x, int y) override;
    void polyline(std::span<const Point> points) override;
    void polygon(std::span<const Point> points) override;
    void rectangle(int x1, int y1, int x2, int y2) override;
    void ellipse(int x1, int y1, int x2, int y2) override;
    void fill_rect(int x1, int y1, int x2, int y2) override;
    void text_out(int x, int y, std::string_view text) override;
    void draw_text_in_box(int x1, int y1, int x2, int y2, std::string_view text,
                          TextAlign align) override;
    void begin_group(std::string_view name) override;
    void end_group() override;

  protected:
    void draw_path(const Path& path) override;

  private:
    void record(std::string op, std::vector<Point> pts, std::string text = {});
    std::vector<RecordedCall> calls_;
};

/// Draws nothing and measures text with the default estimate.
class NullSurface : public PlotSurface {
  public:
    NullSurface(int width_px, int height_px) : PlotSurface(width_px, height_px) {}
    void text_out(int, int, std::string_view) override {}

  protected:
    void draw_path(const Path&) override {}
};

}  // namespace hydrales
