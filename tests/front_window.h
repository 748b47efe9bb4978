// The suite of the window in front: whatever window is in front owns the top bar, the menu bar
// along the bottom and every tap on the screen. Its cases live in more than one file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/testing/driver.h"
#include "platform/user/window_manager.h"
#include "tests/program_fixture.h"

// A window that shows a hint as it opens: how it is opened with taps, and the window that is
// then in front for it.
struct HintedWindow {
    const char* name;
    std::function<void()> open;
    std::function<HWND()> window;
};

// A window with a hint of its own, opened with its steps and its hint's in an order a gate
// forces: the taps that lead to it without opening it yet, those that open it, the window then
// opened, and the steps it takes from its making on.
struct OrderedWindow {
    const char* name;
    std::function<void()> prepare;
    std::function<void()> open;
    std::function<HWND()> window;
    std::vector<handheld::user::WindowStep> steps;
};

class FrontWindow : public program_test::ProgramTest {
  protected:
    // Opens the window in every order of its steps and its hint's, in both orientations: the
    // hint is shown over it each time; after the hint's close button the window has its own
    // title and "ok", and that "ok" closes it. No hint's thread is left.
    void EveryOrder(const OrderedWindow& ordered);
    // The one hint shown lies above `window` and belongs to it; `window` is in front.
    void ExpectHintOver(HWND window);
    // The windows that show a hint of their own as they open.
    std::vector<HintedWindow> HintedWindows();
    // The top bar of the window opened and closed with hints off: the look every order of
    // threads must give it.
    std::vector<COLORREF> LookWithoutHints(const HintedWindow& hinted);
    // `dialog` is in front with its own title and "ok" on the top bar, as `look` shows them.
    void ExpectTopBarOf(HWND dialog, const std::vector<COLORREF>& look);
    // The "ok" of the top bar closes `dialog`, and the remote is in front again.
    void CloseWithTopBarOk(HWND dialog);
    // The hints over `dialog` closed with their own buttons: `dialog` is in front with its own
    // title and "ok" (as `look` shows them), and that "ok" closes it; then any hint left is
    // closed too.
    void CloseHintsThenDialog(HWND dialog, const std::vector<COLORREF>& look);
    bool Landscape() const;
    // Starts the program on the receiver in that orientation, with hints on or off.
    bool StartIn(handheld::screen::Orientation orientation, bool hints);
    // Ends the program with the remote's exit button, wherever the orientation put it.
    bool ExitHere();
    // The middle of the remote's visible control of that id (a test failure without one).
    POINT ControlCentre(UINT id) const;
    // The popup menus on the screen, the deepest open level first.
    std::vector<RECT> MenuPopups() const;
    // A tap on the remote's menu button, then one on the main menu's item of that text (by
    // `tapItem` when given).
    void TapMainMenuItem(const std::wstring& text,
                         const std::function<void(POINT)>& tapItem = nullptr);
    // A tap on the "ok" of the top bar.
    void TapTopBarOk();
    // The hint windows on the screen.
    std::vector<HWND> Hints() const;
    // Closes the hints shown with taps on their own close buttons, one after the other.
    void CloseHints();
    // Closes the hints left, as their close button does, before the program ends: they would
    // otherwise lie over the next start's screen.
    void CloseHintsLeft();
    // The hint windows of the program, shown or not.
    std::vector<HWND> HintWindows() const;
    // The pixels of a part of the screen (or of a screen shot), row by row; those inside `aside`
    // count as black.
    std::vector<COLORREF> Pixels(const RECT& part, const RECT& aside = RECT{});
    static std::vector<COLORREF> Pixels(const handheld::testing::ScreenShot& shot, const RECT& part,
                                        const RECT& aside = RECT{});
    // Where the top bar and the menu bar along the bottom lie on the screen now.
    static RECT TopStrip();
    static RECT BottomStrip();
};
