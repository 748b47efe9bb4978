/*
 * Keeps one process-wide flag for whether the panel is up and works out the reported flags and
 * rectangles from it and the current screen size at each query. Requests to raise or lower the
 * panel end in show_panel, which announces only a real change. SystemParametersInfoW merely routes
 * its two actions to SipGetInfo and SipSetInfo.
 */
#include "platform/shell/input_panel.h"

#include <atomic>

#include "platform/kernel/last_error.h"
#include "platform/shell/shell_state.h"
#include "platform/user/user.h"

namespace {

std::atomic<bool> panel_shown{false};

BOOL fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

BOOL announce(HWND hwnd, LPARAM) {
    PostMessageW(hwnd, WM_SETTINGCHANGE, SPI_SETSIPINFO, 0);
    // TRUE keeps EnumWindows going to the next window.
    return TRUE;
}

void show_panel(bool show) {
    // The exchange yields the old state in the same step, so a repeated request stays silent and
    // two threads asking for the same change announce it once.
    if (panel_shown.exchange(show) != show)
        EnumWindows(announce, 0);
}

void fill(SIPINFO& info) {
    using namespace handheld::shell;
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    bool shown = panel_shown;
    int panel_bottom = height - kMenuBarHeight;
    int panel_top = panel_bottom - kInputPanelHeight;
    info.fdwFlags = SIPF_DOCKED | (shown ? SIPF_ON : SIPF_OFF);
    info.rcSipRect = RECT{0, panel_top, width, panel_bottom};
    info.rcVisibleDesktop = RECT{0, kTaskbarHeight, width, shown ? panel_top : panel_bottom};
    info.dwImDataSize = 0;
    // In a 64-bit build the pointer lies at offset 48, just past the end of the handheld's 48-byte
    // record, so it is written only when the caller's record has room for it.
    if (info.cbSize == sizeof(SIPINFO))
        info.pvImData = nullptr;
}

bool size_ok(const SIPINFO* info) {
    return info &&
           handheld::shell::record_size_ok(info->cbSize, sizeof(SIPINFO), kHandheldSipInfoSize);
}

} // namespace

BOOL SHSipPreference(HWND hwnd, SIPSTATE state) {
    if (!IsWindow(hwnd))
        return fail(ERROR_INVALID_WINDOW_HANDLE);
    if (state < SIP_UP || state > SIP_INPUTDIALOG)
        return fail(ERROR_INVALID_PARAMETER);
    // The preference is recorded for every valid state, also for those that leave the panel as it
    // is.
    handheld::shell::update_window_record(
        hwnd, [state](handheld::shell::WindowRecord& r) { r.sip_preference = state; });
    if (state == SIP_UP)
        show_panel(true);
    else if (state == SIP_DOWN || state == SIP_FORCEDOWN)
        show_panel(false);
    return TRUE;
}

BOOL SipShowIM(DWORD flags) {
    show_panel(flags & SIPF_ON);
    return TRUE;
}

BOOL SipGetInfo(SIPINFO* info) {
    if (!size_ok(info))
        return fail(ERROR_INVALID_PARAMETER);
    fill(*info);
    return TRUE;
}

BOOL SipSetInfo(SIPINFO* info) {
    if (!size_ok(info))
        return fail(ERROR_INVALID_PARAMETER);
    // Only the SIPF_ON bit is taken from the record; its rectangles are not read.
    show_panel(info->fdwFlags & SIPF_ON);
    return TRUE;
}

BOOL SystemParametersInfoW(UINT action, UINT, PVOID data, UINT) {
    if (action == SPI_GETSIPINFO)
        return SipGetInfo(static_cast<SIPINFO*>(data));
    if (action == SPI_SETSIPINFO)
        return SipSetInfo(static_cast<SIPINFO*>(data));
    return fail(ERROR_INVALID_PARAMETER);
}

namespace handheld::shell {
bool input_panel_shown() {
    return panel_shown;
}
void reset_input_panel() {
    panel_shown = false;
}
} // namespace handheld::shell
