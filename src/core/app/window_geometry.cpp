/*
 * Computes the main window's start-up rectangle from the screen size and work area: width is
 * capped at 1920 and height at 1080, and a capped side is centred in the work area.
 */
#include "core/app/window_geometry.h"

namespace hydrales {

MainWindowPlacement main_window_placement(int screen_width, int screen_height,
                                          const ScreenRect& work_area) {
    MainWindowPlacement p;
    p.rect = work_area;
    // Tests the full screen height, not the work area.
    if (screen_height <= 660) p.min_content_height = 660;
    if (screen_width > 1920) {
        p.rect.width = work_area.width < 1920 ? work_area.width : 1920;
        p.rect.x = work_area.x + (work_area.width - p.rect.width) / 2;
    }
    if (screen_height > 1080) {
        p.rect.height = work_area.height < 1080 ? work_area.height : 1080;
        p.rect.y = work_area.y + (work_area.height - p.rect.height) / 2;
    }
    return p;
}

}  // namespace hydrales
