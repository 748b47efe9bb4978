// Where popup menus and their submenus go on the screen.
#include <gtest/gtest.h>

#include "platform/user/menus/menu_placement.h"
#include "platform/user/menus/menus.h"

namespace handheld::menus {
namespace {

// Checks the two placement functions against tables of hand-worked rectangles on a 240 by 320
// screen and its landscape twin. Each row gives a screen, a position, a wanted size and the exact
// rectangle expected. Submenu rows also go through overlap and inside, so a wrong expected value
// in the table cannot hide a submenu that covers its item or leaves the screen.
constexpr RECT kPortrait{0, 0, 240, 320};
constexpr RECT kLandscape{0, 0, 320, 240};

// Strict comparisons let rectangles share an edge: a submenu starting at x = 90 does not overlap
// an item whose right is 90.
bool overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
// Edges may coincide, so a submenu ending at 320 on a screen 320 high is still inside.
bool inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

// Every submenu keeps clear of its item and on the screen; its width is kept, its height only
// where the room is shorter (it then scrolls).
TEST(MenuPlacement, ASubmenuNeverCoversItsItem) {
    struct Case {
        const char* name;
        RECT screen;
        RECT item; // inside the level's one-pixel border
        // The size wanted; in the "cut below" row 300 is wanted, but only 320 - 122 = 198 lies
        // under the item.
        SIZE size;
        RECT expected;
    } cases[] = {
        {"room on the right", kPortrait, {11, 100, 90, 122}, {100, 48}, {90, 99, 190, 147}},
        {"room on the left only", kPortrait, {141, 100, 239, 122}, {100, 48}, {41, 99, 141, 147}},
        {"moved up beside the item", kPortrait, {11, 290, 90, 312}, {100, 48}, {90, 272, 190, 320}},
        // The remote's "Ir Port" in portrait: no room on either side.
        {"below", kPortrait, {97, 126, 239, 148}, {152, 48}, {88, 148, 240, 196}},
        {"above", kPortrait, {97, 280, 239, 302}, {152, 48}, {88, 232, 240, 280}},
        {"cut below", kPortrait, {1, 100, 239, 122}, {239, 300}, {1, 122, 240, 320}},
        {"cut above", kPortrait, {1, 200, 239, 222}, {239, 300}, {1, 0, 240, 200}},
        {"taller than the screen beside",
         kLandscape,
         {1, 50, 90, 72},
         {100, 300},
         {90, 0, 190, 240}},
    };
    for (const Case& c : cases) {
        // In "below", 239 + 152 passes 240 and 97 - 152 is negative, so neither side fits; the
        // submenu drops to y = 148 and shifts left to 240 - 152 = 88.
        RECT placed = place_submenu(c.item, c.size, c.screen);
        EXPECT_EQ(placed.left, c.expected.left) << c.name;
        EXPECT_EQ(placed.top, c.expected.top) << c.name;
        EXPECT_EQ(placed.right, c.expected.right) << c.name;
        EXPECT_EQ(placed.bottom, c.expected.bottom) << c.name;
        EXPECT_FALSE(overlap(placed, c.item)) << c.name;
        EXPECT_TRUE(inside(placed, c.screen)) << c.name;
    }
}

TEST(MenuPlacement, AFirstLevelIsAlignedToItsPointAndKeptOnTheScreen) {
    struct Case {
        const char* name;
        RECT screen;
        POINT anchor;
        // Says which edge or centre of the menu sits on the anchor: right and bottom at (240, 296)
        // with size 146 by 245 gives left 94 and top 51.
        UINT align;
        SIZE size;
        RECT expected;
    } cases[] = {
        {"left and top",
         kPortrait,
         {20, 30},
         TPM_LEFTALIGN | TPM_TOPALIGN,
         {100, 50},
         {20, 30, 120, 80}},
        {"right and bottom",
         kPortrait,
         {240, 296},
         TPM_RIGHTALIGN | TPM_BOTTOMALIGN,
         {146, 245},
         {94, 51, 240, 296}},
        {"centred, pushed onto the screen",
         kPortrait,
         {5, 5},
         TPM_CENTERALIGN | TPM_VCENTERALIGN,
         {60, 40},
         {0, 0, 60, 40}},
        {"right and top",
         kLandscape,
         {304, 0},
         TPM_RIGHTALIGN | TPM_TOPALIGN,
         {146, 200},
         {158, 0, 304, 200}},
        {"moved up from low down",
         kLandscape,
         {100, 180},
         TPM_LEFTALIGN | TPM_TOPALIGN,
         {100, 90},
         {100, 150, 200, 240}},
        // The remote's main menu in landscape is three pixels taller than the screen.
        {"cut to the screen",
         kLandscape,
         {304, 0},
         TPM_RIGHTALIGN | TPM_TOPALIGN,
         {146, 243},
         {158, 0, 304, 240}},
        {"cut, whatever the alignment",
         kPortrait,
         {100, 300},
         TPM_LEFTALIGN | TPM_BOTTOMALIGN,
         {100, 400},
         {100, 0, 200, 320}},
    };
    for (const Case& c : cases) {
        // Centring 60 by 40 on (5, 5) would start at (-25, -15); the menu is moved to (0, 0) with
        // its size kept. Only a height beyond the screen's is cut, as 243 to 240.
        RECT placed = place_popup(c.anchor, c.align, c.size, c.screen);
        EXPECT_EQ(placed.left, c.expected.left) << c.name;
        EXPECT_EQ(placed.top, c.expected.top) << c.name;
        EXPECT_EQ(placed.right, c.expected.right) << c.name;
        EXPECT_EQ(placed.bottom, c.expected.bottom) << c.name;
    }
}

} // namespace
} // namespace handheld::menus
