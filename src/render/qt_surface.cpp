#include "render/qt_surface.h"

#include <QFontMetrics>
#include <QImage>
#include <QPolygon>
#include <climits>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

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

QtPainterSurface::QtPainterSurface(QPainter& painter, int width_px, int height_px, bool raster,
                                   const QImage* image)
    : PlotSurface(width_px, height_px), p_(painter), raster_(raster), image_(image) {
    // Pixel-exact drawing on bitmaps, as raster operations need; smooth curves in vector output.
    p_.setRenderHint(QPainter::Antialiasing, !raster_);
    p_.setRenderHint(QPainter::TextAntialiasing, true);
}

void QtPainterSurface::apply_mode(PenMode m) {
    switch (m) {
        case PenMode::Copy:
            p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
            break;
        case PenMode::Mask:
            p_.setCompositionMode(raster_ ? QPainter::RasterOp_SourceAndDestination
                                          : QPainter::CompositionMode_Multiply);
            break;
        case PenMode::Xor:
            p_.setCompositionMode(raster_ ? QPainter::RasterOp_SourceXorDestination
                                          : QPainter::CompositionMode_Difference);
            break;
    }
}

void QtPainterSurface::apply(bool stroke, bool fill) {
    if (stroke) {
        QPen qp(qcolour(pen().colour));
        qp.setWidth(std::max(1, pen().width));
        qp.setStyle(pen().style == PenStyle::Dotted   ? Qt::DotLine
                    : pen().style == PenStyle::Dashed ? Qt::DashLine
                                                      : Qt::SolidLine);
        qp.setCapStyle(Qt::RoundCap);
        qp.setJoinStyle(Qt::RoundJoin);
        p_.setPen(qp);
    } else {
        p_.setPen(Qt::NoPen);
    }
    if (fill && brush().style == BrushStyle::Solid)
        p_.setBrush(QBrush(qcolour(brush().colour)));
    else
        p_.setBrush(Qt::NoBrush);
    apply_mode(pen().mode);
}

void QtPainterSurface::draw_path(const Path& path) {
    if (path.points.empty()) return;
    QPolygon poly;
    poly.reserve(static_cast<int>(path.points.size()));
    for (const auto& pt : path.points) poly << QPoint(pt.x, pt.y);
    apply(path.stroke, path.fill);
    if (path.closed)
        p_.drawPolygon(poly);
    else if (poly.size() == 2 && poly[0] == poly[1])
        p_.drawPoint(poly[0]);
    else
        p_.drawPolyline(poly);
}

void QtPainterSurface::ellipse(int x1, int y1, int x2, int y2) {
    apply(true, true);
    p_.drawEllipse(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                         QSize(std::abs(x2 - x1), std::abs(y2 - y1))));
}

void QtPainterSurface::rectangle(int x1, int y1, int x2, int y2) {
    apply(true, true);
    p_.drawRect(
        QRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) - 1, std::abs(y2 - y1) - 1));
}

void QtPainterSurface::fill_rect(int x1, int y1, int x2, int y2) {
    if (brush().style == BrushStyle::Clear) return;
    apply_mode(pen().mode);
    p_.fillRect(QRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)),
                qcolour(brush().colour));
}

void QtPainterSurface::text_out(int x, int y, std::string_view text) {
    if (text.empty()) return;
    const QFont qf = to_qfont(font());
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
    return qt_text_width(font(), text);
}
int QtPainterSurface::text_height(std::string_view) const {
    return qt_text_height(font());
}

std::optional<Rgb> QtPainterSurface::read_pixel(int x, int y) const {
    if (!image_ || !image_->valid(x, y)) return std::nullopt;
    const QRgb c = image_->pixel(x, y);
    return Rgb{static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
               static_cast<std::uint8_t>(qBlue(c))};
}

}  // namespace hydrales
