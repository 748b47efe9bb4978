// The screen turns while the program shows a dialog, the settings sheet, the file browser or its
// hints: the open window follows the turn at once, and the remote behind it is the remote of the
// new orientation when it closes. The remote is held to the pictures a fresh start in each
// orientation draws in the same run.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/host/standard_handheld.h"
#include "platform/kernel/registry.h"
#include "platform/shell/taskbar.h"
#include "platform/testing/reference_image.h"
#include "platform/user/dialogs/message_box_window.h"
#include "platform/user/menus/menus.h"
#include "platform/user/stored_orientation.h"
#include "platform/user/window_manager.h"
#include "remote/dialogs/button_properties_dlg.h"
#include "remote/dialogs/file_browser_state.h"
#include "remote/dialogs/select_button_dlg.h"
#include "remote/model/button_layout.h"
#include "remote/model/replacing_file.h"
#include "remote/views/command_ids.h"
#include "remote/voice/voice_files.h"
#include "tests/program_fixture.h"
#include "toolkit/forms/about/about_command.h"

namespace program_test {
namespace {

using handheld::screen::Orientation;
using handheld::testing::ScreenShot;

// Where the landscape remote has its exit and menu buttons, and its panel of buttons.
constexpr POINT kLandscapeExitButton{12, 12};
constexpr POINT kLandscapeMenuButton{306, 12};
constexpr POINT kLandscapePanel{25, 0};

class ScreenTurns : public ProgramTest {
  protected:
    ScreenTurns() { WriteQuietConfiguration({L"Receiver", L"Player"}, L"Receiver"); }

    // The remote as a fresh start in that orientation draws it.
    ScreenShot FreshRemote(Orientation orientation) {
        driver_.rotate(orientation);
        EXPECT_TRUE(Start());
        ScreenShot shot = driver_.screen();
        EXPECT_TRUE(ExitHere());
        app_.reset();
        return shot;
    }

    bool ExitHere() {
        if (!Landscape())
            return Exit();
        Tap(kLandscapeExitButton);
        return driver_.wait_for_exit();
    }

    bool StartIn(Orientation orientation) {
        driver_.rotate(orientation);
        return Start();
    }

    bool Landscape() const { return handheld::screen::orientation() == Orientation::landscape; }

    void ChooseFromMenuHere(const std::wstring& item) {
        if (!Landscape()) {
            ChooseFromMenu(item);
            return;
        }
        driver_.respond(L"popup_menu", handheld::menus::choose(item));
        Tap(kLandscapeMenuButton);
    }

    std::vector<HWND> Hints() const {
        std::vector<HWND> hints;
        for (auto& window : driver_.windows()) {
            if (window.class_name == L"Dialog" && window.thread != driver_.program_thread())
                hints.push_back(window.hwnd);
        }
        return hints;
    }

    // Empty when the window lies wholly on the screen, else where it lies.
    static std::string OffScreen(HWND window) {
        RECT r{};
        if (!GetWindowRect(window, &r))
            return "no window";
        const auto screen = handheld::screen::surface();
        if (r.left >= 0 && r.top >= 0 && r.right <= screen->width() &&
            r.bottom <= screen->height() && r.left < r.right && r.top < r.bottom)
            return "";
        return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
               std::to_string(r.right) + "," + std::to_string(r.bottom) + ") on a " +
               std::to_string(screen->width()) + " by " + std::to_string(screen->height()) +
               " screen";
    }

    // Every visible control of the window (and of its visible children) lies on the screen.
    static void ExpectAllOnScreen(HWND window) {
        EXPECT_EQ(OffScreen(window), "");
        for (const auto& child : handheld::user::child_windows(window)) {
            if (!child.visible)
                continue;
            EXPECT_EQ(OffScreen(child.hwnd), "")
                << "a " << std::string(child.class_name.begin(), child.class_name.end());
            ExpectAllOnScreen(child.hwnd);
        }
    }

    // Where every visible window inside the window lies on the screen, one line each, in the
    // order the windows were made.
    static std::vector<std::string> Places(HWND window) {
        std::vector<std::string> places;
        for (const auto& child : handheld::user::child_windows(window)) {
            if (!child.visible)
                continue;
            RECT r{};
            GetWindowRect(child.hwnd, &r);
            places.push_back(std::string(child.class_name.begin(), child.class_name.end()) + " " +
                             std::to_string(GetDlgCtrlID(child.hwnd)) + " (" +
                             std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
                             std::to_string(r.right) + "," + std::to_string(r.bottom) + ")");
            for (const std::string& inner : Places(child.hwnd))
                places.push_back("  " + inner);
        }
        return places;
    }

    // Empty when both pictures are the same, else how they differ; both are kept beside the
    // build for a look.
    static std::string Differences(const ScreenShot& actual, const ScreenShot& expected,
                                   const std::string& name) {
        if (actual.width != expected.width || actual.height != expected.height)
            return "a " + std::to_string(actual.width) + " by " + std::to_string(actual.height) +
                   " screen instead of " + std::to_string(expected.width) + " by " +
                   std::to_string(expected.height);
        int differing = 0;
        std::string first;
        for (int y = 0; y < actual.height; ++y) {
            for (int x = 0; x < actual.width; ++x) {
                if (actual.at(x, y) == expected.at(x, y))
                    continue;
                if (differing++ == 0)
                    first = " first at (" + std::to_string(x) + "," + std::to_string(y) + ")";
            }
        }
        if (differing == 0)
            return "";
        const auto folder = std::filesystem::path(ZIRK_BINARY_DIR) / "tests";
        std::filesystem::create_directories(folder);
        handheld::testing::save_png(actual, folder / (name + ".actual.png"));
        handheld::testing::save_png(expected, folder / (name + ".expected.png"));
        return std::to_string(differing) + " pixels differ," + first + "; pictures in " +
               folder.string() + "/" + name + ".*.png";
    }
};

TEST_F(ScreenTurns, SelectDeviceFollowsATurnAndTheRemoteBehindItIsTheTurnedRemote) {
    const ScreenShot portraitRemote = FreshRemote(Orientation::portrait);
    const ScreenShot landscapeRemote = FreshRemote(Orientation::landscape);
    ASSERT_TRUE(StartIn(Orientation::portrait));
    ChooseFromMenuHere(L"Manage devices...");
    HWND dialog = TopDialog();
    ASSERT_TRUE(dialog) << "Select device";

    driver_.rotate(Orientation::landscape);
    ExpectAllOnScreen(dialog);
    const std::vector<std::string> turned = Places(dialog);
    TapWindow(GetDlgItem(dialog, IDOK));
    EXPECT_FALSE(TopDialog()) << "the tap on OK reached it";
    EXPECT_EQ(Differences(driver_.screen(), landscapeRemote, "select_device_ok"), "");

    // The turned dialog is laid out as the dialog opened in landscape. Turned back and
    // cancelled, it leaves the remote that was behind it, turned back too.
    ChooseFromMenuHere(L"Manage devices...");
    dialog = TopDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(turned, Places(dialog));
    driver_.rotate(Orientation::portrait);
    ExpectAllOnScreen(dialog);
    TapWindow(GetDlgItem(dialog, IDCANCEL));
    EXPECT_FALSE(TopDialog()) << "the tap on Cancel reached it";
    EXPECT_EQ(Differences(driver_.screen(), portraitRemote, "select_device_cancel"), "");
}

// A chooser turned away and back lies where it was opened, below the top bar.
TEST_F(ScreenTurns, TheDeviceChooserTurnedAndBackLiesWhereItWasOpened) {
    ASSERT_TRUE(StartIn(Orientation::portrait));
    TapWindow(FrameControl(ID_DEVICE_NAME));
    HWND chooser = TopDialog();
    ASSERT_TRUE(chooser) << "the device chooser";
    RECT opened{};
    GetWindowRect(chooser, &opened);
    const std::vector<std::string> places = Places(chooser);
    driver_.rotate(Orientation::landscape);
    ExpectAllOnScreen(chooser);
    driver_.rotate(Orientation::portrait);
    RECT back{};
    GetWindowRect(chooser, &back);
    EXPECT_TRUE(EqualRect(&opened, &back))
        << "(" << back.left << "," << back.top << ") instead of (" << opened.left << ","
        << opened.top << ")";
    EXPECT_EQ(Places(chooser), places);
    PostMessageW(chooser, WM_COMMAND, IDCANCEL, 0);
    driver_.run_until_idle();
}

TEST_F(ScreenTurns, TheSettingsSheetFollowsATurnAndTheRemoteBehindItIsTheTurnedRemote) {
    const ScreenShot landscapeRemote = FreshRemote(Orientation::landscape);
    ASSERT_TRUE(StartIn(Orientation::portrait));
    ChooseFromMenuHere(L"Settings...");
    HWND sheet = SettingsSheet();
    ASSERT_TRUE(sheet);

    driver_.rotate(Orientation::landscape);
    ExpectAllOnScreen(sheet);
    const std::vector<std::string> turned = Places(sheet);
    ShowSettingsPage(1);
    EXPECT_TRUE(SettingsControl(1004)) << "a tap on its tab shows the second page";
    ShowSettingsPage(0);
    EXPECT_TRUE(SettingsControl(1002)) << "and the first again";
    PostMessageW(sheet, WM_COMMAND, IDOK, 0);
    driver_.run_until_idle();
    EXPECT_FALSE(SettingsSheet());
    EXPECT_EQ(Differences(driver_.screen(), landscapeRemote, "settings_closed"), "");

    ChooseFromMenuHere(L"Settings...");
    ASSERT_TRUE(SettingsSheet());
    EXPECT_EQ(turned, Places(SettingsSheet()));
    PostMessageW(SettingsSheet(), WM_COMMAND, IDCANCEL, 0);
    driver_.run_until_idle();
}

TEST_F(ScreenTurns, TheFileBrowserFollowsATurnAndTheRemoteBehindItIsTheTurnedRemote) {
    CreateDirectoryW(L"\\My Documents", nullptr);
    CreateDirectoryW(L"\\My Documents\\Quodrem sounds", nullptr);
    const std::vector<int16_t> click(2205, 3000);
    const std::vector<uint8_t> wave = MakeSampleWave(click.data(), click.size());
    device_.write_file(L"\\My Documents\\Quodrem sounds\\click.wav",
                       std::string(wave.begin(), wave.end()));
    const ScreenShot landscapeRemote = FreshRemote(Orientation::landscape);
    auto openBrowser = [this] {
        ChooseFromMenuHere(L"Settings...");
        ASSERT_TRUE(SettingsSheet());
        TapWindow(SettingsControl(1000)); // sounds on: their file can be chosen
        TapWindow(SettingsControl(1002));
    };
    auto browser = [this]() -> HWND {
        auto found = driver_.find_window(L"", std::wstring(L"Open"));
        return found ? found->hwnd : nullptr;
    };
    ASSERT_TRUE(StartIn(Orientation::portrait));
    openBrowser();
    ASSERT_TRUE(browser()) << "the file browser is shown";

    driver_.rotate(Orientation::landscape);
    EXPECT_EQ(OffScreen(browser()), "");
    EXPECT_EQ(OffScreen(GetDlgItem(browser(), IDOK)), "");
    const std::vector<std::string> turned = Places(browser());
    TapWindow(GetDlgItem(browser(), kBrowserNameEdit));
    driver_.type_text(L"click.wav");
    TapWindow(GetDlgItem(browser(), IDOK));
    EXPECT_FALSE(browser()) << "the tap on its OK reached it";
    wchar_t text[260] = {};
    GetWindowTextW(SettingsControl(1001), text, 260);
    EXPECT_STREQ(text, L"\\My Documents\\Quodrem sounds\\click.wav");
    ExpectAllOnScreen(SettingsSheet());
    PostMessageW(SettingsSheet(), WM_COMMAND, IDCANCEL, 0);
    driver_.run_until_idle();
    EXPECT_EQ(Differences(driver_.screen(), landscapeRemote, "file_browser_closed"), "");

    openBrowser();
    ASSERT_TRUE(browser());
    EXPECT_EQ(turned, Places(browser()));
    PostMessageW(browser(), WM_COMMAND, IDCANCEL, 0);
    driver_.run_until_idle();
    PostMessageW(SettingsSheet(), WM_COMMAND, IDCANCEL, 0);
    driver_.run_until_idle();
}

// A message box over "Create device" follows a turn: it lies where a box opened in the turned
// screen lies, in its middle, and its button answers a tap where it is drawn now.
TEST_F(ScreenTurns, AMessageBoxTurnsIntoTheMiddleOfTheTurnedScreen) {
    ASSERT_TRUE(StartIn(Orientation::portrait));
    auto [selection, create] = OpenCreateDevice();
    ASSERT_TRUE(create);
    // The boxes wait for a tap, as on the handheld.
    struct UserAnswers {
        UserAnswers() { handheld::message_boxes::set_user_answers(true); }
        ~UserAnswers() { handheld::message_boxes::set_user_answers(false); }
    } waiting;
    auto box = [this]() -> HWND {
        auto found = driver_.find_window(L"MessageBox");
        return found ? found->hwnd : nullptr;
    };
    // The box's one button, in the middle of its bottom row.
    auto okOf = [](const RECT& r) { return POINT{(r.left + r.right) / 2, r.bottom - 1 - 8 - 12}; };

    TapWindow(GetDlgItem(create, IDOK)); // no name: "Set all necessary values"
    ASSERT_TRUE(box());
    RECT portrait{};
    GetWindowRect(box(), &portrait);
    driver_.rotate(Orientation::landscape);
    ASSERT_TRUE(box());
    RECT turned{};
    GetWindowRect(box(), &turned);
    EXPECT_EQ(OffScreen(box()), "");
    EXPECT_FALSE(EqualRect(&turned, &portrait)) << "the box moved with the turn";
    Tap(okOf(turned));
    EXPECT_FALSE(box()) << "the tap on its OK reached it";

    TapWindow(GetDlgItem(create, IDOK));
    ASSERT_TRUE(box());
    RECT opened{};
    GetWindowRect(box(), &opened);
    EXPECT_TRUE(EqualRect(&turned, &opened))
        << "(" << turned.left << "," << turned.top << ")-(" << turned.right << "," << turned.bottom
        << ") instead of (" << opened.left << "," << opened.top << ")-(" << opened.right << ","
        << opened.bottom << ")";
    driver_.rotate(Orientation::portrait);
    RECT back{};
    GetWindowRect(box(), &back);
    EXPECT_TRUE(EqualRect(&back, &portrait)) << "turned back, it lies where it was opened";
    Tap(okOf(back));
    EXPECT_FALSE(box());
    EXPECT_EQ(TopDialog(), create);
    TapWindow(GetDlgItem(create, IDCANCEL));
    TapWindow(GetDlgItem(selection, IDCANCEL));
}

TEST_F(ScreenTurns, AProgramStartedInLandscapeTurnsToPortraitAndBack) {
    const ScreenShot portraitRemote = FreshRemote(Orientation::portrait);
    const ScreenShot landscapeRemote = FreshRemote(Orientation::landscape);
    // A run before, turned and turned back: the last turn the windows heard of was to portrait.
    ASSERT_TRUE(StartIn(Orientation::portrait));
    driver_.rotate(Orientation::landscape);
    driver_.rotate(Orientation::portrait);
    ASSERT_TRUE(ExitHere());
    app_.reset();

    ASSERT_TRUE(StartIn(Orientation::landscape));
    driver_.rotate(Orientation::portrait);
    EXPECT_EQ(Differences(driver_.screen(), portraitRemote, "landscape_start_turned"), "");
    driver_.rotate(Orientation::landscape);
    EXPECT_EQ(Differences(driver_.screen(), landscapeRemote, "landscape_start_back"), "");
}

TEST_F(ScreenTurns, AddButtonInLandscapePutsTheButtonWhereTheStylusWasHeld) {
    // A device with one button, "Power", at the portrait corner (20, 30).
    CButtonLayout tv(L"TV", 100, L"", FALSE);
    while (tv.GetButtons().GetCount() > 0)
        tv.RemoveButton(&tv.GetButtons().GetHead());
    LayoutRow row{RGB(40, 90, 200), 20, 30, 0, L"", L"FLAT_F1", L"LABEL1"};
    CButtonModel power(row);
    power.SetCommandName(L"Power");
    tv.AddButton(power, nullptr);
    ASSERT_TRUE(StoreToFile(tv, DevicePath(L"TV").c_str()));
    WriteQuietConfiguration({L"TV"}, L"TV");

    ASSERT_TRUE(StartIn(Orientation::landscape));
    ChooseFromMenuHere(L"Design mode");
    const POINT held{150, 130}; // on the panel, in landscape
    auto hold = [this](POINT at) {
        driver_.respond(L"gesture", [](const handheld::responders::Prompt&) { return 1; });
        Tap(POINT{kLandscapePanel.x + at.x, kLandscapePanel.y + at.y});
    };
    driver_.respond(L"popup_menu", handheld::menus::choose(L"Add button..."));
    hold(held);
    HWND dialog = TopDialog();
    ASSERT_TRUE(dialog) << "Select button";
    // The portrait layout's corner at the held point: the landscape panel is that layout turned
    // a quarter turn counter-clockwise.
    wchar_t x[16] = {}, y[16] = {};
    GetWindowTextW(GetDlgItem(dialog, CSelectButtonDlg::kXId), x, 16);
    GetWindowTextW(GetDlgItem(dialog, CSelectButtonDlg::kYId), y, 16);
    EXPECT_STREQ(x, L"110");
    EXPECT_STREQ(y, L"150");
    TapWindow(GetDlgItem(dialog, IDOK));
    ASSERT_FALSE(TopDialog());

    // Held just inside the new button's corner, the stylus finds it: its properties show a
    // button without a command name, not "Power".
    driver_.respond(L"popup_menu", handheld::menus::choose(L"Properties"));
    hold(POINT{held.x + 3, held.y - 3});
    dialog = TopDialog();
    ASSERT_TRUE(dialog) << "Button properties";
    wchar_t name[32] = {};
    GetWindowTextW(GetDlgItem(dialog, CButtonPropertiesDlg::kCommandNameId), name, 32);
    EXPECT_STREQ(name, L"");
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    driver_.run_until_idle();
    ASSERT_TRUE(ExitHere());

    CButtonLayout saved(L"", -1, DevicePath(L"TV").c_str(), FALSE);
    ASSERT_GE(saved.GetButtons().GetCount(), 2);
    EXPECT_EQ(saved.GetButtons().GetTail().GetX(), 110);
    EXPECT_EQ(saved.GetButtons().GetTail().GetY(), 150);
}

// Hints run on threads of their own; their windows come and go while the program's thread lays
// out its own windows at every turn.
TEST_F(ScreenTurns, AThousandTurnsWhileHintsComeAndGo) {
    WriteConfiguration({L"Receiver", L"Player"}, L"Receiver");
    const ScreenShot portraitRemote = FreshRemote(Orientation::portrait);
    ASSERT_TRUE(StartIn(Orientation::portrait));
    // The mode commands come to the view, as from its menu.
    ASSERT_TRUE(View());
    HWND view = View()->m_hWnd;
    for (int turn = 1; turn <= 1000; ++turn) {
        handheld::screen::set_orientation(turn % 2 ? Orientation::landscape
                                                   : Orientation::portrait);
        if (turn % 20 == 1) // "Normal mode" shows its hint
            PostMessageW(view, WM_COMMAND, ID_NORMAL_MODE, 0);
        if (turn % 20 == 11) {
            for (HWND hint : Hints())
                PostMessageW(hint, WM_COMMAND, IDOK, 0);
        }
        if (turn % 25 == 0)
            driver_.run_until_idle();
    }
    driver_.run_until_idle();
    ASSERT_FALSE(Landscape());

    // A hint shown in landscape follows the turn to portrait.
    driver_.rotate(Orientation::landscape);
    PostMessageW(view, WM_COMMAND, ID_NORMAL_MODE, 0);
    driver_.run_until_idle();
    driver_.rotate(Orientation::portrait);
    ASSERT_FALSE(Hints().empty());
    for (HWND hint : Hints()) {
        EXPECT_EQ(OffScreen(hint), "");
        EXPECT_EQ(OffScreen(GetDlgItem(hint, IDOK)), "") << "its close button";
    }
    for (int round = 0; round < 5 && !Hints().empty(); ++round) {
        for (HWND hint : Hints())
            PostMessageW(hint, WM_COMMAND, IDOK, 0);
        driver_.run_until_idle();
    }
    EXPECT_TRUE(Hints().empty());
    EXPECT_EQ(Differences(driver_.screen(), portraitRemote, "hints_turned"), "");
}

} // namespace
} // namespace program_test

namespace program_test {
namespace {

// About over the remote, turned while it is open, looks as About opened in the new orientation,
// and a handheld keeps the orientation it was last turned to for the program's next start.
class ScreenTurnsWithAbout : public ScreenTurns {
  protected:
    void OpenAbout() {
        ChooseFromMenuHere(L"About");
        ASSERT_TRUE(driver_.run_until([] { return about_form_open(); }));
        driver_.run_until_idle();
    }

    void CloseAbout() {
        const RECT ok = handheld::shell::done_button_rect();
        Tap(POINT{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
        EXPECT_TRUE(driver_.run_until([] { return !about_form_open(); }));
    }

    HWND AboutWindow() const {
        auto found = driver_.find_window(L"", std::wstring(L"About"));
        return found ? found->hwnd : nullptr;
    }

    // The screen of About opened in that orientation, held to its reference picture.
    ScreenShot AboutOpenedIn(Orientation orientation, const std::string& reference) {
        ScreenShot shot;
        EXPECT_TRUE(StartIn(orientation));
        OpenAbout();
        shot = driver_.screen();
        const char* source = std::getenv("ZIRK_SOURCE_DIR");
        EXPECT_NE(source, nullptr);
        if (source) {
            EXPECT_EQ(handheld::testing::compare_with_reference(
                          shot, std::filesystem::path(source) / "tests" / "reference" / reference,
                          std::filesystem::path(ZIRK_BINARY_DIR) / "tests"),
                      "");
        }
        CloseAbout();
        EXPECT_TRUE(ExitHere());
        app_.reset();
        return shot;
    }

    // The handheld switched off and on again on the same root: it reads its registry anew.
    bool Reboot() {
        handheld::registry::reset();
        handheld::host::StandardHandheld handheld;
        handheld.root = device_.root();
        handheld.host_audio = false;
        handheld.open_on_host = false;
        handheld.user_answers = false;
        std::string error;
        EXPECT_TRUE(handheld::host::start_standard_handheld(handheld, &error)) << error;
        return error.empty();
    }
};

TEST_F(ScreenTurnsWithAbout, AboutTurnedEitherWayLooksAsAboutOpenedInTheNewOrientation) {
    const ScreenShot portrait = AboutOpenedIn(Orientation::portrait, "about_portrait.png");
    const ScreenShot landscape = AboutOpenedIn(Orientation::landscape, "about_landscape.png");
    struct Turn {
        Orientation from, to;
        const ScreenShot* expected;
        const char* name;
    };
    for (const Turn& turn : {Turn{Orientation::portrait, Orientation::landscape, &landscape,
                                  "about_turned_to_landscape"},
                             Turn{Orientation::landscape, Orientation::portrait, &portrait,
                                  "about_turned_to_portrait"}}) {
        SCOPED_TRACE(turn.name);
        ASSERT_TRUE(StartIn(turn.from));
        OpenAbout();
        ASSERT_TRUE(AboutWindow());
        driver_.rotate(turn.to);
        EXPECT_TRUE(about_form_open());
        ExpectAllOnScreen(AboutWindow());
        EXPECT_EQ(Differences(driver_.screen(), *turn.expected, turn.name), "");
        CloseAbout();
        EXPECT_TRUE(driver_.program_running());
        ASSERT_TRUE(ExitHere());
        app_.reset();
    }
}

TEST_F(ScreenTurnsWithAbout, AHandheldLastTurnedToLandscapeStartsTheProgramInLandscape) {
    const ScreenShot portraitRemote = FreshRemote(Orientation::portrait);
    const ScreenShot landscapeRemote = FreshRemote(Orientation::landscape);
    driver_.rotate(Orientation::portrait);
    // The registry keeps landscape, as a turn before the handheld was switched off left it.
    ASSERT_TRUE(handheld::registry::load_text("[HKEY_LOCAL_MACHINE\\System\\GDI\\Rotation]\n"
                                              "\"Angle\"=dword:0000005a\n"));
    ASSERT_TRUE(Reboot());
    ASSERT_TRUE(Landscape()) << "the handheld started upright";
    ASSERT_TRUE(Start());
    EXPECT_EQ(Differences(driver_.screen(), landscapeRemote, "kept_landscape_start"), "");
    // The landscape start's exit button ends the program.
    ASSERT_TRUE(ExitHere());
    app_.reset();

    // Turned to portrait while the program runs: the next start is upright.
    ASSERT_TRUE(Start());
    driver_.rotate(Orientation::portrait);
    ASSERT_TRUE(ExitHere());
    app_.reset();
    ASSERT_TRUE(Reboot());
    EXPECT_EQ(handheld::screen::stored_orientation(), Orientation::portrait);
    ASSERT_TRUE(Start());
    EXPECT_EQ(Differences(driver_.screen(), portraitRemote, "kept_portrait_start"), "");
    driver_.rotate(Orientation::landscape);
    ASSERT_TRUE(ExitHere());
    app_.reset();
    ASSERT_TRUE(Reboot());
    EXPECT_EQ(handheld::screen::stored_orientation(), Orientation::landscape);
    EXPECT_TRUE(Landscape());
}

} // namespace
} // namespace program_test
