// Small control classes for the dialog tests (the platform's own controls are not needed):
// "TestButton" paints its text in a frame and sends WM_COMMAND on a tap; "TestLabel" paints its
// text; both keep the font WM_SETFONT gives them. Every control records the messages it gets.
#pragma once

#include <map>
#include <mutex>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/user.h"

namespace dialogs_test {

// A static local in an inline function is one object shared by all the source files that include
// this header, created on first use.
inline std::mutex& log_lock() {
    static std::mutex m;
    return m;
}
// Callers must hold log_lock() for as long as they use the returned reference.
inline std::map<HWND, std::vector<UINT>>& control_log() {
    static std::map<HWND, std::vector<UINT>> log;
    return log;
}
// Returns a copy made under the lock, so the caller can go through it while the controls keep
// recording. A window that has had no messages gives an empty list.
inline std::vector<UINT> messages_of(HWND hwnd) {
    std::lock_guard g(log_lock());
    return control_log()[hwnd];
}

inline LRESULT test_control_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    {
        // The lock covers only the recording. Handling a message can send others that come back to
        // this procedure on the same thread, and locking a std::mutex twice there would hang.
        std::lock_guard g(log_lock());
        control_log()[hwnd].push_back(msg);
    }
    wchar_t cls[32] = {};
    GetClassNameW(hwnd, cls, 32);
    bool button = std::wstring(cls) == L"TestButton";
    switch (msg) {
    case WM_SETFONT:
        // The window's user data holds the font handle for WM_GETFONT and WM_PAINT. The control
        // doesn't own the font and never deletes it.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(wp));
        return 0;
    case WM_GETFONT:
        return GetWindowLongPtrW(hwnd, GWLP_USERDATA);
    case WM_GETDLGCODE:
        // Tells the dialog code that this is a push button which is not the default one at
        // present.
        return button ? DLGC_UNDEFPUSHBUTTON | DLGC_BUTTON : 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(dc, &r, GetSysColorBrush(button ? COLOR_BTNFACE : COLOR_WINDOW));
        if (button)
            FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HFONT>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
        SetBkMode(dc, TRANSPARENT);
        wchar_t text[128];
        int n = GetWindowTextW(hwnd, text, 128);
        DrawTextW(dc, text, n, &r,
                  (button ? DT_CENTER | DT_VCENTER | DT_SINGLELINE : DT_LEFT | DT_WORDBREAK));
        // The former font goes back into the device context before EndPaint releases it.
        SelectObject(dc, old);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONUP:
        // The click is sent, not posted, so the parent has dealt with it before this returns. The
        // low word carries the control's id, the high word BN_CLICKED.
        if (button)
            SendMessageW(GetParent(hwnd), WM_COMMAND,
                         MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), BN_CLICKED),
                         reinterpret_cast<LPARAM>(hwnd));
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

inline void register_test_controls() {
    // Runs once per process, so each fixture can call the function without registering the classes
    // twice.
    static bool done = [] {
        for (const wchar_t* name : {L"TestButton", L"TestLabel"}) {
            WNDCLASSW wc{};
            wc.lpfnWndProc = test_control_proc;
            wc.lpszClassName = name;
            RegisterClassW(&wc);
        }
        return true;
    }();
    (void)done;
}

// Writes a dialog template in memory as the program does: 2-byte units, items on 4 bytes.
class TemplateBuilder {
  public:
    TemplateBuilder(DWORD style, DWORD ex_style, short x, short y, short cx, short cy,
                    const std::wstring& title, WORD points = 0, const std::wstring& face = L"") {
        dword(style);
        dword(ex_style);
        // The number of items isn't known yet, so its place is remembered and item() counts it up.
        // The two styles take four words, which puts it at index 4.
        count_at_ = words_.size();
        word(0);
        word(static_cast<WORD>(x));
        word(static_cast<WORD>(y));
        word(static_cast<WORD>(cx));
        word(static_cast<WORD>(cy));
        word(0); // no menu
        word(0); // the dialog class
        text(title);
        // Readers expect the point size and face only with DS_SETFONT; written without it, they
        // would be taken for the start of the first item.
        if (style & DS_SETFONT) {
            word(points);
            text(face);
        }
    }
    TemplateBuilder& item(const std::wstring& cls, WORD id, const std::wstring& title, short x,
                          short y, short cx, short cy, DWORD style) {
        // An even number of 2-byte words means a multiple of 4 bytes. After 15 words one zero is
        // added and the item starts at word 16.
        while (words_.size() % 2)
            word(0);
        dword(style | WS_CHILD);
        dword(0);
        word(static_cast<WORD>(x));
        word(static_cast<WORD>(y));
        word(static_cast<WORD>(cx));
        word(static_cast<WORD>(cy));
        word(id);
        text(cls);
        text(title);
        // No creation data follows the item.
        word(0);
        ++words_[count_at_];
        return *this;
    }
    // The pointer leads into the vector, so it holds only until the next item() call, which may
    // move the storage, and no longer than the builder.
    const DLGTEMPLATE* get() { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

  private:
    void word(WORD w) { words_.push_back(w); }
    // The low half goes first, as in little-endian memory: 0x12345678 becomes 0x5678, 0x1234.
    void dword(DWORD d) {
        word(static_cast<WORD>(d & 0xFFFF));
        word(static_cast<WORD>(d >> 16));
    }
    void text(const std::wstring& s) {
        for (wchar_t c : s)
            word(static_cast<WORD>(c));
        word(0);
    }
    std::vector<WORD> words_;
    size_t count_at_ = 0;
};

} // namespace dialogs_test
