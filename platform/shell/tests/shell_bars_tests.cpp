// Full screen, the done button, the navigation-bar title, the input panel, dialog
// initialisation, the menu bar and the special folders.
#include <algorithm>
#include <atomic>
#include <filesystem>

#include "platform/controls/toolbar.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/files.h"
#include "platform/kernel/last_error.h"
#include "platform/shell/shell.h"
#include "platform/shell/taskbar.h"
#include "platform/shell/tests/shell_fixture.h"
#include "platform/testing/top_bar.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/menus/menus.h"

namespace handheld::shell::test {
namespace {

using ShellBarsTest = ShellTest;

TEST_F(ShellBarsTest, FullScreenRequestsAreRecordedPerWindow) {
    HWND frame = make_window(L"Frame", WS_VISIBLE, 0, 0, 240, 320);
    HWND other = make_window(L"Other", WS_VISIBLE, 0, 0, 240, 320);
    EXPECT_TRUE(SHFullScreen(frame, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON));
    WindowRecord r = window_record(frame);
    EXPECT_TRUE(r.taskbar_hidden && r.sip_button_hidden && r.start_icon_hidden);
    EXPECT_TRUE(SHFullScreen(frame, SHFS_SHOWTASKBAR));
    r = window_record(frame);
    EXPECT_FALSE(r.taskbar_hidden);
    EXPECT_TRUE(r.sip_button_hidden && r.start_icon_hidden) << "only the bar asked about changes";
    EXPECT_EQ(r.full_screen_requests, (std::vector<DWORD>{0x2A, 0x01}));
    EXPECT_TRUE(window_record(other).full_screen_requests.empty());

    SetLastError(0);
    EXPECT_FALSE(SHFullScreen(frame, SHFS_SHOWTASKBAR | SHFS_HIDETASKBAR));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(SHFullScreen(nullptr, SHFS_HIDETASKBAR));
    EXPECT_EQ(window_record(frame).full_screen_requests.size(), 2u) << "refusals are not recorded";

    DestroyWindow(frame);
    HWND later = make_window(L"Later", WS_VISIBLE, 0, 0, 10, 10);
    SHFullScreen(later, SHFS_SHOWTASKBAR);
    EXPECT_EQ(window_record(later).full_screen_requests.size(), 1u)
        << "a window starts with a fresh record, even on a reused handle";
    DestroyWindow(later);
    DestroyWindow(other);
}

TEST_F(ShellBarsTest, DoneButtonAndNavigationBarTitle) {
    HWND plain = make_window(L"Plain", WS_VISIBLE | WS_POPUP, 0, 0, 240, 320);
    HWND captioned = make_window(L"Sheet", WS_VISIBLE | WS_POPUP | WS_CAPTION, 0, 0, 240, 320);
    EXPECT_TRUE(SHDoneButton(plain, SHDB_SHOW));
    EXPECT_TRUE(window_record(plain).done_button);
    EXPECT_EQ(GetWindowLongW(plain, GWL_EXSTYLE) & static_cast<LONG>(WS_EX_CAPTIONOKBTN), 0);
    EXPECT_TRUE(SHDoneButton(captioned, SHDB_SHOW));
    EXPECT_NE(GetWindowLongW(captioned, GWL_EXSTYLE) & static_cast<LONG>(WS_EX_CAPTIONOKBTN), 0)
        << "a caption carries the ok button a person can tap";
    EXPECT_TRUE(SHDoneButton(captioned, SHDB_HIDE));
    EXPECT_FALSE(window_record(captioned).done_button);
    EXPECT_EQ(GetWindowLongW(captioned, GWL_EXSTYLE) & static_cast<LONG>(WS_EX_CAPTIONOKBTN), 0);
    EXPECT_FALSE(SHDoneButton(plain, 7));

    EXPECT_TRUE(SHSetNavBarText(plain, L"Open"));
    EXPECT_EQ(window_record(plain).nav_bar_text, L"Open");
    EXPECT_TRUE(SHSetNavBarText(plain, nullptr));
    EXPECT_EQ(window_record(plain).nav_bar_text, L"");
    DestroyWindow(plain);
    DestroyWindow(captioned);
}

// The taskbar's "ok" is drawn for the window in front that asked for it while it keeps the
// taskbar; a dialog set up by SHInitDialog keeps its ok in its caption when it has one.
TEST_F(ShellBarsTest, TheTaskbarOkServesThePlainWindowInFrontThatAskedForIt) {
    HWND plain = make_window(L"Plain", WS_VISIBLE | WS_POPUP, 0, 26, 240, 268);
    SetForegroundWindow(plain);
    EXPECT_EQ(done_button_window(), nullptr);
    EXPECT_TRUE(SHDoneButton(plain, SHDB_SHOW));
    EXPECT_EQ(done_button_window(), plain);
    RECT ok = done_button_rect();
    EXPECT_EQ(ok.right, 240);
    EXPECT_EQ(ok.bottom, kTaskbarHeight);
    EXPECT_TRUE(SHFullScreen(plain, SHFS_HIDETASKBAR));
    EXPECT_EQ(done_button_window(), nullptr) << "no taskbar, no ok on it";
    EXPECT_TRUE(SHFullScreen(plain, SHFS_SHOWTASKBAR));
    SHINITDLGINFO info{SHIDIM_FLAGS, plain, SHIDIF_DONEBUTTON};
    EXPECT_TRUE(SHInitDialog(&info));
    EXPECT_EQ(done_button_window(), plain) << "a dialog without a caption: ok in the top bar";
    HWND captioned = make_window(L"Captioned", WS_VISIBLE | WS_POPUP | WS_CAPTION, 0, 26, 240, 268);
    SetForegroundWindow(captioned);
    info.hDlg = captioned;
    EXPECT_TRUE(SHInitDialog(&info));
    EXPECT_EQ(done_button_window(), nullptr) << "a dialog's ok stays in its caption";
    DestroyWindow(captioned);
    DestroyWindow(plain);
}

// The top bar is the shell's own: a tap anywhere on it stays there, whatever window lies under
// it; only its "ok" answers, with IDOK to the window in front.
TEST_F(ShellBarsTest, NoTapOnTheTopBarReachesTheWindowUnderIt) {
    int under_taps = 0;
    HWND under = make_window(L"Under", WS_VISIBLE | WS_POPUP, 0, 0, 240, 320, nullptr,
                             [&under_taps](HWND, UINT msg, WPARAM, LPARAM) {
                                 under_taps += msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP;
                                 return std::optional<LRESULT>{};
                             });
    int oks = 0;
    HWND front = make_window(L"Front", WS_VISIBLE | WS_POPUP, 0, 26, 240, 294, nullptr,
                             [&oks](HWND, UINT msg, WPARAM wp, LPARAM) {
                                 oks += msg == WM_COMMAND && LOWORD(wp) == IDOK;
                                 return std::optional<LRESULT>{};
                             });
    SetForegroundWindow(front);
    ASSERT_TRUE(SHDoneButton(front, SHDB_SHOW));
    ASSERT_TRUE(top_bar_shown());
    for (int x = 0; x < 240; x += 8) {
        for (int y = 0; y < kTaskbarHeight; y += 5) {
            if (x < done_button_rect().left) {
                driver_->tap(x, y);
                ASSERT_TRUE(driver_->run_until_idle());
            }
        }
    }
    EXPECT_EQ(under_taps, 0) << "a tap on the bar reached the window under it";
    EXPECT_EQ(oks, 0);
    // Down on the bar's title and lifted on the "ok": no press of the "ok".
    driver_->stylus_down(20, 12);
    driver_->stylus_move(225, 12);
    driver_->stylus_up(225, 12);
    ASSERT_TRUE(driver_->run_until_idle());
    EXPECT_EQ(oks, 0);
    driver_->tap(225, 12);
    ASSERT_TRUE(driver_->run_until_idle());
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(under_taps, 0);
    // Hidden, the bar takes nothing: the window there has its top rows.
    EXPECT_TRUE(SHFullScreen(under, SHFS_HIDETASKBAR));
    SetForegroundWindow(under);
    driver_->tap(20, 12);
    ASSERT_TRUE(driver_->run_until_idle());
    EXPECT_EQ(under_taps, 2);
    DestroyWindow(front);
    DestroyWindow(under);
}

// A dialog hides its empty menu bar while it is set up, before it is shown: the bar stays hidden
// when the dialog comes, and a bar left alone comes with its owner.
TEST_F(ShellBarsTest, ABarHiddenBeforeItsOwnerIsShownStaysHidden) {
    for (bool hide : {true, false}) {
        HWND owner = make_window(L"Owner", WS_POPUP, 0, 26, 240, 200);
        SHMENUBARINFO info{};
        info.cbSize = sizeof(info);
        info.hwndParent = owner;
        info.dwFlags = SHCMBF_EMPTYBAR;
        ASSERT_TRUE(SHCreateMenuBar(&info));
        if (hide)
            ShowWindow(info.hwndMB, SW_HIDE);
        ShowWindow(owner, SW_SHOW);
        EXPECT_EQ(IsWindowVisible(info.hwndMB) != FALSE, !hide) << (hide ? "hidden" : "left");
        ShowWindow(owner, SW_HIDE);
        ShowWindow(owner, SW_SHOW);
        EXPECT_EQ(IsWindowVisible(info.hwndMB) != FALSE, !hide) << "after the owner came back";
        DestroyWindow(owner);
    }
}

// The columns of the title's ink in the bar drawn now.
std::pair<int, int> title_ink(testing::Driver& driver) {
    return testing::top_bar_title_columns(driver.screen());
}

bool bar_drawn(testing::Driver& driver) {
    return driver.screen().at(1, 1) == RGB(16, 40, 104);
}

int drawn_width(testing::Driver& driver) {
    auto [first, last] = title_ink(driver);
    return first < 0 ? 0 : last - first + 1;
}

// The top bar shows the title of the window in front (its navigation-bar text when it asked for
// one) and follows the window and its text; it stays hidden after a window hid it, until a
// window shows it or the one that hid it is gone.
TEST_F(ShellBarsTest, TheTopBarShowsTheTitleOfTheWindowInFront) {
    HWND settings = make_window(L"Settings", WS_VISIBLE | WS_POPUP, 0, 26, 240, 268);
    SetForegroundWindow(settings);
    EXPECT_TRUE(SHFullScreen(settings, SHFS_SHOWTASKBAR));
    ASSERT_TRUE(bar_drawn(*driver_));
    EXPECT_NEAR(title_ink(*driver_).first, 6, 2);
    EXPECT_NEAR(drawn_width(*driver_), testing::top_bar_text_width(L"Settings"), 3);

    SetWindowTextW(settings, L"Settings of the remote");
    EXPECT_NEAR(drawn_width(*driver_), testing::top_bar_text_width(L"Settings of the remote"), 3);
    EXPECT_TRUE(SHSetNavBarText(settings, L"Open"));
    EXPECT_NEAR(drawn_width(*driver_), testing::top_bar_text_width(L"Open"), 3);
    SetWindowTextW(settings, L"");
    SHSetNavBarText(settings, nullptr);
    EXPECT_TRUE(bar_drawn(*driver_));
    EXPECT_EQ(drawn_width(*driver_), 0) << "an empty title";

    HWND about = make_window(L"About", WS_VISIBLE | WS_POPUP, 0, 26, 240, 268);
    SetForegroundWindow(about);
    EXPECT_NEAR(drawn_width(*driver_), testing::top_bar_text_width(L"About"), 3);

    // A full-screen window in front hides the bar; a window it opens keeps it hidden.
    HWND frame = make_window(L"Remote", WS_VISIBLE | WS_POPUP, 0, 0, 240, 320);
    SetForegroundWindow(frame);
    EXPECT_TRUE(SHFullScreen(frame, SHFS_HIDETASKBAR));
    EXPECT_FALSE(bar_drawn(*driver_));
    HWND listening = make_window(L"Listening", WS_VISIBLE | WS_POPUP, 60, 130, 120, 60);
    SetForegroundWindow(listening);
    EXPECT_FALSE(bar_drawn(*driver_));
    EXPECT_TRUE(SHFullScreen(frame, SHFS_SHOWTASKBAR));
    EXPECT_NEAR(drawn_width(*driver_), testing::top_bar_text_width(L"Listening"), 3);
    EXPECT_TRUE(SHFullScreen(frame, SHFS_HIDETASKBAR));
    EXPECT_FALSE(bar_drawn(*driver_));
    DestroyWindow(frame);
    EXPECT_TRUE(bar_drawn(*driver_)) << "the window that hid it is gone";
    DestroyWindow(listening);
    DestroyWindow(about);
    DestroyWindow(settings);
}

// A title asked for lasts while its window stays in front: a window that opened another (the
// file browser over "Create device") shows its own title again when the other has gone. A title
// asked for before the window first comes in front (while a dialog starts) is shown then.
TEST_F(ShellBarsTest, AnAskedTitleLastsUntilItsWindowLeavesTheFront) {
    HWND create = make_window(L"Create device", WS_VISIBLE | WS_POPUP, 0, 26, 240, 268);
    SetForegroundWindow(create);
    EXPECT_TRUE(SHFullScreen(create, SHFS_SHOWTASKBAR));
    EXPECT_TRUE(SHSetNavBarText(create, L"Open"));
    EXPECT_NEAR(drawn_width(*driver_), testing::top_bar_text_width(L"Open"), 3);

    HWND browser = make_window(L"Browse for a file", WS_VISIBLE | WS_POPUP, 0, 26, 240, 268);
    SetForegroundWindow(browser);
    EXPECT_NEAR(drawn_width(*driver_), testing::top_bar_text_width(L"Browse for a file"), 3);
    DestroyWindow(browser);
    ASSERT_EQ(GetForegroundWindow(), create);
    EXPECT_NEAR(drawn_width(*driver_), testing::top_bar_text_width(L"Create device"), 3)
        << "the window in front again shows its own title";

    HWND color = make_window(L"", WS_POPUP, 0, 26, 240, 268);
    EXPECT_TRUE(SHSetNavBarText(color, L"Color"));
    ShowWindow(color, SW_SHOW);
    SetForegroundWindow(color);
    EXPECT_NEAR(drawn_width(*driver_), testing::top_bar_text_width(L"Color"), 3);
    DestroyWindow(color);
    DestroyWindow(create);
}

// A popup menu and its submenu open over the top bar: they are drawn above it, and a tap on
// them where the bar has its "ok" reaches the menu, not the ok.
TEST_F(ShellBarsTest, APopupMenuAndItsSubmenuLieAboveTheTopBar) {
    std::atomic<HWND> window{nullptr};
    std::atomic<int> oks{0};
    std::atomic<UINT> chosen{0};
    run_program([&] {
        HWND w = make_window(L"Settings", WS_VISIBLE | WS_POPUP, 0, 26, 240, 268, nullptr,
                             [&oks](HWND, UINT msg, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
                                 if (msg == WM_COMMAND && LOWORD(wp) == IDOK)
                                     ++oks;
                                 return std::nullopt;
                             });
        window = w;
        SetForegroundWindow(w);
        SHFullScreen(w, SHFS_SHOWTASKBAR);
        SHDoneButton(w, SHDB_SHOW);
        HMENU menu = CreatePopupMenu();
        HMENU ports = CreatePopupMenu();
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(ports), L"Ir Port");
        AppendMenuW(menu, MF_STRING, 11, L"Help");
        AppendMenuW(ports, MF_STRING, 21, L"<Auto>");
        AppendMenuW(ports, MF_STRING, 22, L"COM3:");
        chosen = static_cast<UINT>(
            TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTALIGN, 240, 0, w, nullptr));
        DestroyMenu(menu);
    });
    auto popups = [this] {
        std::vector<RECT> shown;
        for (const auto& w : driver_->windows())
            if (w.class_name == L"MenuPopup" && w.visible)
                shown.push_back(w.rect);
        return shown;
    };
    // Pixels of the bar's blue inside the menus' rows that the bar spans.
    auto bar_pixels_on_menus = [&] {
        auto shot = driver_->screen();
        int n = 0;
        for (const RECT& r : popups())
            for (int y = r.top; y < std::min<LONG>(r.bottom, kTaskbarHeight); ++y)
                for (int x = r.left; x < r.right; ++x)
                    n += shot.at(x, y) == RGB(16, 40, 104);
        return n;
    };
    ASSERT_EQ(popups().size(), 1u);
    RECT menu = popups()[0];
    EXPECT_EQ(menu.top, 0);
    EXPECT_EQ(bar_pixels_on_menus(), 0);
    EXPECT_TRUE(bar_drawn(*driver_)) << "the bar is still there beside the menu";

    // "Ir Port" lies under the bar's "ok".
    RECT ok = done_button_rect();
    POINT ir_port{(ok.left + ok.right) / 2, 11};
    driver_->tap(ir_port.x, ir_port.y);
    ASSERT_EQ(popups().size(), 2u) << "the tap opened the submenu";
    EXPECT_EQ(bar_pixels_on_menus(), 0);
    RECT sub = popups()[0];
    POINT com3{sub.left + 10, sub.top + 1 + 22 + 11};
    driver_->tap(com3.x, com3.y);
    ASSERT_TRUE(driver_->run_until([&] { return chosen.load() != 0; }));
    EXPECT_EQ(chosen.load(), 22u);
    EXPECT_EQ(oks.load(), 0) << "no tap went to the bar's ok";
}

TEST_F(ShellBarsTest, InputPanelMovesTheVisibleDesktopAndTellsEveryWindow) {
    int settings = 0;
    HWND hwnd =
        make_window(L"Form", WS_VISIBLE, 0, 0, 240, 320, nullptr,
                    [&settings](HWND, UINT msg, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
                        if (msg == WM_SETTINGCHANGE && wp == SPI_SETSIPINFO)
                            ++settings;
                        return std::nullopt;
                    });
    SIPINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETSIPINFO, 0, &info, 0));
    EXPECT_EQ(info.fdwFlags & SIPF_ON, 0u);
    EXPECT_EQ(info.rcVisibleDesktop.top, 26);
    EXPECT_EQ(info.rcVisibleDesktop.bottom, 294);

    EXPECT_TRUE(SHSipPreference(hwnd, SIP_UP));
    EXPECT_TRUE(input_panel_shown());
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETSIPINFO, 0, &info, 0));
    EXPECT_NE(info.fdwFlags & SIPF_ON, 0u);
    EXPECT_EQ(info.rcVisibleDesktop.bottom, 294 - 80);
    EXPECT_EQ(info.rcSipRect.top, 294 - 80);
    EXPECT_EQ(info.rcSipRect.bottom, 294);
    EXPECT_TRUE(SHSipPreference(hwnd, SIP_UP)) << "no change, no announcement";
    EXPECT_TRUE(SHSipPreference(hwnd, SIP_FORCEDOWN));
    EXPECT_TRUE(SHSipPreference(hwnd, SIP_UNCHANGED));
    EXPECT_FALSE(input_panel_shown());
    ASSERT_TRUE(driver_->run_until_idle());
    EXPECT_EQ(settings, 2);
    EXPECT_EQ(window_record(hwnd).sip_preference, SIP_UNCHANGED);

    // The handheld's 48-byte record is taken as well; anything else is refused.
    info.cbSize = kHandheldSipInfoSize;
    EXPECT_TRUE(SystemParametersInfoW(SPI_GETSIPINFO, 0, &info, 0));
    info.cbSize = 12;
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETSIPINFO, 0, &info, 0));
    EXPECT_FALSE(SystemParametersInfoW(9999, 0, &info, 0));
    EXPECT_FALSE(SHSipPreference(nullptr, SIP_UP));
    DestroyWindow(hwnd);
}

TEST_F(ShellBarsTest, InitDialogSizesTheDialogAndMakesItsBars) {
    HWND dialog = make_window(L"Dlg", WS_VISIBLE | WS_POPUP, 0, 0, 0, 0);
    SHINITDLGINFO info{SHIDIM_FLAGS, dialog,
                       SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_EMPTYMENU};
    ASSERT_TRUE(SHInitDialog(&info));
    RECT r;
    GetWindowRect(dialog, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 26) << "below the taskbar";
    EXPECT_EQ(r.right, 240);
    EXPECT_EQ(r.bottom, 320);
    WindowRecord record = window_record(dialog);
    EXPECT_TRUE(record.done_button);
    EXPECT_EQ(record.init_dialog_flags, info.dwFlags);
    HWND bar = SHFindMenuBar(dialog);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 0);

    // The file browser's flags: done button, sized to what the bars leave, input panel down.
    SHSipPreference(dialog, SIP_UP);
    SHINITDLGINFO browser{SHIDIM_FLAGS, dialog, 0x0B};
    ASSERT_TRUE(SHInitDialog(&browser));
    EXPECT_FALSE(input_panel_shown());
    GetWindowRect(dialog, &r);
    EXPECT_EQ(r.top, 26);
    EXPECT_EQ(r.bottom, 294) << "above the menu bar";

    SHINITDLGINFO bad{0, dialog, SHIDIF_DONEBUTTON};
    EXPECT_FALSE(SHInitDialog(&bad));
    DestroyWindow(dialog);
}

TEST_F(ShellBarsTest, InitDialogInALandscapeScreen) {
    driver_->rotate(screen::Orientation::landscape);
    HWND dialog = make_window(L"Dlg", WS_VISIBLE | WS_POPUP, 0, 0, 0, 0);
    SHINITDLGINFO info{SHIDIM_FLAGS, dialog, SHIDIF_SIZEDLGFULLSCREEN};
    ASSERT_TRUE(SHInitDialog(&info));
    RECT r;
    GetWindowRect(dialog, &r);
    EXPECT_EQ(r.right - r.left, 320);
    EXPECT_EQ(r.bottom - r.top, 240 - 26);
    DestroyWindow(dialog);
    driver_->rotate(screen::Orientation::portrait);
}

TEST_F(ShellBarsTest, MenuBarFromItsResource) {
    std::vector<UINT> commands;
    HWND owner =
        make_window(L"Owner", WS_VISIBLE, 0, 0, 240, 320, nullptr,
                    [&commands](HWND, UINT msg, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
                        if (msg == WM_COMMAND)
                            commands.push_back(LOWORD(wp));
                        return std::nullopt;
                    });
    SHMENUBARINFO info{};
    info.cbSize = sizeof(info);
    info.hwndParent = owner;
    info.nToolBarId = 300;
    ASSERT_TRUE(SHCreateMenuBar(&info));
    ASSERT_NE(info.hwndMB, nullptr);
    EXPECT_EQ(SHFindMenuBar(owner), info.hwndMB);
    ASSERT_EQ(SendMessageW(info.hwndMB, TB_BUTTONCOUNT, 0, 0), 2);
    TBBUTTON first{}, second{};
    SendMessageW(info.hwndMB, TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&first));
    SendMessageW(info.hwndMB, TB_GETBUTTON, 1, reinterpret_cast<LPARAM>(&second));
    EXPECT_EQ(first.idCommand, 40010);
    EXPECT_NE(first.fsStyle & BTNS_DROPDOWN, 0);
    ASSERT_NE(first.dwData, 0u) << "the first button drops the menu's first popup down";
    HMENU popup = reinterpret_cast<HMENU>(first.dwData);
    EXPECT_EQ(GetMenuItemID(popup, 0), 40001u);
    EXPECT_EQ(second.idCommand, 40011);
    EXPECT_EQ(second.dwData, 0u);
    wchar_t text[32] = {};
    TBBUTTONINFOW button{};
    button.cbSize = sizeof(button);
    button.dwMask = TBIF_TEXT;
    button.pszText = text;
    button.cchText = 32;
    SendMessageW(info.hwndMB, TB_GETBUTTONINFOW, 40011, reinterpret_cast<LPARAM>(&button));
    EXPECT_STREQ(text, L"Tools");

    // A tap on the second button reaches the owner as its command.
    RECT r;
    GetWindowRect(info.hwndMB, &r);
    EXPECT_EQ(r.bottom, 320) << "along the bottom of the screen";
    RECT item{};
    SendMessageW(info.hwndMB, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    driver_->tap(r.left + (item.left + item.right) / 2, r.top + (item.top + item.bottom) / 2);
    ASSERT_TRUE(driver_->run_until_idle());
    EXPECT_EQ(commands, std::vector<UINT>{40011});

    // A second bar replaces the first; a menu gives one button per popup.
    HWND old_bar = info.hwndMB;
    info.dwFlags = SHCMBF_HMENU;
    info.nToolBarId = 200;
    ASSERT_TRUE(SHCreateMenuBar(&info));
    EXPECT_FALSE(IsWindow(old_bar));
    EXPECT_EQ(SendMessageW(info.hwndMB, TB_BUTTONCOUNT, 0, 0), 2);

    // Broken and missing resources, and bad records.
    info.dwFlags = 0;
    info.nToolBarId = 301;
    SetLastError(0);
    EXPECT_FALSE(SHCreateMenuBar(&info));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    info.nToolBarId = 999;
    EXPECT_FALSE(SHCreateMenuBar(&info));
    info.cbSize = 20;
    info.nToolBarId = 300;
    EXPECT_FALSE(SHCreateMenuBar(&info));
    info.cbSize = kHandheldMenuBarInfoSize;
    EXPECT_TRUE(SHCreateMenuBar(&info)) << "the handheld's record size is taken";
    DestroyWindow(owner);
}

// The menu bar is a window of its own along the screen's bottom edge: over a window that lies
// behind its owner there, it takes the taps that window would have had, leaves its owner the
// active window, and comes, goes and turns with its owner.
TEST_F(ShellBarsTest, AMenuBarCoversWhatLiesBehindItsOwner) {
    int behind_taps = 0;
    HWND behind = make_window(L"Behind", WS_VISIBLE | WS_POPUP, 0, 0, 240, 320, nullptr,
                              [&behind_taps](HWND, UINT msg, WPARAM, LPARAM) {
                                  behind_taps += msg == WM_LBUTTONDOWN;
                                  return std::optional<LRESULT>{};
                              });
    // A form over the middle of the screen only, as a form of its own size is.
    HWND owner = make_window(L"Owner", WS_VISIBLE | WS_POPUP, 0, 26, 240, 200, behind);
    SHMENUBARINFO info{};
    info.cbSize = sizeof(info);
    info.hwndParent = owner;
    info.dwFlags = SHCMBF_EMPTYBAR;
    ASSERT_TRUE(SHCreateMenuBar(&info));
    HWND bar = info.hwndMB;
    EXPECT_EQ(GetWindow(bar, GW_OWNER), owner);
    EXPECT_EQ(GetWindowLongW(bar, GWL_STYLE) & WS_CHILD, 0) << "not a child of its owner";
    EXPECT_TRUE(IsWindowVisible(bar));
    RECT r{};
    GetWindowRect(bar, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 320 - kMenuBarHeight);
    EXPECT_EQ(r.right, 240);
    EXPECT_EQ(r.bottom, 320);
    EXPECT_EQ(WindowFromPoint(POINT{120, 310}), bar);

    SetActiveWindow(owner);
    driver_->tap(120, 310);
    ASSERT_TRUE(driver_->run_until_idle());
    EXPECT_EQ(behind_taps, 0) << "the tap went to the window behind";
    EXPECT_EQ(GetActiveWindow(), owner) << "the tap made the bar the active window";
    // Raised, the window behind brings the windows it owns, the bar among them, above itself.
    SetWindowPos(behind, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(WindowFromPoint(POINT{120, 310}), bar);

    ShowWindow(owner, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(bar)) << "hidden with its owner";
    driver_->tap(120, 310);
    ASSERT_TRUE(driver_->run_until_idle());
    EXPECT_EQ(behind_taps, 1);
    ShowWindow(owner, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(bar)) << "shown with its owner";

    // A bar hidden on purpose stays hidden when its owner comes back.
    ShowWindow(bar, SW_HIDE);
    ShowWindow(owner, SW_HIDE);
    ShowWindow(owner, SW_SHOW);
    EXPECT_FALSE(IsWindowVisible(bar));
    ShowWindow(bar, SW_SHOWNA);

    driver_->rotate(screen::Orientation::landscape);
    GetWindowRect(bar, &r);
    EXPECT_EQ(r.top, 240 - kMenuBarHeight) << "along the turned screen's bottom";
    EXPECT_EQ(r.right, 320);
    driver_->rotate(screen::Orientation::portrait);
    GetWindowRect(bar, &r);
    EXPECT_EQ(r.top, 320 - kMenuBarHeight);
    EXPECT_EQ(r.right, 240);

    // Made hidden, it is not shown with its owner; destroyed with its owner.
    info.dwFlags = SHCMBF_EMPTYBAR | SHCMBF_HIDDEN;
    ASSERT_TRUE(SHCreateMenuBar(&info));
    EXPECT_FALSE(IsWindow(bar)) << "the old bar is replaced";
    bar = info.hwndMB;
    EXPECT_FALSE(IsWindowVisible(bar));
    ShowWindow(owner, SW_HIDE);
    ShowWindow(owner, SW_SHOW);
    EXPECT_FALSE(IsWindowVisible(bar));
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(bar));
    DestroyWindow(behind);
}

TEST_F(ShellBarsTest, SpecialFolders) {
    wchar_t path[MAX_PATH] = {};
    SetLastError(0);
    EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, CSIDL_PERSONAL, FALSE))
        << "a fresh device has no documents folder yet";
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    ASSERT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_PERSONAL, TRUE));
    EXPECT_STREQ(path, L"\\My Documents");
    EXPECT_TRUE(std::filesystem::is_directory(device_.host_path(L"\\My Documents")));

    ASSERT_TRUE(create_standard_folders());
    struct Expected {
        int csidl;
        const wchar_t* path;
    } table[] = {{CSIDL_PROGRAMS, L"\\Windows\\Start Menu\\Programs"},
                 {CSIDL_STARTUP, L"\\Windows\\StartUp"},
                 {CSIDL_WINDOWS, L"\\Windows"},
                 {CSIDL_STARTMENU, L"\\Windows\\Start Menu"},
                 {CSIDL_PROGRAM_FILES, L"\\Program Files"}};
    for (const Expected& e : table) {
        ASSERT_TRUE(SHGetSpecialFolderPath(nullptr, path, e.csidl, FALSE));
        EXPECT_STREQ(path, e.path);
        LPITEMIDLIST list = nullptr;
        ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, e.csidl, &list), S_OK);
        wchar_t from_list[MAX_PATH] = {};
        EXPECT_TRUE(SHGetPathFromIDList(list, from_list));
        EXPECT_STREQ(from_list, e.path);
        CoTaskMemFree(list);
    }
    EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, 0x77, TRUE));
    LPITEMIDLIST list = nullptr;
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, 0x77, &list), E_INVALIDARG);
    RemoveDirectoryW(L"\\Windows\\Fonts");
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_FONTS, &list), E_FAIL);
    EXPECT_EQ(list, nullptr);
}

} // namespace
} // namespace handheld::shell::test
