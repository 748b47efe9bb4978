/*
 * Computes where forms may lie by taking fixed bars off the screen size, and uses the visible
 * extent reported by the system instead while the input panel is up.
 */
#include "toolkit/base/screen/workarea.h"

#include "platform/shell/input_panel.h"
#include "toolkit/base/log/log_stream.h"
#include "toolkit/base/screen/screen_dc.h"

namespace {

int32_t bar_height(Point screen) {
    return (screen.x == 480 || screen.x == 640) ? 52 : 26;
}

// The visible desktop while the input panel is up, or false when it is down or cannot be read.
bool visible_desktop_with_panel(RECT& visible) {
    SIPINFO info{};
    info.cbSize = sizeof(SIPINFO);
    if (!SystemParametersInfoW(SPI_GETSIPINFO, 0, &info, 0) || !(info.fdwFlags & SIPF_ON))
        return false;
    visible = info.rcVisibleDesktop;
    return true;
}

} // namespace

WorkArea workarea_for_screen(Point screen) {
    int32_t bar = bar_height(screen);
    return {{0, bar}, {screen.x, screen.y - 2 * bar}};
}

WorkArea get_workarea(bool consider_input_panel) {
    Point screen = get_screen_size();
    WorkArea area = workarea_for_screen(screen);
    RECT visible{};
    // The origin stays below the top bar, so only that one bar comes off the visible bottom: on a
    // 240x320 screen with the panel's top at 214, the height is 214 - 26 = 188.
    if (consider_input_panel && visible_desktop_with_panel(visible))
        area.size = {visible.right, visible.bottom - bar_height(screen)};
    log_stream() << "Form::get_workarea " << area.origin << " " << area.size << "\n";
    return area;
}
