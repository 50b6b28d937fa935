#include "render/qt_surface.h"

#include <QFontMetrics>
#include <QImage>
#include <QPolygon>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hydrales {

namespace {
QColor qcolour(Rgb c) {
    return QColor(c.r, c.g, c.b);
}
QString qtext(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}
}  // namespace

namespace {

QFont face_font(const Font& f, int pixel_size) {
    QFont q(QString::fromStdString(f.face));
    q.setPixelSize(std::max(1, pixel_size));
    q.setBold(f.bold);
    q.setStyleStrategy(QFont::PreferDefault);
    return q;
}

// Cell height (ascent + descent) per em of a face, measured once on a large em for precision.
double cell_per_em(const Font& f) {
    static std::map<std::pair<std::string, bool>, double> cache;
    const auto key = std::make_pair(f.face, f.bold);
    if (const auto it = cache.find(key); it != cache.end()) return it->second;
    constexpr int kProbeEm = 1000;
    const QFontMetricsF fm(face_font(f, kProbeEm));
    double ratio = (fm.ascent() + fm.descent()) / kProbeEm;
    if (!(ratio > 0.5 && ratio < 3)) ratio = 1;  // a face without usable metrics keeps em = cell
    cache.emplace(key, ratio);
    return ratio;
}

}  // namespace

int qt_em_pixels(const Font& f) {
    static std::map<std::tuple<std::string, bool, int>, int> cache;
    const int cell = std::max(1, f.height);
    const auto key = std::make_tuple(f.face, f.bold, cell);
    if (const auto it = cache.find(key); it != cache.end()) return it->second;
    // The proportional em, then the nearest em whose laid-out cell (hinting rounds ascent and
    // descent to whole pixels) is closest to the height asked for, the smaller on a tie.
    const int guess = std::max(1, static_cast<int>(std::lround(cell / cell_per_em(f))));
    int best = guess, best_gap = INT_MAX;
    for (int em = std::max(1, guess - 3); em <= guess + 3; ++em) {
        const int gap = std::abs(QFontMetrics(face_font(f, em)).height() - cell);
        if (gap < best_gap) {
            best = em;
            best_gap = gap;
        }
    }
    cache.emplace(key, best);
    return best;
}

QFont to_qfont(const Font& f) {
    return face_font(f, qt_em_pixels(f));
}

int qt_text_width(const Font& f, std::string_view text) {
    return QFontMetrics(to_qfont(f)).horizontalAdvance(qtext(text));
}
int qt_text_height(const Font& f) {
    return QFontMetrics(to_qfont(f)).height();
}
int qt_text_ascent(const Font& f) {
    return QFontMetrics(to_qfont(f)).ascent();
}

// Group symbols and dissolved-solids circles repeat the same few shapes thousands of times; the
// raster engine pays its whole path set-up for each of them. A shape drawn a second time with the
// same size, pen width, style and mode is drawn once more on a small scratch bitmap in two test
// colours (the pen's pixels and the brush's pixels tell themselves apart), and every drawing of
// it from then on sets those pixels directly in the target with the real colours: copy mode
// writes the colour that was drawn last there, mask mode ANDs each colour that covered the pixel.
// Xor drawing, text and rectangles always go through the painter.
class QtPainterSurface::ShapeStamps {
  public:
    // The pixels of one shape as offsets from its anchor in the target's rows: those only the
    // brush covered, and those the pen covered (after the brush, or alone).
    struct Stamp {
        std::vector<qsizetype> brush_only, brush_and_pen, pen_only;
        QRect box;  // relative to the anchor
        bool usable = false;
    };
    struct Entry {
        int seen = 0;
        bool built = false;
        Stamp stamp;
    };

    // The stamp for a key, built on the shape's second drawing; null while the painter must draw.
    const Stamp* find(const std::string& key, const QRect& box,
                      const std::function<void(QPainter&, QPoint)>& paint, PenMode mode,
                      const QtPainterSurface& owner, qsizetype stride) {
        if (map_.size() > kMaxShapes && !map_.contains(key)) return nullptr;
        Entry& e = map_[key];
        if (!e.built) {
            if (++e.seen < 2) return nullptr;
            e.built = true;
            build(e.stamp, box, paint, mode, owner, stride);
        }
        return e.stamp.usable ? &e.stamp : nullptr;
    }

  private:
    static constexpr std::size_t kMaxShapes = 4096;
    static constexpr int kMaxSide = 640;
    static constexpr QRgb kBrushTest = 0xFF0000FFu, kPenTest = 0xFF00FF00u;
    static constexpr QRgb kBrushMaskTest = 0xFFFFFF00u, kPenMaskTest = 0xFFFF00FFu;

    static void build(Stamp& st, const QRect& box,
                      const std::function<void(QPainter&, QPoint)>& paint, PenMode mode,
                      const QtPainterSurface& owner, qsizetype stride) {
        if (box.width() > kMaxSide || box.height() > kMaxSide || box.isEmpty()) return;
        QImage scratch(box.size(), QImage::Format_RGB32);
        if (scratch.isNull()) return;
        scratch.fill(Qt::white);
        {
            QPainter p(&scratch);
            p.setRenderHint(QPainter::Antialiasing, false);
            owner.apply_mode(p, mode);
            const bool mask = mode == PenMode::Mask;
            QPen pen = owner.p_.pen();
            if (pen.style() != Qt::NoPen)
                pen.setColor(QColor::fromRgb(mask ? kPenMaskTest : kPenTest));
            QBrush brush = owner.p_.brush();
            if (brush.style() != Qt::NoBrush)
                brush.setColor(QColor::fromRgb(mask ? kBrushMaskTest : kBrushTest));
            p.setPen(pen);
            p.setBrush(brush);
            paint(p, QPoint(-box.left(), -box.top()));
        }
        const int w = scratch.width(), h = scratch.height();
        for (int y = 0; y < h; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const QRgb c = line[x] | 0xFF000000u;
                if (c == 0xFFFFFFFFu) continue;
                std::uint8_t covered = 0;
                if (mode == PenMode::Mask) {
                    const int g = qGreen(c), b = qBlue(c);
                    if (qRed(c) != 255 || (g != 0 && g != 255) || (b != 0 && b != 255)) return;
                    covered = static_cast<std::uint8_t>((b == 0 ? 1 : 0) | (g == 0 ? 2 : 0));
                } else if (c == kPenTest) {
                    covered = 2;
                } else if (c == kBrushTest) {
                    covered = 1;
                } else {
                    return;  // a colour no test colour gives: leave this shape to the painter
                }
                // A pixel on the edge of the scratch bitmap may have a neighbour cut off.
                if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return;
                const qsizetype at = (y + box.top()) * stride + x + box.left();
                (covered == 1   ? st.brush_only
                 : covered == 2 ? st.pen_only
                                : st.brush_and_pen)
                    .push_back(at);
            }
        }
        st.box = box;
        st.usable = true;
    }

    std::unordered_map<std::string, Entry> map_;
};

namespace {
void put_int(std::string& key, int v) {
    char b[sizeof v];
    std::memcpy(b, &v, sizeof v);
    key.append(b, sizeof v);
}
QRgb rgb_of(Rgb c) {
    return qRgb(c.r, c.g, c.b);
}
}  // namespace

QtPainterSurface::QtPainterSurface(QPainter& painter, int width_px, int height_px, bool raster,
                                   const QImage* image)
    : PlotSurface(width_px, height_px),
      p_(painter),
      raster_(raster),
      image_(image),
      stamps_(std::make_unique<ShapeStamps>()) {
    // Pixel-exact drawing on bitmaps, as raster operations need; smooth curves in vector output.
    p_.setRenderHint(QPainter::Antialiasing, !raster_);
    p_.setRenderHint(QPainter::TextAntialiasing, true);
}

QtPainterSurface::~QtPainterSurface() = default;

void QtPainterSurface::apply_mode(QPainter& p, PenMode m) const {
    switch (m) {
        case PenMode::Copy:
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            break;
        case PenMode::Mask:
            p.setCompositionMode(raster_ ? QPainter::RasterOp_SourceAndDestination
                                         : QPainter::CompositionMode_Multiply);
            break;
        case PenMode::Xor:
            p.setCompositionMode(raster_ ? QPainter::RasterOp_SourceXorDestination
                                         : QPainter::CompositionMode_Difference);
            break;
    }
}

void QtPainterSurface::apply_to(QPainter& p, bool stroke, bool fill) const {
    if (stroke) {
        QPen qp(qcolour(pen().colour));
        qp.setWidth(std::max(1, pen().width));
        qp.setStyle(pen().style == PenStyle::Dotted   ? Qt::DotLine
                    : pen().style == PenStyle::Dashed ? Qt::DashLine
                                                      : Qt::SolidLine);
        qp.setCapStyle(Qt::RoundCap);
        qp.setJoinStyle(Qt::RoundJoin);
        p.setPen(qp);
    } else {
        p.setPen(Qt::NoPen);
    }
    if (fill && brush().style == BrushStyle::Solid)
        p.setBrush(QBrush(qcolour(brush().colour)));
    else
        p.setBrush(Qt::NoBrush);
    apply_mode(p, pen().mode);
}

void QtPainterSurface::apply(bool stroke, bool fill) {
    apply_to(p_, stroke, fill);
}

qsizetype QtPainterSurface::stride() const {
    return image_->bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
}

bool QtPainterSurface::can_reuse_shapes() const {
    return reuse_ && raster_ && image_ && pen().mode != PenMode::Xor &&
           image_->format() == QImage::Format_RGB32 && p_.device() == image_ &&
           image_->isDetached() && p_.transform().isIdentity() && !p_.hasClipping();
}

namespace {
// Sets the pixels of a stamp at an anchor in the target. A stamp reaching past the target's edge
// is left to the painter, which clips.
template <class Stamp>
bool put_stamp(const QImage& target, const Stamp& st, QPoint anchor, PenMode mode, QRgb brush,
               QRgb pen, bool has_brush) {
    const QRect where = st.box.translated(anchor);
    if (where.left() < 0 || where.top() < 0 || where.right() >= target.width() ||
        where.bottom() >= target.height())
        return false;
    // The painter draws into this same buffer; the surface checked that nobody shares it.
    QRgb* origin = reinterpret_cast<QRgb*>(const_cast<uchar*>(target.constBits()) +
                                           anchor.y() * target.bytesPerLine()) +
                   anchor.x();
    brush |= 0xFF000000u;
    pen |= 0xFF000000u;
    if (mode == PenMode::Mask) {
        if (has_brush) {
            for (qsizetype at : st.brush_only) origin[at] &= brush;
            for (qsizetype at : st.brush_and_pen) origin[at] &= brush & pen;
        } else {
            for (qsizetype at : st.brush_and_pen) origin[at] &= pen;
        }
        for (qsizetype at : st.pen_only) origin[at] &= pen;
    } else {
        if (has_brush)
            for (qsizetype at : st.brush_only) origin[at] = brush;
        for (qsizetype at : st.brush_and_pen) origin[at] = pen;
        for (qsizetype at : st.pen_only) origin[at] = pen;
    }
    return true;
}
}  // namespace

void QtPainterSurface::draw_path(const Path& path) {
    if (path.points.empty()) return;
    const bool has_brush = path.fill && brush().style == BrushStyle::Solid;
    auto paint = [&path](QPainter& p, QPoint shift) {
        QPolygon poly;
        poly.reserve(static_cast<int>(path.points.size()));
        for (const auto& pt : path.points) poly << QPoint(pt.x, pt.y) + shift;
        if (path.closed)
            p.drawPolygon(poly);
        else if (poly.size() == 2 && poly[0] == poly[1])
            p.drawPoint(poly[0]);
        else
            p.drawPolyline(poly);
    };
    if (can_reuse_shapes() && path.points.size() <= 64 && (path.stroke || has_brush)) {
        const Point a = path.points.front();
        std::string& key = key_;
        key.clear();
        key += 'P';
        key +=
            static_cast<char>((path.closed ? 1 : 0) | (path.stroke ? 2 : 0) | (has_brush ? 4 : 0));
        put_int(key, path.stroke ? std::max(1, pen().width) : 0);
        key += static_cast<char>(pen().style);
        key += static_cast<char>(pen().mode);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        for (const auto& pt : path.points) {
            const int dx = pt.x - a.x, dy = pt.y - a.y;
            put_int(key, dx);
            put_int(key, dy);
            x0 = std::min(x0, dx), y0 = std::min(y0, dy), x1 = std::max(x1, dx),
            y1 = std::max(y1, dy);
        }
        const int m = (path.stroke ? std::max(1, pen().width) : 0) + 2;
        apply(path.stroke, path.fill);
        const QRect box(QPoint(x0 - m, y0 - m), QPoint(x1 + m, y1 + m));
        // The scratch drawing puts the anchor at the origin shifted into the box.
        auto at_anchor = [&](QPainter& p, QPoint shift) { paint(p, shift - QPoint(a.x, a.y)); };
        const auto* st = stamps_->find(key, box, at_anchor, pen().mode, *this, stride());
        if (st && put_stamp(*image_, *st, QPoint(a.x, a.y), pen().mode, rgb_of(brush().colour),
                            rgb_of(pen().colour), has_brush))
            return;
        paint(p_, QPoint(0, 0));
        return;
    }
    apply(path.stroke, path.fill);
    paint(p_, QPoint(0, 0));
}

void QtPainterSurface::ellipse(int x1, int y1, int x2, int y2) {
    apply(true, true);
    const QPoint corner(std::min(x1, x2), std::min(y1, y2));
    const QSize size(std::abs(x2 - x1), std::abs(y2 - y1));
    if (can_reuse_shapes()) {
        const bool has_brush = brush().style == BrushStyle::Solid;
        std::string& key = key_;
        key.clear();
        key += 'E';
        key += static_cast<char>(has_brush ? 1 : 0);
        put_int(key, std::max(1, pen().width));
        key += static_cast<char>(pen().style);
        key += static_cast<char>(pen().mode);
        put_int(key, size.width());
        put_int(key, size.height());
        const int m = std::max(1, pen().width) + 2;
        const QRect box(QPoint(-m, -m), QPoint(size.width() + m, size.height() + m));
        auto paint = [&size](QPainter& p, QPoint at) { p.drawEllipse(QRect(at, size)); };
        const auto* st = stamps_->find(key, box, paint, pen().mode, *this, stride());
        if (st && put_stamp(*image_, *st, corner, pen().mode, rgb_of(brush().colour),
                            rgb_of(pen().colour), has_brush))
            return;
    }
    p_.drawEllipse(QRect(corner, size));
}

void QtPainterSurface::rectangle(int x1, int y1, int x2, int y2) {
    apply(true, true);
    p_.drawRect(
        QRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) - 1, std::abs(y2 - y1) - 1));
}

void QtPainterSurface::fill_rect(int x1, int y1, int x2, int y2) {
    if (brush().style == BrushStyle::Clear) return;
    apply_mode(p_, pen().mode);
    p_.fillRect(QRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)),
                qcolour(brush().colour));
}

const QFont& QtPainterSurface::qfont() const {
    // Labels repeat one font thousands of times; building a QFont from its face each time costs
    // more than drawing the text.
    if (!qfont_ || !(font_key_.face == font().face && font_key_.height == font().height &&
                     font_key_.bold == font().bold)) {
        qfont_ = std::make_unique<QFont>(to_qfont(font()));
        font_key_ = font();
    }
    return *qfont_;
}

void QtPainterSurface::text_out(int x, int y, std::string_view text) {
    if (text.empty()) return;
    const QFont& qf = qfont();
    const QFontMetrics fm(qf);
    const QString s = qtext(text);
    p_.save();
    // Text is always drawn in copy mode, with the brush as its background when solid.
    p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p_.translate(x, y);
    if (font().angle_tenths != 0) p_.rotate(-font().angle_tenths / 10.0);
    if (brush().style == BrushStyle::Solid)
        p_.fillRect(QRect(0, 0, fm.horizontalAdvance(s), fm.height()), qcolour(brush().colour));
    p_.setFont(qf);
    p_.setPen(qcolour(font().colour));
    p_.drawText(QPoint(0, fm.ascent()), s);
    p_.restore();
}

int QtPainterSurface::text_width(std::string_view text) const {
    return QFontMetrics(qfont()).horizontalAdvance(qtext(text));
}
int QtPainterSurface::text_height(std::string_view) const {
    return QFontMetrics(qfont()).height();
}

std::optional<Rgb> QtPainterSurface::read_pixel(int x, int y) const {
    if (!image_ || !image_->valid(x, y)) return std::nullopt;
    const QRgb c = image_->pixel(x, y);
    return Rgb{static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
               static_cast<std::uint8_t>(qBlue(c))};
}

}  // namespace hydrales
