// The settings sheet in the running program: "Settings..." opens it; the pages' choices reach
// the panel at once and the configuration file at exit.
#include "platform/controls/controls.h"
#include "platform/host/front_end.h"
#include "platform/kernel/files.h"
#include "platform/media/audio_testing.h"
#include "platform/shell/color_chooser.h"
#include "platform/user/window_manager.h"
#include "remote/dialogs/file_browser_state.h"
#include "remote/views/command_ids.h"
#include "remote/voice/voice_files.h"
#include "tests/program_fixture.h"

namespace program_test {
namespace {

constexpr COLORREF kChosenColour = RGB(30, 110, 60);

class Settings : public ProgramTest {
  protected:
    Settings() {
        CreateDirectoryW(L"\\My Documents", nullptr);
        CreateDirectoryW(L"\\My Documents\\Quodrem sounds", nullptr);
        CreateDirectoryW(L"\\My Documents\\Quodrem back", nullptr);
        const std::vector<int16_t> click(2205, 3000);
        const std::vector<uint8_t> wave = MakeSampleWave(click.data(), click.size());
        device_.write_file(L"\\My Documents\\Quodrem sounds\\click.wav",
                           std::string(wave.begin(), wave.end()));
        device_.write_file(L"\\My Documents\\Quodrem back\\wood.bmp", TinyBitmap());
        handheld::audio::reset();
    }

    // A 2 x 2 24-bit BMP.
    static std::string TinyBitmap() {
        std::string bmp = "BM";
        auto put32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                bmp.push_back(static_cast<char>(v >> (8 * i)));
        };
        auto put16 = [&](uint16_t v) {
            bmp.push_back(static_cast<char>(v));
            bmp.push_back(static_cast<char>(v >> 8));
        };
        put32(54 + 16);
        put32(0);
        put32(54);
        put32(40);
        put32(2);
        put32(2);
        put16(1);
        put16(24);
        put32(0);
        put32(16);
        put32(0);
        put32(0);
        put32(0);
        put32(0);
        bmp.append(16, '\x50');
        return bmp;
    }

    // The middle of the main frame's control of that id.
    POINT FrameControlPoint(UINT id) {
        RECT r{};
        GetWindowRect(FrameControl(id), &r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    void TapControl(UINT id) {
        HWND control = SettingsControl(id);
        ASSERT_NE(control, nullptr) << "control " << id;
        TapWindow(control);
    }
    // In the file browser that the page opened: the file's name typed into its name field,
    // then "Open".
    void ChooseInBrowser(const std::wstring& name) {
        auto browser = driver_.find_window(L"", std::wstring(L"Open"));
        ASSERT_TRUE(browser) << "the file browser is shown";
        TapWindow(GetDlgItem(browser->hwnd, kBrowserNameEdit));
        driver_.type_text(name);
        TapWindow(GetDlgItem(browser->hwnd, IDOK));
    }
};

TEST_F(Settings, ChoicesReachThePanelAndTheConfiguration) {
    ASSERT_TRUE(Start());
    ChooseFromMenu(L"Settings...");
    ASSERT_NE(SettingsSheet(), nullptr) << "\"Settings...\" opens the sheet";

    // "Main": a click sound from the file browser, sounds on, hints off.
    TapControl(1000);
    TapControl(1002);
    ChooseInBrowser(L"click.wav");
    wchar_t text[260] = {};
    GetWindowTextW(SettingsControl(1001), text, 260);
    EXPECT_STREQ(text, L"\\My Documents\\Quodrem sounds\\click.wav");
    TapControl(1003);

    PostMessageW(SettingsSheet(), WM_COMMAND, IDOK, 0);
    driver_.run_until_idle();
    EXPECT_FALSE(app_->GetShowHints());

    // Again, now without hints. "View": a colour (kept whatever the sheet's end), a picture,
    // transparent buttons, 90.
    ChooseFromMenu(L"Settings...");
    ASSERT_NE(SettingsSheet(), nullptr);
    ShowSettingsPage(1);
    driver_.respond(handheld::shell::kColorChooserKind, [](const handheld::responders::Prompt&) {
        return std::optional<int>(static_cast<int>(kChosenColour));
    });
    HWND colourButton = nullptr;
    for (const auto& page : handheld::user::child_windows(SettingsSheet())) {
        for (const auto& child : page.visible ? handheld::user::child_windows(page.hwnd)
                                              : std::vector<handheld::user::WindowInfo>{}) {
            for (const auto& inner : handheld::user::child_windows(child.hwnd))
                colourButton = inner.hwnd;
        }
    }
    ASSERT_NE(colourButton, nullptr);
    TapWindow(colourButton);
    TapControl(1000);
    TapControl(1001);
    TapControl(1003);
    ChooseInBrowser(L"wood.bmp");
    SendMessageW(SettingsControl(1004), CB_SETCURSEL, 1, 0);
    PostMessageW(SettingsSheet(), WM_COMMAND, IDOK, 0);
    driver_.run_until_idle();
    EXPECT_EQ(SettingsSheet(), nullptr);

    const CDeviceEntry& entry = app_->GetCurrentDeviceEntry();
    EXPECT_EQ(entry.m_backgroundColor, kChosenColour);
    EXPECT_TRUE(entry.m_soundsOn);
    EXPECT_TRUE(entry.m_transparentButtons);
    EXPECT_EQ(app_->GetButtonRotation(), 1u);
    EXPECT_FALSE(app_->GetShowHints());

    // A tap on a button plays the chosen sound.
    driver_.tap(40, 60);
    const auto played = handheld::audio::played_sounds();
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.back().name, L"\\My Documents\\Quodrem sounds\\click.wav");

    ASSERT_TRUE(Exit());
    CQuilApp reread;
    reread.LoadConfiguration();
    const CDeviceEntry& stored = reread.GetCurrentDeviceEntry();
    EXPECT_EQ(stored.m_soundPath, CString(L"\\My Documents\\Quodrem sounds\\click.wav"));
    EXPECT_TRUE(stored.m_soundsOn);
    EXPECT_EQ(stored.m_backgroundColor, kChosenColour);
    EXPECT_TRUE(stored.m_pictureOn);
    EXPECT_TRUE(stored.m_transparentButtons);
    EXPECT_EQ(stored.m_picturePath, CString(L"\\My Documents\\Quodrem back\\wood.bmp"));
    EXPECT_EQ(reread.GetButtonRotation(), 1u);
    EXPECT_FALSE(reread.GetShowHints());
}

TEST_F(Settings, AnEmptySoundPathLeavesSoundsOff) {
    ASSERT_TRUE(Start());
    ChooseFromMenu(L"Settings...");
    ASSERT_NE(SettingsSheet(), nullptr);
    TapControl(1000); // on, but without a file
    PostMessageW(SettingsSheet(), WM_COMMAND, IDOK, 0);
    driver_.run_until_idle();
    EXPECT_FALSE(app_->GetCurrentDeviceEntry().m_soundsOn);
    ASSERT_TRUE(Exit());
}

// The command bar's sound switch (at 190, 295, 23 pixels wide) as the screen shows it.
std::vector<COLORREF> SoundSwitchLook(handheld::testing::Driver& driver) {
    auto shot = driver.screen();
    std::vector<COLORREF> look;
    for (int y = 296; y < 318; ++y) {
        for (int x = 191; x < 212; ++x)
            look.push_back(shot.at(x, y));
    }
    return look;
}

// After "Enable sounds" is checked on the sheet, the switch shows sounds on, as a start with
// sounds on shows it, and its first tap turns them off.
TEST_F(Settings, TheSoundSwitchShowsTheSettingTheSheetLeft) {
    WriteQuietConfiguration({L"Receiver"}, L"Receiver");
    ASSERT_TRUE(Start());
    ASSERT_FALSE(app_->GetCurrentDeviceEntry().m_soundsOn);
    const auto off = SoundSwitchLook(driver_);
    ChooseFromMenu(L"Settings...");
    ASSERT_NE(SettingsSheet(), nullptr);
    TapControl(1000);
    TapControl(1002);
    ChooseInBrowser(L"click.wav");
    PostMessageW(SettingsSheet(), WM_COMMAND, IDOK, 0);
    driver_.run_until_idle();
    ASSERT_EQ(SettingsSheet(), nullptr);
    ASSERT_TRUE(app_->GetCurrentDeviceEntry().m_soundsOn);
    const auto afterSheet = SoundSwitchLook(driver_);
    EXPECT_NE(afterSheet, off) << "the switch still shows sounds off";

    Tap(FrameControlPoint(ID_SOUND_TOGGLE));
    EXPECT_FALSE(app_->GetCurrentDeviceEntry().m_soundsOn) << "the first tap did not turn them off";
    EXPECT_EQ(SoundSwitchLook(driver_), off);
    Tap(FrameControlPoint(ID_SOUND_TOGGLE));
    ASSERT_TRUE(app_->GetCurrentDeviceEntry().m_soundsOn);
    ASSERT_TRUE(Exit());

    app_.reset();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(app_->GetCurrentDeviceEntry().m_soundsOn);
    EXPECT_EQ(SoundSwitchLook(driver_), afterSheet)
        << "the switch looks unlike a start with sounds on";
    ASSERT_TRUE(Exit());
}

// Closing the desktop's window while the sheet is open closes the sheet, then the program: the
// view under the sheet is never destroyed while the sheet's loop runs.
TEST_F(Settings, ClosingTheProgramWhileTheSheetIsOpenEndsItCleanly) {
    ASSERT_TRUE(Start());
    ChooseFromMenu(L"Settings...");
    ASSERT_NE(SettingsSheet(), nullptr);
    DeleteFileW(ConfigurationPath().c_str());
    ASSERT_TRUE(handheld::host::close_program_windows(
        driver_.program_thread(),
        [&](std::chrono::milliseconds limit) { return driver_.wait_for_exit(limit); }));
    EXPECT_EQ(driver_.exit_code(), 0);
    EXPECT_TRUE(device_.exists(ConfigurationPath()));
}

} // namespace
} // namespace program_test
