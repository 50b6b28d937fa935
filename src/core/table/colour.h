#pragma once
// 24-bit colours as the program stores them: one number R + 256·G + 65536·B.
#include <cstdint>

namespace hydrales {

/// A 24-bit RGB colour.
struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;

    /// Builds a colour from its stored number R + 256·G + 65536·B (higher bits ignored).
    static constexpr Rgb from_number(long long n) {
        const auto v = static_cast<std::uint32_t>(n & 0xFFFFFF);
        return {static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF),
                static_cast<std::uint8_t>((v >> 16) & 0xFF)};
    }
    /// The stored number R + 256·G + 65536·B.
    constexpr long long to_number() const { return r + 256LL * g + 65536LL * b; }
    constexpr bool operator==(const Rgb&) const = default;
};

/// Perceived brightness, round(sqrt(0.241·R² + 0.691·G² + 0.068·B²)), 0..255.
int brightness(Rgb c);

/// The text colour that stays readable on a fill: black when the brightness is at least 130.
Rgb readable_text_colour(Rgb fill);

}  // namespace hydrales
