/*
 * Builds the host window the control tests share, records what controls report to it, and drives
 * them by stylus and keys. The Host pointer goes in as the last argument of CreateWindowExW, is
 * stored in the window's user data at WM_CREATE, and is read back by host_proc for later messages.
 * Tests act through the helpers and then look at host.events. The Host must outlive the window,
 * which the destructor sees to.
 */
#include "platform/controls/tests/control_fixture.h"

#include <vector>

#include "platform/user/keys.h"

namespace handheld::controls::test {

LRESULT host_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        return 0;
    }
    auto* h = reinterpret_cast<Host*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // A message that comes before WM_CREATE has stored the pointer gets the default answer.
    if (!h)
        return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
    case WM_COMMAND:
        // Recorded before the callback runs, so the event stands whatever the callback does, such
        // as destroying the control.
        h->events.push_back(Event{msg, LOWORD(wp), HIWORD(wp), 0, 0, reinterpret_cast<HWND>(lp)});
        if (h->on_command)
            h->on_command(LOWORD(wp), HIWORD(wp));
        return 0;
    case WM_NOTIFY: {
        auto* n = reinterpret_cast<NMHDR*>(lp);
        Event e{msg, static_cast<int>(n->idFrom), n->code, 0, -1, n->hwndFrom};
        if (n->code == NM_CUSTOMDRAW)
            e.item_state = reinterpret_cast<NMCUSTOMDRAW*>(lp)->dwDrawStage;
        std::optional<LRESULT> answer;
        if (h->on_notify)
            answer = h->on_notify(n);
        // Recorded after the answer, so events that on_notify itself sets off come earlier in the
        // list.
        h->events.push_back(e);
        return answer.value_or(0);
    }
    case WM_DRAWITEM: {
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
        h->events.push_back(
            Event{msg, static_cast<int>(d->CtlID), d->itemAction, d->itemState, 0, d->hwndItem});
        // An owner-drawn button painted by its owner: black when pressed, white when not.
        HBRUSH b =
            CreateSolidBrush((d->itemState & ODS_SELECTED) ? RGB(0, 0, 0) : RGB(255, 255, 255));
        FillRect(d->hDC, &d->rcItem, b);
        DeleteObject(b);
        return TRUE;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        // The position goes through SHORT to keep its sign: 0xFFFF is recorded as -1.
        h->events.push_back(Event{msg, GetDlgCtrlID(reinterpret_cast<HWND>(lp)), LOWORD(wp), 0,
                                  static_cast<int>(static_cast<SHORT>(HIWORD(wp))),
                                  reinterpret_cast<HWND>(lp)});
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect(hdc, &rc, GetSysColorBrush(COLOR_STATIC));
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

ControlTest::ControlTest() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = host_proc;
    wc.lpszClassName = kHostClass;
    RegisterClassW(&wc);
    dialog = CreateWindowExW(0, kHostClass, L"Controls", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320,
                             nullptr, nullptr, nullptr, &host);
    driver.run_until_idle();
}

ControlTest::~ControlTest() {
    // A test may have destroyed the dialog already. Otherwise it goes here, while the Host its
    // procedure uses still exists.
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    input::release_all();
    driver.run_until_idle();
}

// The rectangle gives edges, not a size: {10, 10, 60, 40} makes a control 50 wide and 30 high. For
// a child window the menu argument carries the id.
HWND ControlTest::make(const wchar_t* cls, const wchar_t* text, DWORD style, RECT r, int id,
                       DWORD ex_style) {
    HWND h = CreateWindowExW(ex_style, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                             r.right - r.left, r.bottom - r.top, dialog,
                             reinterpret_cast<HMENU>(static_cast<LONG_PTR>(id)), nullptr, nullptr);
    // A failure is recorded but does not stop the test, as the ASSERT forms cannot be used in a
    // function that returns a value.
    EXPECT_NE(h, nullptr) << "creating a " << std::string(cls, cls + wcslen(cls));
    return h;
}

POINT ControlTest::at(HWND control, int x, int y) const {
    POINT p{x, y};
    ClientToScreen(control, &p);
    return p;
}

// Key codes of letters are their capitals, so "a" presses 0x41 alone and "A" presses it with
// Shift; digits are their own codes. Any other character fails the test and the rest is still
// typed.
void ControlTest::type(const std::wstring& text) {
    for (wchar_t c : text) {
        if (c >= L'a' && c <= L'z') {
            driver.press_key(static_cast<BYTE>(c - L'a' + 'A'));
        } else if (c >= L'A' && c <= L'Z') {
            press_with(VK_SHIFT, static_cast<BYTE>(c));
        } else if (c >= L'0' && c <= L'9') {
            driver.press_key(static_cast<BYTE>(c));
        } else if (c == L' ') {
            driver.press_key(VK_SPACE);
        } else if (c == L'.') {
            driver.press_key(VK_OEM_PERIOD);
        } else {
            ADD_FAILURE() << "no key for a character";
        }
    }
}

// The modifier is held around the whole key press, and the queue is run dry so that the effect can
// be checked on return.
void ControlTest::press_with(BYTE modifier, BYTE vk) {
    input::key_down(modifier);
    input::key_down(vk);
    input::key_up(vk);
    input::key_up(modifier);
    driver.run_until_idle();
}

std::wstring ControlTest::text_of(HWND hwnd) const {
    int n = GetWindowTextLengthW(hwnd);
    // One more than the length, for the closing zero; an empty text still gets a buffer of one.
    std::vector<wchar_t> buffer(static_cast<size_t>(n) + 1, 0);
    GetWindowTextW(hwnd, buffer.data(), n + 1);
    return std::wstring(buffer.data());
}

} // namespace handheld::controls::test
