/*
 * Builds a placeable Windows metafile in memory as PlotSurface drawing calls arrive. Each drawing
 * method first brings the raster operation, pen, brush or font up to date through the use_*
 * helpers. Those helpers emit state and object records only when the wanted value differs from the
 * cached key, and then the method appends its own record through record(). create_object and
 * replace_selected keep a small object table in which each kind holds one selected slot and freed
 * slots are reused. finish() appends the end record once and puts the placeable and metafile
 * headers in front, taking sizes, object count and largest record from what record() and
 * create_object tallied.
 */
#include "render/wmf_writer.h"

#include <QString>
#include <algorithm>

#include "core/text/encoding.h"
#include "render/qt_surface.h"

namespace hydrales {

namespace {
// Record functions.
constexpr std::uint16_t kEof = 0x0000, kSetBkColor = 0x0201, kSetBkMode = 0x0102,
                        kSetMapMode = 0x0103, kSetRop2 = 0x0104, kSetPolyFillMode = 0x0106,
                        kSetTextColor = 0x0209, kSetWindowOrg = 0x020B, kSetWindowExt = 0x020C,
                        kLineTo = 0x0213, kMoveTo = 0x0214, kSelectObject = 0x012D,
                        kSetTextAlign = 0x012E, kEllipse = 0x0418, kRectangle = 0x041B,
                        kPolygon = 0x0324, kPolyline = 0x0325, kTextOut = 0x0521, kEscape = 0x0626,
                        kDeleteObject = 0x01F0, kCreatePenIndirect = 0x02FA,
                        kCreateFontIndirect = 0x02FB, kCreateBrushIndirect = 0x02FC;
constexpr std::uint16_t kMfComment = 15;
constexpr std::uint16_t kRopXor = 7, kRopMask = 9, kRopCopy = 13;
constexpr std::uint16_t kPenSolid = 0, kPenDash = 1, kPenDot = 2, kPenNull = 5;
constexpr std::uint16_t kBrushSolid = 0, kBrushNull = 1;
constexpr std::uint16_t kTransparent = 1, kOpaque = 2;
constexpr std::uint16_t kUnitsPerInch = 96;

// Clamps to the signed 16-bit range that the records hold, so c16(40000) gives 32767 and
// c16(-40000) gives -32768.
std::int16_t c16(int v) {
    return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
}
void colorref(LeBytes& b, Rgb c) {
    b.u32(static_cast<std::uint32_t>(c.to_number()));
}
}  // namespace

WmfSurface::WmfSurface(int width_px, int height_px, std::string title)
    : PlotSurface(width_px, height_px), width_px_(width_px), height_px_(height_px) {
    // The comment payload is the creator and version, a NUL, the title in Windows-1252, then two
    // NULs. It is capped at 8000 bytes and padded to an even length because record() counts
    // parameters in 16-bit words.
    std::string comment = std::string("Hydrales ") + HYDRALES_VERSION;
    comment += '\0';
    comment += utf8_to_cp1252(title);
    comment.append(2, '\0');
    LeBytes c;
    c.u16(kMfComment);
    c.u16(static_cast<std::uint16_t>(std::min<std::size_t>(comment.size(), 8000)));
    c.bytes(std::string_view(comment).substr(0, 8000));
    c.pad_to(2);
    record(kEscape, c);
    LeBytes org;
    org.i16(0);  // y, then x
    org.i16(0);
    record(kSetWindowOrg, org);
    // The extent goes height first, in the same y-then-x order as the origin, so the window spans
    // width_px × height_px logical units, one per pixel.
    LeBytes ext;
    ext.i16(c16(height_px));
    ext.i16(c16(width_px));
    record(kSetWindowExt, ext);
    LeBytes mm;
    mm.u16(8);  // MM_ANISOTROPIC: the window maps onto the placeable bounds
    record(kSetMapMode, mm);
    LeBytes fill;
    fill.u16(1);  // ALTERNATE
    record(kSetPolyFillMode, fill);
    LeBytes align;
    align.u16(0);  // TA_TOP | TA_LEFT
    record(kSetTextAlign, align);
}

// Appends one record: a 32-bit size in words, the function, then the parameters. The 3 counts the
// six header bytes, so a MoveTo with two 16-bit values is 3 + 4/2 = 5 words. Odd parameter blocks
// are padded with pad_to(2) by the callers. Once finished_ is set, every call is dropped.
void WmfSurface::record(std::uint16_t function, const LeBytes& params) {
    if (finished_) return;
    const auto words = static_cast<std::uint32_t>(3 + params.size() / 2);
    body_.u32(words);
    body_.u16(function);
    body_.bytes(params.str());
    max_record_words_ = std::max(max_record_words_, words);
}

void WmfSurface::set_u16_state(std::uint16_t function, std::optional<std::uint32_t>& current,
                               std::uint16_t value) {
    // An empty optional never equals a value, so the first call always emits the record; later
    // calls emit it only when the value changes.
    if (current == value) return;
    current = value;
    LeBytes p;
    p.u16(value);
    record(function, p);
}

void WmfSurface::set_colour_state(std::uint16_t function, std::optional<std::uint32_t>& current,
                                  Rgb value) {
    const auto v = static_cast<std::uint32_t>(value.to_number());
    if (current == v) return;
    current = v;
    LeBytes p;
    colorref(p, value);
    record(function, p);
}

int WmfSurface::create_object(std::uint16_t function, const LeBytes& params) {
    // A new object takes the lowest free slot of the object table.
    auto free = std::find(objects_.begin(), objects_.end(), false);
    // With slots [used, free, used] the new object takes slot 1; with none free, the slot equals
    // the old size and the table grows by one.
    const int slot = static_cast<int>(free - objects_.begin());
    if (free == objects_.end())
        objects_.push_back(true);
    else
        *free = true;
    // The largest table size seen goes into the metafile header's object count.
    max_objects_ = std::max(max_objects_, objects_.size());
    record(function, params);
    return slot;
}

// The new object is selected before the old one is deleted, so the slot being freed is no longer
// selected; the next create_object may then reuse it. Because the new object is created before the
// old one is freed, pen, brush and font together need at most four slots.
void WmfSurface::replace_selected(int& slot, int new_slot) {
    LeBytes s;
    s.u16(static_cast<std::uint16_t>(new_slot));
    record(kSelectObject, s);
    if (slot >= 0) {
        LeBytes d;
        d.u16(static_cast<std::uint16_t>(slot));
        record(kDeleteObject, d);
        objects_[static_cast<std::size_t>(slot)] = false;
    }
    slot = new_slot;
}

void WmfSurface::use_rop() {
    // Any pen mode other than Mask or Xor falls back to the copy operation.
    set_u16_state(kSetRop2, rop_,
                  pen().mode == PenMode::Mask  ? kRopMask
                  : pen().mode == PenMode::Xor ? kRopXor
                                               : kRopCopy);
}

void WmfSurface::use_pen(bool stroke) {
    // For stroking, the selected pen is kept only if it is a real pen whose key equals pen(). With
    // no stroke, any null pen already selected will do, whatever pen() now holds.
    if (stroke ? (pen_slot_ >= 0 && !pen_null_ && pen_key_ == pen())
               : (pen_slot_ >= 0 && pen_null_))
        return;
    std::uint16_t style = kPenNull;
    if (stroke)
        style = pen().style == PenStyle::Dotted   ? kPenDot
                : pen().style == PenStyle::Dashed ? kPenDash
                                                  : kPenSolid;
    LeBytes p;
    p.u16(style);
    // A width below one is written as one; the null pen is written with width zero.
    p.i16(stroke ? c16(std::max(1, pen().width)) : 0);
    p.i16(0);
    colorref(p, pen().colour);
    replace_selected(pen_slot_, create_object(kCreatePenIndirect, p));
    pen_null_ = !stroke;
    pen_key_ = pen();
}

void WmfSurface::use_brush(bool fill) {
    Brush want = brush();
    // A hollow brush gets a fixed black colour so that changing the colour of a brush that paints
    // nothing does not create a new object.
    if (!fill) want.style = BrushStyle::Clear;
    if (want.style == BrushStyle::Clear) want.colour = {0, 0, 0};
    // A solid brush goes with the opaque background mode and a hollow one with the transparent
    // mode, as the system's drawing canvas pairs them; some readers fade solid fills drawn in
    // transparent mode.
    set_u16_state(kSetBkMode, bk_mode_, want.style == BrushStyle::Solid ? kOpaque : kTransparent);
    if (brush_slot_ >= 0 && brush_key_ == want) return;
    LeBytes p;
    p.u16(want.style == BrushStyle::Solid ? kBrushSolid : kBrushNull);
    colorref(p, want.colour);
    p.u16(0);
    replace_selected(brush_slot_, create_object(kCreateBrushIndirect, p));
    brush_key_ = want;
}

void WmfSurface::use_font() {
    Font key = font();
    // Colour is left out of the key because text colour goes through its own SetTextColor record;
    // a colour change alone then makes no new font.
    key.colour = {0, 0, 0};
    if (font_key_ == key) return;
    LeBytes p;
    p.i16(c16(std::max(1, key.height)));  // positive: the character cell height
    p.i16(0);
    // Escapement and orientation both take the angle, in tenths of a degree.
    p.i16(c16(key.angle_tenths));
    p.i16(c16(key.angle_tenths));
    p.i16(key.bold ? 700 : 400);
    p.u8(0);
    p.u8(0);
    p.u8(0);
    p.u8(0);  // ANSI_CHARSET: the text is written in Windows-1252
    p.u8(7);  // OUT_TT_ONLY_PRECIS
    p.u8(0);
    p.u8(2);  // PROOF_QUALITY
    p.u8(0);
    // The face is cut to 31 bytes and padded with NULs to the fixed 32, so at least one
    // terminating NUL remains.
    std::string face = utf8_to_cp1252(key.face).substr(0, 31);
    face.resize(32, '\0');
    p.bytes(face);
    replace_selected(font_slot_, create_object(kCreateFontIndirect, p));
    font_key_ = key;
}

void WmfSurface::box_record(std::uint16_t function, int x1, int y1, int x2, int y2) {
    LeBytes p;
    // Corners may come in any order: (10, 20, 5, 3) is written as bottom 20, right 10, top 3, left
    // 5.
    p.i16(c16(std::max(y1, y2)));  // bottom, right, top, left
    p.i16(c16(std::max(x1, x2)));
    p.i16(c16(std::min(y1, y2)));
    p.i16(c16(std::min(x1, x2)));
    record(function, p);
}

void WmfSurface::points_record(std::uint16_t function, std::span<const Point> points) {
    LeBytes p;
    // At most 8000 points are written: the count first, then each x, y pair.
    const auto n = std::min<std::size_t>(points.size(), 8000);
    p.i16(static_cast<std::int16_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
        p.i16(c16(points[i].x));
        p.i16(c16(points[i].y));
    }
    record(function, p);
}

void WmfSurface::draw_path(const Path& path) {
    // An empty path emits nothing, not even state records.
    if (path.points.empty()) return;
    use_rop();
    use_pen(path.stroke);
    // Only closed paths select a brush; an open path leaves the brush as it was.
    if (path.closed) {
        use_brush(path.fill);
        points_record(kPolygon, path.points);
    } else {
        points_record(kPolyline, path.points);
    }
}

void WmfSurface::line_to(int x, int y) {
    // The current point is read before move_to replaces it with (x, y). Each segment writes its
    // own MoveTo, so the pair does not depend on where the reader's pen last stood.
    const Point from = current_point();
    move_to(x, y);
    use_rop();
    use_pen(true);
    LeBytes m;
    m.i16(c16(from.y));
    m.i16(c16(from.x));
    record(kMoveTo, m);
    LeBytes l;
    l.i16(c16(y));
    l.i16(c16(x));
    record(kLineTo, l);
}

void WmfSurface::polyline(std::span<const Point> points) {
    // Fewer than two points draws nothing; three points give two MoveTo/LineTo pairs.
    if (points.size() < 2) return;
    // Written as a move and line segments: some readers fill a polyline record like a polygon.
    move_to(points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) line_to(points[i].x, points[i].y);
}

void WmfSurface::polygon(std::span<const Point> points) {
    if (points.empty()) return;
    // Every flag after the points is true, so draw_path takes the closed branch with both outline
    // and fill.
    draw_path(Path{{points.begin(), points.end()}, true, true, true});
}

void WmfSurface::rectangle(int x1, int y1, int x2, int y2) {
    use_rop();
    use_pen(true);
    use_brush(true);
    box_record(kRectangle, x1, y1, x2, y2);
}

void WmfSurface::ellipse(int x1, int y1, int x2, int y2) {
    use_rop();
    use_pen(true);
    use_brush(true);
    box_record(kEllipse, x1, y1, x2, y2);
}

void WmfSurface::fill_rect(int x1, int y1, int x2, int y2) {
    // A clear brush draws nothing here, and the null pen below means no outline.
    if (brush().style == BrushStyle::Clear) return;
    use_rop();
    use_pen(false);
    use_brush(true);
    // The larger corner is pushed one further right and down, so fill_rect(0, 0, 9, 9) is written
    // as a rectangle from 0 to 10 on each axis and the given corners fall inside the fill.
    box_record(kRectangle, x1, y1, std::max(x1, x2) + 1, std::max(y1, y2) + 1);
}

void WmfSurface::text_out(int x, int y, std::string_view text) {
    if (text.empty()) return;
    use_font();
    set_colour_state(kSetTextColor, text_colour_, font().colour);
    // With a solid brush the text gets an opaque background in the brush colour; otherwise the
    // background is transparent and its colour is left unchanged.
    if (brush().style == BrushStyle::Solid) {
        set_u16_state(kSetBkMode, bk_mode_, kOpaque);
        set_colour_state(kSetBkColor, bk_colour_, brush().colour);
    } else {
        set_u16_state(kSetBkMode, bk_mode_, kTransparent);
    }
    // The text is converted to Windows-1252 to match the font's ANSI charset and capped at 8000
    // bytes. It is written as count, bytes, even padding, then y before x.
    const std::string s = utf8_to_cp1252(text).substr(0, 8000);
    LeBytes p;
    p.u16(static_cast<std::uint16_t>(s.size()));
    p.bytes(s);
    p.pad_to(2);
    p.i16(c16(y));
    p.i16(c16(x));
    record(kTextOut, p);
}

// Measurement goes to Qt with the current font; the height does not depend on the text.
int WmfSurface::text_width(std::string_view text) const {
    return qt_text_width(font(), text);
}
int WmfSurface::text_height(std::string_view) const {
    return qt_text_height(font());
}

std::string WmfSurface::finish() {
    // The end record is written only once. A later call builds the same bytes again, since body_
    // is kept and record() now ignores input.
    if (!finished_) {
        record(kEof, LeBytes{});
        finished_ = true;
    }
    LeBytes out;
    // Placeable header: key, no handle, bounds, units per inch, reserved, checksum.
    out.u32(0x9AC6CDD7);
    out.u16(0);
    out.i16(0);
    out.i16(0);
    out.i16(c16(width_px_));
    out.i16(c16(height_px_));
    out.u16(kUnitsPerInch);
    out.u32(0);
    std::uint16_t checksum = 0;
    // The checksum XORs the ten 16-bit words written so far: 4 key bytes, 2 handle, 8 bounds, 2
    // units and 4 reserved.
    for (std::size_t i = 0; i < 20; i += 2) checksum ^= le_u16(out.str(), i);
    out.u16(checksum);
    // Metafile header: in memory, 9 words, version 3.0, size in words, objects, largest record.
    out.u16(1);
    out.u16(9);
    out.u16(0x0300);
    // The size in words counts the 9 header words plus the body.
    out.u32(static_cast<std::uint32_t>(9 + body_.size() / 2));
    // The object count is at least one even when no object was created.
    out.u16(static_cast<std::uint16_t>(std::max<std::size_t>(max_objects_, 1)));
    out.u32(max_record_words_);
    out.u16(0);
    out.bytes(body_.str());
    return out.take();
}

}  // namespace hydrales
