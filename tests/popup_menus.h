// The popup menus the program shows, found on the screen as a user finds them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/testing/driver.h"
#include "platform/user/menus/menus.h"

namespace program_test {

// A popup menu draws its items 22 pixels high and its separators 7, inside a 1-pixel border; a
// menu cut shorter than its items scrolls them between two 12-pixel strips.
constexpr int kMenuItemHeight = 22;
constexpr int kMenuSeparatorHeight = 7;
constexpr int kMenuScrollStrip = 12;

// The popup menus on the screen, the deepest open level first.
std::vector<RECT> MenuPopups(const handheld::testing::Driver& driver);
// The position of the item whose text is `text` (-1 without one).
int PositionOf(HMENU menu, const std::wstring& text);
// The middle of an item of the menu shown at `popup`, on the screen, while the menu is not
// scrolled.
POINT ItemCentre(const RECT& popup, HMENU menu, int position);
// The middle of an item of the menu shown at `popup`, after taps on its lower strip have
// scrolled the item into sight where the menu scrolls.
POINT ItemInSight(const std::function<void(POINT)>& tap, const RECT& popup, HMENU menu,
                  int position);
bool Checked(HMENU menu, int position);

} // namespace program_test
