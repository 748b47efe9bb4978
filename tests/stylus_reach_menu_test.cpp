// The main menu reached with the stylus alone: taps open the menu, open its "Ir Port" submenu,
// which stays open for the next tap, and choose the infrared port there, in both orientations.
#include <functional>
#include <string>
#include <vector>

#include "driver/Tarvel.h"
#include "platform/shell/taskbar.h"
#include "platform/user/menus/menus.h"
#include "platform/user/window_manager.h"
#include "remote/app/device_set.h"
#include "tests/popup_menus.h"
#include "tests/program_fixture.h"

namespace program_test {
namespace {

using handheld::screen::Orientation;

// Where the landscape remote has its exit and menu buttons.
constexpr POINT kLandscapeExitButton{12, 12};
constexpr POINT kLandscapeMenuButton{306, 12};

constexpr COLORREF kBarBlue = RGB(16, 40, 104);

using StylusReach = ProgramTest;

// With `tap`, taps the menu button, "Ir Port" and the port's item, each checked on the way.
void ChoosePortWithTaps(const std::function<void(POINT)>& tap, handheld::testing::Driver& driver,
                        HMENU main, POINT menuButton, const std::wstring& port) {
    tap(menuButton);
    std::vector<RECT> shown = MenuPopups(driver);
    ASSERT_EQ(shown.size(), 1u) << "the tap on the menu button opened the main menu";
    const int irPort = PositionOf(main, L"Ir Port");
    ASSERT_GE(irPort, 0);
    tap(ItemCentre(shown[0], main, irPort));
    shown = MenuPopups(driver);
    ASSERT_EQ(shown.size(), 2u) << "the tap on \"Ir Port\" left its submenu open";
    // The menus are drawn over the remote, which keeps the whole screen: no top bar comes over
    // its top row, nor over a menu that reaches it.
    EXPECT_FALSE(handheld::shell::top_bar_shown());
    const handheld::testing::ScreenShot screen = driver.screen();
    EXPECT_NE(screen.at(1, 1), kBarBlue);
    EXPECT_NE(screen.at(screen.width - 2, 1), kBarBlue);
    HMENU ports = GetSubMenu(main, irPort);
    const int item = PositionOf(ports, port);
    ASSERT_GT(item, 0) << "the port is listed";
    tap(ItemCentre(shown[0], ports, item));
    EXPECT_TRUE(MenuPopups(driver).empty()) << "the tap on the port closed the menu";
}

TEST_F(StylusReach, ChoosesCom3FromIrPortSubmenuWithTaps) {
    WriteQuietConfiguration({L"Receiver", L"Player"}, L"Receiver");
    ASSERT_TRUE(Start());
    ASSERT_EQ(app_->GetIrPort(), CString());
    HMENU main = View()->GetMainMenu().GetSubMenu(0)->m_hMenu;
    ChoosePortWithTaps([this](POINT at) { Tap(at); }, driver_, main, kMenuButton,
                       L"COM3:   Infrared Port");
    if (HasFatalFailure())
        return;
    EXPECT_EQ(app_->GetIrPort(), CString(L"COM3:"));
    EXPECT_STREQ(Tarvel::GetInstance().GetPortName(), L"COM3:") << "the driver got the port";
    HMENU ports = GetSubMenu(main, PositionOf(main, L"Ir Port"));
    EXPECT_FALSE(Checked(ports, 0)) << "<Auto>";
    EXPECT_TRUE(Checked(ports, PositionOf(ports, L"COM3:   Infrared Port")));
    ASSERT_TRUE(Exit());
    EXPECT_EQ(ReadConfiguration()->GetIrPort(), CString(L"COM3:"));
}

TEST_F(StylusReach, ChoosesCom3FromIrPortSubmenuWithTapsInLandscape) {
    WriteQuietConfiguration({L"Receiver", L"Player"}, L"Receiver");
    driver_.rotate(Orientation::landscape);
    ASSERT_TRUE(Start());
    HMENU main = View()->GetMainMenu().GetSubMenu(0)->m_hMenu;
    ChoosePortWithTaps([this](POINT at) { Tap(at); }, driver_, main, kLandscapeMenuButton,
                       L"COM3:   Infrared Port");
    if (HasFatalFailure())
        return;
    EXPECT_EQ(app_->GetIrPort(), CString(L"COM3:"));
    EXPECT_STREQ(Tarvel::GetInstance().GetPortName(), L"COM3:");
    Tap(kLandscapeExitButton);
    ASSERT_TRUE(driver_.wait_for_exit());
    EXPECT_EQ(ReadConfiguration()->GetIrPort(), CString(L"COM3:"));
    driver_.rotate(Orientation::portrait);
}

// A tap beside the open submenu closes the whole menu and chooses nothing.
TEST_F(StylusReach, ATapOutsideTheOpenSubmenuClosesTheMenu) {
    WriteQuietConfiguration({L"Receiver", L"Player"}, L"Receiver");
    ASSERT_TRUE(Start());
    HMENU main = View()->GetMainMenu().GetSubMenu(0)->m_hMenu;
    Tap(kMenuButton);
    std::vector<RECT> shown = MenuPopups(driver_);
    ASSERT_EQ(shown.size(), 1u);
    Tap(ItemCentre(shown[0], main, PositionOf(main, L"Ir Port")));
    ASSERT_EQ(MenuPopups(driver_).size(), 2u);
    Tap(POINT{10, 40});
    EXPECT_TRUE(MenuPopups(driver_).empty());
    EXPECT_EQ(app_->GetIrPort(), CString());
    EXPECT_TRUE(Checked(GetSubMenu(main, PositionOf(main, L"Ir Port")), 0)) << "<Auto>";
    EXPECT_TRUE(Exit());
}

} // namespace
} // namespace program_test
