#pragma once
// Ternary coordinates shared by the Piper, ternary and Durov plots: a point of a triangle given
// by two percentages, and its projection onto an equilateral triangle or onto the Piper diamond
// (two triangles joined by their base), in pixels with y downwards.
#include <cmath>

#include "core/diagrams/plot_surface.h"

namespace hydrales {

/// A point of a ternary plot: p along the base from the lower-left vertex, q along the left edge
/// towards the top vertex, both in percent (0..100). The third share is 100 − p − q.
struct TernaryPoint {
    double p = 0;
    double q = 0;
    bool operator==(const TernaryPoint&) const = default;
};

/// Rounds to the nearest integer, halves to even, as the plots place their pixels.
inline long long round_half_even(double v) {
    return std::llround(std::nearbyint(v));
}

/// Pixel of a ternary point in an equilateral triangle whose lower-left vertex is `origin` and
/// whose side is `side_px` pixels: a = round(s·p/100), b = round(s·q/100), then
/// x′ = a + round(b·cos 60°), y′ = round(b·sin 60°) upwards from the origin.
inline Point triangle_pixel(Point origin, int side_px, TernaryPoint t) {
    const long long a = round_half_even(side_px * t.p / 100.0);
    const long long b = round_half_even(side_px * t.q / 100.0);
    const long long dx = a + round_half_even(0.5 * static_cast<double>(b));
    const long long dy = round_half_even(std::sqrt(3.0) / 2.0 * static_cast<double>(b));
    return {origin.x + static_cast<int>(dx), origin.y - static_cast<int>(dy)};
}

/// Pixel of a point of the Piper diamond whose bottom vertex is `bottom` and whose side is
/// `side_px` pixels: p runs up the left edge, q up the right edge, both in percent.
inline Point diamond_pixel(Point bottom, int side_px, TernaryPoint t) {
    const long long a = round_half_even(side_px * t.p / 100.0);
    const long long b = round_half_even(side_px * t.q / 100.0);
    const long long dx = round_half_even(0.5 * static_cast<double>(b - a));
    const long long dy = round_half_even(std::sqrt(3.0) / 2.0 * static_cast<double>(a + b));
    return {bottom.x + static_cast<int>(dx), bottom.y - static_cast<int>(dy)};
}

/// Pixel of a grid point given in side units (0..side) rather than percent, for grid lines.
inline Point triangle_grid_pixel(Point origin, int a, int b) {
    const long long dx = a + round_half_even(0.5 * b);
    const long long dy = round_half_even(std::sqrt(3.0) / 2.0 * b);
    return {origin.x + static_cast<int>(dx), origin.y - static_cast<int>(dy)};
}

/// Pixel of a diamond grid point given in side units.
inline Point diamond_grid_pixel(Point bottom, int a, int b) {
    const long long dx = round_half_even(0.5 * (b - a));
    const long long dy = round_half_even(std::sqrt(3.0) / 2.0 * (a + b));
    return {bottom.x + static_cast<int>(dx), bottom.y - static_cast<int>(dy)};
}

}  // namespace hydrales
