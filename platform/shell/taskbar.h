// The taskbar: drawn along the top of the screen while a window is in front and the taskbar is
// not hidden (platform/shell/shell_state.h), with the title of the window in front (the
// navigation-bar text it asked for, else its own text) and, for a foreground window that asked
// for it with SHDoneButton, the "ok" (done) button at its right end; a tap on the button sends
// the window WM_COMMAND with IDOK. Dialogs set up with SHInitDialog show their "ok" in their
// caption instead (platform/shell/full_screen.h), so the bar shows no "ok" for them. The bar is
// drawn again whenever the window in front or its title changes. While it is drawn it takes
// every tap on it: none reaches a window under it.
#pragma once

#include "platform/gdi/types.h"
#include "platform/kernel/types.h"

namespace handheld::shell {

// Starts showing the bar (the shell's bar calls make it: a program that never uses the shell's
// bars has the whole screen).
void install_taskbar();
// Where the button is on the screen now, and the window it is shown for (null: not shown).
RECT done_button_rect();
// Whether the top bar is drawn over the screen's top rows now.
bool top_bar_shown();
HWND done_button_window();

} // namespace handheld::shell
