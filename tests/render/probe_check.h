#pragma once
// Comparing a rendered picture with the colours the drawing must show.
#include <gtest/gtest.h>
#include <QImage>

#include <vector>

#include "every_operation.h"

namespace hydrales::test {

/// Checks every probe of a picture, scaled to the drawing's size first; a channel may differ by
/// the tolerance (smoothing, JPEG).
inline ::testing::AssertionResult shows_probes(const QImage& picture,
                                               const std::vector<Probe>& probes,
                                               int tolerance = 80) {
    if (picture.isNull()) return ::testing::AssertionFailure() << "no picture";
    QImage img = picture.convertToFormat(QImage::Format_RGB32);
    if (img.width() != kDrawingWidth || img.height() != kDrawingHeight)
        img = img.scaled(kDrawingWidth, kDrawingHeight, Qt::IgnoreAspectRatio,
                         Qt::SmoothTransformation);
    std::string wrong;
    for (const auto& p : probes) {
        const QRgb c = img.pixel(p.x, p.y);
        if (std::abs(qRed(c) - p.colour.r) > tolerance ||
            std::abs(qGreen(c) - p.colour.g) > tolerance ||
            std::abs(qBlue(c) - p.colour.b) > tolerance)
            wrong += std::string(" ") + p.what + " at " + std::to_string(p.x) + "," +
                     std::to_string(p.y) + " is " + std::to_string(qRed(c)) + "," +
                     std::to_string(qGreen(c)) + "," + std::to_string(qBlue(c)) + ";";
    }
    if (wrong.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong;
}

}  // namespace hydrales::test
