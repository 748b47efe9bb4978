/*
 * Decides whether a stylus press is a tap-and-hold and reports it. SHRecognizeGesture checks the
 * record, lets a responder answer first, and otherwise runs its own message loop in wait_for_hold
 * until the timer fires or input ends the wait. A gesture is then returned or sent on by notify.
 * The loop dispatches other messages, so window procedures can be entered again before the call
 * returns.
 */
#include "platform/shell/gesture.h"

#include <cstdlib>

#include "platform/controls/controls.h"
#include "platform/kernel/last_error.h"
#include "platform/shell/shell_state.h"
#include "platform/testing/responders.h"
#include "platform/user/user.h"
#include "platform/user/window_manager.h"

namespace {

constexpr UINT_PTR kHoldTimer = 0x53485247; // the shell's own timer on the pressed window

bool is_stylus_message(UINT msg) {
    return msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST;
}

bool is_key_message(UINT msg) {
    return msg >= WM_KEYFIRST && msg <= WM_KEYLAST;
}

// Mouse messages carry client coordinates of their own window; screen coordinates make moves over
// different windows comparable.
POINT screen_point(HWND hwnd, LPARAM lp) {
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    ClientToScreen(hwnd, &p);
    return p;
}

enum class Hold { recognised, cancelled };

// Waits for the hold. Small stylus wobbles are taken out of the queue; anything else that is
// input ends the wait and stays queued.
Hold wait_for_hold(HWND hwnd, POINT down_screen, UINT hold_ms) {
    if (!SetTimer(hwnd, kHoldTimer, hold_ms, nullptr))
        return Hold::cancelled;
    Hold outcome = Hold::cancelled;
    for (;;) {
        MSG msg;
        // Looks without removing, so that a message that ends the wait is still queued for the
        // program.
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            // With the queue empty and the stylus up there is nothing left to wait for; otherwise
            // the thread sleeps until a message comes.
            if (!handheld::input::stylus_is_down())
                break;
            WaitMessage();
            continue;
        }
        // Left in the queue so that the program's own loop sees it and ends.
        if (msg.message == WM_QUIT)
            break;
        if (msg.message == WM_TIMER && msg.hwnd == hwnd && msg.wParam == kHoldTimer) {
            // Taken out here so that the window never receives a timer it did not set.
            PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
            outcome = Hold::recognised;
            break;
        }
        if (msg.message == WM_MOUSEMOVE) {
            POINT p = screen_point(msg.hwnd, msg.lParam);
            // Measured from where the stylus went down, not from the last move, so slow drift adds
            // up. From x = 100, a move to 105 is swallowed, while 106 ends the wait.
            if (std::abs(p.x - down_screen.x) > handheld::shell::kHoldSlop ||
                std::abs(p.y - down_screen.y) > handheld::shell::kHoldSlop)
                break;
            PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
            continue;
        }
        if (is_stylus_message(msg.message) || is_key_message(msg.message))
            break;
        PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // Each way out of the loop passes here, so the timer does not outlive the wait.
    KillTimer(hwnd, kHoldTimer);
    return outcome;
}

DWORD notify(HWND client, POINT screen, DWORD flags) {
    HWND target = (flags & SHRG_NOTIFYPARENT) ? GetParent(client) : client;
    if (!target)
        return 0;
    // May live on the stack because SendMessageW returns only after the window has answered.
    NMRGINFO info{};
    info.hdr.hwndFrom = client;
    info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(client));
    info.hdr.code = GN_CONTEXTMENU;
    info.ptAction = screen;
    return static_cast<DWORD>(
        SendMessageW(target, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info)));
}

} // namespace

namespace handheld::shell {
UINT hold_time_ms(DWORD flags) {
    return (flags & SHRG_LONGDELAY) ? 2 * controls::kHoldGestureMs : controls::kHoldGestureMs;
}
} // namespace handheld::shell

DWORD SHRecognizeGesture(SHRGINFO* info) {
    if (!info ||
        !handheld::shell::record_size_ok(info->cbSize, sizeof(SHRGINFO), kHandheldShrgInfoSize) ||
        !IsWindow(info->hwndClient)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    HWND hwnd = info->hwndClient;
    POINT down = info->ptDown;
    // Converted once; the wait and the notification both use screen coordinates.
    ClientToScreen(hwnd, &down);
    DWORD flags = info->dwFlags;
    handheld::responders::Prompt prompt;
    prompt.kind = handheld::shell::kGestureKind;
    prompt.window = hwnd;
    prompt.flags = static_cast<UINT>(flags);
    // An answer replaces both the stylus test and the wait. Without one, the stylus is tested
    // first, so no timer is started for a press that is already over.
    if (std::optional<int> answer = handheld::responders::ask(prompt)) {
        if (*answer == 0)
            return 0;
    } else if (!handheld::input::stylus_is_down() ||
               wait_for_hold(hwnd, down, handheld::shell::hold_time_ms(flags)) !=
                   Hold::recognised) {
        return 0;
    }
    if (flags & SHRG_RETURNCMD)
        return GN_CONTEXTMENU;
    return notify(hwnd, down, flags);
}
