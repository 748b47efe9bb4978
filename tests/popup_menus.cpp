#include "tests/popup_menus.h"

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
    if (popup.bottom - popup.top < rows + 2)
        top += kMenuScrollStrip;
    for (int i = 0; i < position; ++i)
        top += RowHeight(menu, i);
    return POINT{(popup.left + popup.right) / 2, top + kMenuItemHeight / 2};
}

bool Checked(HMENU menu, int position) {
    return (GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION) & MF_CHECKED) != 0;
}

} // namespace program_test
