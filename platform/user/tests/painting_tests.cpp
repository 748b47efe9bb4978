#include <algorithm>

#include "platform/user/tests/test_window.h"

namespace handheld::user::test {
namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);

class Painting : public WindowTest {};

// A parent with two overlapping children, the later one on top, under a second top-level window:
// each pixel shows the window highest in the z-order there, whether or not the parent clips its
// children (a parent that does not clip is painted first and its children over it).
TEST_F(Painting, TreePaintsInZOrderWithClipping) {
    for (DWORD clip : {DWORD{WS_CLIPCHILDREN}, DWORD{0}}) {
        SCOPED_TRACE(clip ? "clip children" : "no clipping");
        Recorder& top = recorder();
        Recorder& a = recorder();
        Recorder& b = recorder();
        Recorder& other = recorder();
        top.fill = kBlue;
        a.fill = kRed;
        b.fill = kGreen;
        other.fill = kYellow;
        HWND main = make(top, WS_POPUP | WS_VISIBLE | clip, {0, 0, 240, 320});
        HWND child_a = make(a, WS_CHILD | WS_VISIBLE, {10, 10, 60, 60}, main);
        make(b, WS_CHILD | WS_VISIBLE, {40, 40, 90, 90}, main);
        HWND popup = make(other, WS_POPUP | WS_VISIBLE, {80, 80, 140, 140});
        auto shot = driver.screen();
        EXPECT_EQ(shot.at(5, 5), kBlue);
        EXPECT_EQ(shot.at(20, 20), kRed);
        EXPECT_EQ(shot.at(50, 50), kGreen); // the overlap: the later child is on top
        EXPECT_EQ(shot.at(85, 50), kGreen);
        EXPECT_EQ(shot.at(85, 85), kYellow); // the other top-level window covers the child
        EXPECT_EQ(shot.at(139, 139), kYellow);
        EXPECT_EQ(shot.at(140, 140), kBlue);
        // Raising the first child brings its pixels over the second.
        SetWindowPos(child_a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        shot = driver.screen();
        EXPECT_EQ(shot.at(50, 50), kRed);
        DestroyWindow(popup);
        shot = driver.screen();
        EXPECT_EQ(shot.at(85, 85), kGreen) << "what the popup covered shows again";
        DestroyWindow(main);
    }
}

TEST_F(Painting, InvalidationRepaintsOnlyWhatIsInvalid) {
    Recorder& r = recorder();
    r.fill = kBlue;
    HWND w = make(r, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    driver.run_until_idle();
    ASSERT_EQ(r.paints.size(), 1u);
    r.paints.clear();
    // Nothing invalid: no paint at all.
    driver.run_until_idle();
    EXPECT_TRUE(r.paints.empty());

    r.fill = kRed;
    RECT part{10, 20, 30, 40};
    InvalidateRect(w, &part, FALSE);
    RECT more{25, 35, 50, 45};
    InvalidateRect(w, &more, FALSE);
    auto shot = driver.screen();
    ASSERT_EQ(r.paints.size(), 1u) << "two invalidations, one paint";
    EXPECT_EQ(r.paints[0].left, 10);
    EXPECT_EQ(r.paints[0].top, 20);
    EXPECT_EQ(r.paints[0].right, 50);
    EXPECT_EQ(r.paints[0].bottom, 45);
    // The whole client was filled, but only the invalid pixels changed.
    EXPECT_EQ(shot.at(10, 20), kRed);
    EXPECT_EQ(shot.at(49, 44), kRed);
    EXPECT_EQ(shot.at(29, 39), kRed);
    EXPECT_EQ(shot.at(40, 25), kBlue) << "inside the bounds but outside both rectangles";
    EXPECT_EQ(shot.at(9, 20), kBlue);
    EXPECT_EQ(shot.at(60, 60), kBlue);

    // A validated area is not painted.
    InvalidateRect(w, nullptr, FALSE);
    ValidateRect(w, nullptr);
    driver.run_until_idle();
    EXPECT_EQ(r.paints.size(), 1u);
}

TEST_F(Painting, InvalidatingAParentReachesChildrenUnlessItClipsThem) {
    struct Case {
        DWORD parent_style;
        bool child_repainted;
    };
    for (Case c : {Case{WS_CLIPCHILDREN, false}, Case{0, true}}) {
        Recorder& parent = recorder();
        Recorder& child = recorder();
        HWND p = make(parent, WS_POPUP | WS_VISIBLE | c.parent_style, {0, 0, 100, 100});
        make(child, WS_CHILD | WS_VISIBLE, {10, 10, 50, 50}, p);
        driver.run_until_idle();
        child.paints.clear();
        InvalidateRect(p, nullptr, TRUE);
        driver.run_until_idle();
        EXPECT_EQ(!child.paints.empty(), c.child_repainted) << c.parent_style;
        DestroyWindow(p);
    }
}

TEST_F(Painting, EraseBackgroundUsesTheClassBrushBeforePaint) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hbrBackground = CreateSolidBrush(kGreen);
    wc.lpszClassName = L"GreenBackground";
    ASSERT_NE(RegisterClassW(&wc), 0);
    HWND w = CreateWindowExW(0, L"GreenBackground", L"", WS_POPUP | WS_VISIBLE, 20, 20, 50, 50,
                             nullptr, nullptr, nullptr, nullptr);
    auto shot = driver.screen();
    EXPECT_EQ(shot.at(20, 20), kGreen);
    EXPECT_EQ(shot.at(69, 69), kGreen);
    EXPECT_EQ(shot.at(70, 70), screen::kDesktopColor);
    DestroyWindow(w);
}

TEST_F(Painting, MovingAChildRepaintsWhatItUncovered) {
    Recorder& parent = recorder();
    Recorder& child = recorder();
    parent.fill = kBlue;
    child.fill = kRed;
    HWND p = make(parent, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 200, 200});
    HWND c = make(child, WS_CHILD | WS_VISIBLE, {10, 10, 50, 50}, p);
    driver.run_until_idle();
    MoveWindow(c, 100, 100, 40, 40, TRUE);
    auto shot = driver.screen();
    EXPECT_EQ(shot.at(20, 20), kBlue);
    EXPECT_EQ(shot.at(110, 110), kRed);
    ShowWindow(c, SW_HIDE);
    shot = driver.screen();
    EXPECT_EQ(shot.at(110, 110), kBlue);
}

TEST_F(Painting, CaptionAndBorderLeaveASmallerClientArea) {
    Recorder& r = recorder();
    HWND w = make(r, WS_POPUP | WS_CAPTION | WS_VISIBLE, {0, 0, 100, 100});
    RECT client, window;
    GetClientRect(w, &client);
    GetWindowRect(w, &window);
    EXPECT_EQ(client.right, 98);
    EXPECT_EQ(client.bottom, 98 - GetSystemMetrics(SM_CYCAPTION));
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    EXPECT_EQ(origin.x, 1);
    EXPECT_EQ(origin.y, 1 + GetSystemMetrics(SM_CYCAPTION));
    auto shot = driver.screen();
    EXPECT_EQ(shot.at(0, 0), RGB(0, 0, 0)) << "the border";
    EXPECT_EQ(r.count(WM_NCPAINT), 1);
}

TEST_F(Painting, ScreenDcDrawsOnTheScreenAndReportsItsSize) {
    HDC screen_dc = GetDC(nullptr);
    ASSERT_NE(screen_dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(screen_dc, HORZRES), 240);
    EXPECT_EQ(GetDeviceCaps(screen_dc, VERTRES), 320);
    EXPECT_EQ(ReleaseDC(nullptr, screen_dc), 1);
    EXPECT_EQ(ReleaseDC(nullptr, screen_dc), 0) << "released twice";
}

// A top-level window larger than any surface the platform can back (a skin may ask for 32767 by
// 32767): as on a handheld, where such a window is cut to the screen, what of it lies on the
// screen is painted and shown, wherever it is moved.
TEST_F(Painting, AWindowTooLargeToBackPaintsWhatLiesOnTheScreen) {
    Recorder& r = recorder();
    r.fill = kBlue;
    HWND w = make(r, WS_POPUP | WS_VISIBLE, {0, 0, 32767, 32767});
    ASSERT_NE(w, nullptr);
    auto count = [](const testing::ScreenShot& shot, COLORREF color) {
        return std::count(shot.pixels.begin(), shot.pixels.end(), color);
    };
    auto shot = driver.screen();
    EXPECT_EQ(count(shot, kBlue), 240 * 320);
    // Moved so that a part far from its first corner is on the screen: that part is painted,
    // and drawing there shows at the matching place on the screen.
    MoveWindow(w, -16000, -16000, 32767, 32767, TRUE);
    RECT placed{};
    GetWindowRect(w, &placed);
    EXPECT_EQ(placed.left, -16000);
    EXPECT_EQ(placed.right - placed.left, 32767);
    UpdateWindow(w);
    HDC dc = GetDC(w);
    RECT some{16000, 16000, 16100, 16100};
    FillRect(dc, &some, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(w, dc);
    shot = driver.screen();
    EXPECT_EQ(shot.at(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(shot.at(99, 99), RGB(0, 0, 0));
    EXPECT_EQ(shot.at(100, 100), kBlue);
    EXPECT_EQ(count(shot, kBlue), 240 * 320 - 100 * 100);
    // Moved to cover only part of the screen: the desktop shows beside it, the window is
    // painted again where it now lies.
    MoveWindow(w, 100, 150, 32767, 32767, TRUE);
    shot = driver.screen();
    EXPECT_EQ(shot.at(99, 200), screen::kDesktopColor);
    EXPECT_EQ(shot.at(200, 149), screen::kDesktopColor);
    EXPECT_EQ(count(shot, kBlue), 140 * 170);
    // The screen turned: the part of the window on the wider screen is painted.
    screen::set_orientation(screen::Orientation::landscape);
    shot = driver.screen();
    ASSERT_EQ(shot.width, 320);
    EXPECT_EQ(count(shot, kBlue), 220 * 90);
    DestroyWindow(w);
}

} // namespace
} // namespace handheld::user::test
