// Hints and the windows they belong to, in each order their threads can take. A dialog's hint is
// shown over its dialog whatever the order of the dialog's opening steps and the hint's own; the
// dialog keeps the front, its title and "ok", and no press begun on another window is taken by a
// hint. A hint ends when its window goes or the user goes on to another window or a menu; and a
// test's end stops the program under an open dialog before its objects go.
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/threads.h"
#include "platform/media/audio_testing.h"
#include "platform/shell/taskbar.h"
#include "remote/views/command_ids.h"
#include "remote/views/hint_hold.h"
#include "tests/front_window.h"
#include "tests/window_step_gate.h"

namespace {

using handheld::screen::Orientation;
using Step = handheld::user::WindowStep;

constexpr Orientation kOrientations[] = {Orientation::portrait, Orientation::landscape};

std::string NameOf(Orientation orientation) {
    return orientation == Orientation::portrait ? "portrait" : "landscape";
}

std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

// Hints held before their windows are made until Release, and let go when the case ends however
// it ends.
struct HintStartsHeld {
    HintStartsHeld() { HoldHintStartsForTest(true); }
    ~HintStartsHeld() { HoldHintStartsForTest(false); }
    void Release() { HoldHintStartsForTest(false); }
    HintStartsHeld(const HintStartsHeld&) = delete;
    HintStartsHeld& operator=(const HintStartsHeld&) = delete;
};

// The steps a modal dialog takes from its making on, and those of a page of the settings sheet
// shown by a tap on its tab (the sheet is in front already). None of these windows gives a
// control the focus as it opens: none has a control that takes it first.
const std::vector<Step> kDialogSteps = {Step::made, Step::shown, Step::in_front, Step::painted};
const std::vector<Step> kPageSteps = {Step::made, Step::shown, Step::painted};

} // namespace

void FrontWindow::ExpectHintOver(HWND window) {
    const std::vector<HWND> hints = Hints();
    ASSERT_EQ(hints.size(), 1u) << "one hint is shown";
    EXPECT_EQ(GetWindow(hints[0], GW_OWNER), window) << "the hint belongs to its window";
    std::vector<HWND> order;
    for (const auto& shown : driver_.windows())
        order.push_back(shown.hwnd);
    const auto hint = std::find(order.begin(), order.end(), hints[0]);
    const auto under = std::find(order.begin(), order.end(), window);
    EXPECT_TRUE(hint < under) << "the hint lies above its window";
    EXPECT_EQ(GetForegroundWindow(), window) << "its window keeps the front";
}

void FrontWindow::EveryOrder(const OrderedWindow& ordered) {
    const std::vector<DWORD> threadsBefore = handheld::threads::running_created_threads();
    for (Orientation orientation : kOrientations) {
        ASSERT_TRUE(StartIn(orientation, true));
        const HintedWindow plain{ordered.name,
                                 [&] {
                                     ordered.prepare();
                                     ordered.open();
                                 },
                                 ordered.window};
        const std::vector<COLORREF> look = LookWithoutHints(plain);
        for (const std::vector<size_t>& slots : WindowStepGate::AllOrders(ordered.steps.size())) {
            ordered.prepare();
            HWND window = nullptr;
            {
                WindowStepGate gate(ordered.steps, slots);
                SCOPED_TRACE(NameOf(orientation) + ", " + ordered.name + ": " + gate.Name());
                ordered.open();
                ASSERT_TRUE(driver_.run_until([&gate] { return gate.Completed(); }))
                    << "every step was taken in this order";
                driver_.run_until_idle();
                window = ordered.window();
                ASSERT_TRUE(window);
                ExpectHintOver(window);
            }
            SCOPED_TRACE(NameOf(orientation) + ", " + ordered.name);
            CloseHintsThenDialog(window, look);
            EXPECT_TRUE(HintWindows().empty()) << "no hint is left";
            if (HasFatalFailure())
                return;
        }
        EXPECT_TRUE(ExitHere());
        app_.reset();
    }
    driver_.rotate(Orientation::portrait);
    EXPECT_EQ(handheld::threads::running_created_threads(), threadsBefore)
        << "every hint's thread has ended";
}

TEST_F(FrontWindow, EveryOrderShowsTheHardwareButtonsHintOverTheDialog) {
    const HintedWindow hinted = HintedWindows()[0];
    EveryOrder({hinted.name, [] {}, hinted.open, hinted.window, kDialogSteps});
}

TEST_F(FrontWindow, EveryOrderShowsTheSelectDeviceHintOverTheDialog) {
    const HintedWindow hinted = HintedWindows()[1];
    EveryOrder({hinted.name, [] {}, hinted.open, hinted.window, kDialogSteps});
}

TEST_F(FrontWindow, EveryOrderShowsTheViewPagesHintOverTheSheet) {
    EveryOrder({"the Settings' View page", [this] { TapMainMenuItem(L"Settings..."); },
                [this] { ShowSettingsPage(1); }, [this] { return SettingsSheet(); }, kPageSteps});
}

// The first start's "Select device", before the remote exists: its "ok" with no device checked
// ends the program.
TEST_F(FrontWindow, EveryOrderShowsTheFirstStartsHintOverSelectDevice) {
    const std::vector<DWORD> threadsBefore = handheld::threads::running_created_threads();
    for (Orientation orientation : kOrientations) {
        ASSERT_TRUE(StartIn(orientation, true));
        const std::vector<COLORREF> look = LookWithoutHints(HintedWindows()[1]);
        EXPECT_TRUE(ExitHere());
        app_.reset();
        for (const std::vector<size_t>& slots : WindowStepGate::AllOrders(kDialogSteps.size())) {
            device_.write_file(program_test::ConfigurationPath(), "");
            HWND selection = nullptr;
            {
                WindowStepGate gate(kDialogSteps, slots);
                SCOPED_TRACE(NameOf(orientation) + ", the first start: " + gate.Name());
                app_ = std::make_unique<CQuilApp>();
                driver_.start([] { return AfxWinMain(nullptr, nullptr, nullptr, SW_SHOW); });
                ASSERT_TRUE(driver_.run_until([&gate] { return gate.Completed(); }))
                    << "every step was taken in this order";
                driver_.run_until_idle();
                selection = TopDialog();
                ASSERT_TRUE(selection) << "Select device";
                ExpectHintOver(selection);
            }
            SCOPED_TRACE(NameOf(orientation) + ", the first start");
            CloseHints();
            driver_.run_until_idle();
            ExpectTopBarOf(selection, look);
            TapTopBarOk();
            EXPECT_TRUE(driver_.wait_for_exit()) << "its ok with no device ends the program";
            app_.reset();
            if (HasFatalFailure())
                return;
        }
    }
    driver_.rotate(Orientation::portrait);
    EXPECT_EQ(handheld::threads::running_created_threads(), threadsBefore)
        << "every hint's thread has ended";
}

// A dialog opened right after a mode was chosen, while the mode's hint is still starting: the
// user has gone on to another window, so the mode's hint never shows; the dialog keeps its own
// title and "ok", with its own hint over it when it has one, and closes with its "ok".
TEST_F(FrontWindow, ADialogOpenedWhileAModesHintStartsKeepsItsTitleAndOk) {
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
                    HintStartsHeld held;
                    TapMainMenuItem(mode);
                    TapMainMenuItem(item);
                    dialog = GetForegroundWindow();
                    ASSERT_NE(dialog, Frame()->m_hWnd) << "the dialog opened";
                    EXPECT_TRUE(HintWindows().empty()) << "the hints are still starting";
                    ExpectTopBarOf(dialog, look);
                    held.Release();
                    ASSERT_TRUE(driver_.run_until_idle(std::chrono::seconds(120)));
                }
                const std::vector<HWND> hints = Hints();
                if (item == L"Settings...") {
                    EXPECT_TRUE(hints.empty()) << "the mode's hint did not show";
                } else {
                    ExpectHintOver(dialog);
                }
                CloseHintsThenDialog(dialog, look);
            }
        }
        EXPECT_TRUE(ExitHere());
        app_.reset();
    }
    driver_.rotate(Orientation::portrait);
}

// Each mode shows its hint over the remote, the one before giving way; a tap on the remote's
// menu button opens the menu and ends the hint.
TEST_F(FrontWindow, AModesHintEndsWhenTheRemotesMenuOpens) {
    ASSERT_TRUE(StartIn(Orientation::portrait, true));
    for (const std::wstring mode :
         {L"Normal mode", L"Learning mode", L"Design mode", L"Normal mode"}) {
        SCOPED_TRACE(Narrow(mode));
        TapMainMenuItem(mode);
        ASSERT_TRUE(driver_.run_clock_until([this] { return !Hints().empty(); }));
        driver_.run_until_idle();
        EXPECT_EQ(HintWindows().size(), 1u) << "the hints before this one ended";
        ExpectHintOver(Frame()->m_hWnd);
    }
    Tap(ControlCentre(ID_MENU_BUTTON));
    EXPECT_FALSE(MenuPopups().empty()) << "the menu opened";
    EXPECT_TRUE(driver_.run_clock_until([this] { return HintWindows().empty(); }))
        << "the hint ended";
    Tap(POINT{2, 2}); // beside the menu: it closes
    EXPECT_TRUE(MenuPopups().empty());
    EXPECT_TRUE(ExitHere());
}

// A dialog's hint ends with its dialog, and when the user goes on to another dialog: "Create..."
// in "Select device" opens "Create device", whose own hint shows over it alone.
TEST_F(FrontWindow, ADialogsHintEndsWhenAnotherDialogComesOrItsDialogGoes) {
    const std::vector<DWORD> threadsBefore = handheld::threads::running_created_threads();
    ASSERT_TRUE(StartIn(Orientation::portrait, true));
    const auto [selection, create] = OpenCreateDevice();
    ASSERT_TRUE(selection && create);
    ASSERT_TRUE(driver_.run_clock_until([this, create = create] {
        const std::vector<HWND> hints = Hints();
        return hints.size() == 1 && GetWindow(hints[0], GW_OWNER) == create;
    })) << "only the hint of Create device is left";
    ExpectHintOver(create);
    PostMessageW(create, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(driver_.run_clock_until([this] { return HintWindows().empty(); }))
        << "its hint went with Create device";
    PostMessageW(selection, WM_COMMAND, IDCANCEL, 0);
    driver_.run_until_idle();
    EXPECT_TRUE(ExitHere());
    EXPECT_EQ(handheld::threads::running_created_threads(), threadsBefore)
        << "every hint's thread has ended";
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

// A mode chosen and at once the voice button: the mode's hint, shown over the remote before
// "Listening ..." opens or still starting until it has, ends once "Listening ..." is in front
// (the user went on to it), or shows over the remote once "Listening ..." has closed. Either way
// the top bar stays hidden and the remote's own top row shows, and no hint's thread is left.
TEST_F(FrontWindow, ListeningWithAModesHintKeepsTheBarsHiddenInEitherOrder) {
    const std::vector<DWORD> threadsBefore = handheld::threads::running_created_threads();
    for (Orientation orientation : kOrientations) {
        ASSERT_TRUE(StartIn(orientation, true));
        for (const bool hintFirst : {true, false}) {
            SCOPED_TRACE(NameOf(orientation) +
                         (hintFirst ? ", the hint first" : ", the hint while listening"));
            const handheld::testing::ScreenShot before = driver_.screen();
            handheld::audio::script_input(std::vector<int16_t>(3 * 22050, 0));
            {
                HintStartsHeld held;
                TapMainMenuItem(L"Normal mode");
                if (hintFirst) {
                    held.Release();
                    ASSERT_TRUE(driver_.run_until([this] { return !Hints().empty(); }));
                }
                Tap(ControlCentre(ID_VOICE_BUTTON));
                ASSERT_TRUE(ListeningShown());
                held.Release();
                driver_.run_until_idle();
            }
            ASSERT_TRUE(ListeningShown()) << "\"Listening ...\" is still open";
            EXPECT_TRUE(driver_.run_until([this] { return HintWindows().empty(); }))
                << "the hint ended as the user went on to \"Listening ...\"";
            EXPECT_FALSE(handheld::shell::top_bar_shown()) << "the top bar is hidden";
            EXPECT_TRUE(Pixels(TopStrip()) == Pixels(before, TopStrip()))
                << "the remote's own top row shows";
            ASSERT_TRUE(driver_.run_clock_until([this] { return !ListeningShown(); }));
            driver_.run_until_idle();
            EXPECT_EQ(GetForegroundWindow(), Frame()->m_hWnd) << "the remote is in front";
            EXPECT_FALSE(handheld::shell::top_bar_shown()) << "its bars are hidden";
            EXPECT_TRUE(Pixels(TopStrip()) == Pixels(before, TopStrip()))
                << "the remote's own top row shows";
        }
        {
            SCOPED_TRACE(NameOf(orientation) + ", the hint after \"Listening ...\" closed");
            const handheld::testing::ScreenShot before = driver_.screen();
            handheld::audio::script_input(std::vector<int16_t>(3 * 22050, 0));
            HintStartsHeld held;
            TapMainMenuItem(L"Normal mode");
            Tap(ControlCentre(ID_VOICE_BUTTON));
            ASSERT_TRUE(ListeningShown());
            ASSERT_TRUE(driver_.run_clock_until([this] { return !ListeningShown(); }));
            driver_.run_until_idle();
            held.Release();
            ASSERT_TRUE(driver_.run_until([this] { return !Hints().empty(); }));
            driver_.run_until_idle();
            ExpectHintOver(Frame()->m_hWnd);
            EXPECT_FALSE(handheld::shell::top_bar_shown()) << "the top bar is hidden";
            EXPECT_TRUE(Pixels(TopStrip()) == Pixels(before, TopStrip()))
                << "the remote's own top row shows";
            CloseHints();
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

// The stylus held down on the voice button while a mode's hint comes (held at each step it takes
// as it comes: made, shown, brought in front), then lifted: the press reaches its button and
// "Listening ..." opens. A hint never takes a press begun on another window.
TEST_F(FrontWindow, APressUnderWayWhenAModesHintComesReachesItsButton) {
    const Step steps[] = {Step::made, Step::shown, Step::in_front};
    const char* names[] = {"made", "shown", "brought in front"};
    ASSERT_TRUE(StartIn(Orientation::portrait, true));
    for (size_t at = 0; at < std::size(steps); ++at) {
        SCOPED_TRACE(std::string("the hint held as it is ") + names[at]);
        handheld::audio::script_input(std::vector<int16_t>(3 * 22050, 0));
        const POINT voice = ControlCentre(ID_VOICE_BUTTON);
        const HWND voiceButton = FrameControl(ID_VOICE_BUTTON);
        {
            HintStepHold hold(steps[at]);
            // The driver's wait for idleness would wait for the held hint: the last tap only
            // waits until the hint is held there.
            TapMainMenuItem(L"Learning mode", [this](POINT item) { driver_.tap(item.x, item.y); });
            // A hint that never takes this step comes without it.
            driver_.run_until([&hold] { return hold.Holding(); }, std::chrono::seconds(2));
            driver_.stylus_down(voice.x, voice.y);
            driver_.run_until([voiceButton] { return GetCapture() == voiceButton; },
                              std::chrono::seconds(2));
            hold.LetGo();
            driver_.run_until_idle();
        }
        driver_.stylus_up(voice.x, voice.y);
        driver_.run_until_idle();
        EXPECT_TRUE(ListeningShown()) << "the press opened \"Listening ...\"";
        ASSERT_TRUE(driver_.run_clock_until([this] { return !ListeningShown(); }));
        driver_.run_until_idle();
        CloseHintsLeft();
        driver_.run_until_idle();
    }
    EXPECT_TRUE(ExitHere());
}
