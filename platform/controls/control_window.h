// The base of every control window: the object behind the window, created with it and deleted
// after its last message (also when the window goes inside one of the control's own handlers,
// for example when the parent destroys it on a notification), and the calls every control
// shares: its font, its parent and the notifications it sends there.
#pragma once

#include <string>

#include "platform/controls/notifications.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace handheld::controls {

class ControlWindow {
  public:
    explicit ControlWindow(HWND hwnd) : hwnd_(hwnd) {}
    virtual ~ControlWindow() = default;
    ControlWindow(const ControlWindow&) = delete;
    ControlWindow& operator=(const ControlWindow&) = delete;

    // A control's answer to a message. The base keeps the font, repaints on enabling and text
    // changes, leaves the background to WM_PAINT and hands the rest to DefWindowProcW.
    virtual LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);

    using Factory = ControlWindow* (*)(HWND);
    static LRESULT dispatch(Factory make, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

  protected:
    HWND hwnd() const { return hwnd_; }
    HWND parent() const { return GetParent(hwnd_); }
    // Where WM_COMMAND and WM_NOTIFY go: the parent, unless a control says otherwise.
    virtual HWND notify_window() const { return parent(); }
    int id() const { return GetDlgCtrlID(hwnd_); }
    DWORD style() const { return static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE)); }
    bool enabled() const { return IsWindowEnabled(hwnd_) != FALSE; }
    bool focused() const { return GetFocus() == hwnd_; }
    // False once the window was destroyed; a handler checks it after every notification.
    bool alive() const { return !destroyed_; }
    // A tap focuses the control first; false when it did not survive the focus change.
    bool focus_for_tap() {
        if (!focused())
            SetFocus(hwnd_);
        return alive();
    }
    HFONT font() const;
    std::wstring text() const;
    void invalidate() const { InvalidateRect(hwnd_, nullptr, FALSE); }
    RECT client() const;

    // WM_COMMAND to the parent; false when the control did not survive it.
    bool command(WORD code);
    // WM_NOTIFY to the parent with the header filled in; the parent's answer.
    LRESULT notify(NMHDR& header, UINT code);
    // WM_CTLCOLOR* to the parent: sets the DC's colours and gives the brush to fill with.
    HBRUSH control_colors(UINT msg, HDC hdc) const;
    // A stylus message the control lets through, to its parent at the same screen point.
    LRESULT pass_to_parent(UINT msg, WPARAM wp, LPARAM lp) const;

  private:
    HWND hwnd_;
    HFONT font_ = nullptr;
    int depth_ = 0;
    bool destroyed_ = false;
};

template <class T> LRESULT control_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return ControlWindow::dispatch([](HWND h) -> ControlWindow* { return new T(h); }, hwnd, msg, wp,
                                   lp);
}

// Registers a class whose windows keep their control object in the first extra bytes.
void register_control_class(LPCWSTR name, WNDPROC proc, UINT class_style);

} // namespace handheld::controls
