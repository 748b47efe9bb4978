/*
 * Works the program by tapping where its windows really are, so the same steps serve portrait and
 * landscape, and judges the result from screen pixels and window state. For the hint checks,
 * HintedWindows says how to open a window, LookWithoutHints records its top bar with hints off,
 * and ExpectTopBarOf compares the bar with that record once hints are in play. Hints are told from
 * the program's own dialogs by their thread.
 */
#include "tests/front_window.h"

#include <algorithm>

#include "platform/shell/shell_state.h"
#include "platform/shell/taskbar.h"
#include "platform/user/menus/menus.h"
#include "platform/user/window_manager.h"
#include "remote/views/command_ids.h"
#include "tests/popup_menus.h"

bool FrontWindow::Landscape() const {
    return handheld::screen::orientation() == handheld::screen::Orientation::landscape;
}

bool FrontWindow::StartIn(handheld::screen::Orientation orientation, bool hints) {
    if (hints)
        WriteConfiguration({L"Receiver", L"Player"}, L"Receiver");
    else
        WriteQuietConfiguration({L"Receiver", L"Player"}, L"Receiver");
    // Both the configuration and the orientation are settled before Start, so the program comes up
    // with them.
    driver_.rotate(orientation);
    return Start();
}

bool FrontWindow::ExitHere() {
    Tap(ControlCentre(ID_EXIT_BUTTON));
    return driver_.wait_for_exit();
}

// A missing control is reported as a failure and gives -1, -1, a point off the screen, so callers
// need no check of their own.
POINT FrontWindow::ControlCentre(UINT id) const {
    HWND control = Frame() ? FrameControl(id) : nullptr;
    RECT r{};
    if (!control || !GetWindowRect(control, &r)) {
        ADD_FAILURE() << "the remote shows no control " << id;
        return POINT{-1, -1};
    }
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

std::vector<RECT> FrontWindow::MenuPopups() const {
    return program_test::MenuPopups(driver_);
}

// Finds the item's position in the menu's data and its place from the popup on screen. A caller's
// tapItem replaces the final tap, but it must still close the menu, as the last check requires.
void FrontWindow::TapMainMenuItem(const std::wstring& text,
                                  const std::function<void(POINT)>& tapItem) {
    HMENU main = View()->GetMainMenu().GetSubMenu(0)->m_hMenu;
    Tap(ControlCentre(ID_MENU_BUTTON));
    std::vector<RECT> shown = MenuPopups();
    ASSERT_EQ(shown.size(), 1u) << "the tap on the menu button opened the main menu";
    const int position = program_test::PositionOf(main, text);
    ASSERT_GE(position, 0) << "the main menu has no item for this";
    // ItemInSight is handed a way to tap because an item may first have to be brought into view.
    const POINT item =
        program_test::ItemInSight([this](POINT at) { Tap(at); }, shown[0], main, position);
    if (tapItem)
        tapItem(item);
    else
        Tap(item);
    EXPECT_TRUE(MenuPopups().empty()) << "the tap on the item closed the menu";
}

void FrontWindow::TapTopBarOk() {
    RECT ok = handheld::shell::done_button_rect();
    Tap(POINT{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
}

// Visible dialogs on a thread other than the program's count as hints; HintWindows applies the
// same test but includes hidden ones.
std::vector<HWND> FrontWindow::Hints() const {
    std::vector<HWND> hints;
    for (const auto& window : driver_.windows()) {
        if (window.class_name == L"Dialog" && window.visible &&
            window.thread != driver_.program_thread())
            hints.push_back(window.hwnd);
    }
    return hints;
}

void FrontWindow::CloseHints() {
    // Each round closes the front hint and waits up to a second of the driver's clock for none to
    // be left. The limit of 8 keeps a hint that will not close from hanging the test.
    for (int closed = 0; closed < 8 && !Hints().empty(); ++closed) {
        TapWindow(GetDlgItem(Hints().front(), IDOK));
        driver_.run_clock_until([this] { return Hints().empty(); }, std::chrono::seconds(1));
    }
    EXPECT_TRUE(Hints().empty()) << "the hints closed with their close buttons";
}

std::vector<HWND> FrontWindow::HintWindows() const {
    std::vector<HWND> hints;
    for (const auto& window : driver_.windows()) {
        if (window.class_name == L"Dialog" && window.thread != driver_.program_thread())
            hints.push_back(window.hwnd);
    }
    return hints;
}

void FrontWindow::CloseHintsLeft() {
    // Posts the close command to every visible hint without tapping, so hints that cover one
    // another do not matter; with none left it passes at once.
    for (HWND hint : Hints())
        PostMessageW(hint, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(driver_.run_clock_until([this] { return Hints().empty(); }));
}

std::vector<COLORREF> FrontWindow::Pixels(const RECT& part, const RECT& aside) {
    return Pixels(driver_.screen(), part, aside);
}

// Lists the pixels row by row, with right and bottom excluded: a part 10 wide and 2 high gives 20
// entries. Pixels inside aside become black instead of being dropped, so two lists of the same
// part stay comparable position by position.
std::vector<COLORREF> FrontWindow::Pixels(const handheld::testing::ScreenShot& shot,
                                          const RECT& part, const RECT& aside) {
    std::vector<COLORREF> pixels;
    for (int y = part.top; y < part.bottom; ++y) {
        for (int x = part.left; x < part.right; ++x) {
            const bool set_aside =
                x >= aside.left && x < aside.right && y >= aside.top && y < aside.bottom;
            pixels.push_back(set_aside ? RGB(0, 0, 0) : shot.at(x, y));
        }
    }
    return pixels;
}

// Both strips take their size from the current screen metrics, so they follow a rotation and
// should be asked for again after one.
RECT FrontWindow::TopStrip() {
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), handheld::shell::kTaskbarHeight};
}

RECT FrontWindow::BottomStrip() {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    return RECT{0, height - handheld::shell::kMenuBarHeight, width, height};
}

// The functions capture this fixture and must not outlive it. Call open before window, which looks
// up whatever is showing at that moment.
std::vector<HintedWindow> FrontWindow::HintedWindows() {
    return {
        {"Hardware buttons", [this] { TapMainMenuItem(L"Hardware buttons..."); },
         [this] { return TopDialog(); }},
        {"Select device", [this] { TapMainMenuItem(L"Manage devices..."); },
         [this] { return TopDialog(); }},
        {"the Settings' View page",
         [this] {
             TapMainMenuItem(L"Settings...");
             ShowSettingsPage(1);
         },
         [this] { return SettingsSheet(); }},
    };
}

std::vector<COLORREF> FrontWindow::LookWithoutHints(const HintedWindow& hinted) {
    app_->SetShowHints(FALSE);
    hinted.open();
    const HWND dialog = hinted.window();
    EXPECT_TRUE(dialog) << "the window opened";
    // Painting has to finish before the pixels are taken, or the record could show a half-drawn
    // bar.
    driver_.run_until_idle();
    std::vector<COLORREF> look = Pixels(TopStrip());
    if (dialog)
        CloseWithTopBarOk(dialog);
    // Hints come back on only after the dialog is closed, and also when it never opened, so the
    // caller's next opening can show them.
    app_->SetShowHints(TRUE);
    return look;
}

// The look must have been recorded from the same dialog in the same orientation, since the whole
// strip is compared pixel for pixel.
void FrontWindow::ExpectTopBarOf(HWND dialog, const std::vector<COLORREF>& look) {
    EXPECT_EQ(GetForegroundWindow(), dialog) << "the dialog is in front";
    EXPECT_TRUE(handheld::shell::top_bar_shown()) << "the top bar is shown";
    EXPECT_EQ(handheld::shell::done_button_window(), dialog) << "its \"ok\" serves the dialog";
    EXPECT_TRUE(Pixels(TopStrip()) == look) << "the top bar shows the dialog's title and ok";
}

void FrontWindow::CloseHintsThenDialog(HWND dialog, const std::vector<COLORREF>& look) {
    CloseHints();
    driver_.run_until_idle();
    ExpectTopBarOf(dialog, look);
    CloseWithTopBarOk(dialog);
    // Closing the dialog can leave hints showing, so a second sweep clears them.
    CloseHintsLeft();
}

void FrontWindow::CloseWithTopBarOk(HWND dialog) {
    TapTopBarOk();
    // The dialog may be destroyed or merely hidden; either counts as closed.
    EXPECT_FALSE(IsWindow(dialog) && IsWindowVisible(dialog)) << "closed by its ok";
    EXPECT_EQ(GetForegroundWindow(), Frame()->m_hWnd) << "the remote is in front again";
}
