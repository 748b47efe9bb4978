// The About command from the program's menu: the skinned About form over the remote, a second
// About while it is open does nothing, the remote's command bar below it takes no taps, and the
// taskbar's ok closes it.
#include "platform/shell/taskbar.h"
#include "remote/views/command_ids.h"
#include "tests/program_fixture.h"
#include "toolkit/forms/about/about_command.h"

namespace program_test {
namespace {

using AboutCommand = ProgramTest;

size_t AboutWindows(const handheld::testing::Driver& driver) {
    size_t count = 0;
    for (const auto& w : driver.windows())
        count += w.text == L"About" && w.visible;
    return count;
}

TEST_F(AboutCommand, OpensFromTheMenuOnceAndClosesWithTheTaskbarOk) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(device_.exists(std::wstring(kProgramFolder) + L"skin\\dialogs.skin"));
    ChooseFromMenu(L"About");
    ASSERT_TRUE(driver_.run_until([] { return about_form_open(); }));
    driver_.run_until_idle();
    EXPECT_EQ(AboutWindows(driver_), 1u);
    auto about = driver_.find_window(L"", std::wstring(L"About"));
    ASSERT_TRUE(about.has_value());
    EXPECT_EQ(about->rect.top, 26);
    EXPECT_EQ(about->rect.bottom, 294);

    // The About command again while About is open (the remote's frame still takes commands)
    // does nothing.
    PostMessageW(Frame()->m_hWnd, WM_COMMAND, ID_ABOUT, 0);
    driver_.run_until_idle();
    EXPECT_EQ(AboutWindows(driver_), 1u);
    EXPECT_TRUE(about_form_open());

    RECT ok = handheld::shell::done_button_rect();
    Tap(POINT{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
    ASSERT_TRUE(driver_.run_until([] { return !about_form_open(); }));
    EXPECT_EQ(AboutWindows(driver_), 0u);
    EXPECT_TRUE(driver_.program_running());
    EXPECT_TRUE(Exit());
}

// The skin gives "Visit the maker" white text, light orange (255, 226, 140) while pressed: the
// pressed text is drawn in that colour, not with red and blue swapped.
TEST_F(AboutCommand, ThePressedMakerButtonWritesInTheSkinsColour) {
    ASSERT_TRUE(Start());
    ChooseFromMenu(L"About");
    ASSERT_TRUE(driver_.run_until([] { return about_form_open(); }));
    driver_.run_until_idle();
    auto about = driver_.find_window(L"", std::wstring(L"About"));
    ASSERT_TRUE(about.has_value());
    // The button's place in the portrait form (40, 194, 160 by 40), on the screen.
    const RECT button{about->rect.left + 40, about->rect.top + 194, about->rect.left + 200,
                      about->rect.top + 234};
    const POINT middle{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
    auto count = [&](COLORREF colour) {
        auto shot = driver_.screen();
        int n = 0;
        for (int y = button.top; y < button.bottom; ++y) {
            for (int x = button.left; x < button.right; ++x)
                n += shot.at(x, y) == colour;
        }
        return n;
    };
    const COLORREF skin = RGB(255, 226, 140), swapped = RGB(140, 226, 255);
    EXPECT_EQ(count(skin), 0) << "not pressed yet";

    driver_.stylus_down(middle.x, middle.y);
    driver_.run_until_idle();
    EXPECT_GT(count(skin), 20) << "the pressed text";
    EXPECT_EQ(count(swapped), 0);
    // Lifted away from the button: no link is opened.
    driver_.stylus_move(middle.x, 5);
    driver_.stylus_up(middle.x, 5);
    driver_.run_until_idle();
    EXPECT_EQ(count(skin), 0);
    RECT ok = handheld::shell::done_button_rect();
    Tap(POINT{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
    EXPECT_TRUE(driver_.run_until([] { return !about_form_open(); }));
}

// About leaves the remote's command bar below it nothing to take: its own (empty) menu bar lies
// over it. Taps where the remote had its previous, next and menu buttons change nothing on the
// screen, keep the device and About, and the program runs on.
TEST_F(AboutCommand, TapsOnTheRemotesCommandBarWhileAboutIsOpenChangeNothing) {
    ASSERT_TRUE(Start());
    const std::wstring caption = Caption().GetString();
    ChooseFromMenu(L"About");
    ASSERT_TRUE(driver_.run_until([] { return about_form_open(); }));
    driver_.run_until_idle();
    const handheld::testing::ScreenShot before = driver_.screen();
    int shown_menus = 0;
    driver_.respond(L"popup_menu", [&shown_menus](const handheld::responders::Prompt&) {
        ++shown_menus;
        return 0;
    });
    for (POINT at : {kPreviousButton, kNextButton, kMenuButton, POINT{60, 300}}) {
        Tap(at);
        EXPECT_TRUE(driver_.program_running());
        EXPECT_TRUE(about_form_open()) << "after a tap at " << at.x << "," << at.y;
        EXPECT_EQ(Caption().GetString(), caption) << "the device behind About changed";
    }
    EXPECT_EQ(shown_menus, 0) << "the remote's menu opened";
    const handheld::testing::ScreenShot after = driver_.screen();
    int differing = 0;
    for (int y = 0; y < after.height; ++y) {
        for (int x = 0; x < after.width; ++x)
            differing += after.at(x, y) != before.at(x, y);
    }
    EXPECT_EQ(differing, 0) << "the screen changed";

    RECT ok = handheld::shell::done_button_rect();
    Tap(POINT{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
    ASSERT_TRUE(driver_.run_until([] { return !about_form_open(); }));
    EXPECT_EQ(Caption().GetString(), caption);
    EXPECT_TRUE(Exit());
}

} // namespace
} // namespace program_test
