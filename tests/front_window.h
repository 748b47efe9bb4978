// The suite of the window in front: whatever window is in front owns the top bar, the menu bar
// along the bottom and every tap on the screen. Its cases live in more than one file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/testing/driver.h"
#include "tests/program_fixture.h"

// A window that shows a hint as it opens: how it is opened with taps, and the window that is
// then in front for it.
struct HintedWindow {
    const char* name;
    std::function<void()> open;
    std::function<HWND()> window;
};

class FrontWindow : public program_test::ProgramTest {
  protected:
    // The windows that show a hint of their own as they open.
    std::vector<HintedWindow> HintedWindows();
    // The top bar of the window opened and closed with hints off: the look every order of
    // threads must give it.
    std::vector<COLORREF> LookWithoutHints(const HintedWindow& hinted);
    // `dialog` is in front with its own title and "ok" on the top bar, as `look` shows them.
    void ExpectTopBarOf(HWND dialog, const std::vector<COLORREF>& look);
    // The "ok" of the top bar closes `dialog`, and the remote is in front again.
    void CloseWithTopBarOk(HWND dialog);
    // The hints in front of `dialog` closed with their own buttons: `dialog` is in front again
    // with its own title and "ok" (as `look` shows them), and that "ok" closes it; then the hints
    // left behind the remote are closed too.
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
    // A tap on the remote's menu button, then one on the main menu's item of that text.
    void TapMainMenuItem(const std::wstring& text);
    // A tap on the "ok" of the top bar.
    void TapTopBarOk();
    // The hint windows on the screen.
    std::vector<HWND> Hints() const;
    // A hint in front (one a dialog shows over itself when it opens) closed with its own button.
    void CloseHintInFront();
    // Closes the hints left behind the remote, as their close button does, before the program
    // ends: they would otherwise lie over the next start's screen.
    void CloseHintsLeft();
    // Closes the hints in front with their own buttons, one after the other, until a window
    // that is no hint is in front.
    void CloseHintsInFront();
    // Whether a hint window is in front.
    bool HintInFront() const;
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
