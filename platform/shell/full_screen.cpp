/*
 * Records what a window asks of the shell's bars and has the taskbar installed to show it. Each
 * public call checks the window first and changes nothing when it refuses. The wish then goes into
 * the window's record through update_window_record; SHFullScreen also passes taskbar requests on,
 * and SHDoneButton mirrors its button in the window's caption.
 */
#include "platform/shell/full_screen.h"

#include "platform/kernel/last_error.h"
#include "platform/shell/shell_state.h"
#include "platform/shell/taskbar.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/user.h"
#include "platform/user/window_manager.h"

using handheld::shell::WindowRecord;

namespace {

BOOL fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

bool contradicts(DWORD state, DWORD show, DWORD hide) {
    return (state & show) && (state & hide);
}

// The caption's "ok" button stands in for the taskbar's done button.
void show_caption_ok(HWND hwnd, bool show) {
    auto style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    // WS_CAPTION is made of two bits, one of them WS_BORDER, so the whole mask is compared; a
    // plain border must not count as a caption.
    if ((style & WS_CAPTION) != WS_CAPTION)
        return;
    auto ex = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
    DWORD wanted = show ? ex | WS_EX_CAPTIONOKBTN : ex & ~WS_EX_CAPTIONOKBTN;
    if (wanted == ex)
        return;
    SetWindowLongW(hwnd, GWL_EXSTYLE, static_cast<LONG>(wanted));
    // Has the frame worked out again after the style change, while position, size, order and
    // activation stay as they are.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

} // namespace

BOOL SHFullScreen(HWND hwnd, DWORD state) {
    if (!IsWindow(hwnd))
        return fail(ERROR_INVALID_WINDOW_HANDLE);
    if (contradicts(state, SHFS_SHOWTASKBAR, SHFS_HIDETASKBAR) ||
        contradicts(state, SHFS_SHOWSIPBUTTON, SHFS_HIDESIPBUTTON) ||
        contradicts(state, SHFS_SHOWSTARTICON, SHFS_HIDESTARTICON))
        return fail(ERROR_INVALID_PARAMETER);
    handheld::shell::update_window_record(hwnd, [state](WindowRecord& r) {
        r.full_screen_requests.push_back(state);
        // A bar that the state does not mention keeps its earlier setting: SHFS_HIDETASKBAR alone
        // sets taskbar_hidden and leaves the other two fields untouched.
        if (state & (SHFS_SHOWTASKBAR | SHFS_HIDETASKBAR))
            r.taskbar_hidden = state & SHFS_HIDETASKBAR;
        if (state & (SHFS_SHOWSIPBUTTON | SHFS_HIDESIPBUTTON))
            r.sip_button_hidden = state & SHFS_HIDESIPBUTTON;
        if (state & (SHFS_SHOWSTARTICON | SHFS_HIDESTARTICON))
            r.start_icon_hidden = state & SHFS_HIDESTARTICON;
    });
    if (state & (SHFS_SHOWTASKBAR | SHFS_HIDETASKBAR))
        handheld::shell::note_taskbar_request(hwnd, state & SHFS_HIDETASKBAR);
    handheld::shell::install_taskbar();
    return TRUE;
}

BOOL SHDoneButton(HWND hwnd, DWORD state) {
    if (!IsWindow(hwnd))
        return fail(ERROR_INVALID_WINDOW_HANDLE);
    // Compared as whole values, not bits, so 0 and both flags together (3) are refused.
    if (state != SHDB_SHOW && state != SHDB_HIDE)
        return fail(ERROR_INVALID_PARAMETER);
    bool show = state == SHDB_SHOW;
    handheld::shell::install_taskbar();
    handheld::shell::update_window_record(hwnd, [show](WindowRecord& r) { r.done_button = show; });
    show_caption_ok(hwnd, show);
    return TRUE;
}

BOOL SHSetNavBarText(HWND hwnd, LPCWSTR text) {
    if (!IsWindow(hwnd))
        return fail(ERROR_INVALID_WINDOW_HANDLE);
    std::wstring title = text ? text : L"";
    // Read before the update and stored together with the title, so the record ties the text to
    // this count.
    uint64_t now = handheld::user::front_changes();
    handheld::shell::update_window_record(hwnd, [&title, now](WindowRecord& r) {
        r.nav_bar_text = title;
        r.nav_bar_text_at = now;
    });
    handheld::shell::install_taskbar();
    return TRUE;
}
