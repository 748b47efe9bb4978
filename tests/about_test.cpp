// The About command from the program's menu: the skinned About form over the remote, a second
// About while it is open does nothing, and the taskbar's ok closes it.
#include "platform/shell/taskbar.h"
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

    // The program's menu is still there below the form: a second About does nothing.
    ChooseFromMenu(L"About");
    EXPECT_EQ(AboutWindows(driver_), 1u);
    EXPECT_TRUE(about_form_open());

    RECT ok = handheld::shell::done_button_rect();
    Tap(POINT{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
    ASSERT_TRUE(driver_.run_until([] { return !about_form_open(); }));
    EXPECT_EQ(AboutWindows(driver_), 0u);
    EXPECT_TRUE(driver_.program_running());
    EXPECT_TRUE(Exit());
}

} // namespace
} // namespace program_test
