// Menus: the calls on menu handles, and popup menus drawn on the screen and chosen by taps,
// keys or a responder.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/gdi/gdi.h"
#include "platform/kernel/last_error.h"
#include "platform/testing/driver.h"
#include "platform/testing/reference_image.h"
#include "platform/testing/temp_device.h"
#include "platform/user/dialogs/tests/test_controls.h"
#include "platform/user/menus/menus.h"
#include "platform/user/window_manager.h"

namespace dialogs_test {
namespace {

using handheld::testing::Driver;
using handheld::testing::TempDevice;

// The count GetMenuStringW returns sets the length of the string, so an item that isn't found
// comes back as an empty text and not as leftover buffer contents. At most 63 characters fit
// beside the terminating null.
std::wstring text_of(HMENU menu, UINT item, UINT flags) {
    wchar_t buffer[64];
    int n = GetMenuStringW(menu, item, buffer, 64, flags);
    return std::wstring(buffer, static_cast<size_t>(n));
}

TEST(MenuCalls, BuildChangeAndQueryItems) {
    HMENU menu = CreatePopupMenu();
    HMENU ports = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 10, L"Normal mode"));
    ASSERT_TRUE(AppendMenuW(menu, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(ports), L"Ir Port"));
    ASSERT_TRUE(AppendMenuW(ports, MF_STRING | MF_CHECKED, 32795, L"<Auto>"));
    // Position 0 puts this item in front of all the others. The next call goes by command instead
    // and lands just before id 10, so the order becomes 9, 11, 10, separator, popup, and the
    // positions used below follow from that.
    ASSERT_TRUE(InsertMenuW(menu, 0, MF_BYPOSITION | MF_STRING, 9, L"Manage devices..."));
    ASSERT_TRUE(InsertMenuW(menu, 10, MF_BYCOMMAND | MF_STRING, 11, L"Before normal"));
    // The entry inside the submenu isn't counted; only the menu's own five items are.
    EXPECT_EQ(GetMenuItemCount(menu), 5);
    EXPECT_EQ(GetMenuItemID(menu, 0), 9u);
    EXPECT_EQ(GetMenuItemID(menu, 1), 11u);
    EXPECT_EQ(GetMenuItemID(menu, 4), 0xFFFFFFFFu); // a popup has no command
    EXPECT_EQ(GetSubMenu(menu, 4), ports);

    // Texts replaced by command id, as the views replace theirs with language texts.
    ASSERT_TRUE(ModifyMenuW(menu, 10, MF_BYCOMMAND | MF_STRING, 10, L"Normal"));
    EXPECT_EQ(text_of(menu, 10, MF_BYCOMMAND), L"Normal");
    EXPECT_EQ(text_of(menu, 32795, MF_BYCOMMAND), L"<Auto>"); // found in the submenu
    // A null buffer of size 0 asks for the length alone: "Normal" has 6 characters, without the
    // terminating null.
    EXPECT_EQ(GetMenuStringW(menu, 10, nullptr, 0, MF_BYCOMMAND), 6);

    // Checks and enabling report the state before.
    EXPECT_EQ(CheckMenuItem(menu, 10, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(menu, 10, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    // An id that is found nowhere gives -1, seen here as an unsigned value, which can't be
    // mistaken for a former state.
    EXPECT_EQ(CheckMenuItem(menu, 777, MF_BYCOMMAND), 0xFFFFFFFFu);
    EXPECT_EQ(EnableMenuItem(menu, 9, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(GetMenuState(menu, 9, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(menu, 9, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
    // For a popup item the high byte holds the number of items in its submenu and the low byte the
    // flags. The submenu has just "<Auto>" at this point, hence 1 << 8; the append below would
    // make it 2.
    EXPECT_EQ(GetMenuState(menu, 4, MF_BYPOSITION), (1u << 8) | MF_POPUP);

    ASSERT_TRUE(AppendMenuW(ports, MF_STRING, 32796, L"COM3:   Infrared Port"));
    // Positions 0 to 1 form the group and position 1 gets the mark. "<Auto>" was appended with
    // MF_CHECKED, so the first check below shows that the call also clears the rest of the group.
    ASSERT_TRUE(CheckMenuRadioItem(ports, 0, 1, 1, MF_BYPOSITION));
    EXPECT_EQ(GetMenuState(ports, 0, MF_BYPOSITION) & MF_CHECKED, 0u);
    EXPECT_EQ(GetMenuState(ports, 1, MF_BYPOSITION) & (MF_CHECKED | MFT_RADIOCHECK),
              MF_CHECKED | MFT_RADIOCHECK);

    // RemoveMenu hands the submenu back; DeleteMenu destroys it.
    ASSERT_TRUE(RemoveMenu(menu, 4, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(ports));
    // After the removal four items are left, at positions 0 to 3, so the popup appended again is
    // at position 4 once more. It must be attached for DeleteMenu to have a submenu to destroy.
    ASSERT_TRUE(AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(ports), L"Ir Port"));
    ASSERT_TRUE(DeleteMenu(menu, 4, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(ports));
    EXPECT_FALSE(DeleteMenu(menu, 40, MF_BYPOSITION));
    EXPECT_EQ(GetLastError(), ERROR_MENU_ITEM_NOT_FOUND);

    // cbSize and fMask must be set before the call, and cch gives the room in the buffer, in
    // characters. MIIM_TYPE is what makes the call fill in the text through dwTypeData.
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_TYPE | MIIM_ID | MIIM_STATE;
    wchar_t buffer[32];
    info.dwTypeData = buffer;
    info.cch = 32;
    ASSERT_TRUE(GetMenuItemInfoW(menu, 0, TRUE, &info));
    EXPECT_EQ(info.wID, 9u);
    EXPECT_STREQ(buffer, L"Manage devices...");

    // The submenu went with its item above, so only the menu itself is left to destroy. Every call
    // on the dead handle must then fail, a second DestroyMenu included.
    ASSERT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(IsMenu(menu));
    EXPECT_EQ(GetMenuItemCount(menu), -1);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    EXPECT_FALSE(AppendMenuW(menu, MF_STRING, 1, L"x"));
    EXPECT_FALSE(DestroyMenu(menu));
}

// The popup's owner on the program's thread records what reaches it.
struct OwnerLog {
    // The fields are atomic because owner_proc writes them on the program's thread while the test
    // reads them on its own.
    std::atomic<int> init_popups{0};
    std::atomic<int> taps{0};
    std::atomic<int> command{0};
    std::atomic<HMENU> first_init{nullptr};
};
// A window procedure is a plain function without a fixture to refer to, so it reaches the current
// test's log through this pointer. It is null between tests, and owner_proc then records nothing.
OwnerLog* owner_log = nullptr;

LRESULT owner_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (owner_log) {
        if (msg == WM_INITMENUPOPUP) {
            // The old value of the counter decides: only the first WM_INITMENUPOPUP stores its
            // menu handle, and those for submenus opened later just raise the count.
            if (owner_log->init_popups++ == 0)
                owner_log->first_init = reinterpret_cast<HMENU>(wp);
        } else if (msg == WM_LBUTTONDOWN) {
            ++owner_log->taps;
        } else if (msg == WM_COMMAND) {
            // The low word of wp is the command id. The quit message ends the message loop that
            // start() runs when TPM_RETURNCMD is not given; without it the program would stay in
            // that loop.
            owner_log->command = LOWORD(wp);
            PostQuitMessage(0);
        }
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

class PopupMenus : public ::testing::Test {
  protected:
    PopupMenus() {
        owner_log = &log;
        // The initializer of a static local runs once per process, so the class is registered by
        // the first fixture built and reused by the following ones.
        static bool registered = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = owner_proc;
            wc.lpszClassName = L"MenuOwner";
            wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
            RegisterClassW(&wc);
            return true;
        }();
        (void)registered;
    }
    ~PopupMenus() override {
        // The program is stopped before the pointer is cleared and the members go, since its
        // thread may still be in owner_proc and writing to the log.
        driver.stop();
        owner_log = nullptr;
    }

    // The program: a full-screen owner and a popup "One", "Two", separator, "More" > "Three"
    // (or `three`), "Four" (grayed).
    void start(UINT flags, POINT at, const wchar_t* three = L"Three") {
        // The values are captured by copy because the program can outlive this call. For the text
        // only the pointer is copied, so a caller must pass a string that lasts, such as a
        // literal.
        driver.start([this, flags, at, three] {
            HWND owner = CreateWindowExW(0, L"MenuOwner", L"", WS_POPUP | WS_VISIBLE, 0, 0, 240,
                                         320, nullptr, nullptr, nullptr, nullptr);
            HMENU menu = CreatePopupMenu();
            HMENU more = CreatePopupMenu();
            AppendMenuW(menu, MF_STRING, 101, L"One");
            AppendMenuW(menu, MF_STRING, 102, L"&Two\tCtrl+T");
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            // The submenu is attached while still empty. The item holds its handle, so the entries
            // appended to it afterwards show up under "More".
            AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(more), L"More");
            AppendMenuW(more, MF_STRING, 103, three);
            AppendMenuW(more, MF_STRING | MF_GRAYED, 104, L"Four");
            menu_ = menu;
            // This call returns only when the menu is closed. With TPM_RETURNCMD the result is the
            // chosen id, or 0 when dismissed; otherwise it tells success, and the choice goes to
            // the owner as WM_COMMAND.
            BOOL result = TrackPopupMenuEx(menu, flags, at.x, at.y, owner, nullptr);
            returned_ = result;
            if (!(flags & TPM_RETURNCMD)) {
                MSG m;
                // The comparison with 0 ends the loop on WM_QUIT, which gives 0, and also on an
                // error, which gives -1.
                while (GetMessageW(&m, nullptr, 0, 0) > 0)
                    DispatchMessageW(&m);
            }
            // Destroying the menu destroys the attached submenu with it, so that one needs no call
            // of its own.
            DestroyMenu(menu);
            DestroyWindow(owner);
            return 0;
        });
    }
    // Keeps the order of the driver's window list, topmost first: with a submenu open, element 0
    // is the submenu and element 1 the root menu.
    std::vector<handheld::user::WindowInfo> popups() {
        std::vector<handheld::user::WindowInfo> out;
        for (auto& w : driver.windows())
            if (w.class_name == L"MenuPopup")
                out.push_back(w);
        return out;
    }
    // Moves the stylus held down in steps, each handled before the next.
    void move_stylus(POINT from, POINT to) {
        // Multiplying before dividing keeps the steps even in whole numbers, and the sixth lands
        // exactly on the target. From x 50 to 80 the stops are 55, 60, 65, 70, 75 and 80.
        for (int i = 1; i <= 6; ++i)
            driver.stylus_move(from.x + (to.x - from.x) * i / 6, from.y + (to.y - from.y) * i / 6);
    }
    // row_top is the height of the rows above the item: 22 for a text row, 7 for a separator. The
    // 1 skips the frame and 11 is half a row. With the popup's top at 30, "Two" has row_top 22 and
    // its centre at y = 30 + 1 + 22 + 11 = 64.
    static POINT item_centre(const RECT& popup, int row_top) {
        return POINT{(popup.left + popup.right) / 2, popup.top + 1 + row_top + 11};
    }

    // Members are destroyed in reverse order, so the device outlives the driver that is declared
    // after it.
    TempDevice device;
    Driver driver;
    OwnerLog log;
    std::atomic<HMENU> menu_{nullptr};
    // Starts at -1, which is neither a dismissal (0), nor TRUE, nor one of the command ids. A test
    // that starts the program again still sees the previous result here until the new menu closes.
    std::atomic<BOOL> returned_{-1};
};

TEST_F(PopupMenus, ChosenByATap) {
    start(TPM_RETURNCMD, POINT{20, 30});
    auto shown = popups();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rect.left, 20);
    EXPECT_EQ(shown[0].rect.top, 30);
    EXPECT_EQ(log.init_popups.load(), 1);
    EXPECT_EQ(log.first_init.load(), menu_.load());
    auto shot = driver.screen();
    EXPECT_EQ(handheld::testing::compare_with_reference(
                  shot, std::filesystem::path(ZIRK_REFERENCE_DIR) / "popup_menu.png",
                  std::filesystem::path(ZIRK_BINARY_DIR) / "screenshots"),
              "");
    POINT two = item_centre(shown[0].rect, 22);
    driver.tap(two.x, two.y);
    ASSERT_TRUE(driver.wait_for_exit());
    EXPECT_EQ(returned_.load(), 102);
    EXPECT_TRUE(popups().empty());
}

TEST_F(PopupMenus, SubmenuOpensBesideItsItemAndGrayedItemsDoNothing) {
    start(TPM_RETURNCMD, POINT{10, 10});
    RECT root = popups()[0].rect;
    // "More" lies below two text rows and the separator, so its row starts at 51 and its centre is
    // at y = 10 + 1 + 51 + 11 = 73.
    POINT more = item_centre(root, 22 + 22 + 7);
    driver.tap(more.x, more.y);
    auto shown = popups();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(log.init_popups.load(), 2);
    RECT sub = shown[0].rect; // the top of the z-order first
    // The submenu may overlap the root menu's right edge by up to 3 pixels, but no more.
    EXPECT_GE(sub.left, root.right - 3);
    // The submenu starts one pixel above its item, at y = 61, so that past its own frame the first
    // row is level with "More" at 62.
    EXPECT_EQ(sub.top, root.top + 1 + 22 + 22 + 7 - 1);
    POINT four = item_centre(sub, 22);
    driver.tap(four.x, four.y);
    EXPECT_TRUE(driver.program_running()); // a grayed item is no choice
    POINT three = item_centre(sub, 0);
    driver.tap(three.x, three.y);
    ASSERT_TRUE(driver.wait_for_exit());
    EXPECT_EQ(returned_.load(), 103);
}

// Where the submenu finds no room beside its item it drops below it, never over it: a tap on the
// item, or a double tap, leaves the submenu open and chooses nothing; a tap outside both
// dismisses the whole menu.
TEST_F(PopupMenus, ASubmenuWithoutRoomBesideItsItemLeavesTheItemFree) {
    const wchar_t* wide = L"Three, a choice with a long name";
    for (bool dismiss : {false, true}) {
        // Aligned right at x = 240, the root menu touches the screen's right edge, and the long
        // text makes the submenu too wide for the space on the left. Neither side has room.
        start(TPM_RETURNCMD | TPM_RIGHTALIGN, POINT{240, 10}, wide);
        RECT root = popups()[0].rect;
        POINT more = item_centre(root, 22 + 22 + 7);
        driver.tap(more.x, more.y);
        auto shown = popups();
        ASSERT_EQ(shown.size(), 2u) << "the submenu is open after the tap";
        RECT sub = shown[0].rect;
        // The item's row without the menu's side frames: 11 pixels either way from its centre at y
        // = 73 gives 62 to 84. A rectangle's bottom is exclusive, so a submenu starting at 84
        // touches the row without meeting it.
        RECT item{root.left + 1, more.y - 11, root.right - 1, more.y + 11};
        RECT common{};
        EXPECT_FALSE(IntersectRect(&common, &sub, &item)) << "the submenu leaves its item free";
        EXPECT_EQ(sub.top, item.bottom) << "it drops below the item";
        EXPECT_GE(sub.left, 0);
        EXPECT_LE(sub.right, 240);
        driver.tap(more.x, more.y);
        driver.tap(more.x, more.y);
        EXPECT_EQ(popups().size(), 2u) << "taps on the item keep its submenu open";
        EXPECT_TRUE(driver.program_running()) << "the taps chose nothing";
        if (dismiss) {
            // The submenu's two rows and frame end near y = 130, so a tap at y = 300 is outside
            // both menus.
            driver.tap(sub.left + 2, 300);
            ASSERT_TRUE(driver.wait_for_exit());
            EXPECT_EQ(returned_.load(), 0);
        } else {
            POINT three = item_centre(sub, 0);
            driver.tap(three.x + 20, three.y);
            ASSERT_TRUE(driver.wait_for_exit());
            EXPECT_EQ(returned_.load(), 103);
        }
        EXPECT_TRUE(popups().empty());
        // The log lives as long as the fixture, so this covers the taps of both rounds.
        EXPECT_EQ(log.taps.load(), 0) << "no tap went through to the owner";
    }
}

// Press on the item, drag into its submenu and lift: the item under the lift is chosen, whether
// the submenu opened beside the item or below it.
TEST_F(PopupMenus, PressDragAndLiftChoosesFromASubmenu) {
    start(TPM_RETURNCMD, POINT{10, 10});
    RECT root = popups()[0].rect;
    POINT more = item_centre(root, 22 + 22 + 7);
    driver.stylus_down(more.x, more.y);
    // The stylus stays down, so the press has to be handled by the program before its windows are
    // looked at.
    driver.run_until_idle();
    ASSERT_EQ(popups().size(), 2u) << "the submenu opens while the stylus is down";
    POINT three = item_centre(popups()[0].rect, 0);
    move_stylus(more, three);
    driver.stylus_up(three.x, three.y);
    ASSERT_TRUE(driver.wait_for_exit());
    EXPECT_EQ(returned_.load(), 103);

    // The same into a submenu that dropped below its item.
    start(TPM_RETURNCMD | TPM_RIGHTALIGN, POINT{240, 10}, L"Three, a choice with a long name");
    // The second menu lies elsewhere, so its rectangles are read afresh; points kept from the
    // first part would miss.
    root = popups()[0].rect;
    more = item_centre(root, 22 + 22 + 7);
    driver.stylus_down(more.x, more.y);
    driver.run_until_idle();
    ASSERT_EQ(popups().size(), 2u);
    three = item_centre(popups()[0].rect, 0);
    move_stylus(more, three);
    driver.stylus_up(three.x, three.y);
    ASSERT_TRUE(driver.wait_for_exit());
    EXPECT_EQ(returned_.load(), 103);
}

TEST_F(PopupMenus, TapOutsideDismissesAndGoesNowhereElse) {
    start(TPM_RETURNCMD, POINT{10, 10});
    // The owner covers the whole screen and lies under this point. A tap that was passed on would
    // therefore show up in its count.
    driver.tap(200, 300);
    ASSERT_TRUE(driver.wait_for_exit());
    EXPECT_EQ(returned_.load(), 0);
    EXPECT_EQ(log.taps.load(), 0);
}

TEST_F(PopupMenus, AlignmentPlacesTheMenuAroundThePoint) {
    // Each flag tells which edge lies on the given point: the right one or else the left on x =
    // 200, the bottom one or else the top on y = 250.
    struct Case {
        UINT flags;
        bool right_at_x;
        bool bottom_at_y;
    } cases[] = {
        {TPM_LEFTALIGN | TPM_TOPALIGN, false, false},
        {TPM_RIGHTALIGN | TPM_BOTTOMALIGN, true, true},
        {TPM_RIGHTALIGN | TPM_TOPALIGN, true, false},
    };
    for (const auto& c : cases) {
        start(TPM_RETURNCMD | c.flags, POINT{200, 250});
        auto shown = popups();
        ASSERT_EQ(shown.size(), 1u);
        // Three text rows, a separator and the frame make the menu 75 pixels high. Aligned at the
        // top it would reach from 250 to 325, so it is moved up to 320 - 75 = 245.
        RECT r = shown[0].rect;
        // Where the menu would leave the screen it is pushed back onto it.
        LONG width = r.right - r.left, height = r.bottom - r.top;
        if (c.right_at_x)
            EXPECT_EQ(r.right, 200) << c.flags;
        else
            EXPECT_EQ(r.left, std::min<LONG>(200, 240 - width)) << c.flags;
        if (c.bottom_at_y)
            EXPECT_EQ(r.bottom, 250) << c.flags;
        else
            EXPECT_EQ(r.top, std::min<LONG>(250, 320 - height)) << c.flags;
        driver.press_key(VK_ESCAPE);
        ASSERT_TRUE(driver.wait_for_exit());
        EXPECT_EQ(returned_.load(), 0);
    }
    // Centred, and kept on the screen.
    start(TPM_RETURNCMD | TPM_CENTERALIGN | TPM_VCENTERALIGN, POINT{5, 5});
    // Centred on (5, 5), a menu 75 pixels high would start above the screen, so both edges are
    // held at 0.
    RECT r = popups()[0].rect;
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    driver.press_key(VK_ESCAPE);
    ASSERT_TRUE(driver.wait_for_exit());
}

// A menu taller than the screen is cut to the screen and scrolls its items between two arrow
// strips, one item a tap; the frame is whole on the screen. Keys bring the hot item into sight.
TEST_F(PopupMenus, AMenuTallerThanTheScreenScrolls) {
    constexpr int kItems = 16; // 16 rows of 22 pixels: 354 pixels on a 320-pixel screen
    constexpr int kStrip = 12;
    auto start_tall = [this](POINT at) {
        driver.start([this, at] {
            HWND owner = CreateWindowExW(0, L"MenuOwner", L"", WS_POPUP | WS_VISIBLE, 0, 0, 240,
                                         320, nullptr, nullptr, nullptr, nullptr);
            HMENU menu = CreatePopupMenu();
            for (int i = 0; i < kItems; ++i)
                AppendMenuW(menu, MF_STRING, 200 + i, (L"Item " + std::to_wstring(i)).c_str());
            returned_ = TrackPopupMenuEx(menu, TPM_RETURNCMD, at.x, at.y, owner, nullptr);
            DestroyMenu(menu);
            DestroyWindow(owner);
            return 0;
        });
    };
    // The menu needs 354 pixels and fills the screen from either starting point, so the requested
    // y makes no difference to its place.
    for (POINT at : {POINT{10, 0}, POINT{10, 200}}) {
        start_tall(at);
        auto shown = popups();
        ASSERT_EQ(shown.size(), 1u);
        RECT r = shown[0].rect;
        EXPECT_EQ(r.top, 0) << at.y;
        EXPECT_EQ(r.bottom, 320) << at.y;
        auto shot = driver.screen();
        // The bottom of the rectangle is exclusive, so the last row of pixels is 319.
        EXPECT_EQ(shot.at((r.left + r.right) / 2, 319), RGB(0, 0, 0)) << "the bottom frame";
        EXPECT_EQ(shot.at((r.left + r.right) / 2, 0), RGB(0, 0, 0)) << "the top frame";
        // The first item under the upper strip; a tap on the lower strip brings the second there.
        POINT first{(r.left + r.right) / 2, r.top + 1 + kStrip + 11};
        // The middle of the lower strip, at y = 320 - 1 - 6 = 313. The tap there scrolls by one
        // row, so the point for the first item, y = 24, then holds id 201 and no longer 200.
        POINT down_strip{first.x, r.bottom - 1 - kStrip / 2};
        driver.tap(down_strip.x, down_strip.y);
        EXPECT_TRUE(driver.program_running()) << "a tap on a strip chooses nothing";
        driver.tap(first.x, first.y);
        ASSERT_TRUE(driver.wait_for_exit());
        EXPECT_EQ(returned_.load(), 201) << at.y;
    }
    // Up from the first item wraps to the last, which scrolls into sight; it is chosen by a tap.
    start_tall(POINT{10, 10});
    RECT r = popups()[0].rect;
    // Nothing is hot when the menu opens, so Down takes the first item and Up then has something
    // to wrap from.
    driver.press_key(VK_DOWN);
    driver.press_key(VK_UP);
    POINT last{(r.left + r.right) / 2, r.bottom - 1 - kStrip - 11};
    driver.tap(last.x, last.y);
    ASSERT_TRUE(driver.wait_for_exit());
    EXPECT_EQ(returned_.load(), 200 + kItems - 1);
}

TEST_F(PopupMenus, KeysMoveAndChoose) {
    // The first Down goes to "One" and the second to "Two", which Enter chooses.
    start(TPM_RETURNCMD, POINT{10, 10});
    driver.press_key(VK_DOWN);
    driver.press_key(VK_DOWN);
    driver.press_key(VK_RETURN);
    ASSERT_TRUE(driver.wait_for_exit());
    EXPECT_EQ(returned_.load(), 102);
}

TEST_F(PopupMenus, WithoutReturnCommandTheOwnerGetsWmCommand) {
    start(TPM_LEFTALIGN, POINT{10, 10});
    RECT root = popups()[0].rect;
    POINT one = item_centre(root, 0);
    driver.tap(one.x, one.y);
    // The exit itself depends on WM_COMMAND arriving: owner_proc answers it with the quit that
    // ends the program's loop. The return value is only TRUE here, so the id is taken from the
    // log.
    ASSERT_TRUE(driver.wait_for_exit());
    EXPECT_EQ(returned_.load(), TRUE);
    EXPECT_EQ(log.command.load(), 101);
}

TEST_F(PopupMenus, ResponderChoosesByText) {
    // The responder has to be in place before the start, since it is asked while the menu is being
    // tracked.
    driver.respond(L"popup_menu", handheld::menus::choose(L"Three"));
    start(TPM_RETURNCMD, POINT{10, 10});
    ASSERT_TRUE(driver.wait_for_exit());
    EXPECT_EQ(returned_.load(), 103);
    auto asked = handheld::responders::asked();
    ASSERT_EQ(asked.size(), 1u);
    // The responder is offered the items of all levels in one list, those in a submenu with their
    // path in front. Separators and the "More" item itself are left out, grayed items are not, and
    // the labels keep their '&' and accelerator.
    std::vector<std::wstring> expected = {L"One", L"&Two\tCtrl+T", L"More > Three", L"More > Four"};
    EXPECT_EQ(asked[0].choices, expected);

    driver.respond(L"popup_menu", handheld::menus::choose(L"Two"));
    start(TPM_RETURNCMD, POINT{10, 10});
    ASSERT_TRUE(driver.wait_for_exit());
    EXPECT_EQ(returned_.load(), 102); // the label without '&' and accelerator

    for (const wchar_t* text : {L"Four", L"Nothing"}) {
        driver.respond(L"popup_menu", handheld::menus::choose(text));
        start(TPM_RETURNCMD, POINT{10, 10});
        ASSERT_TRUE(driver.wait_for_exit());
        EXPECT_EQ(returned_.load(), 0) << text; // grayed or absent: dismissed
    }
}

TEST(PopupMenuErrors, BadMenuOrOwner) {
    HMENU menu = CreatePopupMenu();
    EXPECT_FALSE(TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    DestroyMenu(menu);
    // The handle is stale by now and the owner is null as well, so only the failure is checked and
    // not which error it gives.
    EXPECT_FALSE(TrackPopupMenu(menu, 0, 0, 0, 0, nullptr, nullptr));
}

} // namespace
} // namespace dialogs_test
