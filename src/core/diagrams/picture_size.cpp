#include "core/diagrams/picture_size.h"

namespace hydrales {

int picture_base_width(std::string_view window, int last_width_px, int last_height_px) {
    // Multiplying before dividing keeps the whole width: (39720 div H′) · W′ lost up to 6 %.
    if ((window == "Stiff" || window == "Stadler") && last_height_px > 0 && last_width_px > 0) {
        const long long a =
            static_cast<long long>(kPictureBaseWidth) * last_width_px / last_height_px;
        return a > kMaxPictureBaseWidth ? kMaxPictureBaseWidth : static_cast<int>(a);
    }
    return kPictureBaseWidth;
}

PictureSize picture_size(int base_width, int percent) {
    const long long p = percent < 1 ? 10 : percent;
    return {static_cast<int>(p * (static_cast<long long>(base_width) * 100 / 2643) / 100),
            static_cast<int>(p * 1502 / 100)};
}

int picture_preview_width(int base_width, int preview_height_px) {
    return static_cast<int>(static_cast<long long>(base_width) * preview_height_px /
                            kPictureBaseWidth);
}

std::string picture_file_name(std::string_view typed, std::string_view chosen_extension) {
    // Only a dot in the file-name part starts an extension: "relevés.2024/carte" has none.
    const auto slash = typed.find_last_of("/\\");
    const auto name_start = slash == std::string_view::npos ? 0 : slash + 1;
    const auto dot = typed.find_last_of('.');
    std::string out(typed);
    if (dot != std::string_view::npos && dot >= name_start) out.erase(dot);
    out += chosen_extension;
    return out;
}

}  // namespace hydrales
