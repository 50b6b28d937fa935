#pragma once
// Our own plain (Windows) metafile writer with the placeable header, from the published record
// layouts: 16-bit little-endian records, one drawing pixel per logical unit.
#include <optional>
#include <string>
#include <vector>

#include "core/diagrams/plot_surface.h"
#include "render/le_bytes.h"

namespace hydrales {

/// Writes a placeable metafile of width × height pixels (96 units to the inch). A comment
/// record holds the creator ("Hydrales") and the picture's title; pen modes become the
/// raster-operation records (copy, mask, xor). Coordinates are limited to 16 bits.
/// Text is measured with Qt's font metrics: a QGuiApplication must exist
/// (ensure_gui_application).
class WmfSurface : public PlotSurface {
  public:
    WmfSurface(int width_px, int height_px, std::string title);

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
    void record(std::uint16_t function, const LeBytes& params);
    void box_record(std::uint16_t function, int x1, int y1, int x2, int y2);
    void points_record(std::uint16_t function, std::span<const Point> points);
    int create_object(std::uint16_t function, const LeBytes& params);
    void replace_selected(int& slot, int new_slot);
    void use_pen(bool stroke);
    void use_brush(bool fill);
    void use_rop();
    void use_font();
    void set_u16_state(std::uint16_t function, std::optional<std::uint32_t>& current,
                       std::uint16_t value);
    void set_colour_state(std::uint16_t function, std::optional<std::uint32_t>& current, Rgb value);

    LeBytes body_;
    std::uint32_t max_record_words_ = 0;
    bool finished_ = false;
    int width_px_, height_px_;
    std::vector<bool> objects_;  // object table: true = slot in use
    std::size_t max_objects_ = 0;
    std::optional<Pen> pen_key_;
    bool pen_null_ = false;
    std::optional<Brush> brush_key_;
    std::optional<Font> font_key_;
    int pen_slot_ = -1, brush_slot_ = -1, font_slot_ = -1;
    std::optional<std::uint32_t> rop_, bk_mode_, bk_colour_, text_colour_;
};

}  // namespace hydrales
