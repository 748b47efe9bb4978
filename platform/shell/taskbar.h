// The taskbar with its "ok" (done) button: drawn along the top of the screen, the button at its
// right end, for the foreground window that asked for it with SHDoneButton while that window
// keeps the taskbar shown; a tap on the button sends the window WM_COMMAND with IDOK. Dialogs
// set up with SHInitDialog show their "ok" in their caption instead (platform/shell/
// full_screen.h), so the taskbar is not drawn for them.
#pragma once

#include "platform/gdi/types.h"
#include "platform/kernel/types.h"

namespace handheld::shell {

// Starts showing the button whenever a window asks for it (SHDoneButton calls it).
void install_taskbar();
// Where the button is on the screen now, and the window it is shown for (null: not shown).
RECT done_button_rect();
HWND done_button_window();

} // namespace handheld::shell
