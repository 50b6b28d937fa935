#pragma once
// Where the main window goes on the screen at start-up.

namespace hydrales {

/// A rectangle in screen pixels.
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const ScreenRect&) const = default;
};

/// The main window's placement: its rectangle, and the height below which its content scrolls.
struct MainWindowPlacement {
    ScreenRect rect;
    /// The content is given a vertical scroll range of this many pixels (0 = no scrolling).
    int min_content_height = 0;
};

/// The start-up placement on a screen of the given size with the given work area: the window
/// covers the work area, at most 1920 wide and 1080 high and then centred in the work area; a
/// screen at most 660 pixels high scrolls its content over 660 pixels.
MainWindowPlacement main_window_placement(int screen_width, int screen_height,
                                          const ScreenRect& work_area);

}  // namespace hydrales
