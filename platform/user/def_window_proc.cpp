// What a window does with a message its procedure leaves to the system.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/internal.h"

using namespace handheld::user;

namespace {

// Copies what it needs from the window under the lock and draws after releasing it, so no drawing
// call runs with the window state locked. A window that is gone draws nothing.
void paint_frame(HWND hwnd) {
    RECT insets;
    RECT window;
    bool caption;
    bool active;
    std::wstring text;
    {
        auto& s = state();
        Lock lock(s.lock);
        Window* w = find_locked(hwnd);
        if (!w)
            return;
        insets = frame_insets(*w);
        window = screen_rect(*w);
        // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both must be set; a plain
        // border alone is no caption.
        caption = (w->style & WS_CAPTION) == WS_CAPTION;
        active = s.active == hwnd;
        text = w->text;
    }
    int width = window.right - window.left, height = window.bottom - window.top;
    HDC hdc = GetWindowDC(hwnd);
    if (!hdc)
        return;
    bool border = insets.left > 0 && insets.top > 0;
    if (border) {
        RECT all{0, 0, width, height};
        FrameRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    // The caption and the scroll bar strips are moved in by this one pixel so that they don't
    // paint over the border.
    int edge = border ? 1 : 0;
    if (caption) {
        RECT bar{edge, edge, width - edge, edge + kCaptionHeight};
        FillRect(hdc, &bar, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        HGDIOBJ old_font = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(COLOR_CAPTIONTEXT));
        RECT label{bar.left + 4, bar.top, bar.right - 4, bar.bottom};
        DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &label,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        SelectObject(hdc, old_font);
    }
    HBRUSH track = GetSysColorBrush(COLOR_SCROLLBAR);
    int client_bottom = height - insets.bottom;
    // An inset wider than the border means room kept for a vertical scroll bar. With a right inset
    // of 14 and a border of 1, the strip runs from width - 14 to width - 1.
    if (insets.right > edge) {
        RECT bar{width - insets.right, insets.top, width - edge, client_bottom};
        FillRect(hdc, &bar, track);
    }
    // This strip runs on to the right border while the vertical one stops at the client's bottom,
    // so it also fills the corner where the two meet.
    if (insets.bottom > edge) {
        RECT bar{insets.left, client_bottom, width - edge, height - edge};
        FillRect(hdc, &bar, track);
    }
    ReleaseDC(hwnd, hdc);
}

// A null text counts as empty. Only a captioned window shows its text in the frame, so only then
// is the frame marked dirty and the queue of the window's own thread woken, which may not be the
// calling thread.
LRESULT set_text(HWND hwnd, LPCWSTR text) {
    auto& s = state();
    Lock lock(s.lock);
    Window* w = find_locked(hwnd);
    if (!w)
        return FALSE;
    w->text = text ? text : L"";
    if ((w->style & WS_CAPTION) == WS_CAPTION) {
        w->frame_dirty = true;
        if (auto q = s.queues.find(w->thread); q != s.queues.end())
            wake_locked(*q->second);
    }
    return TRUE;
}

// The count includes the closing zero: "Hello" with a count of 4 copies "Hel" and returns 3. A
// count of 0 is turned away first, because count - 1 would wrap round to a huge number.
LRESULT get_text(HWND hwnd, WPARAM count, LPWSTR buffer) {
    auto& s = state();
    Lock lock(s.lock);
    Window* w = find_locked(hwnd);
    if (!w || !buffer || count == 0)
        return 0;
    size_t n = std::min<size_t>(w->text.size(), count - 1);
    std::copy_n(w->text.begin(), n, buffer);
    buffer[n] = 0;
    return static_cast<LRESULT>(n);
}

LRESULT text_length(HWND hwnd) {
    auto& s = state();
    Lock lock(s.lock);
    Window* w = find_locked(hwnd);
    return w ? static_cast<LRESULT>(w->text.size()) : 0;
}

// Returns 0 when the window, its class or the class brush is missing, which tells the sender that
// the background has not been erased.
LRESULT erase_background(HWND hwnd, HDC hdc) {
    HBRUSH brush;
    {
        auto& s = state();
        Lock lock(s.lock);
        Window* w = find_locked(hwnd);
        if (!w || !w->cls)
            return 0;
        brush = w->cls->wc.hbrBackground;
    }
    if (!brush)
        return 0;
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillRect(hdc, &rc, brush);
    return 1;
}

// Turns one position change into WM_MOVE and WM_SIZE, leaving out the one whose SWP_NOMOVE or
// SWP_NOSIZE flag is set. Both are sent after the lock is released, since they run the window's
// own procedure. The values are taken beforehand, so WM_SIZE carries this size even if the WM_MOVE
// handler changes the window.
void position_changed(HWND hwnd, const WINDOWPOS* pos) {
    if (!pos)
        return;
    RECT rect;
    SIZE size;
    POINT origin;
    {
        auto& s = state();
        Lock lock(s.lock);
        Window* w = find_locked(hwnd);
        if (!w)
            return;
        rect = w->rect;
        size = client_size(*w);
        RECT in = frame_insets(*w);
        // WM_MOVE reports the client area's corner, not the window's: a window at (10, 20) with
        // insets of 1 and 25 reports (11, 45).
        origin = POINT{rect.left + in.left, rect.top + in.top};
    }
    if (!(pos->flags & SWP_NOMOVE))
        call_window(hwnd, WM_MOVE, 0,
                    MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
    if (!(pos->flags & SWP_NOSIZE))
        call_window(hwnd, WM_SIZE, SIZE_RESTORED,
                    MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
}

void set_redraw(HWND hwnd, bool on) {
    auto& s = state();
    Lock lock(s.lock);
    Window* w = find_locked(hwnd);
    if (!w || is_top_level(*w))
        return;
    // As the handheld does: the window stops (or starts) showing, without being moved or
    // repainted; the caller invalidates when it is done.
    if (on)
        w->style |= WS_VISIBLE;
    else
        w->style &= ~WS_VISIBLE;
    // The refresh shares one hold of the lock with the style change, so no other thread taking the
    // lock finds one without the other.
    if (Window* top = top_level_of(w))
        refresh_dcs_locked(*top);
}

// Edit fields and list boxes get the window colours, the other controls the static ones. The text
// background and the returned brush use the same system colour, so text blends into the control.
LRESULT control_colors(UINT msg, HDC hdc) {
    bool field = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
    int background = field ? COLOR_WINDOW : COLOR_STATIC;
    SetTextColor(hdc, GetSysColor(field ? COLOR_WINDOWTEXT : COLOR_STATICTEXT));
    SetBkColor(hdc, GetSysColor(background));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

} // namespace

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    // Even with nothing to draw, the pair must run: it validates the update region, without which
    // WM_PAINT would keep coming.
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (BeginPaint(hwnd, &ps))
            EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return erase_background(hwnd, reinterpret_cast<HDC>(wp));
    case WM_NCPAINT:
        paint_frame(hwnd);
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SETTEXT:
        return set_text(hwnd, reinterpret_cast<LPCWSTR>(lp));
    case WM_GETTEXT:
        return get_text(hwnd, wp, reinterpret_cast<LPWSTR>(lp));
    case WM_GETTEXTLENGTH:
        return text_length(hwnd);
    case WM_ACTIVATE:
        // Focus that already lies on the window or one of its children is left alone, so
        // activation doesn't take it from a control.
        if (LOWORD(wp) != WA_INACTIVE) {
            HWND focus = GetFocus();
            if (!focus || (focus != hwnd && !IsChild(hwnd, focus)))
                SetFocus(hwnd);
        }
        return 0;
    // WM_MOVE and WM_SIZE are sent from here, so a procedure that keeps this message to itself
    // does not get them by this path.
    case WM_WINDOWPOSCHANGED:
        position_changed(hwnd, reinterpret_cast<const WINDOWPOS*>(lp));
        return 0;
    case WM_SETREDRAW:
        set_redraw(hwnd, wp != 0);
        return 0;
    case WM_CANCELMODE:
        // Only the window's own capture is dropped; another window's stays.
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return control_colors(msg, reinterpret_cast<HDC>(wp));
    default:
        return 0;
    }
}
