// Every screen of the running program, opened the way a user opens it (menus, taps, holds) on a
// screen turned to portrait or landscape before it opens, reads whole and can be used with the
// stylus: each label fits its control in the font the control draws with, a tap at the middle of
// each control reaches it, no control reaches into the menu bar and none is drawn over by
// another. A picture of each screen is left beside the test's output.
#include <filesystem>
#include <functional>

#include "ccf/testing/ccf_showcase.h"
#include "platform/kernel/files.h"
#include "platform/media/audio_testing.h"
#include "platform/user/menus/menus.h"
#include "platform/user/window_manager.h"
#include "remote/dialogs/button_properties_dlg.h"
#include "remote/dialogs/select_device_dlg.h"
#include "remote/model/button_layout.h"
#include "remote/model/replacing_file.h"
#include "remote/views/command_ids.h"
#include "tests/program_fixture.h"
#include "tests/screen_fit.h"

namespace program_test {
namespace {

using handheld::screen::Orientation;

class ScreensFit;

struct Screen {
    const char* name;
    // Opens the screen from the running program; the screen's window, or null.
    std::function<HWND(ScreensFit&)> open;
    bool hints = false;
    bool ccf = false;
};

class ScreensFit : public ProgramTest,
                   public ::testing::WithParamInterface<std::tuple<Screen, Orientation>> {
  public:
    using ProgramTest::driver_;
    using ProgramTest::FrameControl;
    using ProgramTest::HoldOnPanel;
    using ProgramTest::SettingsControl;
    using ProgramTest::TapWindow;

    // The device "TV" with one button without codes, its top-left corner at (20, 30) of the
    // portrait panel.
    static constexpr POINT kButtonCorner{20, 30};

    void SetUp() override {
        CreateDirectoryW(L"\\My Documents", nullptr);
        handheld::audio::reset();
        const Screen& screen = std::get<0>(GetParam());
        WriteTv();
        if (screen.ccf) {
            const ccftest::Written written = ccftest::WriteCcf(ccftest::ShowcaseFile(true));
            device_.write_file(std::wstring(kProgramFolder) + L"Devices\\Showcase.ccf",
                               std::string(written.bytes.begin(), written.bytes.end()));
        }
        CDeviceSet set;
        set.Add(screen.ccf ? L"Showcase" : L"TV");
        set.Add(L"Receiver");
        set.SetCurrentName(screen.ccf ? L"Showcase" : L"TV");
        // Hint windows would lie over the screens under test, except the hint's own.
        set.SetShowHints(screen.hints);
        ASSERT_TRUE(StoreToFile(set, ConfigurationPath().c_str()));
    }

    void TearDown() override {
        // Every screen still open is cancelled, the top one first.
        for (int i = 0; i < 8; ++i) {
            HWND top = TopDialog(true);
            if (!top)
                break;
            PostMessageW(top, WM_COMMAND, IDCANCEL, 0);
            driver_.run_until_idle();
        }
    }

    bool Portrait() const { return std::get<1>(GetParam()) == Orientation::portrait; }

    // The program's dialog in front (hint windows run on threads of their own), or null.
    HWND TopDialog(bool anyThread = false) const {
        for (const auto& window : driver_.windows()) {
            if (window.class_name == L"Dialog" && window.visible &&
                (anyThread || window.thread == driver_.program_thread()))
                return window.hwnd;
        }
        return nullptr;
    }

    void Menu(const std::wstring& item) {
        driver_.respond(L"popup_menu", handheld::menus::choose(item));
        TapWindow(FrameControl(ID_MENU_BUTTON));
    }

    HWND SelectDevice() {
        Menu(L"Manage devices...");
        return TopDialog();
    }

    HWND ButtonProperties() {
        Menu(L"Design mode");
        HoldOnPanel(POINT{kButtonCorner.x + 5, kButtonCorner.y + 5}, L"Properties");
        return TopDialog();
    }

    HWND Settings(int page) {
        Menu(L"Settings...");
        if (!SettingsSheet())
            return nullptr;
        ShowSettingsPage(page);
        return SettingsSheet();
    }

    // The hint window, on its own thread.
    HWND Hint() const {
        for (const auto& window : driver_.windows()) {
            if (window.class_name == L"Dialog" && window.visible &&
                window.thread != driver_.program_thread())
                return window.hwnd;
        }
        return nullptr;
    }

    HWND Listening() const {
        for (const auto& window : driver_.windows()) {
            for (const auto& child : handheld::user::child_windows(window.hwnd)) {
                if (child.text == L"Listening ...")
                    return window.hwnd;
            }
        }
        return nullptr;
    }

  private:
    void WriteTv() {
        CButtonLayout tv(L"TV", 100, L"", FALSE);
        while (tv.GetButtons().GetCount() > 0)
            tv.RemoveButton(&tv.GetButtons().GetHead());
        LayoutRow row{RGB(40, 90, 200), kButtonCorner.x, kButtonCorner.y, 0, L"",
                      L"FLAT_F1",       L"LABEL1"};
        // Without codes yet: its properties offer learning.
        tv.AddButton(CButtonModel(row), nullptr);
        ASSERT_TRUE(StoreToFile(tv, DevicePath(L"TV").c_str()));
    }
};

const Screen kScreens[] = {
    {"SelectDevice", [](ScreensFit& t) { return t.SelectDevice(); }},
    {"CreateDevice",
     [](ScreensFit& t) -> HWND {
         HWND selection = t.SelectDevice();
         if (!selection)
             return nullptr;
         t.TapWindow(GetDlgItem(selection, CSelectDeviceDlg::kCreateId));
         return t.TopDialog() != selection ? t.TopDialog() : nullptr;
     }},
    {"DeviceChooser",
     [](ScreensFit& t) {
         t.TapWindow(t.FrameControl(ID_DEVICE_NAME));
         return t.TopDialog();
     }},
    {"HardwareButtons",
     [](ScreensFit& t) {
         t.Menu(L"Hardware buttons...");
         return t.TopDialog();
     }},
    {"ButtonProperties", [](ScreensFit& t) { return t.ButtonProperties(); }},
    {"SelectLabel",
     [](ScreensFit& t) -> HWND {
         HWND properties = t.ButtonProperties();
         if (!properties)
             return nullptr;
         t.TapWindow(GetDlgItem(properties, CButtonPropertiesDlg::kLabelId));
         return t.TopDialog() != properties ? t.TopDialog() : nullptr;
     }},
    {"ColorChooser",
     [](ScreensFit& t) -> HWND {
         HWND properties = t.ButtonProperties();
         if (!properties)
             return nullptr;
         t.TapWindow(GetDlgItem(properties, CButtonPropertiesDlg::kColorId));
         return t.TopDialog() != properties ? t.TopDialog() : nullptr;
     }},
    {"Pause",
     [](ScreensFit& t) -> HWND {
         HWND properties = t.ButtonProperties();
         if (!properties)
             return nullptr;
         // With macros on, a read that hears nothing offers a pause.
         t.TapWindow(GetDlgItem(properties, CButtonPropertiesDlg::kMacrosId));
         t.TapWindow(GetDlgItem(properties, CButtonPropertiesDlg::kReadId));
         return t.TopDialog() != properties ? t.TopDialog() : nullptr;
     }},
    {"SelectButton",
     [](ScreensFit& t) {
         t.Menu(L"Design mode");
         t.HoldOnPanel(POINT{150, 200}, L"Add button...");
         return t.TopDialog();
     }},
    {"FileBrowser",
     [](ScreensFit& t) -> HWND {
         if (!t.Settings(0))
             return nullptr;
         t.TapWindow(t.SettingsControl(1000)); // "Enable sounds"
         t.TapWindow(t.SettingsControl(1002)); // browse
         auto browser = t.driver_.find_window(L"", std::wstring(L"Open"));
         return browser ? browser->hwnd : nullptr;
     }},
    {"SettingsMain", [](ScreensFit& t) { return t.Settings(0); }},
    {"SettingsView", [](ScreensFit& t) { return t.Settings(1); }},
    {"SettingsVoice", [](ScreensFit& t) { return t.Settings(2); }},
    {"Hint",
     [](ScreensFit& t) -> HWND {
         // The view page shows its hint when it opens.
         if (!t.Settings(1))
             return nullptr;
         t.driver_.run_until([&] { return t.Hint() != nullptr; });
         return t.Hint();
     },
     true},
    {"Listening",
     [](ScreensFit& t) {
         handheld::audio::script_input(std::vector<int16_t>(3 * 22050, 0));
         t.TapWindow(t.FrameControl(ID_VOICE_BUTTON));
         return t.Listening();
     }},
    {"CcfChooser",
     [](ScreensFit& t) {
         t.TapWindow(t.FrameControl(ID_CCF_CHOOSER));
         return t.TopDialog();
     },
     false, true},
};

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += "\n  " + line;
    return out;
}

TEST_P(ScreensFit, EveryLabelFitsAndEveryControlCanBeTapped) {
    const Screen& screen = std::get<0>(GetParam());
    ASSERT_TRUE(Start());
    if (!Portrait())
        driver_.rotate(Orientation::landscape);
    HWND window = screen.open(*this);
    ASSERT_NE(window, nullptr) << screen.name << " did not open";
    driver_.run_until_idle();
    const std::filesystem::path pictures = std::filesystem::path(ZIRK_BINARY_DIR) / "screens_fit";
    std::filesystem::create_directories(pictures);
    driver_.save_screen(
        pictures / (std::string(screen.name) + (Portrait() ? "_portrait" : "_landscape") + ".png"));
    const std::vector<std::string> faults = screen_fit::Faults(window);
    EXPECT_TRUE(faults.empty()) << screen.name << ":" << Join(faults);
    const std::vector<std::string> covered = screen_fit::DrawnOver(window, driver_);
    EXPECT_TRUE(covered.empty()) << screen.name << ":" << Join(covered);
    if (screen.name == std::string("Listening"))
        driver_.run_clock_until([&] { return !Listening(); });
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreensFit,
    ::testing::Combine(::testing::ValuesIn(kScreens),
                       ::testing::Values(Orientation::portrait, Orientation::landscape)),
    [](const ::testing::TestParamInfo<std::tuple<Screen, Orientation>>& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == Orientation::portrait ? "Portrait" : "Landscape");
    });

} // namespace
} // namespace program_test
