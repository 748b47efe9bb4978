/*
 * Ties a control object to its window and gives it what controls share: font, text, colours and
 * reports to the parent. dispatch() makes the object on the window's first message, keeps its
 * pointer in the window's extra bytes and passes messages to handle(), whose base version answers
 * what a derived control leaves to it. The object lives until WM_NCDESTROY has come and no handler
 * is still running on it, so a parent may destroy a control while being notified by it.
 */
#include "platform/controls/control_window.h"

#include <vector>

namespace handheld::controls {

LRESULT ControlWindow::dispatch(Factory make, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* control = reinterpret_cast<ControlWindow*>(GetWindowLongPtrW(hwnd, 0));
    if (!control) {
        // A window without an object needs none made just to be destroyed.
        if (msg == WM_NCDESTROY)
            return DefWindowProcW(hwnd, msg, wp, lp);
        control = make(hwnd);
        SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(control));
    }
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, 0, 0);
        // Deletion waits while a handler is running. If a parent destroys the window inside
        // command(), depth_ is at least 1 here, and the outermost dispatch() deletes the object
        // when it gets back to 0.
        control->destroyed_ = true;
        if (control->depth_ == 0)
            delete control;
        return 0;
    }
    ++control->depth_;
    LRESULT result =
        control->destroyed_ ? DefWindowProcW(hwnd, msg, wp, lp) : control->handle(msg, wp, lp);
    // The window may have gone inside the handler: the object outlives it until here.
    if (--control->depth_ == 0 && control->destroyed_)
        delete control;
    return result;
}

LRESULT ControlWindow::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wp);
        if (LOWORD(static_cast<DWORD_PTR>(lp)))
            invalidate();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font());
    case WM_ENABLE:
        invalidate();
        return 0;
    case WM_SETTEXT: {
        LRESULT r = DefWindowProcW(hwnd_, msg, wp, lp);
        invalidate();
        return r;
    }
    case WM_ERASEBKGND:
        return 1; // every control paints its whole client area in WM_PAINT
    default:
        return DefWindowProcW(hwnd_, msg, wp, lp);
    }
}

HFONT ControlWindow::font() const {
    // Without WM_SETFONT a control writes in the handheld's system font (bold).
    return font_ ? font_ : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

std::wstring ControlWindow::text() const {
    int n = GetWindowTextLengthW(hwnd_);
    std::vector<wchar_t> buffer(static_cast<size_t>(n) + 1, 0);
    GetWindowTextW(hwnd_, buffer.data(), n + 1);
    return std::wstring(buffer.data());
}

RECT ControlWindow::client() const {
    RECT rc{};
    GetClientRect(hwnd_, &rc);
    return rc;
}

bool ControlWindow::command(WORD code) {
    HWND p = notify_window();
    if (p)
        SendMessageW(p, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id()), code),
                     reinterpret_cast<LPARAM>(hwnd_));
    // False tells the caller that the window went during the message; it should then return
    // without using the window again.
    return alive();
}

LRESULT ControlWindow::notify(NMHDR& header, UINT code) {
    header.hwndFrom = hwnd_;
    header.idFrom = static_cast<UINT_PTR>(id());
    header.code = code;
    HWND p = notify_window();
    if (!p)
        return 0;
    return SendMessageW(p, WM_NOTIFY, static_cast<WPARAM>(header.idFrom),
                        reinterpret_cast<LPARAM>(&header));
}

HBRUSH ControlWindow::control_colors(UINT msg, HDC hdc) const {
    HWND p = parent();
    LRESULT brush =
        p ? SendMessageW(p, msg, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hwnd_))
          : DefWindowProcW(hwnd_, msg, reinterpret_cast<WPARAM>(hdc),
                           reinterpret_cast<LPARAM>(hwnd_));
    // A parent that answers 0 gives no brush, so the default colours are used.
    if (!brush)
        brush = DefWindowProcW(hwnd_, msg, reinterpret_cast<WPARAM>(hdc),
                               reinterpret_cast<LPARAM>(hwnd_));
    return reinterpret_cast<HBRUSH>(brush);
}

LRESULT ControlWindow::pass_to_parent(UINT msg, WPARAM wp, LPARAM lp) const {
    HWND p = parent();
    if (!p)
        return 0;
    // lp must hold a client point of this window. The macros keep its sign, so points left of or
    // above the window convert too.
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    MapWindowPoints(hwnd_, p, &pt, 1);
    return SendMessageW(p, msg, wp, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
}

void register_control_class(LPCWSTR name, WNDPROC proc, UINT class_style) {
    WNDCLASSW wc{};
    wc.style = class_style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    // Room for the one pointer that dispatch() keeps at offset 0.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.lpszClassName = name;
    RegisterClassW(&wc); // an existing class stays as it is
}

} // namespace handheld::controls
