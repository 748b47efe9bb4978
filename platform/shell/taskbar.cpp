#include "platform/shell/taskbar.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"
#include "platform/shell/shell_state.h"
#include "platform/user/user.h"
#include "platform/user/window_manager.h"

namespace handheld::shell {
namespace {

constexpr int kButtonWidth = 30;

std::once_flag installed;
std::atomic<bool> pressed{false};

// The taskbar across the screen's width: its blue, and at the right end the white "ok" in a
// rounded frame.
std::shared_ptr<gdi::Surface> make_picture(int width) {
    gdi::Surface::Format format;
    format.width = width;
    format.height = kTaskbarHeight;
    auto surface = gdi::Surface::create(format);
    if (!surface)
        return nullptr;
    HDC dc = gdi::create_surface_dc(surface, POINT{0, 0});
    RECT all{0, 0, width, kTaskbarHeight};
    HBRUSH bar = CreateSolidBrush(RGB(16, 40, 104));
    FillRect(dc, &all, bar);
    DeleteObject(bar);
    HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ old_pen = SelectObject(dc, white);
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    RECT ok{width - kButtonWidth, 0, width, kTaskbarHeight};
    RoundRect(dc, ok.left + 2, 4, ok.right - 2, kTaskbarHeight - 4, 8, 8);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    DeleteObject(white);
    LOGFONTW lf{};
    lf.lfHeight = -12;
    lf.lfWeight = 700;
    wcscpy(lf.lfFaceName, L"Tahoma");
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old_font = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    DrawTextW(dc, L"ok", 2, &ok, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old_font);
    DeleteObject(font);
    DeleteDC(dc);
    return surface;
}

// One picture per screen width (portrait and landscape), made once.
std::shared_ptr<gdi::Surface> picture(int width) {
    static std::mutex lock;
    static std::map<int, std::shared_ptr<gdi::Surface>> made;
    std::lock_guard guard(lock);
    auto& entry = made[width];
    if (!entry)
        entry = make_picture(width);
    return entry;
}

std::vector<screen::Overlay> overlays() {
    if (!done_button_window())
        return {};
    return {screen::Overlay{picture(gdi::screen_surface()->width()), POINT{0, 0}}};
}

bool inside(POINT p, const RECT& r) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

bool on_stylus(UINT message, POINT p) {
    if (message == WM_LBUTTONDOWN) {
        bool hit = done_button_window() && inside(p, done_button_rect());
        pressed = hit;
        return hit;
    }
    if (!pressed)
        return false;
    if (message == WM_LBUTTONUP) {
        pressed = false;
        HWND target = done_button_window();
        if (target && inside(p, done_button_rect()))
            PostMessageW(target, WM_COMMAND, IDOK, 0);
    }
    return true;
}

} // namespace

void install_taskbar() {
    std::call_once(installed, [] {
        screen::set_overlay_source(overlays);
        input::set_stylus_filter(on_stylus);
    });
}

RECT done_button_rect() {
    int width = gdi::screen_surface()->width();
    return RECT{width - kButtonWidth, 0, width, kTaskbarHeight};
}

HWND done_button_window() {
    HWND foreground = GetForegroundWindow();
    if (!foreground || !IsWindowVisible(foreground))
        return nullptr;
    WindowRecord record = window_record(foreground);
    // Dialogs set up by SHInitDialog with a caption keep their "ok" in it; a caption-less one
    // has it here, in the top bar.
    auto style = static_cast<DWORD>(GetWindowLongW(foreground, GWL_STYLE));
    bool ok_in_caption = record.init_dialog_flags.has_value() && (style & WS_CAPTION) == WS_CAPTION;
    return record.done_button && !record.taskbar_hidden && !ok_in_caption ? foreground : nullptr;
}

} // namespace handheld::shell
