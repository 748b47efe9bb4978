/*
 * Takes messages off the thread's queue, hands them to their windows and follows each key press
 * with one private key message carrying key and character together. Both pumps go through
 * dispatch_message, whose false result ends the innermost loop. The key mapping turns the
 * platform's codes into the toolkit's own for the form window.
 */
#include "toolkit/forms/window/message_loop.h"

#include "toolkit/forms/core/key_code.h"
#include "toolkit/forms/window/form_window.h"

namespace {

// Control characters become 0, so Enter (13) and Backspace (8) act as keys and are not inserted as
// text.
LPARAM printable(WPARAM character) {
    return character < 32 ? 0 : static_cast<LPARAM>(character);
}

// EnumWindows callback: FALSE stops the enumeration at the first match.
BOOL front_child(HWND hwnd, LPARAM parent) {
    if (IsWindowEnabled(hwnd) && GetParent(hwnd) == reinterpret_cast<HWND>(parent)) {
        SetForegroundWindow(hwnd);
        return FALSE;
    }
    return TRUE;
}

} // namespace

bool dispatch_message(const MSG& msg) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    switch (msg.message) {
    case WM_FORM_END_MODAL:
        return false;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        MSG character{};
        LPARAM typed = 0;
        // TranslateMessage has just queued the character for this key. Removing it here keeps it
        // from being dispatched later as a second key message.
        if (PeekMessageW(&character, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE))
            typed = printable(character.wParam);
        SendMessageW(msg.hwnd, WM_FORM_KEY, msg.wParam, typed);
        break;
    }
    case WM_CHAR:
        SendMessageW(msg.hwnd, WM_FORM_KEY, msg.wParam, printable(msg.wParam));
        break;
    default:
        break;
    }
    return true;
}

void pump_pending_messages() {
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!dispatch_message(msg))
            return;
    }
}

void run_message_loop() {
    MSG msg{};
    // GetMessageW gives 0 for WM_QUIT and -1 for an error; both end the loop.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!dispatch_message(msg))
            return;
    }
}

void bring_to_front(const FormWindow& window) {
    HWND hwnd = window.window();
    if (IsWindowEnabled(hwnd)) {
        SetForegroundWindow(hwnd);
        return;
    }
    EnumWindows(front_child, reinterpret_cast<LPARAM>(hwnd));
}

// Digits and letters rely on consecutive KEY_ values: 'C' is 67, so it maps to KEY_A + 2.
KeyCode map_virtual_key(uint32_t vk) {
    if (vk >= '0' && vk <= '9')
        return static_cast<KeyCode>(KEY_0 + (vk - '0'));
    if (vk >= 'A' && vk <= 'Z')
        return static_cast<KeyCode>(KEY_A + (vk - 'A'));
    switch (vk) {
    case 8:
        return KEY_BACKSPACE;
    case 9:
        return KEY_TAB;
    case 13:
        return KEY_ENTER;
    case 16:
        return KEY_SHIFT;
    case 17:
        return KEY_CTRL;
    case 18:
        return KEY_ALT;
    case 27:
        return KEY_ESCAPE;
    case 32:
        return KEY_SPACE;
    case 33:
        return KEY_PAGE_UP;
    case 34:
        return KEY_PAGE_DOWN;
    case 35:
        return KEY_END;
    case 36:
        return KEY_HOME;
    case 37:
        return KEY_LEFT;
    case 38:
        return KEY_UP;
    case 39:
        return KEY_RIGHT;
    case 40:
        return KEY_DOWN;
    case 45:
        return KEY_INSERT;
    case 46:
        return KEY_DELETE;
    case 93:
        return KEY_MENU;
    default:
        return KEY_NONE;
    }
}
