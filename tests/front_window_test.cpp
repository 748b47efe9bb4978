// The window in front owns the screen, in both orientations: a dialog opened after a mode was
// chosen brings its own title and "ok" to the top bar; no tap reaches the remote while About is
// open; a hint or "Listening ..." leaves the remote's command bar visible and, for a hint,
// reachable; and a turn of the screen leaves every window its own title, "ok" and bars.
#include <algorithm>
#include <cwchar>
#include <functional>
#include <map>
#include <string>

#include "platform/media/audio_testing.h"
#include "platform/shell/taskbar.h"
#include "platform/user/window_manager.h"
#include "remote/views/command_ids.h"
#include "tests/front_window.h"
#include "toolkit/forms/about/about_command.h"

namespace {

using handheld::screen::Orientation;

constexpr Orientation kOrientations[] = {Orientation::portrait, Orientation::landscape};

std::string NameOf(Orientation orientation) {
    return orientation == Orientation::portrait ? "portrait" : "landscape";
}

std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

bool Inside(POINT p, const RECT& r) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// "Settings..." and "Hardware buttons..." show on the top bar what they show when opened first
// thing after the start, before any mode was chosen, with hints off and with hints on (the hint
// still shown when the menu button is tapped), and close with the top bar's "ok".
TEST_F(FrontWindow, DialogsOpenedAfterAModeBringTheirTitleAndOkToTheTopBar) {
    const std::wstring dialogs[] = {L"Settings...", L"Hardware buttons..."};
    for (Orientation orientation : kOrientations) {
        for (bool hints : {false, true}) {
            SCOPED_TRACE(NameOf(orientation) + (hints ? ", hints on" : ", hints off"));
            ASSERT_TRUE(StartIn(orientation, hints));
            // Opens the dialog with taps, checks the top bar and closes it with its "ok"; the
            // top bar's pixels while it was open.
            auto openAndClose = [&](const std::wstring& item) {
                std::vector<COLORREF> bar;
                TapMainMenuItem(item);
                CloseHints();
                const HWND dialog = GetForegroundWindow();
                EXPECT_NE(dialog, Frame()->m_hWnd) << "the dialog is in front";
                EXPECT_TRUE(handheld::shell::top_bar_shown());
                EXPECT_EQ(handheld::shell::done_button_window(), dialog)
                    << "the top bar's \"ok\" serves the dialog";
                bar = Pixels(TopStrip());
                TapTopBarOk();
                EXPECT_FALSE(IsWindow(dialog) && IsWindowVisible(dialog)) << "closed by its ok";
                EXPECT_EQ(GetForegroundWindow(), Frame()->m_hWnd);
                return bar;
            };
            std::map<std::wstring, std::vector<COLORREF>> firstLook;
            for (const std::wstring& item : dialogs)
                firstLook[item] = openAndClose(item);
            for (const std::wstring mode : {L"Normal mode", L"Learning mode", L"Design mode"}) {
                TapMainMenuItem(mode);
                if (hints) {
                    EXPECT_TRUE(driver_.run_until([this] { return !Hints().empty(); }))
                        << "the mode's hint";
                }
                for (const std::wstring& item : dialogs) {
                    SCOPED_TRACE(Narrow(mode) + ", then " + Narrow(item));
                    EXPECT_TRUE(openAndClose(item) == firstLook[item])
                        << "the top bar shows something else than the dialog's title and ok";
                    if (HasFatalFailure())
                        return;
                }
            }
            CloseHintsLeft();
            EXPECT_TRUE(ExitHere());
            app_.reset();
        }
    }
    driver_.rotate(Orientation::portrait);
}

// While About is open, taps all over the screen (its "ok" aside) reach About alone: the program
// runs on, About stays in front and looks as it did, and the device behind it is unchanged.
TEST_F(FrontWindow, NoTapReachesTheRemoteWhileAboutIsOpen) {
    for (Orientation orientation : kOrientations) {
        SCOPED_TRACE(NameOf(orientation));
        ASSERT_TRUE(StartIn(orientation, false));
        const CString caption = Caption();
        TapMainMenuItem(L"About");
        ASSERT_TRUE(driver_.run_until([] { return about_form_open(); }));
        driver_.run_until_idle();
        const HWND about = GetForegroundWindow();
        // The maker's link, where the skin puts it in the form: it answers a tap by lighting up.
        RECT form{};
        GetWindowRect(about, &form);
        const POINT link = Landscape() ? POINT{156, 112} : POINT{40, 194};
        const RECT linkArea{form.left + link.x, form.top + link.y, form.left + link.x + 160,
                            form.top + link.y + 40};
        const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        const std::vector<COLORREF> look = Pixels(screen, linkArea);
        const RECT ok = handheld::shell::done_button_rect();
        auto tapAll = [&](const RECT& area) {
            for (int y = area.top; y < area.bottom; y += 8) {
                for (int x = area.left; x < area.right; x += 8) {
                    const POINT at{x, y};
                    if (Inside(at, ok))
                        continue;
                    Tap(at);
                    const bool fine = driver_.program_running() && about_form_open() &&
                                      GetForegroundWindow() == about && Caption() == caption;
                    ASSERT_TRUE(fine) << "after a tap at " << x << "," << y;
                }
            }
        };
        tapAll(TopStrip());
        tapAll(BottomStrip());
        tapAll(screen);
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(Pixels(screen, linkArea) == look) << "About looks otherwise after the taps";
        TapTopBarOk();
        ASSERT_TRUE(driver_.run_until([] { return !about_form_open(); }));
        EXPECT_EQ(GetForegroundWindow(), Frame()->m_hWnd);
        EXPECT_TRUE(ExitHere());
        app_.reset();
    }
    driver_.rotate(Orientation::portrait);
}

// A hint over the remote leaves its command bar as it was, and the first tap on the menu button
// or on the device name answers.
TEST_F(FrontWindow, WhileAHintIsShownTheRemotesCommandBarTakesTheFirstTap) {
    for (Orientation orientation : kOrientations) {
        SCOPED_TRACE(NameOf(orientation));
        ASSERT_TRUE(StartIn(orientation, true));
        RECT menuButton{}, deviceName{};
        GetWindowRect(FrameControl(ID_MENU_BUTTON), &menuButton);
        GetWindowRect(FrameControl(ID_DEVICE_NAME), &deviceName);
        const handheld::testing::ScreenShot before = driver_.screen();

        // The hint's own place aside (in landscape it reaches the device name's left edge), the
        // menu button and the device name look as before.
        auto showHint = [&] {
            TapMainMenuItem(L"Normal mode");
            ASSERT_TRUE(driver_.run_until([this] { return !Hints().empty(); }));
            driver_.run_until_idle();
            RECT hint{};
            GetWindowRect(Hints().front(), &hint);
            EXPECT_TRUE(Pixels(menuButton, hint) == Pixels(before, menuButton, hint))
                << "the menu button is covered";
            EXPECT_TRUE(Pixels(deviceName, hint) == Pixels(before, deviceName, hint))
                << "the device name is covered";
        };
        showHint();
        if (HasFatalFailure())
            return;
        TapMainMenuItem(L"Settings...");
        EXPECT_TRUE(SettingsSheet()) << "the first tap on the menu button opened the menu";
        if (SettingsSheet())
            TapTopBarOk();

        showHint();
        if (HasFatalFailure())
            return;
        Tap(ControlCentre(ID_DEVICE_NAME));
        const HWND chooser = TopDialog();
        ASSERT_TRUE(chooser) << "the first tap on the device name opened the device chooser";
        bool listed = false;
        for (const auto& child : handheld::user::child_windows(chooser))
            listed = listed || wcscasecmp(child.class_name.c_str(), L"ListBox") == 0;
        EXPECT_TRUE(listed);
        TapTopBarOk();
        EXPECT_FALSE(IsWindow(chooser));
        EXPECT_EQ(Caption(), CString(L"Receiver"));
        CloseHintsLeft();
        EXPECT_TRUE(ExitHere());
        app_.reset();
    }
    driver_.rotate(Orientation::portrait);
}

// "Listening ..." lies over the middle of the remote: its command bar stays drawn around it.
TEST_F(FrontWindow, WhileListeningTheRemotesCommandBarIsDrawn) {
    for (Orientation orientation : kOrientations) {
        SCOPED_TRACE(NameOf(orientation));
        ASSERT_TRUE(StartIn(orientation, false));
        std::vector<RECT> bar;
        for (UINT id : {ID_MENU_BUTTON, ID_DEVICE_NAME, ID_PREVIOUS_DEVICE, ID_NEXT_DEVICE}) {
            RECT r{};
            GetWindowRect(FrameControl(id), &r);
            bar.push_back(r);
        }
        std::vector<std::vector<COLORREF>> look;
        for (const RECT& r : bar)
            look.push_back(Pixels(r));
        handheld::audio::script_input(std::vector<int16_t>(3 * 22050, 0));
        Tap(ControlCentre(ID_VOICE_BUTTON));
        ASSERT_TRUE(ListeningShown());
        for (size_t i = 0; i < bar.size(); ++i)
            EXPECT_TRUE(Pixels(bar[i]) == look[i]) << "control " << i << " of the bar is covered";
        ASSERT_TRUE(driver_.run_clock_until([this] { return !ListeningShown(); }));
        EXPECT_TRUE(ExitHere());
        app_.reset();
    }
    driver_.rotate(Orientation::portrait);
}

// What the screen's edges show: the top bar, the bottom strip and the right-hand column, where
// the landscape remote has its command bar.
struct EdgeLook {
    std::vector<COLORREF> top, bottom, right;
    bool operator==(const EdgeLook&) const = default;
};

} // namespace

// Opens each kind of window in one orientation, turns the screen and back, and finds the
// screen's edges as the same window draws them when opened in each orientation: its title and
// "ok" on the top bar (a hint: the remote's own top row) and its own bar along the bottom.
TEST_F(FrontWindow, AfterATurnEveryWindowKeepsItsOwnTitleOkAndBars) {
    auto edges = [this] {
        const int width = GetSystemMetrics(SM_CXSCREEN);
        const int height = GetSystemMetrics(SM_CYSCREEN);
        return EdgeLook{Pixels(TopStrip()), Pixels(BottomStrip()),
                        Pixels(RECT{width - 30, 0, width, height})};
    };
    struct Kind {
        const char* name;
        bool hints;
        std::function<void()> open;
        std::function<bool()> shown;
        bool hasOk;
    };
    const Kind kinds[] = {
        {"the device chooser", false, [this] { Tap(ControlCentre(ID_DEVICE_NAME)); },
         [this] { return TopDialog() != nullptr; }, true},
        {"a hint", true, [this] { TapMainMenuItem(L"Normal mode"); },
         [this] { return !Hints().empty(); }, false},
        {"Settings", false, [this] { TapMainMenuItem(L"Settings..."); },
         [this] { return SettingsSheet() != nullptr; }, true},
        {"About", false, [this] { TapMainMenuItem(L"About"); }, [] { return about_form_open(); },
         true},
    };
    auto close = [this](const Kind& kind) {
        if (kind.hasOk) {
            TapTopBarOk();
        } else {
            for (HWND hint : Hints())
                TapWindow(GetDlgItem(hint, IDOK));
        }
        EXPECT_TRUE(driver_.run_clock_until([&kind] { return !kind.shown(); })) << "closed";
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        std::map<Orientation, EdgeLook> fresh;
        for (Orientation orientation : kOrientations) {
            ASSERT_TRUE(StartIn(orientation, kind.hints));
            kind.open();
            ASSERT_TRUE(driver_.run_until(kind.shown));
            driver_.run_until_idle();
            fresh[orientation] = edges();
            close(kind);
            EXPECT_TRUE(ExitHere());
            app_.reset();
        }
        ASSERT_TRUE(StartIn(Orientation::portrait, kind.hints));
        kind.open();
        ASSERT_TRUE(driver_.run_until(kind.shown));
        const HWND front = GetForegroundWindow();
        for (int turn = 1; turn <= 6; ++turn) {
            const Orientation now = turn % 2 ? Orientation::landscape : Orientation::portrait;
            SCOPED_TRACE("turn " + std::to_string(turn) + ", to " + NameOf(now));
            driver_.rotate(now);
            driver_.run_until_idle();
            EXPECT_TRUE(kind.shown());
            EXPECT_EQ(GetForegroundWindow(), front) << "the same window is in front";
            if (kind.hasOk) {
                EXPECT_EQ(handheld::shell::done_button_window(), front) << "its ok";
            } else {
                EXPECT_FALSE(handheld::shell::top_bar_shown()) << "the remote's top row";
            }
            EXPECT_TRUE(edges() == fresh[now]) << "the edges differ from a fresh opening";
        }
        close(kind);
        EXPECT_TRUE(ExitHere());
        app_.reset();
    }
    driver_.rotate(Orientation::portrait);
}
