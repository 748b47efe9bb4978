#include "platform/user/menus/menu_placement.h"

#include <algorithm>

#include "platform/user/menus/menus.h"

namespace handheld::menus {
namespace {

LONG height_of(const RECT& r) {
    return r.bottom - r.top;
}

// Keeps [start, start + length) on [low, high), moving it back when it sticks out; a length
// longer than the room starts at `low` (the caller cuts it).
LONG fit(LONG start, LONG length, LONG low, LONG high) {
    return std::max(low, std::min(start, high - length));
}

// A level at (x, top) of that size, moved up onto the screen, or cut to the screen's height.
RECT vertically_fitted(LONG x, LONG top, SIZE size, const RECT& screen) {
    LONG height = std::min<LONG>(size.cy, height_of(screen));
    top = fit(top, height, screen.top, screen.bottom);
    return RECT{x, top, x + size.cx, top + height};
}

} // namespace

RECT place_popup(POINT anchor, UINT align, SIZE size, const RECT& screen) {
    LONG x = anchor.x, y = anchor.y;
    if (align & TPM_CENTERALIGN)
        x -= size.cx / 2;
    else if (align & TPM_RIGHTALIGN)
        x -= size.cx;
    if (align & TPM_VCENTERALIGN)
        y -= size.cy / 2;
    else if (align & TPM_BOTTOMALIGN)
        y -= size.cy;
    x = fit(x, size.cx, screen.left, screen.right);
    return vertically_fitted(x, y, size, screen);
}

RECT place_submenu(const RECT& item, SIZE size, const RECT& screen) {
    // Beside: the submenu's first row level with the item, its border on the level's border.
    if (item.right + size.cx <= screen.right)
        return vertically_fitted(item.right, item.top - 1, size, screen);
    if (item.left - size.cx >= screen.left)
        return vertically_fitted(item.left - size.cx, item.top - 1, size, screen);
    // Below or above, starting under the item's left edge as far as the screen lets it.
    LONG x = fit(item.left, size.cx, screen.left, screen.right);
    LONG below = screen.bottom - item.bottom, above = item.top - screen.top;
    if (size.cy <= below || (size.cy > above && below >= above)) {
        LONG height = std::min<LONG>(size.cy, below);
        return RECT{x, item.bottom, x + size.cx, item.bottom + height};
    }
    LONG height = std::min<LONG>(size.cy, above);
    return RECT{x, item.top - height, x + size.cx, item.top};
}

} // namespace handheld::menus
