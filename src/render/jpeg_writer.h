#pragma once
// JPEG encoding through libjpeg, at the quality the picture export asks for.
#include <string>

class QImage;

namespace hydrales {

/// Encodes an image as a baseline JPEG of the given quality (1..100, 100 by default); throws
/// std::runtime_error with libjpeg's message when the encoder fails.
std::string encode_jpeg(const QImage& image, int quality = 100);

}  // namespace hydrales
