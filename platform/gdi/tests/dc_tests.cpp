// Device contexts, objects, bitmaps and failure values.
#include <cstring>
#include <gtest/gtest.h>

#include "pixel_helpers.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/surface_dc.h"
#include "platform/kernel/last_error.h"

using namespace gdi_test;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// Pen, brush and font each have a slot of their own, so selecting the brush leaves the pen alone.
// A new context starts with the stock objects in those slots, and SelectObject returns whatever it
// displaced.
TEST(DeviceContext, SelectObjectReturnsThePreviousObjectOfEachKind) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetObjectType(dc), OBJ_MEMDC);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    HBRUSH brush = CreateSolidBrush(kRed);
    HGDIOBJ old_pen = SelectObject(dc, pen);
    HGDIOBJ old_brush = SelectObject(dc, brush);
    EXPECT_EQ(old_pen, GetStockObject(BLACK_PEN));
    EXPECT_EQ(old_brush, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
    // Getting the test's pen back proves it was still selected, and leaves it free of the context
    // before DeleteObject.
    EXPECT_EQ(SelectObject(dc, old_pen), pen);
    EXPECT_EQ(SelectObject(dc, old_brush), brush);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteDC(dc));
}

// The handle and the object end at different times: a deleted brush stops resolving at once, but
// the context that has it selected can still paint with it. PATCOPY fills with the selected brush,
// so the red pixel shows that it is in use.
TEST(DeviceContext, DeletingASelectedBrushKeepsItWorkingUntilDeselected) {
    DibCanvas canvas(4, 4, 32);
    HBRUSH brush = CreateSolidBrush(kRed);
    HGDIOBJ old = SelectObject(canvas.dc(), brush);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_EQ(GetObjectType(brush), 0u);                   // the handle is gone ...
    EXPECT_TRUE(PatBlt(canvas.dc(), 0, 0, 4, 4, PATCOPY)); // ... the object is not
    EXPECT_EQ(canvas.at(2, 2), kRed);
    SelectObject(canvas.dc(), old);
}

// Counts are compared with a baseline, so objects that exist already do not matter. Three
// creations give before + 3, which also shows that the context's own default bitmap is not
// counted.
TEST(DeviceContext, TheLiveCountFollowsCreationAndDeletionAndAHandleDiesOnce) {
    const size_t before = handheld::gdi::live_object_count();
    HBRUSH brush = CreateSolidBrush(kRed);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 24, nullptr);
    EXPECT_EQ(handheld::gdi::live_object_count(), before + 3);
    GetStockObject(WHITE_PEN); // stock objects are not counted
    EXPECT_EQ(handheld::gdi::live_object_count(), before + 3);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(handheld::gdi::live_object_count(), before);
    // Clearing the last error makes sure the code read below comes from the second deletion of the
    // brush.
    SetLastError(0);
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(DeleteObject(bitmap));
}

// DeleteObject reports success for a stock object yet must leave it alive, since the same handle
// is handed out to every later caller.
TEST(DeviceContext, StockObjectsSurviveDeletion) {
    for (int index : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH,
                      BLACK_PEN, WHITE_PEN, NULL_PEN, SYSTEM_FONT, DEFAULT_GUI_FONT}) {
        HGDIOBJ o = GetStockObject(index);
        ASSERT_NE(o, nullptr) << index;
        EXPECT_TRUE(DeleteObject(o));
        EXPECT_NE(GetObjectType(o), 0u) << index;
    }
    EXPECT_EQ(GetStockObject(HOLLOW_BRUSH), GetStockObject(NULL_BRUSH));
    LOGBRUSH lb{};
    // GetObject returns the number of bytes it filled in, so comparing with the structure size
    // checks that the whole LOGBRUSH arrived.
    EXPECT_EQ(GetObject(GetStockObject(LTGRAY_BRUSH), sizeof lb, &lb), int(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(192, 192, 192));
    LOGPEN lp{};
    EXPECT_EQ(GetObject(GetStockObject(NULL_PEN), sizeof lp, &lp), int(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, PS_NULL);
}

TEST(DeviceContext, SystemColoursAndTheirBrushes) {
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), kWhite);
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), kBlack);
    // The flag only marks the value as a colour index; it has to be stripped before the lookup, so
    // both calls give the same colour.
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE | SYS_COLOR_INDEX_FLAG), GetSysColor(COLOR_BTNFACE));
    DibCanvas canvas(2, 2, 24);
    RECT r{0, 0, 2, 2};
    FillRect(canvas.dc(), &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    EXPECT_EQ(canvas.at(0, 0), GetSysColor(COLOR_HIGHLIGHT));
    // A class background given as a colour index plus one.
    FillRect(canvas.dc(), &r, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1)));
    // The added one keeps colour index 0 apart from a null brush. FillRect has to take it off
    // again, or the pixel would show the colour after COLOR_BTNFACE.
    EXPECT_EQ(canvas.at(1, 1), GetSysColor(COLOR_BTNFACE));
}

// A memory context answers with the screen's measures, not with those of its selected bitmap. The
// screen size is shared state, and contexts that exist already follow a change to it.
TEST(DeviceContext, CapabilitiesDescribeTheScreenInEveryContext) {
    HDC mem = CreateCompatibleDC(nullptr);
    HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(screen, nullptr);
    for (HDC dc : {mem, screen}) {
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 240);
        EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 320);
        EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
        EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    }
    // Both contexts were created at 240 by 320, so the new values show that the size is not frozen
    // at creation.
    ASSERT_TRUE(handheld::gdi::set_screen_size(320, 240));
    EXPECT_EQ(GetDeviceCaps(mem, HORZRES), 320);
    EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 240);
    RECT box;
    EXPECT_EQ(GetClipBox(screen, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 320);
    // The size outlives this test, so it is put back; otherwise later tests in the same process
    // would start with a 320 by 240 screen.
    ASSERT_TRUE(handheld::gdi::set_screen_size(240, 320));
    DeleteDC(screen);
    DeleteDC(mem);
    EXPECT_EQ(CreateDCW(L"PRINTER", nullptr, nullptr, nullptr), nullptr);
}

// The failure value differs by call: null, FALSE, 0, CLR_INVALID or ERROR. The last error is the
// same for all of them, which is why one helper can check it.
TEST(DeviceContext, InvalidHandlesFailWithTheDocumentedValues) {
    HDC bogus = reinterpret_cast<HDC>(static_cast<uintptr_t>(0x12345678));
    RECT r{0, 0, 1, 1};
    // The failing call is evaluated as the argument, before the body runs, so GetLastError here
    // reads what that call left behind.
    auto expect_invalid = [](bool failed, const char* what) {
        EXPECT_TRUE(failed) << what;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE) << what;
    };
    SetLastError(0);
    expect_invalid(SelectObject(bogus, GetStockObject(BLACK_PEN)) == nullptr, "SelectObject");
    // BLACKNESS needs no source, so the null source context is legal and only the destination can
    // be at fault.
    expect_invalid(!BitBlt(bogus, 0, 0, 1, 1, nullptr, 0, 0, BLACKNESS), "BitBlt");
    expect_invalid(GetPixel(bogus, 0, 0) == CLR_INVALID, "GetPixel");
    expect_invalid(SetTextColor(bogus, 0) == CLR_INVALID, "SetTextColor");
    expect_invalid(SetBkMode(bogus, OPAQUE) == 0, "SetBkMode");
    expect_invalid(DrawTextW(bogus, L"x", 1, &r, 0) == 0, "DrawTextW");
    expect_invalid(!LineTo(bogus, 1, 1), "LineTo");
    expect_invalid(!DeleteDC(bogus), "DeleteDC");
    expect_invalid(GetDeviceCaps(bogus, HORZRES) == 0, "GetDeviceCaps");
    expect_invalid(!DeleteObject(reinterpret_cast<HGDIOBJ>(0x40)), "DeleteObject");
    expect_invalid(GetObject(nullptr, 0, nullptr) == 0, "GetObject");
    expect_invalid(CombineRgn(nullptr, nullptr, nullptr, RGN_OR) == ERROR, "CombineRgn");
    HDC dc = CreateCompatibleDC(nullptr);
    // The context is real here, so the failure has to come from the brush. The value lies far
    // above the small colour index plus one that FillRect also accepts as a brush.
    expect_invalid(!FillRect(dc, &r, reinterpret_cast<HBRUSH>(0x7777777)), "FillRect brush");
    expect_invalid(SelectObject(dc, reinterpret_cast<HGDIOBJ>(0x7777777)) == nullptr,
                   "SelectObject object");
    // A deleted context is as invalid as one that never was.
    DeleteDC(dc);
    expect_invalid(!Rectangle(dc, 0, 0, 2, 2), "Rectangle after DeleteDC");
}

// Saved states form a stack. A negative argument counts back from the newest state, while a
// positive one names a level and drops everything above it. Here the stack grows to 2, -1 brings
// it down to 1, and restoring level 1 empties it.
TEST(DeviceContext, SaveAndRestoreBringBackAttributesAndObjects) {
    DibCanvas canvas(4, 4, 32);
    HDC dc = canvas.dc();
    SetTextColor(dc, kRed);
    int level = SaveDC(dc);
    EXPECT_EQ(level, 1);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    SelectObject(dc, pen);
    SetTextColor(dc, kWhite);
    SetBkMode(dc, TRANSPARENT);
    IntersectClipRect(dc, 0, 0, 1, 1);
    EXPECT_EQ(SaveDC(dc), 2);
    EXPECT_TRUE(RestoreDC(dc, -1));
    // The second save was taken after the colour became white, so undoing it still gives white;
    // only level 1 holds red.
    EXPECT_EQ(GetTextColor(dc), kWhite);
    EXPECT_TRUE(RestoreDC(dc, level));
    EXPECT_EQ(GetTextColor(dc), kRed);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    RECT box;
    GetClipBox(dc, &box);
    // The clip was cut to a single pixel after the first save, so a right edge of 4 shows that the
    // clip region is restored along with the attributes.
    EXPECT_EQ(box.right, 4);
    EXPECT_FALSE(RestoreDC(dc, 1)); // nothing left to restore
    // Restoring level 1 put the stock pen back, so the pen is no longer selected when it is
    // deleted.
    DeleteObject(pen);
}

TEST(Bitmaps, DibSectionBitsAreTheBitmapsPixels) {
    for (bool top_down : {true, false}) {
        DibCanvas canvas(5, 3, 24, top_down);
        DIBSECTION ds{};
        ASSERT_EQ(GetObject(canvas.bitmap(), sizeof ds, &ds), int(sizeof ds));
        EXPECT_EQ(ds.dsBm.bmBits, canvas.bits());
        EXPECT_EQ(ds.dsBm.bmWidth, 5);
        EXPECT_EQ(ds.dsBm.bmHeight, 3);
        EXPECT_EQ(ds.dsBm.bmWidthBytes, 16); // 15 bytes padded to 4
        EXPECT_EQ(ds.dsBm.bmBitsPixel, 24);
        // The header keeps the sign that tells the row order, while bmHeight above is 3 in both
        // cases.
        EXPECT_EQ(ds.dsBmih.biHeight, top_down ? -3 : 3);
        // Writing the memory shows in GetPixel: first row in memory is the top or the bottom.
        auto* bytes = static_cast<uint8_t*>(canvas.bits());
        bytes[0] = 0x10; // blue
        bytes[1] = 0x20; // green
        bytes[2] = 0x30; // red
        // Memory holds blue, green, red, whereas RGB takes red first. In a bottom-up section of
        // three rows, byte 0 belongs to the lowest row, y = 2.
        EXPECT_EQ(canvas.at(0, top_down ? 0 : 2), RGB(0x30, 0x20, 0x10));
        SetPixel(canvas.dc(), 4, top_down ? 0 : 2, RGB(1, 2, 3));
        // Pixel 4 starts at byte 4 * 3 = 12 of the row, so blue (3) lands in byte 12 and red (1)
        // in byte 14.
        EXPECT_EQ(bytes[12], 3);
        EXPECT_EQ(bytes[14], 1);
    }
}

TEST(Bitmaps, DeviceBitmapsHaveWordAlignedRowsAndTakeThemFromCreateBitmap) {
    // Three 24-bit pixels in rows of 10 bytes (9 rounded up to even), two rows.
    const uint8_t rows[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0};
    HBITMAP b = CreateBitmap(3, 2, 1, 24, rows);
    ASSERT_NE(b, nullptr);
    BITMAP bm{};
    ASSERT_EQ(GetObject(b, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidthBytes, 10);
    EXPECT_EQ(bm.bmBitsPixel, 24);
    EXPECT_EQ(bm.bmPlanes, 1);
    // Unlike a DIB section, a device bitmap gives out no pointer to its pixels.
    EXPECT_EQ(bm.bmBits, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, b);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(3, 2, 1));
    // Row 1 starts at byte 10 and pixel 2 lies 6 bytes further, so bytes 16 to 18 are read: blue
    // 16, green 17, red 18. Ignoring the padding byte would shift every row after the first.
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(18, 17, 16));
    // The bitmap is still selected, so the context goes first and the bitmap is free when it is
    // deleted.
    DeleteDC(dc);
    DeleteObject(b);
    EXPECT_EQ(CreateBitmap(3, 2, 1, 3, nullptr), nullptr);
}

// The new bitmap takes its depth from the bitmap selected in a memory context, or from the screen
// for a screen context. The same memory context therefore yields 1 bit at first and 32 bits once
// the colour bitmap is selected.
TEST(Bitmaps, CompatibleBitmapsFollowTheContext) {
    HDC mem = CreateCompatibleDC(nullptr);
    BITMAP bm{};
    HBITMAP mono = CreateCompatibleBitmap(mem, 8, 8); // the memory DC still has its 1x1 bitmap
    GetObject(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
    HBITMAP colour = CreateCompatibleBitmap(screen, 8, 8);
    GetObject(colour, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    SelectObject(mem, colour);
    HBITMAP again = CreateCompatibleBitmap(mem, 2, 2);
    GetObject(again, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    // A bitmap sits in one memory context at a time.
    HDC other = CreateCompatibleDC(nullptr);
    // The bitmap is still selected in mem, so the second context must refuse it.
    EXPECT_EQ(SelectObject(other, colour), nullptr);
    for (HGDIOBJ o : {HGDIOBJ(mono), HGDIOBJ(again)})
        DeleteObject(o);
    DeleteDC(other);
    DeleteDC(mem);
    DeleteDC(screen);
    // This one is deleted last because it stayed selected in mem until that context was gone.
    DeleteObject(colour);
}

// Each case has its own reason to fail: an empty side, an unknown depth, a second plane, an
// unsupported compression, a size too large, or a negative width. 100000 by 100000 at 4 bytes is
// 40,000,000,000 bytes, which does not fit in 32 bits. Only the height may be negative, to mark
// top-down rows.
TEST(Bitmaps, BadDibHeadersAreRefusedCleanly) {
    struct Case {
        LONG width, height;
        WORD planes, bpp;
        DWORD compression;
    };
    const Case cases[] = {
        {0, 4, 1, 24, BI_RGB},
        {4, 0, 1, 24, BI_RGB},
        {4, 4, 1, 3, BI_RGB},
        {4, 4, 2, 24, BI_RGB},
        {4, 4, 1, 8, BI_RLE8},
        {4, 4, 1, 24, BI_BITFIELDS},
        {100000, 100000, 1, 32, BI_RGB},
        {0x7FFFFFFF, 1, 1, 32, BI_RGB},
        {-4, 4, 1, 24, BI_RGB},
    };
    for (const Case& c : cases) {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER),
                          c.width,
                          c.height,
                          c.planes,
                          c.bpp,
                          c.compression,
                          0,
                          0,
                          0,
                          0,
                          0};
        // A non-null start value makes the check below meaningful: the failing call itself has to
        // clear the pointer.
        void* bits = reinterpret_cast<void*>(1);
        EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr)
            << c.width << "x" << c.height << " bpp " << c.bpp;
        EXPECT_EQ(bits, nullptr);
    }
    EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
}

// The pixel stores an index, so replacing entry 255 turns it from white to red without another
// drawing call.
TEST(Bitmaps, ColourTablesOfIndexedSections) {
    DibCanvas canvas(4, 1, 8);
    SetPixel(canvas.dc(), 0, 0, RGB(255, 255, 255));
    EXPECT_EQ(static_cast<uint8_t*>(canvas.bits())[0], 255); // nearest grey entry
    // RGBQUAD lists blue, green, red and a reserved byte, so the third value is red.
    RGBQUAD red{0, 0, 255, 0};
    EXPECT_EQ(SetDIBColorTable(canvas.dc(), 255, 1, &red), 1u);
    EXPECT_EQ(canvas.at(0, 0), RGB(255, 0, 0));
    RGBQUAD got[2];
    // The table has 256 entries, so a request for four from 254 is cut to entries 254 and 255,
    // which is all that got has room for.
    EXPECT_EQ(GetDIBColorTable(canvas.dc(), 254, 4, got), 2u);
    EXPECT_EQ(got[1].rgbRed, 255);
    EXPECT_EQ(SetDIBColorTable(canvas.dc(), 300, 1, &red), 0u);
}

// The visible region is given in surface coordinates, while drawing calls use coordinates relative
// to the origin. The fill is larger than the surface on all sides, so only the region decides
// which pixels turn red.
TEST(SurfaceContext, DrawsAtItsOriginInsideItsVisibleRegion) {
    using namespace handheld::gdi;
    Surface::Format f;
    f.width = 10;
    f.height = 10;
    auto surface = Surface::create(f);
    // The window's client area starts at (2, 3); a sibling covers x >= 6.
    Region visible(RECT{2, 3, 6, 10});
    HDC dc = create_surface_dc(surface, {2, 3}, visible);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetObjectType(dc), OBJ_DC);
    uint64_t before = surface->changes();
    HBRUSH red = CreateSolidBrush(kRed);
    RECT all{-5, -5, 20, 20};
    FillRect(dc, &all, red);
    EXPECT_GT(surface->changes(), before);
    int painted = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            // The region's bottom edge equals the surface height, so y needs only its lower bound
            // here.
            bool inside = x >= 2 && x < 6 && y >= 3;
            EXPECT_EQ(surface->color_at(x, y) == kRed, inside) << x << "," << y;
            painted += inside;
        }
    // Four columns (2 to 5) times seven rows (3 to 9).
    EXPECT_EQ(painted, 28);
    EXPECT_EQ(GetPixel(dc, 0, 0), kRed);
    EXPECT_EQ(GetPixel(dc, 4, 0), CLR_INVALID); // covered by the sibling
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    // The box comes back in the context's coordinates: x from 2 - 2 = 0 to 6 - 2 = 4, and the
    // bottom at 10 - 3 = 7.
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 4);
    EXPECT_EQ(box.bottom, 7);
    // The window moves: the same context follows.
    ASSERT_TRUE(set_surface_dc_area(dc, {0, 0}, std::nullopt));
    // With the origin at (0, 0) and no region given, this reads the surface's own corner, which
    // the fill never reached. With the old origin it would have been (11, 12), outside the
    // surface.
    EXPECT_EQ(GetPixel(dc, 9, 9), kBlack);
    DeleteObject(red);
    DeleteDC(dc);
}

} // namespace
