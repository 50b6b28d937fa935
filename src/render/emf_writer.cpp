#include "render/emf_writer.h"

#include <QString>
#include <algorithm>

#include "render/qt_surface.h"

namespace hydrales {

namespace {
// Record types.
constexpr std::uint32_t kHeader = 1, kPolygon = 3, kPolyline = 4, kEof = 14, kSetMapMode = 17,
                        kSetBkMode = 18, kSetPolyFillMode = 19, kSetRop2 = 20, kSetTextAlign = 22,
                        kSetTextColor = 24, kSetBkColor = 25, kMoveToEx = 27, kSelectObject = 37,
                        kCreatePen = 38, kCreateBrushIndirect = 39, kDeleteObject = 40,
                        kEllipse = 42, kRectangle = 43, kLineTo = 54, kExtCreateFontIndirectW = 82,
                        kExtTextOutW = 84;
// Raster operations of the pen: R2_XORPEN, R2_MASKPEN, R2_COPYPEN.
constexpr std::uint32_t kRopXor = 7, kRopMask = 9, kRopCopy = 13;
constexpr std::uint32_t kPenSolid = 0, kPenDash = 1, kPenDot = 2;
constexpr std::uint32_t kBrushSolid = 0;
// Stock objects: the hollow brush and the empty pen, which every reader knows.
constexpr std::uint32_t kStockNullBrush = 0x80000005, kStockNullPen = 0x80000008;
constexpr std::uint32_t kTransparent = 1, kOpaque = 2;
constexpr std::uint16_t kHandles = 7;  // slot 0 is reserved; pens 1-2, brushes 3-4, fonts 5-6
constexpr std::uint32_t kHeaderSize = 108;

std::uint32_t colorref(Rgb c) {
    return static_cast<std::uint32_t>(c.to_number());
}

std::u16string utf16(std::string_view s) {
    const QString q = QString::fromUtf8(s.data(), static_cast<int>(s.size()));
    return std::u16string(reinterpret_cast<const char16_t*>(q.utf16()), q.size());
}

void put_utf16(LeBytes& b, const std::u16string& s) {
    for (char16_t c : s) b.u16(static_cast<std::uint16_t>(c));
}

// The reference device: 960 pixels a side at 96 pixels to the inch, exactly 254 mm, so that
// readers scale one logical unit to exactly one 96-dpi pixel.
constexpr std::int32_t kRefDevicePx = 960, kRefDeviceMm = 254;
}  // namespace

EmfSurface::EmfSurface(int width_px, int height_px, std::string title)
    : PlotSurface(width_px, height_px) {
    // The description: the creator, a NUL, the picture's title, two NULs.
    std::u16string desc = u"Hydrales " + utf16(HYDRALES_VERSION);
    desc += u'\0';
    desc += utf16(title);
    desc += u'\0';
    desc += u'\0';
    out_.u32(kHeader);
    out_.u32(0);  // size, set below
    out_.i32(0);
    out_.i32(0);
    out_.i32(width_px - 1);
    out_.i32(height_px - 1);
    // Frame in hundredths of a millimetre.
    out_.i32(0);
    out_.i32(0);
    out_.i32(static_cast<std::int32_t>(width_px * 2540LL / 96));
    out_.i32(static_cast<std::int32_t>(height_px * 2540LL / 96));
    out_.u32(0x464D4520);  // " EMF"
    out_.u32(0x00010000);
    out_.u32(0);  // bytes, set by finish
    out_.u32(0);  // records, set by finish
    out_.u16(kHandles);
    out_.u16(0);
    out_.u32(static_cast<std::uint32_t>(desc.size()));
    out_.u32(kHeaderSize);
    out_.u32(0);  // palette entries
    out_.i32(kRefDevicePx);
    out_.i32(kRefDevicePx);
    out_.i32(kRefDeviceMm);
    out_.i32(kRefDeviceMm);
    out_.u32(0);  // pixel format size
    out_.u32(0);  // pixel format offset
    out_.u32(0);  // no OpenGL
    out_.i32(kRefDeviceMm * 1000);
    out_.i32(kRefDeviceMm * 1000);
    put_utf16(out_, desc);
    out_.pad_to(4);
    out_.set_u32(4, static_cast<std::uint32_t>(out_.size()));
    records_ = 1;

    LeBytes p;
    p.u32(1);  // MM_TEXT: one logical unit per pixel, y downwards
    record(kSetMapMode, p);
    LeBytes f;
    f.u32(1);  // ALTERNATE
    record(kSetPolyFillMode, f);
    LeBytes a;
    a.u32(0);  // TA_TOP | TA_LEFT: the reference point is the text's top-left corner
    record(kSetTextAlign, a);
}

void EmfSurface::record(std::uint32_t type, const LeBytes& params) {
    if (finished_) return;
    out_.u32(type);
    out_.u32(static_cast<std::uint32_t>(8 + params.size()));
    out_.bytes(params.str());
    ++records_;
}

void EmfSurface::set_u32_state(std::uint32_t type, std::optional<std::uint32_t>& current,
                               std::uint32_t value) {
    if (current == value) return;
    current = value;
    LeBytes p;
    p.u32(value);
    record(type, p);
}

void EmfSurface::use_rop() {
    const std::uint32_t rop = pen().mode == PenMode::Mask  ? kRopMask
                              : pen().mode == PenMode::Xor ? kRopXor
                                                           : kRopCopy;
    set_u32_state(kSetRop2, rop_, rop);
}

void EmfSurface::use_pen(bool stroke) {
    if (stroke ? (pen_selected_ && !pen_null_ && pen_key_ == pen()) : (pen_selected_ && pen_null_))
        return;
    if (!stroke) {
        select_stock(kStockNullPen, pen_slot_);
    } else {
        // Create the new pen in the free slot, select it, then delete the old one.
        const int slot = pen_slot_ == 1 ? 2 : 1;
        LeBytes p;
        p.u32(static_cast<std::uint32_t>(slot));
        p.u32(pen().style == PenStyle::Dotted   ? kPenDot
              : pen().style == PenStyle::Dashed ? kPenDash
                                                : kPenSolid);
        p.i32(std::max(1, pen().width));
        p.i32(0);
        p.u32(colorref(pen().colour));
        record(kCreatePen, p);
        select_created(slot, pen_slot_);
    }
    pen_selected_ = true;
    pen_null_ = !stroke;
    pen_key_ = pen();
}

void EmfSurface::select_stock(std::uint32_t stock, int& slot) {
    LeBytes s;
    s.u32(stock);
    record(kSelectObject, s);
    if (slot != 0) {
        LeBytes d;
        d.u32(static_cast<std::uint32_t>(slot));
        record(kDeleteObject, d);
    }
    slot = 0;
}

void EmfSurface::select_created(int new_slot, int& slot) {
    LeBytes s;
    s.u32(static_cast<std::uint32_t>(new_slot));
    record(kSelectObject, s);
    if (slot != 0) {
        LeBytes d;
        d.u32(static_cast<std::uint32_t>(slot));
        record(kDeleteObject, d);
    }
    slot = new_slot;
}

void EmfSurface::use_brush(bool fill) {
    Brush want = brush();
    if (!fill) want.style = BrushStyle::Clear;
    if (want.style == BrushStyle::Clear) want.colour = {0, 0, 0};
    if (brush_selected_ && brush_key_ == want) return;
    if (want.style == BrushStyle::Clear) {
        select_stock(kStockNullBrush, brush_slot_);
    } else {
        const int slot = brush_slot_ == 3 ? 4 : 3;
        LeBytes p;
        p.u32(static_cast<std::uint32_t>(slot));
        p.u32(kBrushSolid);
        p.u32(colorref(want.colour));
        p.u32(0);
        record(kCreateBrushIndirect, p);
        select_created(slot, brush_slot_);
    }
    brush_selected_ = true;
    brush_key_ = want;
}

void EmfSurface::use_font() {
    Font key = font();
    key.colour = {0, 0, 0};  // the colour is the text colour record, not part of the font
    if (font_key_ == key) return;
    const int slot = font_slot_ == 5 ? 6 : 5;
    LeBytes p;
    p.u32(static_cast<std::uint32_t>(slot));
    // LogFont: a positive height is the character cell height, in pixels, which is what the
    // layouts' font heights are.
    p.i32(std::max(1, key.height));
    p.i32(0);
    p.i32(key.angle_tenths);  // escapement
    p.i32(key.angle_tenths);  // orientation
    p.i32(key.bold ? 700 : 400);
    p.u8(0);  // italic
    p.u8(0);  // underline
    p.u8(0);  // strike-out
    p.u8(1);  // DEFAULT_CHARSET
    p.u8(7);  // OUT_TT_ONLY_PRECIS: TrueType output for turned text
    p.u8(0);  // CLIP_DEFAULT_PRECIS
    p.u8(2);  // PROOF_QUALITY
    p.u8(0);  // DEFAULT_PITCH | FF_DONTCARE
    std::u16string face = utf16(key.face).substr(0, 31);
    face.resize(32, u'\0');
    put_utf16(p, face);
    // The rest of the panose form of the logical font: full name, style, then zeroed fields.
    p.zeros(64 * 2 + 32 * 2 + 6 * 4 + 10 + 2);
    record(kExtCreateFontIndirectW, p);
    select_created(slot, font_slot_);
    font_key_ = key;
}

void EmfSurface::rect_record(std::uint32_t type, int x1, int y1, int x2, int y2) {
    LeBytes p;
    p.i32(std::min(x1, x2));
    p.i32(std::min(y1, y2));
    p.i32(std::max(x1, x2));
    p.i32(std::max(y1, y2));
    record(type, p);
}

void EmfSurface::points_record(std::uint32_t type, std::span<const Point> points) {
    int l = points[0].x, t = points[0].y, r = l, b = t;
    for (const auto& pt : points) {
        l = std::min(l, pt.x);
        t = std::min(t, pt.y);
        r = std::max(r, pt.x);
        b = std::max(b, pt.y);
    }
    LeBytes p;
    p.i32(l);
    p.i32(t);
    p.i32(r);
    p.i32(b);
    p.u32(static_cast<std::uint32_t>(points.size()));
    for (const auto& pt : points) {
        p.i32(pt.x);
        p.i32(pt.y);
    }
    record(type, p);
}

void EmfSurface::draw_path(const Path& path) {
    if (path.points.empty()) return;
    use_rop();
    use_pen(path.stroke);
    if (path.closed) {
        use_brush(path.fill);
        points_record(kPolygon, path.points);
    } else {
        points_record(kPolyline, path.points);
    }
}

void EmfSurface::line_to(int x, int y) {
    const Point from = current_point();
    move_to(x, y);
    use_rop();
    use_pen(true);
    LeBytes m;
    m.i32(from.x);
    m.i32(from.y);
    record(kMoveToEx, m);
    LeBytes l;
    l.i32(x);
    l.i32(y);
    record(kLineTo, l);
}

void EmfSurface::polyline(std::span<const Point> points) {
    if (points.size() < 2) return;
    draw_path(Path{{points.begin(), points.end()}, false, true, false});
    move_to(points.back().x, points.back().y);
}

void EmfSurface::polygon(std::span<const Point> points) {
    if (points.empty()) return;
    draw_path(Path{{points.begin(), points.end()}, true, true, true});
}

void EmfSurface::rectangle(int x1, int y1, int x2, int y2) {
    use_rop();
    use_pen(true);
    use_brush(true);
    rect_record(kRectangle, x1, y1, x2, y2);
}

void EmfSurface::ellipse(int x1, int y1, int x2, int y2) {
    use_rop();
    use_pen(true);
    use_brush(true);
    rect_record(kEllipse, x1, y1, x2, y2);
}

void EmfSurface::fill_rect(int x1, int y1, int x2, int y2) {
    if (brush().style == BrushStyle::Clear) return;
    use_rop();
    use_pen(false);
    use_brush(true);
    // Without a pen a rectangle stops one pixel short on the right and bottom.
    rect_record(kRectangle, x1, y1, std::max(x1, x2) + 1, std::max(y1, y2) + 1);
}

void EmfSurface::use_text_background() {
    if (brush().style == BrushStyle::Solid) {
        set_u32_state(kSetBkMode, bk_mode_, kOpaque);
        set_u32_state(kSetBkColor, bk_colour_, colorref(brush().colour));
    } else {
        set_u32_state(kSetBkMode, bk_mode_, kTransparent);
    }
}

void EmfSurface::text_out(int x, int y, std::string_view text) {
    if (text.empty()) return;
    use_font();
    set_u32_state(kSetTextColor, text_colour_, colorref(font().colour));
    use_text_background();
    const QString q = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
    const std::u16string s(reinterpret_cast<const char16_t*>(q.utf16()), q.size());
    const int w = text_width(text), h = text_height(text);
    // Advances of each UTF-16 unit, so that every reader spaces the text as we measured it.
    std::vector<std::uint32_t> dx;
    int before = 0;
    for (int i = 1; i <= q.size(); ++i) {
        const int upto = qt_text_width(font(), q.left(i).toStdString());
        dx.push_back(static_cast<std::uint32_t>(std::max(0, upto - before)));
        before = upto;
    }
    constexpr std::uint32_t kFixed =
        8 + 16 + 12 + 40;  // record head, bounds, mode and scales, text
    const std::uint32_t off_string = kFixed;
    const std::uint32_t string_bytes = static_cast<std::uint32_t>((s.size() * 2 + 3) / 4 * 4);
    const std::uint32_t off_dx = off_string + string_bytes;
    LeBytes p;
    p.i32(x);
    p.i32(y);
    p.i32(x + w);
    p.i32(y + h);
    p.u32(1);  // GM_COMPATIBLE
    p.f32(0);
    p.f32(0);
    p.i32(x);
    p.i32(y);
    p.u32(static_cast<std::uint32_t>(s.size()));
    p.u32(off_string);
    p.u32(0);  // no clipping or opaque rectangle: the background mode paints behind the text
    p.i32(0);
    p.i32(0);
    p.i32(-1);
    p.i32(-1);
    p.u32(off_dx);
    put_utf16(p, s);
    p.pad_to(4);
    for (auto d : dx) p.u32(d);
    record(kExtTextOutW, p);
}

int EmfSurface::text_width(std::string_view text) const {
    return qt_text_width(font(), text);
}
int EmfSurface::text_height(std::string_view) const {
    return qt_text_height(font());
}

std::string EmfSurface::finish() {
    if (!finished_) {
        LeBytes eof;
        eof.u32(0);   // palette entries
        eof.u32(16);  // palette offset
        eof.u32(20);  // size of this record, repeated at its end
        record(kEof, eof);
        finished_ = true;
        out_.set_u32(48, static_cast<std::uint32_t>(out_.size()));
        out_.set_u32(52, records_);
    }
    return out_.str();
}

}  // namespace hydrales
