// The tap-and-hold gesture. A window calls SHRecognizeGesture while it handles the stylus going
// down; the call waits, serving other messages, until the stylus comes up or moves away (no
// gesture: 0) or has rested still on the spot for the hold time (GN_CONTEXTMENU). The stylus
// messages that ended the wait stay queued for the window. A press that is not the real stylus
// (a message a program sent itself) is never a gesture.
#pragma once

#include "platform/controls/notifications.h"
#include "platform/gdi/types.h"
#include "platform/kernel/types.h"

constexpr DWORD SHRG_RETURNCMD = 0x00000001;
constexpr DWORD SHRG_NOTIFYPARENT = 0x00000002;
constexpr DWORD SHRG_LONGDELAY = 0x00000008;
constexpr DWORD SHRG_NOANIMATION = 0x00000010;

// The handheld's record is 20 bytes; both sizes are taken.
struct SHRGINFO {
    DWORD cbSize;
    HWND hwndClient;
    POINT ptDown; // client coordinates of hwndClient
    DWORD dwFlags;
};
using PSHRGINFO = SHRGINFO*;
constexpr DWORD kHandheldShrgInfoSize = 20;

// SHRG_RETURNCMD: answers GN_CONTEXTMENU for a gesture. Otherwise a gesture is sent as
// WM_NOTIFY GN_CONTEXTMENU (NMRGINFO, the point in screen coordinates) to hwndClient, or to its
// parent with SHRG_NOTIFYPARENT, and the call answers what that window answered. 0 without a
// gesture, and for a bad record (ERROR_INVALID_PARAMETER).
DWORD SHRecognizeGesture(SHRGINFO* info);

namespace handheld::shell {
// Tests may answer the gesture through the test driver's responders (kind L"gesture", asked
// before waiting): a non-zero answer is a tap-and-hold at once, 0 is none, no answer waits for
// the real stylus.
inline constexpr const wchar_t* kGestureKind = L"gesture";
// How long the stylus must rest: the controls' hold time, twice that with SHRG_LONGDELAY.
UINT hold_time_ms(DWORD flags);
// How far (pixels, either axis) the stylus may wander during a hold.
constexpr int kHoldSlop = 5;
} // namespace handheld::shell
