#include "core/app/gradient_fill.h"

#include <cstdint>

namespace hydrales {
namespace {

std::uint8_t channel(int top, int bottom, int i) {
    // Integer division truncates towards zero for a darkening gradient as for a lightening one.
    return static_cast<std::uint8_t>(top + i * (bottom - top) / 255);
}

}  // namespace

std::vector<GradientBand> GradientFill::bands(int height_px) const {
    const long long h = height_px > 0 ? height_px : 0;
    std::vector<GradientBand> out;
    out.reserve(kBands);
    for (int i = 0; i < kBands; ++i) {
        GradientBand b;
        b.y_top = static_cast<int>(i * h / kBands);
        b.y_bottom = static_cast<int>((i + 1) * h / kBands);
        b.colour = {channel(top.r, bottom.r, i), channel(top.g, bottom.g, i),
                    channel(top.b, bottom.b, i)};
        out.push_back(b);
    }
    return out;
}

}  // namespace hydrales
