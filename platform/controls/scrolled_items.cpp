#include "platform/controls/scrolled_items.h"

#include "platform/controls/notifications.h"
#include "platform/user/dialogs/dialogs.h"

namespace handheld::controls {

LRESULT ScrolledItemsWindow::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_NCPAINT:
        DefWindowProcW(hwnd(), msg, wp, lp);
        vscroll_.paint(hwnd());
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        stylus_down(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}, msg == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        hold_.move(hwnd(), p);
        if (scrolling_) {
            vscroll_.stylus_move(hwnd(), p);
            top_ = vscroll_.pos();
            invalidate();
        }
        return 0;
    }
    case WM_LBUTTONUP:
        stylus_up(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lp) != hwnd()) {
            hold_.end(hwnd());
            down_ = scrolling_ = false;
            vscroll_.stylus_up();
        }
        return 0;
    case WM_TIMER:
        if (hold_.on_timer(hwnd(), wp)) {
            NMRGINFO info{};
            POINT screen = hold_.point();
            ClientToScreen(hwnd(), &screen);
            info.ptAction = screen;
            info.dwItemSpec = held_item();
            notify(info.hdr, GN_CONTEXTMENU);
        }
        return 0;
    case WM_KEYDOWN:
        key(wp);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        invalidate();
        NMHDR h{};
        notify(h, msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
        return 0;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
        return ControlWindow::handle(msg, wp, lp);
    }
}

} // namespace handheld::controls
