#include "platform/shell/taskbar.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"
#include "platform/kernel/suspension.h"
#include "platform/shell/shell_state.h"
#include "platform/user/user.h"
#include "platform/user/window_manager.h"

namespace handheld::shell {
namespace {

constexpr int kButtonWidth = 30;

std::once_flag installed;
std::atomic<bool> pressed{false};    // the stylus went down on the bar
std::atomic<bool> pressed_ok{false}; // ... on its "ok"

constexpr COLORREF kBarColour = RGB(16, 40, 104);
constexpr COLORREF kInkColour = RGB(255, 255, 255);
constexpr int kTitleLeft = 6;

// What the bar shows: it is drawn again only when one of these changes.
struct BarContent {
    int width = 0;
    std::wstring title;
    bool done_button = false;
    bool operator==(const BarContent&) const = default;
};

HFONT bar_font() {
    LOGFONTW lf{};
    lf.lfHeight = -12;
    lf.lfWeight = 700;
    wcscpy(lf.lfFaceName, L"Tahoma");
    return CreateFontIndirectW(&lf);
}

// The taskbar across the screen's width: its blue, the title of the window in front in white at
// its left, and at the right end, when asked for, the white "ok" in a rounded frame.
std::shared_ptr<gdi::Surface> make_picture(const BarContent& content) {
    gdi::Surface::Format format;
    format.width = content.width;
    format.height = kTaskbarHeight;
    auto surface = gdi::Surface::create(format);
    if (!surface)
        return nullptr;
    HDC dc = gdi::create_surface_dc(surface, POINT{0, 0});
    RECT all{0, 0, content.width, kTaskbarHeight};
    HBRUSH bar = CreateSolidBrush(kBarColour);
    FillRect(dc, &all, bar);
    DeleteObject(bar);
    RECT ok{content.width - kButtonWidth, 0, content.width, kTaskbarHeight};
    if (content.done_button) {
        HPEN white = CreatePen(PS_SOLID, 1, kInkColour);
        HGDIOBJ old_pen = SelectObject(dc, white);
        HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        RoundRect(dc, ok.left + 2, 4, ok.right - 2, kTaskbarHeight - 4, 8, 8);
        SelectObject(dc, old_brush);
        SelectObject(dc, old_pen);
        DeleteObject(white);
    }
    HFONT font = bar_font();
    HGDIOBJ old_font = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kInkColour);
    if (content.done_button)
        DrawTextW(dc, L"ok", 2, &ok, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    RECT title{kTitleLeft, 0, (content.done_button ? ok.left : content.width) - kTitleLeft,
               kTaskbarHeight};
    DrawTextW(dc, content.title.c_str(), static_cast<int>(content.title.size()), &title,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, old_font);
    DeleteObject(font);
    DeleteDC(dc);
    return surface;
}

// The picture of the bar as it is now. The last one is kept and made again only when what it
// shows changed; a new picture is made before the old one goes, so that the screen sees the
// change.
std::shared_ptr<gdi::Surface> picture(const BarContent& content) {
    static handheld::KernelMutex lock;
    static BarContent shown;
    static std::shared_ptr<gdi::Surface> made;
    std::lock_guard guard(lock);
    if (!made || !(shown == content)) {
        made = make_picture(content);
        shown = content;
    }
    return made;
}

// The window in front, read from the window list so that no message goes to its thread (the
// screen is composed on any thread).
std::optional<user::WindowInfo> front_window() {
    HWND foreground = GetForegroundWindow();
    if (!foreground)
        return std::nullopt;
    for (auto& w : user::top_level_windows()) {
        if (w.hwnd == foreground && w.visible)
            return w;
    }
    return std::nullopt;
}

// The navigation-bar text the window asked for, else its own text. The text asked for lasts
// until the window stops being in front: when it comes in front again (a dialog it opened has
// closed) the bar shows its own title once more.
std::wstring title_of(const user::WindowInfo& front) {
    WindowRecord record = window_record(front.hwnd);
    bool asked = record.nav_bar_text && !record.nav_bar_text->empty() &&
                 user::left_front_at(front.hwnd) <= record.nav_bar_text_at;
    return asked ? *record.nav_bar_text : front.text;
}

std::vector<screen::Overlay> overlays() {
    auto front = front_window();
    if (!front || taskbar_hidden())
        return {};
    BarContent content;
    content.width = gdi::screen_surface()->width();
    content.title = title_of(*front);
    content.done_button = done_button_window() != nullptr;
    return {screen::Overlay{picture(content), POINT{0, 0}}};
}

bool inside(POINT p, const RECT& r) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The bar is the shell's own: every tap on it stays there, whatever lies under it, and only its
// "ok" answers. A popup menu open over the bar takes its own taps.
bool on_stylus(UINT message, POINT p) {
    if (message == WM_LBUTTONDOWN) {
        int width = gdi::screen_surface()->width();
        bool on_bar = top_bar_shown() && inside(p, RECT{0, 0, width, kTaskbarHeight}) &&
                      !screen::above_overlays_at(p);
        pressed = on_bar;
        pressed_ok = on_bar && done_button_window() && inside(p, done_button_rect());
        return on_bar;
    }
    if (!pressed)
        return false;
    if (message == WM_LBUTTONUP) {
        pressed = false;
        HWND target = done_button_window();
        if (pressed_ok && target && inside(p, done_button_rect()))
            PostMessageW(target, WM_COMMAND, IDOK, 0);
        pressed_ok = false;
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

bool top_bar_shown() {
    return front_window().has_value() && !taskbar_hidden();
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
    return record.done_button && !taskbar_hidden() && !ok_in_caption ? foreground : nullptr;
}

} // namespace handheld::shell
