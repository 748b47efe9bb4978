// The few shell calls the class library makes for the program (a dialog made full-screen with
// its done button, the empty menu bar of a dialog and where it is, the tap-and-hold gesture). They
// go through these hooks so that the class library does not depend on the shell's headers; the
// shell sets them when it loads, tests may set their own. An unset hook does nothing.
#pragma once

#include "platform/gdi/types.h"
#include "platform/kernel/types.h"

namespace handheld::classlib::shell_link {

struct Hooks {
    // Sizes a dialog to the screen with the done button (SHInitDialog); true when done.
    bool (*init_dialog)(HWND dialog) = nullptr;
    // Creates the empty menu bar of a window (SHCreateMenuBar with the empty-bar flag); the
    // bar's window or null.
    HWND (*create_empty_menu_bar)(HWND owner) = nullptr;
    // The menu bar of a window (SHFindMenuBar), or null.
    HWND (*find_menu_bar)(HWND owner) = nullptr;
    // The tap-and-hold gesture at a screen point over `hwnd` (SHRecognizeGesture, answering
    // instead of sending): GN_CONTEXTMENU, or 0.
    DWORD (*recognize_gesture)(HWND hwnd, POINT screen) = nullptr;
};

// The hooks in force (process-wide).
Hooks& hooks();

} // namespace handheld::classlib::shell_link
