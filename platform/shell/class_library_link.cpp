// Gives the class library its way to the shell when the platform library loads.
#include "platform/classlib/shell_link.h"
#include "platform/shell/dialog_init.h"
#include "platform/shell/gesture.h"
#include "platform/shell/menu_bar.h"
#include "platform/user/user.h"

namespace {

// Runs the usual set-up for a class library dialog: a done button and the size of the full screen.
// Any nonzero BOOL becomes true.
bool init_dialog(HWND dialog) {
    SHINITDLGINFO info{SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN};
    return SHInitDialog(&info) != FALSE;
}

HWND create_empty_menu_bar(HWND owner) {
    SHMENUBARINFO info{};
    info.cbSize = sizeof(info);
    info.hwndParent = owner;
    info.dwFlags = SHCMBF_EMPTYBAR;
    // The handle is read only after success, so a failed call gives the caller null.
    return SHCreateMenuBar(&info) ? info.hwndMB : nullptr;
}

DWORD recognize_gesture(HWND hwnd, POINT screen) {
    SHRGINFO info{};
    info.cbSize = sizeof(info);
    info.hwndClient = hwnd;
    info.ptDown = screen;
    // The caller's point is in screen coordinates while the record wants one relative to
    // hwndClient, so the copy is converted in place first.
    ScreenToClient(hwnd, &info.ptDown);
    info.dwFlags = SHRG_RETURNCMD;
    return SHRecognizeGesture(&info);
}

// Constructing the one constant `link` during static initialisation fills the hooks, so no set-up
// call is needed.
struct Link {
    Link() {
        auto& hooks = handheld::classlib::shell_link::hooks();
        hooks.init_dialog = init_dialog;
        hooks.create_empty_menu_bar = create_empty_menu_bar;
        hooks.find_menu_bar = SHFindMenuBar;
        hooks.recognize_gesture = recognize_gesture;
    }
};
const Link link;

} // namespace
