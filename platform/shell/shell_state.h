// What the shell was asked per window. On the handheld these requests change the taskbar, the
// navigation bar and the input-panel button; here there is no taskbar, so the requests are kept
// for the program's tests to read (and the input panel's state for SystemParametersInfoW).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/types.h"

namespace handheld::shell {

struct WindowRecord {
    // SHFullScreen: the state the bars are in for this window, and every request in order.
    bool taskbar_hidden = false;
    bool sip_button_hidden = false;
    bool start_icon_hidden = false;
    std::vector<DWORD> full_screen_requests;
    // SHDoneButton / SHInitDialog: whether the "ok" button is shown for the window.
    bool done_button = false;
    // SHInitDialog: the flags of the last initialisation.
    std::optional<DWORD> init_dialog_flags;
    // SHSetNavBarText: the last title asked for, and the count of front changes then
    // (handheld::user::front_changes): the bar shows it until the window stops being in front.
    std::optional<std::wstring> nav_bar_text;
    uint64_t nav_bar_text_at = 0;
    // SHSipPreference: the last preference.
    std::optional<int> sip_preference;
    // SHCreateMenuBar: the bar made for the window.
    HWND menu_bar = nullptr;
};

// The record of a window (empty when the shell was never asked about it).
WindowRecord window_record(HWND hwnd);
// Changes the record of a window (records of destroyed windows are dropped on the way).
void update_window_record(HWND hwnd, const std::function<void(WindowRecord&)>& change);
// The window whose menu bar this is, or null.
HWND menu_bar_owner(HWND bar);

// The taskbar is one bar for the whole screen, and it follows the window in front: the last
// window that asked to hide or show it decides while it is in front itself, and for the one
// window that came in front directly over it (a window the program opens over its full-screen
// one keeps the bars hidden unless that one shows them again on leaving the front). Any other
// window in front has the bar, and it comes back when the window that hid it is gone.
void note_taskbar_request(HWND hwnd, bool hide);
bool taskbar_hidden();

// Forgets every record, lowers the input panel and clears the launch records (a test starting
// afresh).
void reset();

// The handheld's bars: the taskbar (navigation bar) along the top and the menu bar along the
// bottom, and the docked input panel above the menu bar.
constexpr int kTaskbarHeight = 26;
constexpr int kMenuBarHeight = 26;
constexpr int kInputPanelHeight = 80;

// Whether a record of `size` bytes is one the call knows: this platform's size of the record
// (pointers are 8 bytes here) or the handheld's own size, which programs written for it pass.
inline bool record_size_ok(DWORD size, size_t ours, DWORD handhelds) {
    return size == ours || size == handhelds;
}

} // namespace handheld::shell
