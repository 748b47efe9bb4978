/*
 * Feeds stylus and key input to windows and checks which one gets which message, in what
 * coordinates and in what order. Each window logs to a Recorder, whose handler may answer a
 * message itself or return nullopt to leave it to the usual handling. The input:: calls only queue
 * their event, so a test must run the queue before it sees the effect, while the driver's stylus
 * calls are checked straight after they return. Many tests first run until idle and clear the log,
 * which keeps the messages of creation and activation out of the counts.
 */
#include "platform/user/tests/test_window.h"

namespace handheld::user::test {
namespace {

class Input : public WindowTest {};

// The halves are taken as signed, since a captured stylus can be left of or above the client area:
// -1 stays -1, where LOWORD would give 65535.
POINT point_of(LPARAM lp) {
    return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
}

// The window and the object behind it go inside their own stylus-down handler; under the
// address sanitizer any later touch of either by dispatch would be reported.
TEST_F(Input, WindowDestroyedInItsOwnStylusDown) {
    Recorder& back = recorder();
    HWND below = make(back, WS_POPUP | WS_VISIBLE, {0, 0, 240, 320});
    auto owner = std::make_unique<Recorder>();
    Recorder* object = owner.get();
    // Made directly and not with make, so that the Recorder passed as the creation parameter
    // belongs to this test and can be deleted while the window's message is still being handled.
    HWND doomed = CreateWindowExW(0, kRecordClass, L"", WS_POPUP | WS_VISIBLE, 50, 50, 100, 100,
                                  nullptr, nullptr, nullptr, object);
    // The reset deletes the Recorder that holds this very function. After it, nothing captured may
    // be used, so the handler goes straight to returning a constant.
    object->handler = [&owner](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_LBUTTONDOWN) {
            DestroyWindow(hwnd);
            owner.reset(); // the window's object goes as well
            return 0;
        }
        return std::nullopt;
    };
    driver.run_until_idle();
    // The down is handled before the stylus lifts (a tap would lift first).
    driver.stylus_down(60, 60);
    // The doomed window covered 50 to 150 in both directions. With it gone, the point 60, 60
    // belongs to the window of 240 x 320 behind it.
    driver.stylus_up(60, 60);
    EXPECT_FALSE(IsWindow(doomed));
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(back.count(WM_LBUTTONUP), 1) << "the stylus-up goes to what is now under it";
    EXPECT_EQ(GetActiveWindow(), below);
}

TEST_F(Input, StylusGoesToTheWindowUnderThePointInClientCoordinates) {
    Recorder& parent = recorder();
    Recorder& child = recorder();
    Recorder& disabled = recorder();
    HWND p = make(parent, WS_POPUP | WS_VISIBLE, {0, 0, 240, 320});
    make(child, WS_CHILD | WS_VISIBLE, {100, 100, 150, 150}, p);
    make(disabled, WS_CHILD | WS_VISIBLE | WS_DISABLED, {0, 200, 50, 250}, p);
    driver.run_until_idle();
    // Rectangles are left, top, right, bottom. The child starts at 100, 100, so a tap at 110, 120
    // must arrive as 10, 20.
    driver.tap(110, 120);
    // An assertion that stops the test, because the search below is dereferenced at once and must
    // find an entry.
    ASSERT_EQ(child.count(WM_LBUTTONDOWN), 1);
    auto down = *std::find_if(child.log.begin(), child.log.end(),
                              [](auto& l) { return l.msg == WM_LBUTTONDOWN; });
    EXPECT_EQ(point_of(down.lp).x, 10);
    EXPECT_EQ(point_of(down.lp).y, 20);
    EXPECT_EQ(down.wp, MK_LBUTTON);
    EXPECT_EQ(parent.count(WM_LBUTTONDOWN), 0);
    driver.tap(10, 210);
    EXPECT_EQ(disabled.count(WM_LBUTTONDOWN), 0);
    EXPECT_EQ(parent.count(WM_LBUTTONDOWN), 1) << "a disabled child passes taps to its parent";
}

TEST_F(Input, CaptureRoutesStylusAndReportsItsLoss) {
    Recorder& a = recorder();
    Recorder& b = recorder();
    HWND wa = make(a, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND wb = make(b, WS_POPUP | WS_VISIBLE, {100, 0, 200, 100});
    a.handler = [](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_LBUTTONDOWN)
            SetCapture(hwnd);
        if (msg == WM_LBUTTONUP)
            ReleaseCapture();
        return std::nullopt;
    };
    driver.run_until_idle();
    driver.stylus_down(50, 50);
    EXPECT_EQ(GetCapture(), wa);
    // x = 150 lies inside b, which spans 100 to 200. Without the capture, the move and the lift
    // would go there.
    driver.stylus_move(150, 50);
    driver.stylus_up(160, 60);
    EXPECT_EQ(b.count(WM_MOUSEMOVE) + b.count(WM_LBUTTONUP), 0);
    ASSERT_EQ(a.count(WM_LBUTTONUP), 1);
    auto up =
        *std::find_if(a.log.begin(), a.log.end(), [](auto& l) { return l.msg == WM_LBUTTONUP; });
    // The window's origin is the screen's, so client x is also 160, beyond its right edge at 100
    // and not clamped to it.
    EXPECT_EQ(point_of(up.lp).x, 160) << "outside the window, in its client coordinates";
    EXPECT_EQ(a.count(WM_CAPTURECHANGED), 1);
    EXPECT_EQ(GetCapture(), nullptr);
    // Taking the capture away tells the old holder who has it now.
    SetCapture(wa);
    // The change is reported while SetCapture runs, so the last log entry can be checked without
    // running the queue.
    SetCapture(wb);
    EXPECT_EQ(a.log.back().msg, WM_CAPTURECHANGED);
    EXPECT_EQ(reinterpret_cast<HWND>(a.log.back().lp), wb);
    ReleaseCapture();
}

TEST_F(Input, KeysGoToTheFocusAndKeyStateFollowsRetrieval) {
    Recorder& top = recorder();
    Recorder& field = recorder();
    HWND w = make(top, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND f = make(field, WS_CHILD | WS_VISIBLE, {0, 0, 50, 20}, w);
    driver.run_until_idle();
    EXPECT_EQ(GetFocus(), w) << "activation gives the window the focus";
    top.clear();
    // SetFocus returns the window that had the focus before. Both windows are told before it
    // returns: the loser's wp names the new holder.
    EXPECT_EQ(SetFocus(f), w);
    EXPECT_EQ(top.log.back().msg, WM_KILLFOCUS);
    EXPECT_EQ(reinterpret_cast<HWND>(top.log.back().wp), f);
    EXPECT_EQ(field.log.back().msg, WM_SETFOCUS);
    SHORT during = 0;
    field.handler = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_KEYDOWN)
            during = GetKeyState(VK_DOWN);
        return std::nullopt;
    };
    input::key_down(VK_DOWN);
    EXPECT_EQ(GetKeyState(VK_DOWN), 0) << "not yet taken from the queue";
    driver.run_until_idle();
    // The high bit of the SHORT means the key is down, which makes the value negative. After the
    // release the test is for at least 0, not for 0, since the low bit may stay set as the toggle
    // state.
    EXPECT_LT(during, 0);
    input::key_up(VK_DOWN);
    driver.run_until_idle();
    EXPECT_GE(GetKeyState(VK_DOWN), 0);
    EXPECT_EQ(field.count(WM_KEYDOWN), 1);
    EXPECT_EQ(field.count(WM_KEYUP), 1);
    EXPECT_EQ(top.count(WM_KEYDOWN), 0);
    // A disabled window cannot take the focus.
    EnableWindow(f, FALSE);
    EXPECT_EQ(GetFocus(), nullptr) << "disabling the focus window takes it away";
    EXPECT_EQ(SetFocus(f), nullptr);
}

TEST_F(Input, AsyncKeyStateSeesOnlyTheRealStylusAndKeys) {
    Recorder& r = recorder();
    std::vector<SHORT> seen;
    HWND w = make(r, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    r.handler = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_LBUTTONDOWN)
            seen.push_back(GetAsyncKeyState(VK_LBUTTON));
        if (msg == WM_KEYDOWN)
            seen.push_back(GetAsyncKeyState(VK_RETURN));
        return std::nullopt;
    };
    driver.run_until_idle();
    PostMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // The send runs the handler at once, before either post is retrieved. So seen[0] comes from
    // this line, seen[1] from the posted down and seen[2] from the posted key.
    SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(w, WM_KEYDOWN, VK_RETURN, 1);
    driver.run_until_idle();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], 0);
    EXPECT_EQ(seen[1], 0);
    EXPECT_EQ(seen[2], 0);
    EXPECT_EQ(GetKeyState(VK_LBUTTON), 0) << "posted messages do not change the key state";
    driver.stylus_down(5, 5);
    input::key_down(VK_RETURN);
    driver.run_until_idle();
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_LT(seen[3], 0) << "the stylus is really down";
    EXPECT_LT(seen[4], 0);
    driver.stylus_up(5, 5);
    input::key_up(VK_RETURN);
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
}

TEST_F(Input, HotKeysTakeHardwareButtonsWhileRegistered) {
    Recorder& r = recorder();
    Recorder& other = recorder();
    HWND w = make(r, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND o = make(other, WS_POPUP, {0, 0, 10, 10});
    driver.run_until_idle();
    ASSERT_TRUE(RegisterHotKey(w, VK_APP1, MOD_WIN, VK_APP1));
    // The id 5 is new, yet the call fails: what may be taken only once is the key with its
    // modifiers, not the id.
    EXPECT_FALSE(RegisterHotKey(o, 5, MOD_WIN, VK_APP1)) << "taken by another window";
    EXPECT_EQ(GetLastError(), ERROR_HOTKEY_ALREADY_REGISTERED);
    EXPECT_TRUE(RegisterHotKey(w, VK_APP1, MOD_WIN, VK_APP1)) << "the same window again";
    r.clear();
    driver.press_hardware_key(VK_APP1);
    ASSERT_EQ(r.count(WM_HOTKEY), 1);
    auto hot =
        *std::find_if(r.log.begin(), r.log.end(), [](auto& l) { return l.msg == WM_HOTKEY; });
    // The id passed at registration comes back in wp; lp packs the modifiers in its low word and
    // the key in its high word.
    EXPECT_EQ(hot.wp, VK_APP1);
    EXPECT_EQ(LOWORD(static_cast<DWORD_PTR>(hot.lp)), MOD_WIN);
    EXPECT_EQ(HIWORD(static_cast<DWORD_PTR>(hot.lp)), VK_APP1);
    // The hot key swallows both the down and the up of App1. The Windows key pressed with it still
    // arrives, and counts in the total of key-downs at the end.
    for (auto& l : r.log)
        EXPECT_FALSE((l.msg == WM_KEYDOWN || l.msg == WM_KEYUP) && l.wp == VK_APP1);
    // Without the Windows key the same key is an ordinary key.
    driver.press_key(VK_APP1);
    EXPECT_EQ(r.count(WM_HOTKEY), 1);
    ASSERT_TRUE(UnregisterHotKey(w, VK_APP1));
    EXPECT_FALSE(UnregisterHotKey(w, VK_APP1));
    driver.press_hardware_key(VK_APP1);
    EXPECT_EQ(r.count(WM_HOTKEY), 1);
    EXPECT_EQ(r.count(WM_KEYDOWN), 4) << "Win with the hot key, App1 alone, then Win and App1";
}

TEST_F(Input, ActivationByTapAndByCall) {
    Recorder& a = recorder();
    Recorder& b = recorder();
    HWND wa = make(a, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND wb = make(b, WS_POPUP | WS_VISIBLE, {100, 0, 200, 100});
    driver.run_until_idle();
    EXPECT_EQ(GetForegroundWindow(), wb) << "the last shown";
    a.clear();
    b.clear();
    driver.tap(10, 10);
    EXPECT_EQ(GetForegroundWindow(), wa);
    ASSERT_EQ(b.count(WM_ACTIVATE), 1);
    ASSERT_GE(a.count(WM_ACTIVATE), 1);
    // Returns the first WM_ACTIVATE in the log, so the log must hold one: the counts are asserted
    // before the first use.
    auto activate_of = [](const Recorder& r) {
        return *std::find_if(r.log.begin(), r.log.end(),
                             [](auto& l) { return l.msg == WM_ACTIVATE; });
    };
    EXPECT_EQ(LOWORD(activate_of(b).wp), WA_INACTIVE);
    EXPECT_EQ(reinterpret_cast<HWND>(activate_of(b).lp), wa);
    EXPECT_EQ(LOWORD(activate_of(a).wp), WA_CLICKACTIVE);
    auto order = a.messages({WM_ACTIVATE, WM_LBUTTONDOWN});
    EXPECT_EQ(order.front(), WM_ACTIVATE) << "activated before it sees the tap";
    b.clear();
    SetForegroundWindow(wb);
    EXPECT_EQ(LOWORD(activate_of(b).wp), WA_ACTIVE);
    // The active window going away activates its owner.
    Recorder& c = recorder();
    // For a popup, the window passed here becomes its owner, not its parent, though GetParent
    // reports it too.
    HWND owned = make(c, WS_POPUP | WS_VISIBLE, {0, 0, 50, 50}, wa);
    EXPECT_EQ(GetForegroundWindow(), owned);
    EXPECT_EQ(GetParent(owned), wa);
    // wb was made foreground just before owned was shown, so wa coming back shows that the owner
    // is preferred to the window used last.
    DestroyWindow(owned);
    EXPECT_EQ(GetForegroundWindow(), wa);
}

TEST_F(Input, DoubleTapNeedsTheClassStyleTimeAndPlace) {
    struct Case {
        const wchar_t* cls;
        DWORD gap_ms;
        int dx;
        UINT second;
    };
    // The first row meets the three conditions and gives a double tap. Each other row breaks one
    // of them: 600 ms is too long, 10 pixels is too far, and the plain class does not ask for
    // double taps.
    const Case cases[] = {
        {kRecordDoubleTapClass, 100, 0, WM_LBUTTONDBLCLK},
        {kRecordDoubleTapClass, 600, 0, WM_LBUTTONDOWN},
        {kRecordDoubleTapClass, 100, 10, WM_LBUTTONDOWN},
        {kRecordClass, 100, 0, WM_LBUTTONDOWN},
    };
    for (const Case& c : cases) {
        Recorder& r = recorder();
        HWND w = make(r, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, nullptr, c.cls);
        driver.run_until_idle();
        r.clear();
        driver.tap(20, 20);
        Sleep(c.gap_ms);
        driver.tap(20 + c.dx, 20);
        auto downs = r.messages({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
        ASSERT_EQ(downs.size(), 2u);
        EXPECT_EQ(downs[1], c.second) << c.gap_ms << " ms, " << c.dx << " px";
        DestroyWindow(w);
        // Longer than the 600 ms that already fail to pair, so the last tap of one case cannot
        // make a double tap with the first of the next.
        Sleep(1000);
    }
}

TEST_F(Input, TurningTheScreenPostsTheSettingChange) {
    Recorder& a = recorder();
    Recorder& child = recorder();
    HWND w = make(a, WS_POPUP | WS_VISIBLE, {0, 0, 240, 320});
    make(child, WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, w);
    driver.run_until_idle();
    std::vector<MSG> seen_by_loop;
    screen::set_orientation(screen::Orientation::landscape);
    MSG m;
    // Retrieval is done by hand to note each message before its dispatch. A sent message would
    // reach the procedure inside PeekMessageW and never come out in m.
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        seen_by_loop.push_back(m);
        DispatchMessageW(&m);
    }
    auto it = std::find_if(seen_by_loop.begin(), seen_by_loop.end(),
                           [](const MSG& x) { return x.message == WM_SETTINGCHANGE; });
    ASSERT_NE(it, seen_by_loop.end()) << "posted, so the loop's pre-translation sees it";
    EXPECT_EQ(it->hwnd, w);
    EXPECT_EQ(it->wParam, 0x3002u);
    EXPECT_EQ(child.count(WM_SETTINGCHANGE), 0) << "top-level windows only";
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320);
    HDC screen_dc = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen_dc, HORZRES), 320);
    EXPECT_EQ(GetDeviceCaps(screen_dc, VERTRES), 240);
    ReleaseDC(nullptr, screen_dc);
    EXPECT_EQ(driver.screen().width, 320);
    // Setting the orientation the screen already has must post nothing, so the count stays at the
    // 1 from the first turn.
    screen::set_orientation(screen::Orientation::landscape);
    driver.run_until_idle();
    EXPECT_EQ(a.count(WM_SETTINGCHANGE), 1) << "no change, no message";
}

} // namespace
} // namespace handheld::user::test
