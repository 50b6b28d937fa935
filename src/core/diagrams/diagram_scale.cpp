/*
 * Converts logical units and pixels through the shared drawing width and zooms both sides by 12/10
 * steps. With a width of 900, 500 logical units give 450 pixels and 450 pixels give back 500.
 */
#include "core/diagrams/diagram_scale.h"

#include <algorithm>

namespace hydrales {

DiagramScale DiagramScale::start_value(int screen_height_px) {
    const int side = screen_height_px * 27 / 30;
    return {side, side};
}

int DiagramScale::toPixels(long long logical) const {
    return static_cast<int>(logical * width_ / 1000);
}

int DiagramScale::fromPixels(long long pixels) const {
    if (width_ == 0) return 0;
    return static_cast<int>(pixels * 1000 / width_);
}

bool DiagramScale::zoom_in() {
    // Computed in long long before the check: a side of 2100 gives 2520, so the zoom is refused
    // and neither side changes.
    const long long w = static_cast<long long>(width_) * 12 / 10;
    const long long h = static_cast<long long>(height_) * 12 / 10;
    if (w > kMaxZoomPx || h > kMaxZoomPx) return false;
    width_ = static_cast<int>(w);
    height_ = static_cast<int>(h);
    return true;
}

bool DiagramScale::zoom_out() {
    if (width_ <= kMinZoomPx) return false;
    width_ = width_ * 10 / 12;
    height_ = height_ * 10 / 12;
    return true;
}

void DiagramScale::make_square() {
    width_ = height_ = std::max(width_, height_);
}

}  // namespace hydrales
