/*
 * Turns menu items into screen points, so that a test can tap a popup menu as a stylus would. Row
 * heights are added up from the HMENU and set against the popup's rectangle, which tells whether
 * the menu scrolls. PositionOf supplies the position the other functions take, and MenuPopups the
 * rectangle.
 */
#include "tests/popup_menus.h"

#include <algorithm>

namespace program_test {
namespace {

int RowHeight(HMENU menu, int position) {
    return (GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION) & MF_SEPARATOR)
               ? kMenuSeparatorHeight
               : kMenuItemHeight;
}

} // namespace

std::vector<RECT> MenuPopups(const handheld::testing::Driver& driver) {
    std::vector<RECT> shown;
    for (const auto& window : driver.windows()) {
        if (window.class_name == L"MenuPopup" && window.visible)
            shown.push_back(window.rect);
    }
    return shown;
}

int PositionOf(HMENU menu, const std::wstring& text) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t buffer[128] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), buffer, 128, MF_BYPOSITION);
        if (text == buffer)
            return i;
    }
    return -1;
}

POINT ItemCentre(const RECT& popup, HMENU menu, int position) {
    int rows = 0;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        rows += RowHeight(menu, i);
    int top = popup.top + 1;
    // The border takes 2 pixels: three items and a separator need 3 * 22 + 7 + 2 = 75, and in a
    // shorter popup the first row starts below a strip.
    if (popup.bottom - popup.top < rows + 2)
        top += kMenuScrollStrip;
    for (int i = 0; i < position; ++i)
        top += RowHeight(menu, i);
    return POINT{(popup.left + popup.right) / 2, top + kMenuItemHeight / 2};
}

POINT ItemInSight(const std::function<void(POINT)>& tap, const RECT& popup, HMENU menu,
                  int position) {
    int rows = 0;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        rows += RowHeight(menu, i);
    if (popup.bottom - popup.top >= rows + 2)
        return ItemCentre(popup, menu, position);
    const int top = popup.top + 1 + kMenuScrollStrip;
    const int bottom = popup.bottom - 1 - kMenuScrollStrip;
    const POINT lowerStrip{(popup.left + popup.right) / 2, bottom + kMenuScrollStrip / 2};
    // Each tap on the lower strip scrolls one item, and the last item stops at the strip.
    int itemTop = 0;
    for (int i = 0; i < position; ++i)
        itemTop += RowHeight(menu, i);
    int offset = 0;
    // The cap makes the last item end exactly at the strip, which stops the loop. With ten items
    // in a popup 134 high, 108 pixels show and the cap is 112; item 5 starts at 110 and needs two
    // taps (offset 44).
    for (int scrolled = 0; top + itemTop - offset + kMenuItemHeight > bottom; ++scrolled) {
        tap(lowerStrip);
        offset = std::min(offset + RowHeight(menu, scrolled), rows - (bottom - top));
    }
    return POINT{lowerStrip.x, top + itemTop - offset + kMenuItemHeight / 2};
}

bool Checked(HMENU menu, int position) {
    return (GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION) & MF_CHECKED) != 0;
}

} // namespace program_test
