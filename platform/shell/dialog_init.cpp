/*
 * Prepares a dialog for the handheld's screen as its flags ask. SHInitDialog checks the request,
 * records the flags for the window and then applies the steps in a fixed order: taskbar, input
 * panel, size, done button, empty menu bar. It can be called again for the same dialog, in which
 * case a menu bar already attached is fitted to the new size.
 */
#include "platform/shell/dialog_init.h"

#include "platform/controls/toolbar.h"
#include "platform/kernel/last_error.h"
#include "platform/shell/full_screen.h"
#include "platform/shell/input_panel.h"
#include "platform/shell/menu_bar.h"
#include "platform/shell/shell_state.h"
#include "platform/shell/taskbar.h"
#include "platform/user/user.h"

namespace {

void size_dialog(HWND dialog, DWORD flags) {
    RECT area{0, handheld::shell::kTaskbarHeight, GetSystemMetrics(SM_CXSCREEN),
              GetSystemMetrics(SM_CYSCREEN)};
    // Without a full-screen flag the dialog keeps to the visible desktop, clear of the input
    // panel. If that query fails, the area below the taskbar stands.
    if (!(flags & (SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR))) {
        SIPINFO sip{};
        sip.cbSize = sizeof(sip);
        if (SipGetInfo(&sip))
            area = sip.rcVisibleDesktop;
    }
    MoveWindow(dialog, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
    // The dialog's menu bar keeps to its bottom (sized again after a turn of the screen).
    HWND bar = handheld::shell::window_record(dialog).menu_bar;
    // The recorded handle may be out of date, so it must still be a window and a child of this
    // dialog.
    if (bar && IsWindow(bar) && GetParent(bar) == dialog)
        SendMessageW(bar, TB_AUTOSIZE, 0, 0);
}

} // namespace

BOOL SHInitDialog(PSHINITDLGINFO info) {
    if (!info || !(info->dwMask & SHIDIM_FLAGS) || !IsWindow(info->hDlg)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    HWND dialog = info->hDlg;
    DWORD flags = info->dwFlags;
    handheld::shell::update_window_record(
        dialog, [flags](handheld::shell::WindowRecord& r) { r.init_dialog_flags = flags; });
    handheld::shell::install_taskbar();
    // Comes before sizing because size_dialog may read the visible area, which depends on the
    // panel.
    if (flags & SHIDIF_SIPDOWN)
        SHSipPreference(dialog, SIP_DOWN);
    if (flags & (SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR))
        size_dialog(dialog, flags);
    if (flags & SHIDIF_DONEBUTTON)
        SHDoneButton(dialog, SHDB_SHOW);
    if (flags & SHIDIF_EMPTYMENU) {
        SHMENUBARINFO bar{};
        bar.cbSize = sizeof(bar);
        bar.hwndParent = dialog;
        bar.dwFlags = SHCMBF_EMPTYBAR;
        // The result is not passed on: SHInitDialog returns TRUE even if no bar was made.
        SHCreateMenuBar(&bar);
    }
    return TRUE;
}
