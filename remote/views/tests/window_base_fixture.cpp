/*
 * Carries pixel tables into and out of GDI bitmaps through a CDibSurface, whose bytes can be
 * reached one by one. The fixture also puts the screen in portrait around each test, because the
 * orientation is kept outside the fixture object.
 */
#include "window_base_fixture.h"

#include "platform/gdi/gdi.h"
#include "remote/views/dib_surface.h"
#include "remote/views/screen_orientation.h"

namespace views_test {

void MakeBitmap(CBitmap& bitmap, const Pixels& pixels) {
    CDibSurface surface;
    surface.Create(nullptr, pixels.width, pixels.height);
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            BYTE* p = surface.PixelAt(x, y);
            COLORREF c = pixels.pixel(x, y);
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    }
    // Frees the object held so far, so that a reused CBitmap can take the new handle.
    bitmap.DeleteObject();
    bitmap.Attach(CreateBitmap(pixels.width, pixels.height, 1, 24, nullptr));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap.m_hObject);
    BitBlt(dc, 0, 0, pixels.width, pixels.height, surface.GetDC(), 0, 0, SRCCOPY);
    // A bitmap can be selected into only one DC at a time, so it is released before callers use
    // it.
    SelectObject(dc, old);
    DeleteDC(dc);
}

Pixels ReadBitmap(CBitmap& bitmap) {
    CDibSurface surface;
    Pixels pixels;
    if (!surface.CreateFromBitmap(nullptr, &bitmap) || surface.IsEmpty())
        return pixels;
    pixels.width = surface.GetWidth();
    pixels.height = surface.GetHeight();
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            const BYTE* p = surface.PixelAt(x, y);
            pixels.at.push_back(RGB(p[2], p[1], p[0]));
        }
    }
    return pixels;
}

Pixels Numbered(int width, int height) {
    Pixels pixels{width, height, {}};
    // Green differs for each i up to 255, so up to 256 pixels no colour repeats: entry 0 is (0,
    // 255, 5), entry 1 is (7, 254, 36).
    for (int i = 0; i < width * height; ++i)
        pixels.at.push_back(RGB(i * 7 % 256, 255 - i, (i * 31 + 5) % 256));
    return pixels;
}

void TurnScreen(handheld::screen::Orientation orientation) {
    handheld::screen::set_orientation(orientation);
    NotifyOrientationChange();
}

WindowBaseTest::WindowBaseTest() {
    TurnScreen(handheld::screen::Orientation::portrait);
}

WindowBaseTest::~WindowBaseTest() {
    TurnScreen(handheld::screen::Orientation::portrait);
}

} // namespace views_test
