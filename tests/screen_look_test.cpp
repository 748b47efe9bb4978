// What the user sees around and inside the program's windows: the top bar with the title of the
// window in front (and none over the full-screen remote or the "Listening ..." window), and the
// frames of the fields and combo boxes of the dialogs and pages.
#include <cwchar>

#include "platform/controls/progress_trackbar.h"
#include "platform/gdi/gdi.h"
#include "platform/media/audio_testing.h"
#include "platform/shell/full_screen.h"
#include "platform/shell/shell_state.h"
#include "platform/shell/taskbar.h"
#include "platform/testing/top_bar.h"
#include "platform/user/menus/menus.h"
#include "platform/user/window_manager.h"
#include "remote/dialogs/button_properties_dlg.h"
#include "remote/dialogs/create_device_dlg.h"
#include "remote/dialogs/select_button_dlg.h"
#include "remote/dialogs/select_device_dlg.h"
#include "remote/model/button_layout.h"
#include "remote/model/replacing_file.h"
#include "tests/program_fixture.h"

namespace program_test {
namespace {

constexpr COLORREF kBarBlue = RGB(16, 40, 104);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr POINT kVoiceButton{153, 307};
constexpr int kBarHeight = 26;

class ScreenLook : public ProgramTest {
  protected:
    ScreenLook() { WriteQuietConfiguration({L"Receiver", L"Player"}, L"Receiver"); }

    bool BarShown() {
        auto shot = driver_.screen();
        return shot.at(1, 1) == kBarBlue && shot.at(shot.width - 2, kBarHeight - 2) == kBarBlue;
    }

    std::pair<int, int> InkColumns() {
        return handheld::testing::top_bar_title_columns(driver_.screen());
    }

    void ExpectTitle(const std::wstring& title) {
        SCOPED_TRACE(std::string(title.begin(), title.end()));
        ASSERT_TRUE(BarShown()) << "the top bar is drawn for "
                                << std::string(title.begin(), title.end());
        auto [first, last] = InkColumns();
        if (title.empty()) {
            EXPECT_EQ(first, -1) << "no title";
            return;
        }
        EXPECT_NEAR(first, 6, 2);
        EXPECT_NEAR(last - first + 1, handheld::testing::top_bar_text_width(title), 3);
    }

    // The control's window rectangle has a black frame: its top edge, and its sides near the
    // top (some pages still lay controls partly under the sheet's tabs).
    void ExpectFramed(HWND control, const char* what) {
        ASSERT_NE(control, nullptr) << what;
        RECT r{};
        GetWindowRect(control, &r);
        auto shot = driver_.screen();
        EXPECT_EQ(
            (std::vector<COLORREF>{shot.at(r.left, r.top + 3), shot.at(r.right - 1, r.top + 3),
                                   shot.at((r.left + r.right) / 2, r.top)}),
            std::vector<COLORREF>(3, kBlack))
            << what;
    }

    // A tap-and-hold on the panel of buttons in portrait (the gesture answered at once).
    void HoldOnPanel(int x, int y) {
        driver_.respond(L"gesture", [](const handheld::responders::Prompt&) { return 1; });
        Tap(POINT{x, 25 + y});
    }
};

TEST_F(ScreenLook, TheTopBarShowsTheTitleOfTheWindowInFrontAndFollowsIt) {
    ASSERT_TRUE(Start());
    EXPECT_FALSE(BarShown()) << "the remote has the whole screen";

    ChooseFromMenu(L"Settings...");
    ASSERT_NE(SettingsSheet(), nullptr);
    ExpectTitle(L"Settings");
    PostMessageW(SettingsSheet(), WM_COMMAND, IDCANCEL, 0);
    driver_.run_until_idle();
    EXPECT_FALSE(BarShown()) << "back to the full-screen remote";

    ChooseFromMenu(L"About");
    driver_.run_until_idle();
    ExpectTitle(L"About");
    // The title changes with the window's text.
    auto about = driver_.find_window(L"", std::wstring(L"About"));
    ASSERT_TRUE(about.has_value());
    SendMessageW(about->hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"About ZirkRemote"));
    auto [first, last] = InkColumns();
    EXPECT_GT(last - first + 1, handheld::testing::top_bar_text_width(L"About") + 20);
    const RECT ok = handheld::shell::done_button_rect();
    Tap(POINT{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
    EXPECT_FALSE(BarShown()) << "the About form closed, the remote in front";
}

// The file browser opened from "Create device" has "Open" in the top bar; once it has closed,
// the bar shows the title of "Create device" again, its window's text (the dialog writes its
// name in a title line of its own).
TEST_F(ScreenLook, TheTopBarShowsCreateDeviceAgainWhenTheFileBrowserHasClosed) {
    ASSERT_TRUE(Start());
    auto [selection, create] = OpenCreateDevice();
    ASSERT_TRUE(create);
    auto ownTitle = [](HWND window) {
        wchar_t text[64] = {};
        GetWindowTextW(window, text, 64);
        return std::wstring(text);
    };
    ExpectTitle(ownTitle(create));
    // A custom device may copy another: its template box opens the way to the browser.
    HWND type = GetDlgItem(create, CCreateDeviceDlg::kTypeId);
    SendMessageW(type, CB_SETCURSEL, 2, 0);
    SendMessageW(create, WM_COMMAND, MAKEWPARAM(CCreateDeviceDlg::kTypeId, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(type));
    driver_.run_until_idle();
    TapWindow(GetDlgItem(create, CCreateDeviceDlg::kTemplateId));
    TapWindow(GetDlgItem(create, CCreateDeviceDlg::kBrowseId));
    auto browser = driver_.find_window(L"", std::wstring(L"Open"));
    ASSERT_TRUE(browser.has_value()) << "the file browser is shown";
    ExpectTitle(L"Open");

    TapWindow(GetDlgItem(browser->hwnd, IDCANCEL));
    EXPECT_FALSE(driver_.find_window(L"", std::wstring(L"Open")).has_value());
    ASSERT_EQ(TopDialog(), create);
    ExpectTitle(ownTitle(create));
    TapWindow(GetDlgItem(create, IDCANCEL));
    ExpectTitle(ownTitle(selection));
    TapWindow(GetDlgItem(selection, IDCANCEL));
}

// The voice button opens "Listening ..." over the remote: the shell's bars stay hidden while it
// shows and after it has gone.
TEST_F(ScreenLook, ListeningKeepsTheBarsHidden) {
    ASSERT_TRUE(Start());
    handheld::audio::script_input(std::vector<int16_t>(3 * 22050, 0));
    Tap(kVoiceButton);
    ASSERT_TRUE(ListeningShown());
    EXPECT_FALSE(BarShown());
    int bars = 0;
    for (const auto& w : driver_.windows()) {
        for (const auto& child : handheld::user::child_windows(w.hwnd)) {
            if (child.class_name == PROGRESS_CLASSW && child.visible) {
                ExpectFramed(child.hwnd, "the listening progress bar");
                ++bars;
            }
        }
    }
    EXPECT_EQ(bars, 1);
    EXPECT_TRUE(handheld::shell::window_record(Frame()->m_hWnd).taskbar_hidden);
    ASSERT_TRUE(driver_.run_clock_until([&] { return !ListeningShown(); }));
    driver_.run_until_idle();
    EXPECT_FALSE(BarShown());
    for (DWORD request : handheld::shell::window_record(Frame()->m_hWnd).full_screen_requests)
        EXPECT_NE(request & SHFS_SHOWTASKBAR, SHFS_SHOWTASKBAR) << "the bars were never shown";
}

TEST_F(ScreenLook, FieldsAndComboBoxesOfTheDialogsHaveFrames) {
    ASSERT_TRUE(Start());
    auto [selection, create] = OpenCreateDevice();
    ASSERT_TRUE(create);
    for (auto& child : handheld::user::child_windows(create)) {
        if (wcscasecmp(child.class_name.c_str(), L"Edit") == 0 ||
            wcscasecmp(child.class_name.c_str(), L"ComboBox") == 0)
            ExpectFramed(child.hwnd, "Create device: name, type and template path");
    }
    PostMessageW(create, WM_COMMAND, IDCANCEL, 0);
    driver_.run_until_idle();
    PostMessageW(selection, WM_COMMAND, IDCANCEL, 0);
    driver_.run_until_idle();

    ChooseFromMenu(L"Design mode");
    driver_.respond(L"popup_menu", handheld::menus::choose(L"Properties"));
    HoldOnPanel(40, 50);
    HWND properties = TopDialog();
    ASSERT_TRUE(properties) << "Button properties";
    ExpectFramed(GetDlgItem(properties, CButtonPropertiesDlg::kCommandNameId), "command name");
    ExpectFramed(GetDlgItem(properties, 1007), "file name");
    ExpectFramed(GetDlgItem(properties, 1009), "code names");
    PostMessageW(properties, WM_COMMAND, IDCANCEL, 0);
    driver_.run_until_idle();

    driver_.respond(L"popup_menu", handheld::menus::choose(L"Add button..."));
    HoldOnPanel(100, 250); // free space between "F3" and the power button
    HWND select = TopDialog();
    ASSERT_TRUE(select) << "Select button";
    ExpectFramed(GetDlgItem(select, CSelectButtonDlg::kXId), "horizontal");
    ExpectFramed(GetDlgItem(select, CSelectButtonDlg::kYId), "vertical");
    PostMessageW(select, WM_COMMAND, IDCANCEL, 0);
    driver_.run_until_idle();
}

TEST_F(ScreenLook, TheSettingsPagesFieldsComboBoxesAndProgressBarHaveFrames) {
    ASSERT_TRUE(Start());
    ChooseFromMenu(L"Settings...");
    ASSERT_NE(SettingsSheet(), nullptr);
    ExpectFramed(SettingsControl(1001), "Main: sound file");
    ShowSettingsPage(1);
    ExpectFramed(SettingsControl(1004), "View: rotation");
    ShowSettingsPage(2);
    HWND names = SettingsControl(1000);
    ExpectFramed(names, "Voice: sample names");
    ExpectFramed(SettingsControl(1006), "Voice: progress");
    // The sample-name field reaches from the frame to the arrow button: its client area is the
    // whole combo box within its border.
    RECT window{}, client{};
    GetWindowRect(names, &window);
    GetClientRect(names, &client);
    EXPECT_EQ(client.right, window.right - window.left - 2);
    PostMessageW(SettingsSheet(), WM_COMMAND, IDCANCEL, 0);
    driver_.run_until_idle();
}

} // namespace
} // namespace program_test
