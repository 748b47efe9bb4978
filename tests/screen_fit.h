// Whether a screen reads whole and can be used with the stylus: every visible text of a static,
// button, check box, radio button or group box fits the room its control draws it in, measured
// in the font the control draws with (its WM_GETFONT); and a tap at the middle of every visible,
// enabled control reaches that control (or a window inside it), so nothing lies over it and it
// lies on the screen.
#pragma once

#include <string>
#include <vector>

#include "platform/user/user.h"

namespace screen_fit {

// One line per fault, naming the control by its class, text and id.
std::vector<std::string> Faults(HWND window);

} // namespace screen_fit
