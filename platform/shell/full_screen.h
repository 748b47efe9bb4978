// The shell's bars around a window: full screen (taskbar, input-panel button, Start icon), the
// "ok" (done) button and the navigation bar's title. The requests are recorded per window
// (platform/shell/shell_state.h). Of the taskbar only the "ok" button is drawn: at the right end
// of the top bar while its window is in front and keeps the taskbar shown
// (platform/shell/taskbar.h); a window with a caption also gets it as the caption's "ok" button.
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
