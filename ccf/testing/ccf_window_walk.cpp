/*
 * Drives windows with ordinary messages: one function gathers the childless windows below a parent
 * and sends each a press, the other repaints a window and then empties the calling thread's
 * message queue.
 */
#include "ccf/testing/ccf_window_walk.h"

#include <vector>

#include "platform/user/user.h"

namespace ccftest {

int PressEveryLeaf(HWND parent, int limit) {
    std::vector<HWND> leaves;
    std::vector<HWND> pending{parent};
    while (!pending.empty()) {
        HWND at = pending.back();
        pending.pop_back();
        for (HWND child = GetWindow(at, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            (GetWindow(child, GW_CHILD) ? pending : leaves).push_back(child);
    }
    int pressed = 0;
    for (HWND leaf : leaves) {
        if (pressed >= limit)
            break;
        if (!IsWindow(leaf))
            continue;
        SendMessageW(leaf, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
        // The down message may destroy the window, so the handle is tested again before the up;
        // the press counts either way.
        if (IsWindow(leaf))
            SendMessageW(leaf, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
        ++pressed;
    }
    return pressed;
}

void DrawNow(HWND window) {
    UpdateWindow(window);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

} // namespace ccftest
