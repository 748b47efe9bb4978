// Quarter turns of bitmaps and areas, the 24-bit surface and the drawing guards.
#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"
#include "remote/views/bitmap_rotation.h"
#include "remote/views/dib_surface.h"
#include "remote/views/gdi_guards.h"
#include "window_base_fixture.h"

namespace {

using views_test::MakeBitmap;
using views_test::Numbered;
using views_test::Pixels;
using views_test::ReadBitmap;
using BitmapRotationTest = views_test::WindowBaseTest;

TEST(RowPadding, RowsOf24BitPixelsEndOnAFourByteBoundary) {
    struct Case {
        // Padding equals the width modulo four, because 3 * width + padding must divide by four. A
        // width of 5 gives 15 bytes of pixels and 1 of padding, 16 in all; a width of 0 gives an
        // empty row.
        int width, padding, row;
    } cases[] = {{4, 0, 12}, {1, 1, 4}, {2, 2, 8}, {3, 3, 12}, {5, 1, 16}, {0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(RowPadding24(c.width), c.padding) << c.width;
        EXPECT_EQ(c.width * 3 + RowPadding24(c.width), c.row) << c.width;
    }
    EXPECT_EQ(RoundUpToEven(6), 6);
    EXPECT_EQ(RoundUpToEven(7), 8);
}

// The source is 3 wide and 2 high, so width and height must swap. Clockwise, turned (0, 0) comes
// from source (0, 1), the bottom of the left column; counter-clockwise it comes from source (2,
// 0), the top of the right one.
TEST_F(BitmapRotationTest, AQuarterTurnMovesEveryPixelToItsTurnedPlace) {
    const Pixels source = Numbered(3, 2);
    for (int direction : {kTurnClockwise, kTurnCounterClockwise}) {
        CBitmap bitmap;
        MakeBitmap(bitmap, source);
        RotateBitmap90Depth(&bitmap, 24, direction);
        const Pixels turned = ReadBitmap(bitmap);
        // The size is asserted, not just expected, because the loops below read pixels by the
        // turned size.
        ASSERT_EQ(turned.width, 2);
        ASSERT_EQ(turned.height, 3);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 2; ++x) {
                // Clockwise the left column becomes the top row; counter-clockwise the right one.
                COLORREF expected =
                    direction == kTurnClockwise ? source.pixel(y, 1 - x) : source.pixel(2 - y, x);
                EXPECT_EQ(turned.pixel(x, y), expected) << direction << " " << x << "," << y;
            }
        }
    }
}

TEST_F(BitmapRotationTest, TurningThereAndBackKeepsEveryPixel) {
    // Both the source and the turned widths matter for row padding. These sizes have rows with 1,
    // 3, 1 and 3 bytes of padding, which become 3, 1, 1 and 0 after the turn.
    for (auto [width, height] :
         {std::pair{5, 3}, std::pair{3, 1}, std::pair{1, 1}, std::pair{7, 4}}) {
        const Pixels source = Numbered(width, height);
        CBitmap bitmap;
        MakeBitmap(bitmap, source);
        RotateBitmap90(&bitmap, kTurnClockwise);
        Pixels turned = ReadBitmap(bitmap);
        EXPECT_EQ(turned.width, height);
        EXPECT_EQ(turned.height, width);
        // The turn made by one function is undone by the other, so the two must agree on direction
        // and pixel layout.
        RotateBitmap90Depth(&bitmap, 24, kTurnCounterClockwise);
        EXPECT_EQ(ReadBitmap(bitmap), source) << width << "x" << height;
        // The opposite order starts from the bitmap that has already been turned twice, so an
        // error left by the first pair would show here too.
        RotateBitmap90(&bitmap, kTurnCounterClockwise);
        RotateBitmap90(&bitmap, kTurnClockwise);
        EXPECT_EQ(ReadBitmap(bitmap), source) << width << "x" << height;
    }
}

// Covers both kinds of nothing: a null pointer and a CBitmap that has no handle. Neither may
// create a drawing object, and releasing a surface that was never filled must do no harm.
TEST_F(BitmapRotationTest, NothingToTurnIsLeftAlone) {
    const size_t before = handheld::gdi::live_object_count();
    RotateBitmap90(nullptr, kTurnClockwise);
    CBitmap empty;
    RotateBitmap90(&empty, kTurnClockwise);
    EXPECT_EQ(empty.m_hObject, nullptr);
    CDibSurface surface;
    EXPECT_FALSE(surface.CreateFromBitmap(nullptr, &empty));
    EXPECT_TRUE(surface.IsEmpty());
    surface.Release();
    EXPECT_EQ(handheld::gdi::live_object_count(), before);
}

TEST_F(BitmapRotationTest, RotatedCopiesTurnAnAreaEachWayAndBack) {
    const Pixels source = Numbered(3, 2);
    CBitmap bitmap;
    MakeBitmap(bitmap, source);
    CDibSurface from, turned, back;
    from.CreateFromBitmap(nullptr, &bitmap);
    turned.Create(nullptr, 2, 3);
    back.Create(nullptr, 3, 2);
    // The size passed is that of the destination, 2 by 3, not that of the 3 by 2 source area. This
    // copy must match a counter-clockwise RotateBitmap90 of the same pixels.
    RotatedBlt(turned.GetCDC(), 0, 0, 2, 3, from.GetCDC(), 0, 0, SRCCOPY);
    CBitmap expected;
    MakeBitmap(expected, source);
    RotateBitmap90(&expected, kTurnCounterClockwise);
    const Pixels ccw = ReadBitmap(expected);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) {
            // Surface bytes lie in the order blue, green, red, so red is p[2].
            const BYTE* p = turned.PixelAt(x, y);
            EXPECT_EQ(RGB(p[2], p[1], p[0]), ccw.pixel(x, y)) << x << "," << y;
        }
    RotatedBltClockwise(back.GetCDC(), 0, 0, 3, 2, turned.GetCDC(), 0, 0, SRCCOPY);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const BYTE* p = back.PixelAt(x, y);
            EXPECT_EQ(RGB(p[2], p[1], p[0]), source.pixel(x, y)) << x << "," << y;
        }
}

TEST_F(BitmapRotationTest, SurfacesAndBitmapsLeaveNoDrawingObjectBehind) {
    // The count is taken before the inner scope and compared after it, when the destructors of the
    // bitmap and the surface have run.
    const size_t before = handheld::gdi::live_object_count();
    {
        CBitmap bitmap;
        MakeBitmap(bitmap, Numbered(9, 5));
        CDibSurface surface;
        ASSERT_TRUE(surface.CreateFromBitmap(nullptr, &bitmap));
        // Nine pixels take 27 bytes, and one byte of padding makes 28.
        EXPECT_EQ(surface.GetRowBytes(), 28);
        RotateBitmap90(&bitmap, kTurnClockwise);
        // The surface already holds a bitmap here, so both this call and Recreate below must let
        // go of the old one, or the final count would rise.
        surface.RecreateFromBitmap(nullptr, &bitmap);
        EXPECT_EQ(surface.GetWidth(), 5);
        EXPECT_EQ(surface.GetHeight(), 9);
        surface.Recreate(nullptr, 4, 4);
        EXPECT_EQ(surface.PixelAt(3, 3)[2], 0); // a new surface is zeroed
    }
    EXPECT_EQ(handheld::gdi::live_object_count(), before);
}

TEST_F(BitmapRotationTest, GuardsPutBackWhatTheyChanged) {
    CDibSurface surface;
    surface.Create(nullptr, 4, 4);
    CDC* dc = surface.GetCDC();
    CFont font;
    font.CreateFont(13, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, L"Tahoma");
    HGDIOBJ oldFont = GetCurrentObject(dc->m_hDC, OBJ_FONT);
    const COLORREF oldText = dc->GetTextColor();
    const COLORREF oldBack = dc->GetBkColor();
    const int oldMode = dc->GetBkMode();
    {
        // The guards need a scope of their own: they restore the old values on leaving it, while
        // the DC and the font still exist. The font must be out of the DC before it is deleted.
        CGdiObjectSelection selection(dc, &font);
        CTextColorSelection text(dc, RGB(1, 2, 3));
        CBkColorSelection back(dc, RGB(4, 5, 6));
        // Picks whichever mode is not current, so the guard makes a real change whatever mode the
        // DC starts in.
        CBkModeSelection mode(dc, oldMode == TRANSPARENT ? OPAQUE : TRANSPARENT);
        EXPECT_EQ(GetCurrentObject(dc->m_hDC, OBJ_FONT), font.m_hObject);
        EXPECT_EQ(dc->GetTextColor(), RGB(1, 2, 3));
        EXPECT_EQ(dc->GetBkColor(), RGB(4, 5, 6));
        EXPECT_NE(dc->GetBkMode(), oldMode);
        CTextColorSelection nothing(nullptr, RGB(9, 9, 9)); // no DC: nothing happens
    }
    EXPECT_EQ(GetCurrentObject(dc->m_hDC, OBJ_FONT), oldFont);
    EXPECT_EQ(dc->GetTextColor(), oldText);
    EXPECT_EQ(dc->GetBkColor(), oldBack);
    EXPECT_EQ(dc->GetBkMode(), oldMode);
}

} // namespace
