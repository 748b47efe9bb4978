// Where a popup menu's levels go on the screen. A level keeps its natural size unless it is
// taller than the room it gets; then it is cut to that room and scrolls.
#pragma once

#include "platform/gdi/types.h"
#include "platform/kernel/types.h"

namespace handheld::menus {

// The first level, aligned to the anchor as the TPM_ flags say and moved onto the screen.
RECT place_popup(POINT anchor, UINT align, SIZE size, const RECT& screen);

// A submenu beside its item (screen rectangle of the item inside its level's one-pixel border):
// to the right, or to the left when there is no room on the right, sharing the border of the
// level. With room on neither side it drops below the item, or rises above it, like a list
// dropping from a combo box. It never covers its item, so a tap there still finds the item.
RECT place_submenu(const RECT& item, SIZE size, const RECT& screen);

} // namespace handheld::menus
