#pragma once
// Our own SVG writer: deterministic output (same drawing, same bytes), text kept as text, one
// <g> element per named part of the diagram.
#include <string>
#include <vector>

#include "core/diagrams/plot_surface.h"

namespace hydrales {

/// Writes an SVG document of width × height pixels. Mask mode becomes the multiply blend and xor
/// the difference blend, the nearest a vector picture can hold.
/// Text is measured with Qt's font metrics: a QGuiApplication must exist
/// (ensure_gui_application).
class SvgSurface : public PlotSurface {
  public:
    SvgSurface(int width_px, int height_px, std::string title = {});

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

  protected:
    void draw_path(const Path& path) override;

  private:
    std::string paint(bool stroke, bool fill) const;
    std::string blend() const;
    void add_element(const std::string& element);
    std::string title_;
    std::string body_;
    int depth_ = 0;
    std::vector<std::string> used_ids_;
};

/// Escapes text for XML character data and attribute values.
std::string xml_escape(std::string_view s);

}  // namespace hydrales
