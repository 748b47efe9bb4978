// Hints and the windows they open with, in each order their threads can take: a dialog whose
// hint started before the dialog came in front, or after, or was shown and in front before it; a
// dialog opened while a mode's hint is still starting. Whatever the order, the dialog in front has
// its own title and "ok" on the top bar, and its "ok" closes it. A hint that the remote covers
// ends; and a test's end stops the program under an open dialog before its objects go.
#include <chrono>
#include <string>
#include <vector>

#include "platform/kernel/threads.h"
#include "platform/media/audio_testing.h"
#include "platform/shell/taskbar.h"
#include "remote/views/command_ids.h"
#include "remote/views/hint_hold.h"
#include "tests/front_window.h"

namespace {

using handheld::screen::Orientation;

constexpr Orientation kOrientations[] = {Orientation::portrait, Orientation::landscape};
// How long a dialog waits at most for its hint's thread, in real time (a loaded machine under
// the sanitizers).
constexpr uint32_t kDialogWaitLimitMs = 30000;

std::string NameOf(Orientation orientation) {
    return orientation == Orientation::portrait ? "portrait" : "landscape";
}

std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

// The order forced for a case, undone when the case ends however it ends: hints held before
// they start (until Release), or a dialog that waits for its hint to see the front before it
// comes in front itself.
struct ForcedOrder {
    ForcedOrder(bool holdHints, bool dialogWaits) {
        HoldHintStartsForTest(holdHints);
        SetDialogActivationDelayForTest(dialogWaits ? kDialogWaitLimitMs : 0);
    }
    ~ForcedOrder() {
        HoldHintStartsForTest(false);
        SetDialogActivationDelayForTest(0);
    }
    void Release() { HoldHintStartsForTest(false); }
    ForcedOrder(const ForcedOrder&) = delete;
    ForcedOrder& operator=(const ForcedOrder&) = delete;
};

// The third order, undone when the case ends: the thread that opens a window waits, after
// starting the window's hint, until the hint is shown and in front; then its window comes in
// front.
struct HintInFrontFirst {
    HintInFrontFirst() { SetOpenerWaitsForHintInFrontForTest(kDialogWaitLimitMs); }
    ~HintInFrontFirst() { SetOpenerWaitsForHintInFrontForTest(0); }
    HintInFrontFirst(const HintInFrontFirst&) = delete;
    HintInFrontFirst& operator=(const HintInFrontFirst&) = delete;
};

} // namespace

// A dialog's hint closed with its own button gives the front back to the dialog, both when the
// hint's thread started before the dialog came in front (it then saw the remote in front) and
// when it started after.
TEST_F(FrontWindow, AHintClosedOverItsDialogGivesTheFrontBackToTheDialog) {
    struct Order {
        const char* name;
        bool holdHints;
        bool dialogWaits;
    };
    const Order orders[] = {{"the hint first", false, true}, {"the dialog first", true, false}};
    for (Orientation orientation : kOrientations) {
        ASSERT_TRUE(StartIn(orientation, true));
        for (const HintedWindow& hinted : HintedWindows()) {
            const std::vector<COLORREF> look = LookWithoutHints(hinted);
            for (const Order& order : orders) {
                SCOPED_TRACE(NameOf(orientation) + ", " + hinted.name + ", " + order.name);
                {
                    ForcedOrder forced(order.holdHints, order.dialogWaits);
                    hinted.open();
                    forced.Release();
                    ASSERT_TRUE(driver_.run_clock_until([this] { return HintInFront(); }))
                        << "the dialog's hint came in front";
                }
                const HWND dialog = hinted.window();
                ASSERT_TRUE(dialog);
                CloseHintsThenDialog(dialog, look);
            }
        }
        EXPECT_TRUE(ExitHere());
        app_.reset();
    }
    driver_.rotate(Orientation::portrait);
}

// A hint shown and in front before the dialog it was opened for comes in front stays over the
// dialog: the dialog coming in front neither covers nor ends it. Its close button then gives the
// front to the dialog, with the dialog's own title and "ok". So for each window with a hint, the
// first start's "Select device" too, in both orientations; no hint's thread is left behind.
TEST_F(FrontWindow, AHintInFrontBeforeItsDialogStaysOverIt) {
    const std::vector<DWORD> threadsBefore = handheld::threads::running_created_threads();
    for (Orientation orientation : kOrientations) {
        ASSERT_TRUE(StartIn(orientation, true));
        std::vector<COLORREF> selectDeviceLook;
        for (const HintedWindow& hinted : HintedWindows()) {
            SCOPED_TRACE(NameOf(orientation) + ", " + hinted.name);
            const std::vector<COLORREF> look = LookWithoutHints(hinted);
            if (hinted.name == std::string("Select device"))
                selectDeviceLook = look;
            {
                HintInFrontFirst forced;
                hinted.open();
            }
            EXPECT_TRUE(driver_.run_clock_until([this] { return HintInFront(); }))
                << "the hint is in front over its dialog";
            const HWND dialog = hinted.window();
            ASSERT_TRUE(dialog);
            CloseHintsThenDialog(dialog, look);
            EXPECT_TRUE(HintWindows().empty()) << "no hint is left";
        }
        EXPECT_TRUE(ExitHere());
        app_.reset();

        SCOPED_TRACE(NameOf(orientation) + ", the first start's Select device");
        device_.write_file(program_test::ConfigurationPath(), "");
        {
            HintInFrontFirst forced;
            app_ = std::make_unique<CQuilApp>();
            driver_.start([] { return AfxWinMain(nullptr, nullptr, nullptr, SW_SHOW); });
        }
        EXPECT_TRUE(driver_.run_clock_until([this] { return HintInFront(); }))
            << "the hint is in front over Select device";
        const HWND selection = TopDialog();
        ASSERT_TRUE(selection) << "Select device";
        CloseHintsInFront();
        driver_.run_until_idle();
        ExpectTopBarOf(selection, selectDeviceLook);
        PostMessageW(selection, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(driver_.wait_for_exit()) << "its cancel ends the program";
        app_.reset();
    }
    driver_.rotate(Orientation::portrait);
    EXPECT_EQ(handheld::threads::running_created_threads(), threadsBefore)
        << "every hint's thread has ended";
}

// A dialog opened right after a mode was chosen, while the mode's hint is still starting, comes
// in front with its own title and "ok"; the hint then shows over it, and when the hint is closed
// the dialog is in front as before and closes with its "ok".
TEST_F(FrontWindow, ADialogOpenedWhileAModesHintStartsBringsItsTitleAndOk) {
    const std::wstring modes[] = {L"Normal mode", L"Learning mode", L"Design mode"};
    const std::wstring dialogs[] = {L"Settings...", L"Hardware buttons..."};
    for (Orientation orientation : kOrientations) {
        ASSERT_TRUE(StartIn(orientation, true));
        for (const std::wstring& item : dialogs) {
            const HintedWindow hinted{"", [this, &item] { TapMainMenuItem(item); },
                                      [] { return GetForegroundWindow(); }};
            const std::vector<COLORREF> look = LookWithoutHints(hinted);
            for (const std::wstring& mode : modes) {
                SCOPED_TRACE(NameOf(orientation) + ", " + Narrow(mode) + ", then " + Narrow(item));
                HWND dialog = nullptr;
                {
                    ForcedOrder forced(true, false);
                    TapMainMenuItem(mode);
                    TapMainMenuItem(item);
                    dialog = GetForegroundWindow();
                    ASSERT_NE(dialog, Frame()->m_hWnd) << "the dialog opened";
                    EXPECT_TRUE(HintWindows().empty()) << "the hint is still starting";
                    ExpectTopBarOf(dialog, look);
                    forced.Release();
                    ASSERT_TRUE(driver_.run_until_idle(std::chrono::seconds(120)));
                    // With the dialog's own hint as well, one of the two may cover the other.
                    if (item == L"Settings...") {
                        EXPECT_TRUE(HintInFront()) << "the mode's hint came over the dialog";
                    }
                }
                CloseHintsThenDialog(dialog, look);
            }
        }
        EXPECT_TRUE(ExitHere());
        app_.reset();
    }
    driver_.rotate(Orientation::portrait);
}

// A tap on the remote's menu button brings the remote in front over the mode's hint: the hint
// ends then, and so no hint is left behind however many modes are chosen.
TEST_F(FrontWindow, AHintTheRemoteCoversEnds) {
    ASSERT_TRUE(StartIn(Orientation::portrait, true));
    for (const std::wstring mode :
         {L"Normal mode", L"Learning mode", L"Design mode", L"Normal mode"}) {
        SCOPED_TRACE(Narrow(mode));
        TapMainMenuItem(mode);
        ASSERT_TRUE(driver_.run_clock_until([this] { return HintInFront(); }));
        EXPECT_EQ(HintWindows().size(), 1u) << "the hints before this one ended";
    }
    Tap(ControlCentre(ID_MENU_BUTTON));
    EXPECT_TRUE(driver_.run_clock_until([this] { return HintWindows().empty(); }))
        << "the hint under the remote ended";
    Tap(POINT{2, 2}); // beside the menu: it closes
    EXPECT_TRUE(MenuPopups().empty());
    EXPECT_TRUE(ExitHere());
}

// A test that ends with a dialog open (as a failed one can) stops the program, the dialog's
// modal loop first, before the program's objects go.
TEST_F(FrontWindow, ATestsEndStopsTheProgramUnderAnOpenDialog) {
    ASSERT_TRUE(StartIn(Orientation::portrait, false));
    TapMainMenuItem(L"Hardware buttons...");
    ASSERT_TRUE(TopDialog()) << "the dialog is open";
    EXPECT_TRUE(ModalLoopRuns());
    StopProgram();
    EXPECT_FALSE(driver_.program_running()) << "the program ended";
}

// A mode chosen and at once the voice button: the mode's hint comes in front over "Listening ...",
// or between the remote keeping the bars hidden for "Listening ..." and "Listening ..." coming in
// front over the hint, or only once "Listening ..." has closed. Both are the program's own windows
// over the remote: while either is open the top bar stays hidden and the remote's own top row
// shows; once they close the remote is in front with the bars hidden, and no hint's thread is
// left.
TEST_F(FrontWindow, ListeningWithAModesHintKeepsTheBarsHiddenInEitherOrder) {
    const std::vector<DWORD> threadsBefore = handheld::threads::running_created_threads();
    for (Orientation orientation : kOrientations) {
        ASSERT_TRUE(StartIn(orientation, true));
        for (const bool hintFirst : {false, true}) {
            SCOPED_TRACE(NameOf(orientation) +
                         (hintFirst ? ", the hint first" : ", the hint last"));
            const handheld::testing::ScreenShot before = driver_.screen();
            handheld::audio::script_input(std::vector<int16_t>(3 * 22050, 0));
            {
                ForcedOrder forced(true, false);
                SetWindowOverRemoteWaitsForHintForTest(hintFirst ? kDialogWaitLimitMs : 0);
                TapMainMenuItem(L"Normal mode");
                Tap(ControlCentre(ID_VOICE_BUTTON));
                SetWindowOverRemoteWaitsForHintForTest(0);
                ASSERT_TRUE(ListeningShown());
                // The hint that came first is covered by now, and may have ended.
                if (!hintFirst) {
                    forced.Release();
                    ASSERT_TRUE(driver_.run_until([this] { return HintInFront(); }));
                }
                driver_.run_until_idle();
            }
            ASSERT_TRUE(ListeningShown()) << "\"Listening ...\" is still open";
            RECT hint{};
            if (!Hints().empty())
                GetWindowRect(Hints().front(), &hint);
            EXPECT_EQ(HintInFront(), !hintFirst) << "the one that came last is in front";
            EXPECT_FALSE(handheld::shell::top_bar_shown()) << "the top bar is hidden";
            EXPECT_TRUE(Pixels(TopStrip(), hint) == Pixels(before, TopStrip(), hint))
                << "the remote's own top row shows";

            ASSERT_TRUE(driver_.run_clock_until([this] { return !ListeningShown(); }));
            driver_.run_until_idle();
            EXPECT_EQ(GetForegroundWindow(), Frame()->m_hWnd) << "the remote is in front";
            EXPECT_FALSE(handheld::shell::top_bar_shown()) << "its bars are hidden";
            EXPECT_TRUE(Pixels(TopStrip()) == Pixels(before, TopStrip()))
                << "the remote's own top row shows";
            EXPECT_TRUE(driver_.run_clock_until([this] { return HintWindows().empty(); }))
                << "the hint ended";
        }
        {
            SCOPED_TRACE(NameOf(orientation) + ", the hint after \"Listening ...\" closed");
            const handheld::testing::ScreenShot before = driver_.screen();
            handheld::audio::script_input(std::vector<int16_t>(3 * 22050, 0));
            ForcedOrder forced(true, false);
            TapMainMenuItem(L"Normal mode");
            Tap(ControlCentre(ID_VOICE_BUTTON));
            ASSERT_TRUE(ListeningShown());
            ASSERT_TRUE(driver_.run_clock_until([this] { return !ListeningShown(); }));
            driver_.run_until_idle();
            forced.Release();
            ASSERT_TRUE(driver_.run_until([this] { return HintInFront(); }));
            driver_.run_until_idle();
            RECT hint{};
            GetWindowRect(GetForegroundWindow(), &hint);
            EXPECT_FALSE(handheld::shell::top_bar_shown()) << "the top bar is hidden";
            EXPECT_TRUE(Pixels(TopStrip(), hint) == Pixels(before, TopStrip(), hint))
                << "the remote's own top row shows";
            CloseHintsInFront();
            driver_.run_until_idle();
            EXPECT_EQ(GetForegroundWindow(), Frame()->m_hWnd) << "the remote is in front";
            EXPECT_FALSE(handheld::shell::top_bar_shown()) << "its bars are hidden";
        }
        EXPECT_TRUE(ExitHere());
        app_.reset();
    }
    driver_.rotate(Orientation::portrait);
    EXPECT_EQ(handheld::threads::running_created_threads(), threadsBefore)
        << "every hint's thread has ended";
}
