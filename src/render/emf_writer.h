#pragma once
// Our own enhanced-metafile (EMF) writer, from the published record layouts: 32-bit
// little-endian records, one drawing pixel per logical unit.
#include <optional>
#include <string>

#include "core/diagrams/plot_surface.h"
#include "render/le_bytes.h"

namespace hydrales {

/// Writes an enhanced metafile of width × height pixels. The header's description holds the
/// creator ("Hydrales") and the picture's title; pen modes become the raster-operation records
/// (copy, mask, xor).
/// Text is measured with Qt's font metrics: a QGuiApplication must exist
/// (ensure_gui_application).
class EmfSurface : public PlotSurface {
  public:
    EmfSurface(int width_px, int height_px, std::string title);

    void line_to(int x, int y) override;
    void polyline(std::span<const Point> points) override;
    void polygon(std::span<const Point> points) override;
    void rectangle(int x1, int y1, int x2, int y2) override;
    void ellipse(int x1, int y1, int x2, int y2) override;
    void fill_rect(int x1, int y1, int x2, int y2) override;
    void text_out(int x, int y, std::string_view text) override;
    int text_width(std::string_view text) const override;
    int text_height(std::string_view text) const override;

    /// Ends the metafile and returns its bytes; the surface takes no drawing afterwards.
    std::string finish();

  protected:
    void draw_path(const Path& path) override;

  private:
    void record(std::uint32_t type, const LeBytes& params);
    void rect_record(std::uint32_t type, int x1, int y1, int x2, int y2);
    void points_record(std::uint32_t type, std::span<const Point> points);
    void use_pen(bool stroke);
    void use_brush(bool fill);
    void use_rop();
    void use_font();
    void select_stock(std::uint32_t stock, int& slot);
    void select_created(int new_slot, int& slot);
    void use_text_background();
    void set_u32_state(std::uint32_t type, std::optional<std::uint32_t>& current,
                       std::uint32_t value);

    LeBytes out_;
    std::uint32_t records_ = 0;
    bool finished_ = false;
    std::optional<Pen> pen_key_;  // nullopt with pen_null_ = no pen selected yet
    bool pen_null_ = false, pen_selected_ = false;
    std::optional<Brush> brush_key_;
    bool brush_selected_ = false;
    std::optional<Font> font_key_;
    int pen_slot_ = 0, brush_slot_ = 0, font_slot_ = 0;
    std::optional<std::uint32_t> rop_, bk_mode_, bk_colour_, text_colour_;
};

}  // namespace hydrales
