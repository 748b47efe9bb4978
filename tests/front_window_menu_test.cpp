// The main menu in front of the remote, used with taps alone: the "Ir Port" submenu keeps clear of
// its item, so more taps there keep the chosen port, and the menu stays whole on the screen in
// landscape, where it is taller than the screen.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/user/menus/menus.h"
#include "tests/front_window.h"
#include "tests/popup_menus.h"

namespace {

using handheld::screen::Orientation;
using handheld::testing::Driver;
using program_test::Checked;
using program_test::ItemCentre;
using program_test::kMenuItemHeight;
using program_test::MenuPopups;
using program_test::PositionOf;

constexpr POINT kLandscapeMenuButton{306, 12};
constexpr const wchar_t* kCom3 = L"COM3:   Infrared Port";
constexpr COLORREF kFrame = RGB(0, 0, 0);

// The running program as the menu cases use it: taps that wait until handled, the main menu and
// the button that opens it.
struct Remote {
    std::function<void(POINT)> tap;
    Driver& driver;
    CQuilApp& app;
    HMENU main;
    POINT menuButton;
};

// The screen turned for one case, and back when it ends however it ends.
struct Turned {
    Driver& driver;
    Turned(Driver& d, Orientation o) : driver(d) { driver.rotate(o); }
    ~Turned() { driver.rotate(Orientation::portrait); }
};

bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Opens the main menu and "Ir Port" with taps; the middle of "Ir Port" on the screen.
POINT OpenIrPort(const Remote& remote) {
    remote.tap(remote.menuButton);
    std::vector<RECT> shown = MenuPopups(remote.driver);
    EXPECT_EQ(shown.size(), 1u) << "the main menu is open";
    if (shown.size() != 1)
        return POINT{};
    POINT irPort = ItemCentre(shown[0], remote.main, PositionOf(remote.main, L"Ir Port"));
    remote.tap(irPort);
    return irPort;
}

// COM3: chosen from "Ir Port", then more taps on "Ir Port", one by one and as a double tap: its
// submenu stays open, clear of the item, and COM3: stays chosen.
void Com3KeptOnMoreTaps(const Remote& remote) {
    HMENU ports = GetSubMenu(remote.main, PositionOf(remote.main, L"Ir Port"));
    OpenIrPort(remote);
    std::vector<RECT> shown = MenuPopups(remote.driver);
    ASSERT_EQ(shown.size(), 2u) << "the submenu is open";
    remote.tap(ItemCentre(shown[0], ports, PositionOf(ports, kCom3)));
    ASSERT_EQ(remote.app.GetIrPort(), CString(L"COM3:"));

    POINT irPort = OpenIrPort(remote);
    shown = MenuPopups(remote.driver);
    ASSERT_EQ(shown.size(), 2u);
    RECT item{shown[1].left + 1, irPort.y - kMenuItemHeight / 2, shown[1].right - 1,
              irPort.y + kMenuItemHeight / 2};
    EXPECT_FALSE(Overlap(shown[0], item)) << "the submenu leaves \"Ir Port\" free";
    remote.tap(irPort);
    remote.tap(irPort);
    remote.driver.tap(irPort.x, irPort.y); // with the next, a double tap
    remote.tap(irPort);
    EXPECT_EQ(MenuPopups(remote.driver).size(), 2u) << "the submenu is still open";
    EXPECT_EQ(remote.app.GetIrPort(), CString(L"COM3:"));
    EXPECT_FALSE(Checked(ports, 0)) << "<Auto>";
    EXPECT_TRUE(Checked(ports, PositionOf(ports, kCom3)));

    remote.tap(POINT{2, 2}); // beside the menu: it closes and the tap goes nowhere else
    EXPECT_TRUE(MenuPopups(remote.driver).empty());
    EXPECT_EQ(remote.app.GetIrPort(), CString(L"COM3:"));
}

// The main menu's frame lies whole on the screen, and a tap on "Exit", its last item, ends the
// program, after scrolling it into sight where the menu scrolls.
void MainMenuWholeAndExitReached(const Remote& remote) {
    remote.tap(remote.menuButton);
    std::vector<RECT> shown = MenuPopups(remote.driver);
    ASSERT_EQ(shown.size(), 1u);
    const RECT menu = shown[0];
    const handheld::testing::ScreenShot screen = remote.driver.screen();
    ASSERT_GE(menu.left, 0);
    ASSERT_GE(menu.top, 0);
    ASSERT_LE(menu.right, screen.width);
    ASSERT_LE(menu.bottom, screen.height);
    for (int x = menu.left; x < menu.right; x += 4) {
        EXPECT_EQ(screen.at(x, menu.top), kFrame) << "top frame at " << x;
        EXPECT_EQ(screen.at(x, menu.bottom - 1), kFrame) << "bottom frame at " << x;
    }
    for (int y = menu.top; y < menu.bottom; y += 4) {
        EXPECT_EQ(screen.at(menu.left, y), kFrame) << "left frame at " << y;
        EXPECT_EQ(screen.at(menu.right - 1, y), kFrame) << "right frame at " << y;
    }
    const int exit = PositionOf(remote.main, L"Exit");
    ASSERT_GT(exit, 0);
    const POINT exitAt = program_test::ItemInSight(remote.tap, menu, remote.main, exit);
    EXPECT_TRUE(remote.driver.program_running()) << "the strip chose nothing";
    remote.tap(exitAt);
    EXPECT_TRUE(remote.driver.wait_for_exit()) << "\"Exit\" was reached";
}

TEST_F(FrontWindow, IrPortKeepsCom3OnMoreTaps) {
    WriteQuietConfiguration({L"Receiver", L"Player"}, L"Receiver");
    ASSERT_TRUE(Start());
    Com3KeptOnMoreTaps(Remote{[this](POINT at) { Tap(at); }, driver_, *app_,
                              View()->GetMainMenu().GetSubMenu(0)->m_hMenu,
                              program_test::kMenuButton});
}

TEST_F(FrontWindow, IrPortKeepsCom3OnMoreTapsInLandscape) {
    WriteQuietConfiguration({L"Receiver", L"Player"}, L"Receiver");
    Turned turned(driver_, Orientation::landscape);
    ASSERT_TRUE(Start());
    Com3KeptOnMoreTaps(Remote{[this](POINT at) { Tap(at); }, driver_, *app_,
                              View()->GetMainMenu().GetSubMenu(0)->m_hMenu, kLandscapeMenuButton});
}

TEST_F(FrontWindow, MainMenuIsWholeOnTheScreen) {
    WriteQuietConfiguration({L"Receiver", L"Player"}, L"Receiver");
    ASSERT_TRUE(Start());
    MainMenuWholeAndExitReached(Remote{[this](POINT at) { Tap(at); }, driver_, *app_,
                                       View()->GetMainMenu().GetSubMenu(0)->m_hMenu,
                                       program_test::kMenuButton});
}

TEST_F(FrontWindow, MainMenuIsWholeOnTheScreenInLandscape) {
    WriteQuietConfiguration({L"Receiver", L"Player"}, L"Receiver");
    Turned turned(driver_, Orientation::landscape);
    ASSERT_TRUE(Start());
    MainMenuWholeAndExitReached(Remote{[this](POINT at) { Tap(at); }, driver_, *app_,
                                       View()->GetMainMenu().GetSubMenu(0)->m_hMenu,
                                       kLandscapeMenuButton});
}

} // namespace
