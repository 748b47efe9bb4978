// The panel library through its exported functions, driven headless by a test program that
// stands in for the program's CCF view: opening, reporting, listing, paging, taps that send
// infrared codes and jump, the control panel with its chooser, pictures compared with the
// references in reference/ (ZIRK_UPDATE_REFERENCES=1 rewrites them), and hostile files.
#include <gtest/gtest.h>

#include <filesystem>

#include "ccf/ccf_action_runner.h"
#include "ccf/ccf_panel_budget.h"
#include "ccf/pandel.h"
#include "ccf/testing/ccf_showcase.h"
#include "ccf/tests/ccf_nec.h"
#include "ccf/tests/ccf_view_program.h"
#include "platform/controls/list_box.h"
#include "platform/hardware/infrared.h"
#include "platform/hardware/simulated_processors.h"
#include "platform/kernel/files.h"
#include "platform/kernel/timing.h"
#include "platform/testing/reference_image.h"

using namespace ccftest;
using Names = std::vector<std::wstring>;

namespace {

std::string MatchesReference(const handheld::testing::ScreenShot& shot, const char* name) {
    return handheld::testing::compare_with_reference(
        shot, std::filesystem::path(ZIRK_REFERENCE_DIR) / name,
        std::filesystem::path(ZIRK_BINARY_DIR) / "screenshots");
}

class CcfView : public ::testing::Test {
  protected:
    void SetUp() override {
        handheld::hardware::reset();
        handheld::infrared::clear_output();
    }
    void TearDown() override { handheld::hardware::reset(); }

    // The NEC commands the transmitter sent since the last call, all to the showcase address.
    std::vector<int> TakeCommands() {
        std::vector<int> commands;
        for (const NecFrame& frame : DecodeNec(handheld::infrared::emitted())) {
            EXPECT_EQ(frame.address, kShowcaseAddress);
            commands.push_back(frame.command);
        }
        handheld::infrared::clear_output();
        return commands;
    }

    // Taps a point of the host window.
    void Tap(int x, int y) { view.Driver().tap(x, y + ViewProgram::kHostTop); }

    ViewProgram view;
};

TEST_F(CcfView, WithoutAFileEveryExportDoesNothing) {
    int deinit = -1, home = -1, next = -1, prior = -1, listed = -1;
    view.Run([&] {
        deinit = CCFDeinitUI();
        CCFShowDeviceOrMacro(L"TV");
        home = CCFShowHomeDeviceOrMacro();
        next = CCFShowDeviceNextPanel();
        prior = CCFShowDevicePriorPanel();
        listed = CCFMakeDeviceAndMacroNameList([](LPCWSTR) { ADD_FAILURE(); });
    });
    EXPECT_EQ(deinit, 0);
    EXPECT_EQ(home, 0);
    EXPECT_EQ(next, 0);
    EXPECT_EQ(prior, 0);
    EXPECT_EQ(listed, 0);

    EXPECT_EQ(view.Init(L"\\Devices\\missing.ccf"), -1);
    view.Run([&] { home = CCFShowHomeDeviceOrMacro(); });
    EXPECT_EQ(home, 0);
    view.Device().write_file(L"\\Devices\\empty.ccf", "");
    EXPECT_EQ(view.Init(L"\\Devices\\empty.ccf"), 0);
    EXPECT_EQ(view.WindowCount(), 0);
    EXPECT_TRUE(view.TakeShown().empty());
}

TEST_F(CcfView, OpensOnTheFirstHomeWithAPanelAndListsEveryName) {
    const std::wstring path = view.Place(ShowcaseFile(false), L"showcase.ccf");
    EXPECT_NE(view.Init(path), 0);
    EXPECT_EQ(view.TakeShown(), Names{L"Living room"});
    // The device without a name is listed, and reported, as an empty name.
    EXPECT_EQ(view.Names(),
              (Names{L"Empty home", L"Living room", L"TV", L"Radio", L"", L"Evening", L"Night"}));
    EXPECT_EQ(view.Next(), 0);  // one panel only
    EXPECT_EQ(view.Prior(), 1); // the first panel shows itself again
    view.ShowByName(L"");
    EXPECT_EQ(view.TakeShown(), Names{L""});
}

// Asked before a file replaces the one shown: only a file with a home, device or macro can be
// shown, and asking loads nothing.
TEST_F(CcfView, CanShowFileAnswersForFilesWithSomethingToShowAndLeavesTheLoadedFile) {
    const std::wstring showcase = view.Place(ShowcaseFile(false), L"showcase.ccf");
    File bare = ShowcaseFile(false);
    bare.homes.clear();
    bare.devices.clear();
    bare.macros.clear();
    const std::wstring nothing = view.Place(bare, L"bare.ccf");
    std::string random(4096, '\0');
    unsigned seed = 7;
    for (char& byte : random) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<char>(seed >> 16);
    }
    view.Device().write_file(L"\\Devices\\random.ccf", random);
    view.Device().write_file(L"\\Devices\\empty.ccf", "");
    EXPECT_NE(view.Init(showcase), 0);
    view.TakeShown();
    const struct {
        const wchar_t* path;
        int answer;
    } files[] = {
        {showcase.c_str(), 1},        {nothing.c_str(), 0},           {L"\\Devices\\random.ccf", 0},
        {L"\\Devices\\empty.ccf", 0}, {L"\\Devices\\missing.ccf", 0},
    };
    for (const auto& file : files) {
        int answer = -1;
        view.Run([&] { answer = CCFCanShowFile(file.path); });
        EXPECT_EQ(answer, file.answer) << file.path;
    }
    EXPECT_EQ(view.Names().size(), 7u) << "the loaded file stays";
    EXPECT_TRUE(view.TakeShown().empty());
}

TEST_F(CcfView, WithoutHomesItOpensOnTheFirstDevice) {
    File file = ShowcaseFile(true);
    file.homes.resize(1); // only the home without panels
    EXPECT_NE(view.Init(view.Place(file, L"devices.ccf")), 0);
    EXPECT_EQ(view.TakeShown(), Names{L"TV"});
}

TEST_F(CcfView, NamesShowWhatTheyNameExactly) {
    EXPECT_NE(view.Init(view.Place(ShowcaseFile(false), L"showcase.ccf")), 0);
    view.TakeShown();
    const int shown = view.WindowCount();
    struct Case {
        const wchar_t* name;
        Names reported;
        bool empty;
    } cases[] = {
        {nullptr, {}, false},          // nothing happens
        {L"Night", {L"Night"}, false}, // a macro
        {L"tv", {}, true},             // case counts: the screen is emptied
        {L"Nowhere", {}, true},
        {L"TV", {L"TV"}, false},
    };
    for (const Case& c : cases) {
        view.ShowByName(c.name);
        EXPECT_EQ(view.TakeShown(), c.reported) << (c.name ? "name" : "null");
        if (c.empty)
            EXPECT_EQ(view.WindowCount(), 1) << "only the screen is left";
        else
            EXPECT_GT(view.WindowCount(), 1);
    }
    (void)shown;
}

TEST_F(CcfView, WithoutACallbackNothingIsReported) {
    view.Run([] { CCFSetChangeDeviceCallback(nullptr); });
    EXPECT_NE(view.Init(view.Place(ShowcaseFile(false), L"showcase.ccf")), 0);
    view.ShowByName(L"TV");
    EXPECT_TRUE(view.TakeShown().empty());
}

TEST_F(CcfView, ASecondFileReplacesTheFirstWhichCanThenBeDeleted) {
    const std::wstring first = view.Place(ShowcaseFile(false), L"first.ccf");
    File second = ShowcaseFile(true);
    second.homes.clear();
    EXPECT_NE(view.Init(first), 0);
    EXPECT_NE(view.Init(view.Place(second, L"second.ccf")), 0);
    EXPECT_EQ(view.TakeShown(), (Names{L"Living room", L"TV"}));
    EXPECT_EQ(view.Names(), (Names{L"TV", L"Radio", L"", L"Evening", L"Night"}));
    BOOL deleted = FALSE;
    view.Run([&] { deleted = DeleteFileW(first.c_str()); });
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(view.Device().exists(first));
}

TEST_F(CcfView, PanelsMatchTheirReferencePictures) {
    struct Case {
        bool color;
        const wchar_t* name;
        int next;
        const char* reference;
    } cases[] = {
        {false, L"Living room", 0, "grey_living_room.png"},
        {false, L"TV", 0, "grey_tv.png"},
        {true, L"TV", 0, "colour_tv.png"},
        {true, L"TV", 1, "colour_tv_page2.png"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(view.Init(view.Place(ShowcaseFile(c.color), L"showcase.ccf")), 0);
        view.ShowByName(c.name);
        for (int i = 0; i < c.next; ++i)
            EXPECT_EQ(view.Next(), 1);
        EXPECT_EQ(MatchesReference(view.Screen(), c.reference), "") << c.reference;
    }
}

// TV's first panel, in host coordinates: the key frame at (16, 48), its buttons 64 × 28 every
// 72 × 36, the inner frame at (16, 124), "Odd" at (8, 176).
POINT TvKey(int i) {
    return {16 + i % 3 * 72 + 32, 48 + i / 3 * 36 + 8 + 14};
}

TEST_F(CcfView, TapsSendTheButtonsCodesAndJump) {
    EXPECT_NE(view.Init(view.Place(ShowcaseFile(false), L"showcase.ccf")), 0);
    view.ShowByName(L"TV");
    view.TakeShown();
    for (int i = 0; i < 6; ++i) {
        Tap(TvKey(i).x, TvKey(i).y);
        EXPECT_EQ(TakeCommands(), std::vector<int>{0x08 + i}) << i;
    }
    // "Wait" waits 300 ms on the one clock before its code; "Alias" runs "Mute"; "Odd" skips
    // kinds 5, 7 and 8 and ends at the unknown kind 12.
    const DWORD before = GetTickCount();
    Tap(16 + 72 + 32, 124 + 6 + 14);
    EXPECT_GE(GetTickCount() - before, 300u);
    EXPECT_EQ(TakeCommands(), std::vector<int>{0x21});
    Tap(16 + 144 + 32, 124 + 6 + 14);
    EXPECT_EQ(TakeCommands(), std::vector<int>{0x09});
    Tap(8 + 32, 176 + 14);
    EXPECT_EQ(TakeCommands(), std::vector<int>{0x22});
    EXPECT_TRUE(view.TakeShown().empty());

    // "Radio!" jumps first, replacing the window it is in, and still sends its code.
    Tap(16 + 32, 124 + 6 + 14);
    EXPECT_EQ(view.TakeShown(), Names{L"Radio"});
    EXPECT_EQ(TakeCommands(), std::vector<int>{0x20});
    Tap(8 + 32, 8 + 14);
    EXPECT_EQ(TakeCommands(), std::vector<int>{0x50});
}

TEST_F(CcfView, AfterAJumpPagingFollowsTheDeviceJumpedTo) {
    EXPECT_NE(view.Init(view.Place(ShowcaseFile(true), L"showcase.ccf")), 0);
    view.TakeShown();
    // Living room: the key frame at (8, 40), "TV" at (8, 16) in it.
    Tap(8 + 8 + 32, 40 + 16 + 14);
    EXPECT_EQ(view.TakeShown(), Names{L"TV"});
    EXPECT_EQ(view.Next(), 1);
    EXPECT_EQ(view.Next(), 0);
    // The macro's "Go" jumps to TV's second panel: prior leads to the first.
    view.ShowByName(L"Evening");
    Tap(8 + 32, 44 + 14);
    EXPECT_EQ(view.TakeShown(), (Names{L"Evening", L"TV"}));
    EXPECT_EQ(TakeCommands(), std::vector<int>{0x61});
    EXPECT_EQ(view.Next(), 0);
    EXPECT_EQ(view.Prior(), 1);
    EXPECT_EQ(view.Next(), 1);
}

// Every home, device and macro of both kinds of file, every panel, every window pressed.
TEST_F(CcfView, EveryPanelOfEveryKindOfFileShowsAndEveryButtonPresses) {
    for (bool color : {false, true}) {
        EXPECT_NE(view.Init(view.Place(ShowcaseFile(color), L"showcase.ccf")), 0);
        int panels = 0, pressed = 0;
        for (const std::wstring& name : view.Names()) {
            for (int page = 0;; ++page) {
                view.ShowByName(name.c_str());
                int reached = 0;
                while (reached < page && view.Next() == 1)
                    ++reached;
                if (reached < page)
                    break;
                ++panels;
                pressed += view.PressEveryLeaf();
            }
        }
        // The home without panels shows an empty device window, counted here too.
        EXPECT_EQ(panels, 8) << color;
        EXPECT_GE(pressed, 15) << color;
        EXPECT_FALSE(TakeCommands().empty());
    }
}

// The chooser's entry `index` and then its OK, tapped.
void AnswerChooser(handheld::testing::Driver& driver, const wchar_t* caption, int index) {
    auto chooser = driver.find_window(L"", std::wstring(caption));
    ASSERT_TRUE(chooser.has_value()) << "no chooser";
    HWND list = GetDlgItem(chooser->hwnd, 1000);
    RECT item{}, ok{};
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    POINT entry{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ClientToScreen(list, &entry);
    GetWindowRect(GetDlgItem(chooser->hwnd, IDOK), &ok);
    driver.tap(entry.x, entry.y);
    driver.tap((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
}

TEST_F(CcfView, TheControlPanelsSelectorsAndChooserFollowTaps) {
    EXPECT_NE(view.Init(view.Place(ShowcaseFile(true), L"showcase.ccf"), true), 0);
    EXPECT_EQ(view.TakeShown(), Names{L"Living room"});
    auto& driver = view.Driver();

    // Macro, with Device not selected: the chooser lists the macros; the second is taken.
    view.Driver().stylus_down(40, 50 + 35);
    ASSERT_TRUE(driver.find_window(L"", std::wstring(L"Macro")).has_value());
    EXPECT_EQ(MatchesReference(driver.screen(), "chooser_macros.png"), "");
    AnswerChooser(driver, L"Macro", 1);
    driver.stylus_up(40, 50 + 35);
    EXPECT_EQ(view.TakeShown(), Names{L"Night"});
    EXPECT_EQ(MatchesReference(view.Screen(), "control_panel_macro.png"), "");

    // Device, with Macro selected: the first device at once, no chooser.
    Tap(200, 35);
    EXPECT_FALSE(driver.find_window(L"", std::wstring(L"Device")).has_value());
    EXPECT_EQ(view.TakeShown(), Names{L"TV"});
    EXPECT_EQ(MatchesReference(view.Screen(), "control_panel_device.png"), "");

    // Device again: the chooser lists the devices in file order, the first selected.
    view.Driver().stylus_down(120, 50 + 35);
    EXPECT_EQ(MatchesReference(driver.screen(), "chooser_devices.png"), "");
    AnswerChooser(driver, L"Device", 1);
    view.Driver().stylus_up(120, 50 + 35);
    EXPECT_EQ(view.TakeShown(), Names{L"Radio"});

    // Home: the home again, both selectors deselected.
    Tap(213, 10);
    EXPECT_EQ(view.TakeShown(), Names{L"Living room"});
    EXPECT_EQ(MatchesReference(view.Screen(), "control_panel_home.png"), "");
}

TEST_F(CcfView, HostileFilesOpenDrawAndPressWithinTheirBudgets) {
    // The 255 jumps of one press stop when the windows they built use up its work.
    constexpr size_t kJumpsRun = CCFPressLimits::kMaxWork / 255 + 1;
    struct Case {
        Hostile kind;
        const char* name;
        size_t shown; // reported switches, opening and presses
    } cases[] = {
        {Hostile::kSharedFrames, "shared frames", 1},
        {Hostile::kAliasCycle, "alias cycle", 1},
        {Hostile::kJumpBackAndForth, "jumps", 1 + kJumpsRun},
        {Hostile::kHugeElements, "huge elements", 1},
    };
    for (const Case& c : cases) {
        EXPECT_NE(view.Init(view.Place(HostileFile(c.kind), L"hostile.ccf")), 0) << c.name;
        view.Screen();
        // Item windows and their frames or buttons: at most twice the panel's item budget,
        // with the screen, the device and the panel.
        EXPECT_LE(view.WindowCount(), 2 * CCFPanelBudget::kMaxItems + 3) << c.name;
        EXPECT_GT(view.PressEveryLeaf(), 0) << c.name;
        view.Screen();
        EXPECT_EQ(view.TakeShown().size(), c.shown) << c.name;
    }
}

} // namespace
