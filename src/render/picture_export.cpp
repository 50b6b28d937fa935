#include "render/picture_export.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <cstdlib>
#include <exception>

#include "core/text/files.h"
#include "core/text/strings.h"
#include "render/emf_writer.h"
#include "render/jpeg_writer.h"
#include "render/qt_surface.h"
#include "render/svg_surface.h"
#include "render/wmf_writer.h"

namespace hydrales {

namespace {
// Largest side of any picture, and largest bitmap (256 MB at four bytes a pixel).
constexpr int kMaxPictureSide = 20000;
constexpr long long kMaxBitmapPixels = 64LL * 1024 * 1024;

std::string image_bytes(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    const bool png = std::string_view(format) == "PNG";
    // PNG takes the bitmap as it is (it stores RGB without the padding byte) and the fastest
    // deflate level: a diagram is mostly flat colour, so the file grows by a few percent while
    // the encoding takes half the time. Both are lossless; the pixels are the same.
    if (png) writer.setQuality(80);
    if (!writer.write(png ? image : image.convertToFormat(QImage::Format_RGB888)))
        throw PictureError(std::string("the picture could not be encoded as ") + format);
    return bytes.toStdString();
}

// Qt's raster engine hands every run of more than about a hundred spans to its thread pool and
// waits for it, unless it already runs on one of the pool's threads. A diagram of ten thousand
// analyses draws tens of thousands of small shapes, each a run of a few hundred one-pixel spans
// (circle outlines, symbol borders): the hand-over costs far more than the filling, so the whole
// bitmap is painted on one pool thread while the caller waits. The drawing is the same pixel for
// pixel; only the ordering of the work changes.
void run_on_drawing_thread(const std::function<void()>& paint) {
    QThreadPool* pool = QThreadPool::globalInstance();
    if (!pool || pool->contains(QThread::currentThread())) {
        paint();
        return;
    }
    std::exception_ptr failure;
    QSemaphore done;
    pool->start([&] {
        try {
            paint();
        } catch (...) {
            failure = std::current_exception();
        }
        done.release();
    });
    done.acquire();
    if (failure) std::rethrow_exception(failure);
}
}  // namespace

std::optional<PictureFormat> picture_format_of(const std::filesystem::path& path) {
    const std::string ext = lower_latin(path.extension().string());
    if (ext == ".svg") return PictureFormat::Svg;
    if (ext == ".pdf") return PictureFormat::Pdf;
    if (ext == ".png") return PictureFormat::Png;
    if (ext == ".bmp") return PictureFormat::Bmp;
    if (ext == ".jpg" || ext == ".jpeg") return PictureFormat::Jpeg;
    if (ext == ".emf") return PictureFormat::Emf;
    if (ext == ".wmf") return PictureFormat::Wmf;
    return std::nullopt;
}

const char* extension_of(PictureFormat f) {
    switch (f) {
        case PictureFormat::Svg:
            return ".svg";
        case PictureFormat::Pdf:
            return ".pdf";
        case PictureFormat::Png:
            return ".png";
        case PictureFormat::Bmp:
            return ".bmp";
        case PictureFormat::Jpeg:
            return ".jpg";
        case PictureFormat::Emf:
            return ".emf";
        case PictureFormat::Wmf:
            return ".wmf";
    }
    return "";
}

void ensure_gui_application() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (QCoreApplication::instance())
        throw PictureError("pictures need a graphical Qt application object");
    // No window is shown: the offscreen platform gives fonts and painters without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "hydrales";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

QImage render_image(int width_px, int height_px, const DrawPictureFn& draw) {
    if (static_cast<long long>(width_px) * height_px > kMaxBitmapPixels)
        throw PictureError("a bitmap of " + std::to_string(width_px) + "x" +
                           std::to_string(height_px) + " pixels is too large (at most " +
                           std::to_string(kMaxBitmapPixels / 1000000) + " million pixels)");
    QImage image(width_px, height_px, QImage::Format_RGB32);
    if (image.isNull()) throw PictureError("not enough memory for the bitmap");
    image.fill(Qt::white);
    run_on_drawing_thread([&] {
        QPainter painter(&image);
        QtPainterSurface surface(painter, width_px, height_px, true, &image);
        draw(surface);
        painter.end();
    });
    return image;
}

bool print_drawing(QPrinter& printer, const DrawPictureFn& draw) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    QtPainterSurface s(painter, page.width(), page.height(), false);
    draw(s);
    return painter.end();
}

std::string render_picture(PictureFormat format, int width_px, int height_px,
                           const std::string& title, const DrawPictureFn& draw) {
    if (width_px < 1 || height_px < 1 || width_px > kMaxPictureSide || height_px > kMaxPictureSide)
        throw PictureError("picture size " + std::to_string(width_px) + "x" +
                           std::to_string(height_px) + " is out of range (1 to " +
                           std::to_string(kMaxPictureSide) + " pixels a side)");
    ensure_gui_application();
    switch (format) {
        case PictureFormat::Svg: {
            SvgSurface s(width_px, height_px, title);
            draw(s);
            return s.finish();
        }
        case PictureFormat::Emf: {
            EmfSurface s(width_px, height_px, title);
            draw(s);
            return s.finish();
        }
        case PictureFormat::Wmf: {
            WmfSurface s(width_px, height_px, title);
            draw(s);
            return s.finish();
        }
        case PictureFormat::Png:
            return image_bytes(render_image(width_px, height_px, draw), "PNG");
        case PictureFormat::Bmp:
            return image_bytes(render_image(width_px, height_px, draw), "BMP");
        case PictureFormat::Jpeg:
            return encode_jpeg(render_image(width_px, height_px, draw), 100);
        case PictureFormat::Pdf: {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            {
                QPdfWriter pdf(&buffer);
                pdf.setCreator("Hydrales");
                pdf.setTitle(QString::fromStdString(title));
                pdf.setResolution(72);
                pdf.setPageSize(QPageSize(QSizeF(width_px, height_px), QPageSize::Point));
                pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
                QPainter painter;
                if (!painter.begin(&pdf)) throw PictureError("the PDF writer could not start");
                QtPainterSurface s(painter, width_px, height_px, false);
                draw(s);
                painter.end();
            }
            return bytes.toStdString();
        }
    }
    throw PictureError("unknown picture format");
}

void write_picture(const std::filesystem::path& path, int width_px, int height_px,
                   const std::string& title, const DrawPictureFn& draw) {
    const auto format = picture_format_of(path);
    if (!format)
        throw PictureError("'" + path.string() +
                           "': unknown picture extension (use .svg, .pdf, .png, .bmp, .jpg, .emf "
                           "or .wmf)");
    write_file_atomic(path, render_picture(*format, width_px, height_px, title, draw));
}

}  // namespace hydrales
