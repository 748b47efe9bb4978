// The shell's bars around a window: full screen (taskbar, input-panel button, Start icon), the
// "ok" (done) button and the navigation bar's title. The requests are recorded per window
// (platform/shell/shell_state.h). The taskbar is drawn along the top of the screen once a program
// uses the shell's bars, unless the last request hid it: the title of the window in front and,
// for a window that asked for it, the "ok" button at its right end (platform/shell/taskbar.h); a
// window with a caption gets the "ok" in its caption instead.
#pragma once

#include "platform/kernel/types.h"

constexpr DWORD SHFS_SHOWTASKBAR = 0x0001;
constexpr DWORD SHFS_HIDETASKBAR = 0x0002;
constexpr DWORD SHFS_SHOWSIPBUTTON = 0x0004;
constexpr DWORD SHFS_HIDESIPBUTTON = 0x0008;
constexpr DWORD SHFS_SHOWSTARTICON = 0x0010;
constexpr DWORD SHFS_HIDESTARTICON = 0x0020;

constexpr DWORD SHDB_SHOW = 0x0001;
constexpr DWORD SHDB_HIDE = 0x0002;

// FALSE with ERROR_INVALID_WINDOW_HANDLE for a window that does not exist, ERROR_INVALID_PARAMETER
// for a state that both shows and hides the same bar.
BOOL SHFullScreen(HWND hwnd, DWORD state);
BOOL SHDoneButton(HWND hwnd, DWORD state);
// Null text clears the title.
BOOL SHSetNavBarText(HWND hwnd, LPCWSTR text);
