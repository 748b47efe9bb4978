/*
 * Keeps a window's scroll position and its WS_VSCROLL strip in step with its row count, and turns
 * window messages into scrolling, taps, holds and key calls. ScrolledItemsWindow::handle offers a
 * stylus down or up to the bar first and passes it to the derived window only when the bar did not
 * take it. The flag set by a down on the bar decides where the matching up goes. Losing the
 * capture resets the hold, the press and the scrolling together.
 */
#include "platform/controls/scrolled_items.h"

#include <algorithm>

#include "platform/controls/notifications.h"
#include "platform/user/dialogs/dialogs.h"

namespace handheld::controls {

bool ScrolledRows::set_rows(HWND hwnd, int total, int page) {
    // A page of at least one row keeps show_row from setting a top below the row it is to show.
    page_ = std::max(1, page);
    bar_.set_range(total, page_);
    bool wanted = shown_ == ScrollBarShown::always ||
                  (shown_ == ScrollBarShown::when_overflowing && total > page_);
    auto style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    if (wanted == ((style & WS_VSCROLL) != 0))
        return false;
    // The strip is the window's frame: the client area narrows or widens, and both the frame and
    // the whole client area are drawn again.
    SetWindowLongW(hwnd, GWL_STYLE,
                   static_cast<LONG>(wanted ? style | WS_VSCROLL : style & ~WS_VSCROLL));
    // SWP_FRAMECHANGED has the frame worked out again for the new style; the other flags keep
    // place, size, order and activation.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    InvalidateRect(hwnd, nullptr, FALSE);
    // A bar that goes during a drag ends the drag, or later moves would still scroll.
    if (!wanted)
        stylus_up();
    return true;
}

bool ScrolledRows::set_top(int top) {
    int before = bar_.pos();
    bar_.set_pos(top);
    return bar_.pos() != before;
}

// With top 3 and a page of 5, rows 3 to 7 show: row 9 gives top 5, row 1 gives top 1, row 6 moves
// nothing.
bool ScrolledRows::show_row(int row) {
    if (row < top())
        return set_top(row);
    if (row >= top() + page_)
        return set_top(row - page_ + 1);
    return false;
}

bool ScrolledRows::stylus_down(HWND hwnd, POINT client) {
    if (!bar_.stylus_down(hwnd, client))
        return false;
    scrolling_ = true;
    return true;
}

bool ScrolledRows::stylus_move(HWND hwnd, POINT client) {
    if (!scrolling_)
        return false;
    int before = bar_.pos();
    bar_.stylus_move(hwnd, client);
    return bar_.pos() != before;
}

bool ScrolledRows::stylus_up() {
    bool was = scrolling_;
    scrolling_ = false;
    bar_.stylus_up();
    return was;
}

LRESULT ScrolledItemsWindow::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_NCPAINT:
        // The default draws the frame first, so that the bar then lies over its strip.
        DefWindowProcW(hwnd(), msg, wp, lp);
        rows_.paint(hwnd());
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        if (!focus_for_tap())
            return 0;
        if (rows_.stylus_down(hwnd(), p)) {
            SetCapture(hwnd());
            invalidate();
            return 0;
        }
        stylus_down(p, msg == WM_LBUTTONDBLCLK);
        return 0;
    }
    case WM_MOUSEMOVE: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        hold_.move(hwnd(), p);
        if (rows_.stylus_move(hwnd(), p))
            invalidate();
        return 0;
    }
    case WM_LBUTTONUP:
        if (rows_.stylus_up()) {
            // The flag is already cleared here, and the capture is released only while this window
            // still holds it.
            if (GetCapture() == hwnd())
                ReleaseCapture();
            return 0;
        }
        stylus_up(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return 0;
    case WM_CAPTURECHANGED:
        // lp is the window that gains the capture; taking it again oneself is no loss.
        if (reinterpret_cast<HWND>(lp) != hwnd()) {
            hold_.end(hwnd());
            down_ = false;
            rows_.stylus_up();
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
