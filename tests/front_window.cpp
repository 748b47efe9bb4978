#include "tests/front_window.h"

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
    driver_.rotate(orientation);
    return Start();
}

bool FrontWindow::ExitHere() {
    Tap(ControlCentre(ID_EXIT_BUTTON));
    return driver_.wait_for_exit();
}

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

void FrontWindow::TapMainMenuItem(const std::wstring& text) {
    HMENU main = View()->GetMainMenu().GetSubMenu(0)->m_hMenu;
    Tap(ControlCentre(ID_MENU_BUTTON));
    std::vector<RECT> shown = MenuPopups();
    ASSERT_EQ(shown.size(), 1u) << "the tap on the menu button opened the main menu";
    const int position = program_test::PositionOf(main, text);
    ASSERT_GE(position, 0) << "the main menu has no item for this";
    Tap(program_test::ItemInSight([this](POINT at) { Tap(at); }, shown[0], main, position));
    EXPECT_TRUE(MenuPopups().empty()) << "the tap on the item closed the menu";
}

void FrontWindow::TapTopBarOk() {
    RECT ok = handheld::shell::done_button_rect();
    Tap(POINT{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
}

std::vector<HWND> FrontWindow::Hints() const {
    std::vector<HWND> hints;
    for (const auto& window : driver_.windows()) {
        if (window.class_name == L"Dialog" && window.visible &&
            window.thread != driver_.program_thread())
            hints.push_back(window.hwnd);
    }
    return hints;
}

void FrontWindow::CloseHintInFront() {
    for (HWND hint : Hints()) {
        if (GetForegroundWindow() == hint)
            TapWindow(GetDlgItem(hint, IDOK));
    }
}

void FrontWindow::CloseHintsLeft() {
    for (HWND hint : Hints())
        PostMessageW(hint, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(driver_.run_clock_until([this] { return Hints().empty(); }));
}

std::vector<COLORREF> FrontWindow::Pixels(const RECT& part, const RECT& aside) {
    return Pixels(driver_.screen(), part, aside);
}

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

RECT FrontWindow::TopStrip() {
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), handheld::shell::kTaskbarHeight};
}

RECT FrontWindow::BottomStrip() {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    return RECT{0, height - handheld::shell::kMenuBarHeight, width, height};
}
