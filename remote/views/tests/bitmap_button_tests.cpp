// The bitmap buttons, the control helpers and the painted titles, on real windows driven through
// the test driver.
#include <algorithm>
#include <atomic>
#include <memory>

#include "platform/controls/notifications.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"
#include "platform/testing/driver.h"
#include "remote/views/base_dialog.h"
#include "remote/views/base_property_page.h"
#include "remote/views/bitmap_buttons.h"
#include "remote/views/bitmap_rotation.h"
#include "remote/views/control_helpers.h"
#include "remote/views/dib_surface.h"
#include "window_base_fixture.h"

namespace {

// Title ink: smoothed text leaves few pixels of the pure colour, so any strongly blue pixel counts.
bool IsTitleBlue(COLORREF c) {
    return GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) >= 200;
}

using handheld::screen::Orientation;
using handheld::testing::Driver;
using views_test::MakeBitmap;
using views_test::Pixels;
using views_test::TurnScreen;
using BitmapButtonTest = views_test::WindowBaseTest;

constexpr COLORREF kFaceA = RGB(200, 0, 0);

struct Host {
    Host() {
        window.CreateEx(0, nullptr, L"Host", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr,
                        nullptr);
    }
    CWnd window;
};

// Set A is red in every state, set B blue.
char FaceShown(Driver& driver, int x, int y) {
    COLORREF c = driver.screen().at(x, y);
    return GetRValue(c) > GetBValue(c) ? 'A' : 'B';
}

TEST_F(BitmapButtonTest, AToggleButtonSwapsOncePerPressAlsoWhenDraggedOff) {
    const size_t before = handheld::gdi::live_object_count();
    {
        Driver driver;
        Host host;
        CToggleBitmapButton toggle;
        ASSERT_TRUE(toggle.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 40, 40),
                                  &host.window, 1));
        ASSERT_TRUE(toggle.LoadBitmaps(301, 302, 303, 304, 305, 306, 307, 308));
        toggle.SizeToContent();
        toggle.Invalidate();
        EXPECT_EQ(FaceShown(driver, 12, 11), 'A');
        EXPECT_FALSE(toggle.GetSetShown());

        driver.tap(12, 11);
        EXPECT_TRUE(toggle.GetSetShown());
        EXPECT_EQ(FaceShown(driver, 12, 11), 'B');
        toggle.Invalidate(); // a redraw without a press changes nothing
        EXPECT_EQ(FaceShown(driver, 12, 11), 'B');

        driver.stylus_down(12, 11);
        driver.stylus_move(100, 100);
        EXPECT_FALSE(toggle.GetSetShown()); // shown the moment the stylus leaves
        driver.stylus_up(100, 100);
        EXPECT_FALSE(toggle.GetSetShown());
        EXPECT_EQ(FaceShown(driver, 12, 11), 'A');

        toggle.SetState(TRUE);
        EXPECT_EQ(FaceShown(driver, 12, 11), 'B');
        // Loading again replaces all eight faces and shows set A.
        ASSERT_TRUE(toggle.LoadBitmaps(301, 302, 303, 304, 305, 306, 307, 308));
        EXPECT_FALSE(toggle.GetSetShown());
    }
    // The slots only borrowed the faces: every face was deleted exactly once.
    EXPECT_EQ(handheld::gdi::live_object_count(), before);
}

// A disabled button shows its disabled face; without one, its normal face as it is: the view's
// mode indicator is a disabled button that must read as clearly as the others.
TEST_F(BitmapButtonTest, ADisabledButtonShowsItsDisabledFaceOrElseItsNormalFace) {
    Driver driver;
    Host host;
    constexpr DWORD kDisabled = WS_CHILD | WS_VISIBLE | WS_DISABLED | BS_OWNERDRAW;
    CPlainBitmapButton plain;
    ASSERT_TRUE(plain.Create(L"", kDisabled, CRect(10, 10, 40, 40), &host.window, 1));
    ASSERT_TRUE(plain.LoadBitmaps(301));
    plain.SizeToContent();
    plain.Invalidate();
    EXPECT_EQ(driver.screen().at(12, 11), kFaceA);

    CPlainBitmapButton withFace;
    ASSERT_TRUE(withFace.Create(L"", kDisabled, CRect(60, 10, 90, 40), &host.window, 2));
    ASSERT_TRUE(withFace.LoadBitmaps(301, 0, 0, 305));
    withFace.SizeToContent();
    withFace.Invalidate();
    EXPECT_EQ(FaceShown(driver, 62, 11), 'B');
}

TEST_F(BitmapButtonTest, APlainBitmapButtonTurnsNoHeldStylusIntoAGesture) {
    Driver driver;
    Host host;
    CPlainBitmapButton button;
    ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 20, 20),
                              &host.window, 7));
    for (UINT code : {NM_RECOGNIZEGESTURE, static_cast<UINT>(-50)}) {
        NMHDR header{button.m_hWnd, 7, code};
        EXPECT_EQ(host.window.SendMessage(WM_NOTIFY, 7, reinterpret_cast<LPARAM>(&header)), 1);
    }
}

// Draws the caption button as its parent would, into a surface of the button's size.
Pixels DrawButton(CRotatedCaptionButton& button, int width, int height) {
    CDibSurface surface;
    surface.Create(nullptr, width, height);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.hwndItem = button.m_hWnd;
    item.hDC = surface.GetDC();
    item.rcItem = {0, 0, width, height};
    SetTextColor(surface.GetDC(), 0);
    button.DrawItem(&item);
    Pixels pixels{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const BYTE* p = surface.PixelAt(x, y);
            pixels.at.push_back(RGB(p[2], p[1], p[0]));
        }
    return pixels;
}

TEST_F(BitmapButtonTest, InLandscapeTheCaptionReadsFromBottomToTopOverAnUnchangedFace) {
    Host host;
    TurnScreen(Orientation::landscape);
    CRotatedCaptionButton button;
    ASSERT_TRUE(button.CWnd::Create(L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                                    CRect(0, 0, 10, 10), &host.window, 3));
    CBitmap face;
    MakeBitmap(face, Pixels{40, 24, std::vector<COLORREF>(40 * 24, kFaceA)});
    button.m_bitmap.Attach(face.Detach());
    button.CreateLandscape(); // as when it was created with its faces loaded
    CRect rect;
    button.GetClientRect(&rect);
    ASSERT_EQ(rect.Width(), 24);
    ASSERT_EQ(rect.Height(), 40);

    const Pixels plain = DrawButton(button, 24, 40);
    EXPECT_TRUE(
        std::all_of(plain.at.begin(), plain.at.end(), [](COLORREF c) { return c == kFaceA; }));
    button.SetCaption(L"T");
    const Pixels captioned = DrawButton(button, 24, 40);
    // Only the caption's own pixels differ from the face.
    int textPixels = 0;
    int columnCount[24] = {};
    int rowCount[40] = {};
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 24; ++x)
            if (captioned.pixel(x, y) != kFaceA) {
                ++textPixels;
                ++columnCount[x];
                ++rowCount[y];
            }
    ASSERT_GT(textPixels, 4);
    // A "T" turned counter-clockwise: its bar is a column left of its stem, which is a row.
    const int bar = static_cast<int>(std::max_element(columnCount, columnCount + 24) - columnCount);
    const int stem = static_cast<int>(std::max_element(rowCount, rowCount + 40) - rowCount);
    int stemRight = 0;
    for (int x = 0; x < 24; ++x)
        if (captioned.pixel(x, stem) != kFaceA)
            stemRight = x;
    EXPECT_LT(bar, stemRight - 2) << "the caption reads from top to bottom";

    TurnScreen(Orientation::portrait); // the registry turns the faces back
    button.GetClientRect(&rect);
    EXPECT_EQ(rect.Width(), 40);
    EXPECT_EQ(rect.Height(), 24);
}

TEST_F(BitmapButtonTest, OnlyBoldControlFontsGetANormalCopy) {
    Driver driver;
    Host host;
    struct Case {
        LONG weight;
        LONG expected;
    } cases[] = {{FW_BOLD, 0}, {FW_NORMAL, FW_NORMAL}, {0, 0}};
    for (const Case& c : cases) {
        CFont font;
        font.CreateFont(13, 0, 0, 0, c.weight, 0, 0, 0, 0, 0, 0, 0, 0, L"Tahoma");
        CButton control;
        control.Create(L"OK", WS_CHILD, CRect(0, 0, 20, 20), &host.window, 9);
        control.SetFont(&font);
        CControlFonts fonts;
        MakeControlFontNormal(&control, fonts);
        EXPECT_EQ(fonts.size(), c.weight == FW_BOLD ? 1u : 0u) << c.weight;
        LOGFONTW now{};
        GetObjectW(reinterpret_cast<HGDIOBJ>(control.SendMessage(WM_GETFONT)), sizeof now, &now);
        EXPECT_EQ(now.lfWeight, c.expected) << c.weight;
        control.DestroyWindow();
    }
    CControlFonts fonts;
    MakeControlFontNormal(nullptr, fonts);
    EXPECT_TRUE(fonts.empty());
}

TEST_F(BitmapButtonTest, ScrollStylesAreRemoved) {
    Host host;
    CWnd list;
    list.CreateEx(0, L"LISTBOX", L"", WS_CHILD | WS_VSCROLL | WS_HSCROLL | WS_BORDER, 0, 0, 50, 50,
                  host.window.m_hWnd, nullptr);
    RemoveScrollStyles(&list);
    EXPECT_EQ(list.GetStyle() & (WS_VSCROLL | WS_HSCROLL), 0u);
    EXPECT_NE(list.GetStyle() & WS_BORDER, 0u);
    RemoveScrollStyles(nullptr);
}

// A dialog paints its title only when it has one.
TEST_F(BitmapButtonTest, ADialogPaintsItsTitleLineOnlyWithATitle) {
    for (bool titled : {true, false}) {
        Driver driver;
        std::atomic<HWND> shown{nullptr};
        driver.start([titled, &shown] {
            struct Dialog : CBaseDialog {
                using CBaseDialog::CBaseDialog;
                std::atomic<HWND>* shown = nullptr;
                BOOL OnInitDialog() override {
                    *shown = m_hWnd;
                    return CBaseDialog::OnInitDialog();
                }
            } dialog(titled ? CString(L"Devices") : CString());
            dialog.shown = &shown;
            dialog.InitTemplate(nullptr);
            return static_cast<int>(dialog.DoModal());
        });
        ASSERT_TRUE(driver.run_until([&] { return shown.load() != nullptr; }));
        POINT origin{0, 0};
        ClientToScreen(shown.load(), &origin);
        auto shot = driver.screen();
        int blue = 0;
        for (int y = 5; y < 20; ++y)
            for (int x = 5; x < 100; ++x)
                blue += IsTitleBlue(shot.at(origin.x + x, origin.y + y));
        EXPECT_EQ(blue > 0, titled);
        EXPECT_EQ(shot.at(origin.x + 120, origin.y + 25) == RGB(0, 0, 0), titled);
        driver.press_key(VK_ESCAPE);
        EXPECT_TRUE(driver.wait_for_exit());
    }
}

// A settings page always paints its header, "Settings : " and its caption string.
TEST_F(BitmapButtonTest, ASettingsPagePaintsItsHeader) {
    Driver driver;
    std::atomic<HWND> shown{nullptr};
    driver.start([&] {
        struct Page : CBasePropertyPage {
            using CBasePropertyPage::CBasePropertyPage;
            std::atomic<HWND>* shown = nullptr;
            BOOL OnInitDialog() override {
                *shown = m_hWnd;
                return CBasePropertyPage::OnInitDialog();
            }
        } page(401);
        page.shown = &shown;
        CPropertySheet sheet(L"Settings");
        sheet.AddPage(&page);
        return static_cast<int>(sheet.DoModal());
    });
    ASSERT_TRUE(driver.run_until([&] { return shown.load() != nullptr; }));
    POINT origin{0, 0};
    ClientToScreen(shown.load(), &origin);
    auto shot = driver.screen();
    int rightmostBlue = 0;
    for (int y = 5; y < 20; ++y)
        for (int x = 5; x < 200; ++x)
            if (IsTitleBlue(shot.at(origin.x + x, origin.y + y)))
                rightmostBlue = std::max(rightmostBlue, x);
    // "Settings : Sounds" reaches further than "Settings : " alone would.
    EXPECT_GT(rightmostBlue, 70);
    EXPECT_EQ(shot.at(origin.x + 120, origin.y + 25), RGB(0, 0, 0));
    driver.press_key(VK_ESCAPE);
    EXPECT_TRUE(driver.wait_for_exit());
}

} // namespace
