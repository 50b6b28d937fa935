#pragma once
// Pictures of a drawing in every file format the program writes, chosen by extension.
#include <QImage>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/diagrams/plot_surface.h"

class QPrinter;

namespace hydrales {

/// The picture formats, by file extension.
enum class PictureFormat { Svg, Pdf, Png, Bmp, Jpeg, Emf, Wmf };

/// The format of a file name's extension (case ignored; .jpg and .jpeg both JPEG), or nothing.
std::optional<PictureFormat> picture_format_of(const std::filesystem::path& path);
/// The usual extension of a format, with its dot.
const char* extension_of(PictureFormat f);

/// A picture could not be made (unknown format, bad size, encoder failure).
class PictureError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Draws a picture onto a surface of the picture's size.
using DrawPictureFn = std::function<void(PlotSurface&)>;

/// Makes sure a Qt GUI application exists, so that fonts and painters work in a program without
/// a window (the command line uses the offscreen platform).
void ensure_gui_application();

/// Draws onto a white bitmap of width × height pixels; throws PictureError past 64 Mi pixels.
QImage render_image(int width_px, int height_px, const DrawPictureFn& draw);

/// Draws one page on a printer whose job the caller has set up: the surface has the page's size
/// in printer pixels, pen modes as on any vector target. Returns false when the printer cannot
/// start a page.
bool print_drawing(QPrinter& printer, const DrawPictureFn& draw);

/// The bytes of the picture in a format. title names the drawing (the description of vector
/// pictures). Exceptions thrown by draw (an IntegerSettingError) pass through: nothing is made.
std::string render_picture(PictureFormat format, int width_px, int height_px,
                           const std::string& title, const DrawPictureFn& draw);

/// Writes the picture to path in the format of its extension, through a temporary file so that
/// a failure leaves any old file untouched; throws PictureError or FileError.
void write_picture(const std::filesystem::path& path, int width_px, int height_px,
                   const std::string& title, const DrawPictureFn& draw);

}  // namespace hydrales
