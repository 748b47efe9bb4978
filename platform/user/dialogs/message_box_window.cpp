/*
 * Answers a message box from a responder, from the user, or with the default answer.
 * run_message_box asks the responder first and returns without a window when there is neither a
 * scripted answer nor a user; otherwise it keeps a Box on its stack, which the window reaches
 * through GWLP_USERDATA. lay_out computes the rectangles that paint draws and button_at tests, so
 * it has to run before both. Taps and keys end up in box_proc, which calls finish; that only sets
 * done, and the modal loop stops on it. run_message_box then gives the owner back and destroys the
 * window.
 */
#include "platform/user/dialogs/message_box_window.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/testing/responders.h"
#include "platform/user/resources/icons.h"
#include "platform/user/resources/resources.h"
#include "platform/user/window_manager.h"

namespace handheld::message_boxes {
namespace {
// Atomic, so one thread can switch it while another is about to show a box.
std::atomic<bool> user_answers_on{false};
} // namespace

void set_user_answers(bool on) {
    user_answers_on.store(on);
}
bool user_answers() {
    return user_answers_on.load();
}

} // namespace handheld::message_boxes

namespace handheld::dialogs {
namespace {

constexpr wchar_t kBoxClass[] = L"MessageBox";
constexpr int kMargin = 8;
constexpr int kIconSize = 32;
constexpr int kButtonHeight = 24;
constexpr int kButtonWidth = 64;
constexpr int kButtonGap = 8;

// label points at a string literal from buttons_of, so a copied Button shares it and nobody has to
// free it.
struct Button {
    int answer;
    const wchar_t* label;
    RECT rect{}; // client coordinates
};

struct Box {
    std::wstring text;
    UINT type = 0;
    HICON icon = nullptr;
    HFONT font = nullptr;
    RECT text_rect{};
    std::vector<Button> buttons;
    // An index into buttons, not an answer. It stays valid because buttons_of returns at least one
    // button and the arrow keys wrap; Enter uses it unchecked.
    int focused = 0;
    // The index of the button held down, or -1 when none is.
    int pressed = -1;
    // Kept apart from answer because 0 can be an answer too: a scripted 0 still has to end the
    // box.
    bool done = false;
    int answer = 0;
};

// The order is the order on the screen and the one the default button is counted in: for
// MB_YESNOCANCEL index 1 is No. A type not listed gets a lone OK, so the list is never empty.
std::vector<Button> buttons_of(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, L"OK"}, {IDCANCEL, L"Cancel"}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, L"Abort"}, {IDRETRY, L"Retry"}, {IDIGNORE, L"Ignore"}};
    case MB_YESNOCANCEL:
        return {{IDYES, L"Yes"}, {IDNO, L"No"}, {IDCANCEL, L"Cancel"}};
    case MB_YESNO:
        return {{IDYES, L"Yes"}, {IDNO, L"No"}};
    case MB_RETRYCANCEL:
        return {{IDRETRY, L"Retry"}, {IDCANCEL, L"Cancel"}};
    default:
        return {{IDOK, L"OK"}};
    }
}

// The icon bits are compared as one value, not tested one by one, because MB_ICONEXCLAMATION
// (0x30) contains the bits of both MB_ICONHAND (0x10) and MB_ICONQUESTION (0x20). A null result
// means no icon, and lay_out then gives its space to the text.
LPCWSTR icon_name(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return IDI_HAND;
    case MB_ICONQUESTION:
        return IDI_QUESTION;
    case MB_ICONEXCLAMATION:
        return IDI_EXCLAMATION;
    case MB_ICONINFORMATION:
        return IDI_ASTERISK;
    default:
        return nullptr;
    }
}

// Null before run_message_box has stored the pointer and again once it has cleared it; box_proc
// leaves the messages of those times to DefWindowProcW.
Box* box_of(HWND hwnd) {
    return reinterpret_cast<Box*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

void paint(HWND hwnd, Box& box, HDC dc) {
    RECT client;
    GetClientRect(hwnd, &client);
    // The whole client area is filled here because box_proc answers WM_ERASEBKGND without erasing
    // anything.
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    if (box.icon)
        DrawIconEx(dc, kMargin, kMargin, box.icon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
    HGDIOBJ old_font = SelectObject(dc, box.font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    RECT text = box.text_rect;
    DrawTextW(dc, box.text.c_str(), static_cast<int>(box.text.size()), &text,
              DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    for (size_t i = 0; i < box.buttons.size(); ++i) {
        const Button& b = box.buttons[i];
        bool down = static_cast<int>(i) == box.pressed;
        HBRUSH face = GetSysColorBrush(down ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
        // The focused button shows by its thicker outline. The pen is made anew for each button
        // and can be deleted only after the old pen is back in the DC; the brushes belong to the
        // system and are not deleted.
        HPEN pen = CreatePen(PS_SOLID, static_cast<int>(i) == box.focused ? 2 : 1, RGB(0, 0, 0));
        HGDIOBJ op = SelectObject(dc, pen);
        HGDIOBJ ob = SelectObject(dc, face);
        RoundRect(dc, b.rect.left, b.rect.top, b.rect.right, b.rect.bottom, 6, 6);
        SelectObject(dc, op);
        SelectObject(dc, ob);
        DeleteObject(pen);
        SetTextColor(dc, GetSysColor(down ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
        RECT label = b.rect;
        DrawTextW(dc, b.label, -1, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    SelectObject(dc, old_font);
}

int button_at(const Box& box, POINT p) {
    for (size_t i = 0; i < box.buttons.size(); ++i) {
        // PtInRect leaves out the right and bottom edges: a button from 43 to 107 takes x from 43
        // to 106. A point in the gap between two buttons gives -1.
        if (PtInRect(&box.buttons[i].rect, p))
            return static_cast<int>(i);
    }
    return -1;
}

void finish(Box& box, int answer) {
    box.answer = answer;
    box.done = true;
}

// What the shell's close answers: Cancel when the box has it, else OK when it is alone; a box
// that only its user can answer (Yes and No) gives 0.
int close_answer(const Box& box) {
    for (const Button& b : box.buttons) {
        // MB_OKCANCEL passes over OK, as there are two buttons, and returns IDCANCEL;
        // MB_ABORTRETRYIGNORE matches nothing and gives 0.
        if (b.answer == IDCANCEL || (box.buttons.size() == 1 && b.answer == IDOK))
            return b.answer;
    }
    return 0;
}

SIZE lay_out(Box& box);

// The box laid out for the screen as it is now, in its middle.
RECT centred(Box& box) {
    // This also rewrites the text and button rectangles in the box, so a caller has to move the
    // window to the returned place for drawing and taps to agree with it.
    SIZE size = lay_out(box);
    int x = (GetSystemMetrics(SM_CXSCREEN) - size.cx) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - size.cy) / 2;
    return RECT{x, y, x + size.cx, y + size.cy};
}

LRESULT box_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Box* box = box_of(hwnd);
    if (!box)
        return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paint(hwnd, *box, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Nonzero says the background is taken care of; paint fills it.
        return 1;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair can arrive as a double click, and it has to press the
    // button just the same.
    case WM_LBUTTONDBLCLK: {
        int hit = button_at(*box, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        if (hit >= 0) {
            box->pressed = hit;
            box->focused = hit;
            // With the capture, the release reaches this window even when the stylus has left it;
            // otherwise pressed would stay set.
            SetCapture(hwnd);
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        if (box->pressed < 0)
            return 0;
        int was = box->pressed;
        box->pressed = -1;
        if (GetCapture() == hwnd)
            ReleaseCapture();
        InvalidateRect(hwnd, nullptr, FALSE);
        // Only a release on the button that was pressed answers. Sliding off cancels the press,
        // though the focus stays on that button.
        if (button_at(*box, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}) == was)
            finish(*box, box->buttons[was].answer);
        return 0;
    }
    case WM_KEYDOWN: {
        int n = static_cast<int>(box->buttons.size());
        if (wp == VK_RETURN) {
            finish(*box, box->buttons[box->focused].answer);
        } else if (wp == VK_ESCAPE) {
            // With Yes and No alone no button matches, so Escape does nothing and the box stays
            // up.
            for (const Button& b : box->buttons) {
                if (b.answer == IDCANCEL || (n == 1 && b.answer == IDOK))
                    finish(*box, b.answer);
            }
        } else if (wp == VK_TAB || wp == VK_RIGHT || wp == VK_DOWN) {
            box->focused = (box->focused + 1) % n;
            InvalidateRect(hwnd, nullptr, FALSE);
        } else if (wp == VK_LEFT || wp == VK_UP) {
            // Adding n first keeps the left side of % from going negative: with three buttons,
            // index 0 goes to (0 + 3 - 1) % 3 = 2.
            box->focused = (box->focused + n - 1) % n;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    }
    case WM_SETTINGCHANGE:
        // The screen turned: the box is laid out again for its new width and kept in its middle.
        if (wp == SETTINGCHANGE_RESET) {
            RECT r = centred(*box);
            SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case WM_CLOSE:
        // The shell's close ends only a box that the close can answer.
        if (int answer = close_answer(*box))
            finish(*box, answer);
        // DefWindowProcW would destroy the window here; run_message_box does that itself after its
        // loop.
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

void register_box_class() {
    // The initialiser of a function's static runs once, even when two threads show their first box
    // together.
    static bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = box_proc;
        wc.lpszClassName = kBoxClass;
        RegisterClassW(&wc);
        return true;
    }();
    (void)registered;
}

// Lays out the box for the screen; returns the window's size.
SIZE lay_out(Box& box) {
    int screen_w = GetSystemMetrics(SM_CXSCREEN), screen_h = GetSystemMetrics(SM_CYSCREEN);
    // On a screen 240 wide the box is 224 wide, and centred puts it at x = 8.
    int width = std::max(120, screen_w - 16);
    int client_w = width - 2;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, box.font);
    // The text starts at 8 without an icon and at 8 + 32 + 8 = 48 with one.
    int text_left = kMargin + (box.icon ? kIconSize + kMargin : 0);
    RECT text{text_left, kMargin, client_w - kMargin, kMargin};
    DrawTextW(dc, box.text.c_str(), static_cast<int>(box.text.size()), &text,
              DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    // DT_CALCRECT may pull the right edge in to the measured text; putting it back makes paint
    // wrap at the width that was measured.
    text.right = client_w - kMargin;
    int content = std::max<int>(text.bottom - text.top, box.icon ? kIconSize : 0);
    int row_top = kMargin + content + kMargin + 2;
    int total = 0;
    std::vector<int> widths;
    for (const Button& b : box.buttons) {
        SIZE s{};
        GetTextExtentPoint32W(dc, b.label, static_cast<int>(wcslen(b.label)), &s);
        widths.push_back(std::max<int>(kButtonWidth, s.cx + 16));
        total += widths.back();
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    // Gaps lie only between buttons: two of 64 take 136, so in a client width of 222 the first
    // starts at 43 and the second at 115.
    total += kButtonGap * static_cast<int>(box.buttons.size() - 1);
    int x = (client_w - total) / 2;
    for (size_t i = 0; i < box.buttons.size(); ++i) {
        box.buttons[i].rect = RECT{x, row_top, x + widths[i], row_top + kButtonHeight};
        x += widths[i] + kButtonGap;
    }
    int client_h = row_top + kButtonHeight + kMargin;
    int height = std::min(screen_h, client_h + GetSystemMetrics(SM_CYCAPTION) + 2);
    text.bottom = std::min<LONG>(text.top + (text.bottom - text.top), row_top - kMargin);
    box.text_rect = text;
    return SIZE{width, height};
}

} // namespace

int run_message_box(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
    std::vector<Button> buttons = buttons_of(type);
    std::optional<int> scripted;
    {
        responders::Prompt prompt;
        prompt.kind = L"message_box";
        prompt.window = owner;
        prompt.caption = caption ? caption : L"";
        prompt.text = text ? text : L"";
        prompt.flags = type;
        for (const Button& b : buttons)
            prompt.choices.push_back(b.label);
        scripted = responders::ask(prompt);
    }
    // A responder's answer comes before this check, so it draws the box even with user answers
    // off.
    if (!scripted && !message_boxes::user_answers())
        return message_boxes::default_answer(type);

    register_box_class();
    Box box;
    box.text = text ? text : L"";
    box.type = type;
    box.buttons = buttons;
    // MB_DEFBUTTON2 is 0x100, which gives index 1. An index past the last button, such as
    // MB_DEFBUTTON3 with Yes and No, falls back to the first.
    size_t default_index = (type & MB_DEFMASK) >> 8;
    box.focused = default_index < box.buttons.size() ? static_cast<int>(default_index) : 0;
    if (LPCWSTR icon = icon_name(type))
        box.icon = LoadIconW(nullptr, icon);
    LOGFONTW lf{};
    // A negative height asks for the height of the characters, not of the whole line cell.
    lf.lfHeight = -12;
    lf.lfWeight = 400;
    wcscpy(lf.lfFaceName, L"Tahoma");
    box.font = CreateFontIndirectW(&lf);
    // The font and icon have to be set by now, because the layout measures with the one and makes
    // room for the other.
    RECT place = centred(box);

    HWND top_owner = owner;
    // Disabling a child alone would leave the rest of its window usable, so the climb goes up to
    // the window that holds it.
    while (top_owner && (GetWindowLongW(top_owner, GWL_STYLE) & WS_CHILD) && GetParent(top_owner))
        top_owner = GetParent(top_owner);
    if (top_owner && !IsWindow(top_owner))
        top_owner = nullptr;
    // Only an owner that is enabled now is disabled and later enabled again. One that an outer
    // modal window has already disabled stays disabled after this box.
    bool disabled_owner = top_owner && IsWindowEnabled(top_owner);
    if (disabled_owner)
        EnableWindow(top_owner, FALSE);

    HWND hwnd = CreateWindowExW(WS_EX_TOPMOST, kBoxClass, caption ? caption : L"Error",
                                WS_POPUP | WS_CAPTION | WS_BORDER, place.left, place.top,
                                place.right - place.left, place.bottom - place.top, top_owner,
                                nullptr, nullptr, nullptr);
    int answer = message_boxes::default_answer(type);
    if (hwnd) {
        // Stored before the window is shown, so that its first paint finds the box.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&box));
        SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        SetFocus(hwnd);
        if (scripted) {
            auto it = std::find_if(box.buttons.begin(), box.buttons.end(),
                                   [&](const Button& b) { return b.answer == *scripted; });
            if (it == box.buttons.end()) {
                finish(box, *scripted);
            } else {
                // The responder taps the button as a user would.
                UpdateWindow(hwnd);
                POINT centre{(it->rect.left + it->rect.right) / 2,
                             (it->rect.top + it->rect.bottom) / 2};
                // The button rectangles are in client coordinates, the stylus works on the screen.
                ClientToScreen(hwnd, &centre);
                input::stylus_down(centre);
                input::stylus_up(centre);
            }
        }
        // A WM_QUIT ends the box as the close would, and a box the close cannot answer with 0:
        // the program's end answers no question for its user (the loop posts the quit again).
        user::run_modal_loop([&] { return box.done || !IsWindow(hwnd); },
                             [&](MSG& msg) {
                                 // Keys of the thread go to the box while it is up.
                                 if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP ||
                                     msg.message == WM_CHAR) {
                                     // Key presses go straight to box_proc, whichever window they
                                     // were meant for, so Enter answers the box even if the focus
                                     // is elsewhere. Releases and characters are claimed as well
                                     // but do nothing.
                                     if (msg.message == WM_KEYDOWN && IsWindow(hwnd))
                                         box_proc(hwnd, WM_KEYDOWN, msg.wParam, msg.lParam);
                                     return true;
                                 }
                                 return false;
                             });
        // Without done the loop ended by a quit or by the loss of the window, and the default
        // answer set above is not kept.
        answer = box.done ? box.answer : close_answer(box);
        // The owner is enabled before the box is destroyed, since a disabled window cannot take
        // over the activation.
        if (disabled_owner && IsWindow(top_owner))
            EnableWindow(top_owner, TRUE);
        if (IsWindow(hwnd)) {
            // Messages sent while the window is being destroyed no longer reach the box.
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            DestroyWindow(hwnd);
        }
    } else if (disabled_owner) {
        EnableWindow(top_owner, TRUE);
    }
    if (top_owner && IsWindow(top_owner) && IsWindowVisible(top_owner))
        SetActiveWindow(top_owner);
    DeleteObject(box.font);
    return answer;
}

} // namespace handheld::dialogs
