#pragma once
// Our own SVG writer: deterministic output (same drawing, same bytes), text kept as text, one
// <g> element per named part of the diagram.
#include <memory>
#include <string>
#include <vector>

#include "core/diagrams/plot_surface.h"

class QFontMetrics;

namespace hydrales {

/// Writes an SVG document of width × height pixels. Mask mode becomes the multiply blend and xor
/// the difference blend, the nearest a vector picture can hold.
/// Text is measured with Qt's font metrics: a QGuiApplication must exist
/// (ensure_gui_application).
class SvgSurface : public PlotSurface {
  public:
    SvgSurface(int width_px, int height_px, std::string title = {});
    ~SvgSurface() override;

    void line_to(int x, int y) override;
    void rectangle(int x1, int y1, int x2, int y2) override;
    void ellipse(int x1, int y1, int x2, int y2) override;
    void fill_rect(int x1, int y1, int x2, int y2) override;
    void text_out(int x, int y, std::string_view text) override;
    int text_width(std::string_view text) const override;
    int text_height(std::string_view text) const override;
    void begin_group(std::string_view name) override;
    void end_group() override;

    /// The whole document, with every open part closed.
    std::string document() const;
    /// The whole document as document() gives it, releasing the surface's copy; nothing may be
    /// drawn afterwards.
    std::string finish();

  protected:
    void draw_path(const Path& path) override;

  private:
    std::string paint(bool stroke, bool fill) const;
    void put_paint(bool stroke, bool fill);
    std::string blend() const;
    void add_element(const std::string& element);
    void open_element();
    void put_int(int v);
    const QFontMetrics& metrics() const;
    std::string header() const;
    std::string footer() const;
    std::string title_;
    std::string body_;
    int depth_ = 0;
    std::vector<std::string> used_ids_;
    mutable Font metrics_font_;
    mutable std::unique_ptr<QFontMetrics> metrics_;
};

/// Escapes text for XML character data and attribute values.
std::string xml_escape(std::string_view s);

}  // namespace hydrales
