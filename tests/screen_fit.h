// Whether a screen reads whole and can be used with the stylus: every visible text of a static,
// button, check box, radio button or group box fits the room its control draws it in, measured
// in the font the control draws with (its WM_GETFONT); and a tap at the middle of every visible,
// enabled control reaches that control (or a window inside it), so nothing lies over it and it
// lies on the screen; and no control reaches into the window's menu bar.
#pragma once

#include <string>
#include <vector>

#include "platform/testing/driver.h"
#include "platform/user/user.h"

namespace screen_fit {

// One line per fault, naming the control by its class, text and id.
std::vector<std::string> Faults(HWND window);

// Whether every control of the window shows whole once the window has painted: what a control
// draws of its own (its ink: every colour but the one it fills its room with) when it lies on
// top of its siblings is still there when it lies where it belongs. A control drawn over
// another (a group box that erases the inside of its frame over an edit) is reported, with
// the sibling that covers it. Controls are raised, redrawn and put back in turn; the window is
// drawn whole again at the end.
std::vector<std::string> DrawnOver(HWND window, handheld::testing::Driver& driver);

} // namespace screen_fit
