// The input panel (the on-screen keyboard): a docked panel of kInputPanelHeight pixels above the
// menu bar. Programs ask for it with SHSipPreference and read where it is, and what of the
// desktop stays visible, with SystemParametersInfoW(SPI_GETSIPINFO). Each change is announced to
// every top-level window with WM_SETTINGCHANGE (SPI_SETSIPINFO), posted.
#pragma once

#include "platform/gdi/types.h"
#include "platform/kernel/types.h"

enum SIPSTATE {
    SIP_UP = 0,
    SIP_DOWN = 1,
    SIP_FORCEDOWN = 2,
    SIP_UNCHANGED = 3,
    SIP_INPUTDIALOG = 4
};

constexpr DWORD SIPF_OFF = 0x0;
constexpr DWORD SIPF_ON = 0x1;
constexpr DWORD SIPF_DOCKED = 0x2;
constexpr DWORD SIPF_LOCKED = 0x4;

// The handheld's record is 48 bytes; here the pointer makes it sizeof(SIPINFO). Both sizes are
// taken.
struct SIPINFO {
    DWORD cbSize;
    DWORD fdwFlags;
    RECT rcVisibleDesktop;
    RECT rcSipRect;
    DWORD dwImDataSize;
    void* pvImData;
};
constexpr DWORD kHandheldSipInfoSize = 48;

constexpr UINT SPI_GETSIPINFO = 225;

// SIP_UP raises the panel, SIP_DOWN and SIP_FORCEDOWN lower it, SIP_UNCHANGED and
// SIP_INPUTDIALOG change nothing. FALSE for a window that does not exist.
BOOL SHSipPreference(HWND hwnd, SIPSTATE state);
// SIPF_ON raises the panel, SIPF_OFF lowers it.
BOOL SipShowIM(DWORD flags);
BOOL SipGetInfo(SIPINFO* info);
BOOL SipSetInfo(SIPINFO* info);
// SPI_GETSIPINFO fills a SIPINFO (cbSize set by the caller); SPI_SETSIPINFO shows or hides the
// panel by its SIPF_ON flag. Other actions: FALSE with ERROR_INVALID_PARAMETER.
BOOL SystemParametersInfoW(UINT action, UINT param, PVOID data, UINT win_ini);
inline BOOL SystemParametersInfo(UINT action, UINT param, PVOID data, UINT win_ini) {
    return SystemParametersInfoW(action, param, data, win_ini);
}

namespace handheld::shell {
bool input_panel_shown();
// Lowers the panel without announcing it (a test starting afresh).
void reset_input_panel();
} // namespace handheld::shell
