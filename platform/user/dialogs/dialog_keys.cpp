// The dialog manager's keyboard: Tab order, groups, Enter and Escape.
#include <algorithm>

#include "platform/user/dialogs/dialog_state.h"

namespace handheld::dialogs {
namespace {

constexpr UINT kButtonClick = 0x00F5; // BM_CLICK
constexpr UINT kEditSelect = 0x00B1;  // EM_SETSEL

DWORD style_of(HWND control) {
    return static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
}
// The control's own bits count, so that a dialog not yet shown has its tab order too.
bool usable(HWND control) {
    DWORD style = style_of(control);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The control of the dialog that holds `window` (itself or an ancestor that is a direct child).
HWND direct_child(HWND dialog, HWND window) {
    while (window && GetParent(window) != dialog)
        window = GetParent(window);
    return window;
}

// What the control wants of the keys; msg is the key message at hand, or null.
UINT dialog_code(HWND control, MSG* msg) {
    return static_cast<UINT>(
        SendMessageW(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)));
}

// The command is sent even when no control has this id, with a null handle in lParam. Escape
// therefore reaches the dialog procedure as IDCANCEL in a dialog without a cancel button.
void press(HWND dialog, int id) {
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void move_focus(HWND to) {
    if (!to)
        return;
    SetFocus(to);
    // Controls that report DLGC_HASSETSEL get their whole text selected (0 to -1), so that typing
    // replaces it.
    if (dialog_code(to, nullptr) & DLGC_HASSETSEL)
        SendMessageW(to, kEditSelect, 0, -1);
}

} // namespace
} // namespace handheld::dialogs

using namespace handheld::dialogs;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> all = controls_of(dialog);
    if (all.empty())
        return nullptr;
    // Reversing the list lets the same forward search below serve both directions.
    if (previous)
        std::reverse(all.begin(), all.end());
    auto is_stop = [](HWND c) { return usable(c) && (style_of(c) & WS_TABSTOP); };
    HWND from = direct_child(dialog, control);
    auto at = std::find(all.begin(), all.end(), from);
    // A control that is not found, or null, counts as the last position, so the search begins at
    // the front of the list. With 4 controls start is 3, and the first step looks at (3 + 1) % 4 =
    // 0.
    size_t start = at == all.end() ? all.size() - 1 : static_cast<size_t>(at - all.begin());
    // The last step, k equal to the size, comes back to the starting control. A lone tab stop is
    // thus its own successor, and null means that the dialog has no usable stop at all.
    for (size_t k = 1; k <= all.size(); ++k) {
        HWND c = all[(start + k) % all.size()];
        if (is_stop(c))
            return c;
    }
    return nullptr;
}

// Wraps round inside the group and returns the starting control itself when no other is usable. A
// control outside the dialog, or null, gives the first tab stop instead.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> all = controls_of(dialog);
    HWND from = direct_child(dialog, control);
    auto at = std::find(all.begin(), all.end(), from);
    if (at == all.end())
        return GetNextDlgTabItem(dialog, nullptr, FALSE);
    // The group runs from the control with WS_GROUP at or before it to the next WS_GROUP.
    size_t index = static_cast<size_t>(at - all.begin());
    size_t first = index;
    while (first > 0 && !(style_of(all[first]) & WS_GROUP))
        --first;
    // Starts one past the control, because its own WS_GROUP opens this group and must not end it.
    size_t last = index + 1;
    while (last < all.size() && !(style_of(all[last]) & WS_GROUP))
        ++last;
    size_t n = last - first;
    for (size_t k = 1; k <= n; ++k) {
        // Adding n before subtracting keeps the unsigned arithmetic from going below zero. In a
        // group of 3, going back from position 0 gives (0 + 3 - 1) % 3 = 2, the last one; at k =
        // 3, k % n is 0 and the step returns to the start.
        size_t step = previous ? (index - first + n - k % n) % n : (index - first + k) % n;
        HWND c = all[first + step];
        if (usable(c))
            return c;
    }
    return from;
}

// TRUE means that the message has been dealt with, either taken as a dialog key or translated and
// dispatched here, so the calling loop must not dispatch it again. FALSE leaves a message for some
// other window to the loop.
BOOL IsDialogMessageW(HWND dialog, LPMSG msg) {
    if (!msg || !IsWindow(dialog) || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    if (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) {
        HWND focus = msg->hwnd;
        // The control sees the message itself and can decide key by key. When the dialog window
        // has the focus there is no control to ask, and 0 claims nothing.
        UINT code = focus != dialog ? dialog_code(focus, msg) : 0;
        // A control that claims the key gets it undisturbed, Enter and Escape included; the
        // message goes straight to the dispatch at the end.
        if (!(code & (DLGC_WANTMESSAGE | DLGC_WANTALLKEYS))) {
            WPARAM key = msg->wParam;
            if (msg->message == WM_CHAR) {
                // The characters of the keys the dialog manager takes never reach the control.
                if ((key == L'\t' && !(code & DLGC_WANTTAB)) || key == L'\r' || key == 0x1B)
                    return TRUE;
            } else if (key == VK_TAB && !(code & DLGC_WANTTAB)) {
                bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
                move_focus(GetNextDlgTabItem(dialog, focus == dialog ? nullptr : focus, back));
                return TRUE;
            } else if ((key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) &&
                       !(code & DLGC_WANTARROWS) && focus != dialog) {
                HWND next = GetNextDlgGroupItem(dialog, focus, key == VK_LEFT || key == VK_UP);
                // In a group with one usable control the next is the same one. The arrow key is
                // still taken, but no focus moves and no click is sent.
                if (next && next != focus) {
                    move_focus(next);
                    // Radio buttons are clicked as well as focused, so the choice follows the
                    // arrow keys.
                    if (dialog_code(next, nullptr) & DLGC_RADIOBUTTON)
                        SendMessageW(next, kButtonClick, 0, 0);
                }
                return TRUE;
            } else if (key == VK_RETURN) {
                int id = IDOK;
                // A focused push button answers Enter with its own id. Otherwise the dialog is
                // asked for its default, and the id counts only if the high word carries
                // DC_HASDEFID: 0x534B0001 gives id 1. Without the mark, IDOK stands.
                if (focus != dialog && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
                    id = GetDlgCtrlID(focus);
                } else {
                    LRESULT def = SendMessageW(dialog, DM_GETDEFID, 0, 0);
                    if (HIWORD(static_cast<DWORD_PTR>(def)) == DC_HASDEFID)
                        id = LOWORD(static_cast<DWORD_PTR>(def));
                }
                press(dialog, id);
                return TRUE;
            } else if (key == VK_ESCAPE) {
                press(dialog, IDCANCEL);
                return TRUE;
            }
        }
    }
    // Keys that were not taken arrive here with all other messages. TranslateMessage must see a
    // key press for its WM_CHAR to be produced.
    TranslateMessage(msg);
    DispatchMessageW(msg);
    return TRUE;
}
