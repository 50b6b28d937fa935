#pragma once
// Size and file name of a diagram picture made by the picture dialog.
#include <string>
#include <string_view>

namespace hydrales {

/// Base width of a picture at 100 %, in picture units, for every window but Stiff and Stabler.
inline constexpr int kPictureBaseWidth = 39720;
/// The widest base a picture takes (twenty times the square one), so that a very flat drawing
/// still gives a picture the writers accept.
inline constexpr int kMaxPictureBaseWidth = 20 * kPictureBaseWidth;

/// Size of a picture in picture units (one unit is one pixel of a bitmap made from it).
struct PictureSize {
    int width = 0;
    int height = 0;
    bool operator==(const PictureSize&) const = default;
};

/// Base width A of a window's picture: 39720, except for "Stiff" and "Stadler" (the Stabler
/// window), whose pictures keep the proportions of their last render of W′ × H′ pixels:
/// 39720 · W′ div H′, at most kMaxPictureBaseWidth. A window never drawn takes 39720.
int picture_base_width(std::string_view window, int last_width_px, int last_height_px);

/// Size of the picture at percent p of the dialog's size field (values below 1 count as 10):
/// width p · (A · 100 div 2643) div 100, height p · 1502 div 100 — 1502 × 1502 at 100 % for a
/// square diagram.
PictureSize picture_size(int base_width, int percent);

/// Width of the dialog's preview of a picture of base width A, for a preview of the given
/// height: A · preview height div 39720.
int picture_preview_width(int base_width, int preview_height_px);

/// The file name the picture is saved under: the extension of the typed name (after its last
/// dot, in the file-name part) is replaced by the chosen one (".emf", ".wmf", ".jpg", ".bmp"),
/// or the chosen one is appended when the name has none.
std::string picture_file_name(std::string_view typed, std::string_view chosen_extension);

}  // namespace hydrales
