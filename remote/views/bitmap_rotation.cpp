/*
 * Turns pictures pixel by pixel through 24-bit surfaces. One worker assembles turned rows into a
 * new bitmap and puts it in the caller's CBitmap; the other copies from a DC, turns the copy and
 * blits it to a second DC. The public functions only choose the depth or the direction. If a
 * surface cannot be created, the bitmap or the destination is left as it was.
 */
#include "remote/views/bitmap_rotation.h"

#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "remote/views/dib_surface.h"

namespace {

void Rotate(CBitmap* bitmap, int depth, int direction) {
    if (!bitmap || !bitmap->m_hObject)
        return;
    BITMAP described{};
    if (!bitmap->GetBitmap(&described))
        return;
    const int width = described.bmWidth;
    const int height = described.bmHeight;
    const int bits = depth ? depth : described.bmBitsPixel;
    const int pixelBytes = bits / 8;
    if (width <= 0 || height <= 0 || pixelBytes <= 0)
        return;
    CDibSurface surface;
    if (!surface.CreateFromBitmap(nullptr, bitmap) || surface.IsEmpty())
        return;
    // The surface holds 3 bytes a pixel; a wider pixel takes only those.
    const int copied = pixelBytes < 3 ? pixelBytes : 3;
    // CreateBitmap expects rows padded to an even number of bytes: a height of 5 at 3 bytes a
    // pixel gives 15, rounded to 16.
    const size_t newRow = static_cast<size_t>(RoundUpToEven(height * pixelBytes));
    std::vector<BYTE> rows(newRow * static_cast<size_t>(width), 0);
    for (int r = 0; r < width; ++r) {
        for (int c = 0; c < height; ++c) {
            // The top left pixel of the result comes from the bottom left corner when turning
            // clockwise, and from the top right corner otherwise.
            const BYTE* from = direction == kTurnClockwise ? surface.PixelAt(r, height - 1 - c)
                                                           : surface.PixelAt(width - 1 - r, c);
            std::memcpy(&rows[r * newRow + static_cast<size_t>(c) * pixelBytes], from, copied);
        }
    }
    HBITMAP turned =
        CreateBitmap(height, width, described.bmPlanes, static_cast<UINT>(bits), rows.data());
    if (!turned)
        return;
    // The old bitmap is deleted only once its successor exists, so a failed creation loses
    // nothing. Attach then needs the object to be empty.
    bitmap->DeleteObject();
    bitmap->Attach(turned);
}

void TurnedBlt(CDC* dest, int x, int y, int width, int height, CDC* source, int sx, int sy,
               DWORD rop, bool clockwise) {
    if (!dest || !source || width <= 0 || height <= 0)
        return;
    CDibSurface turned;
    CDibSurface copy;
    if (!turned.Create(dest, width, height) || !copy.Create(source, height, width))
        return;
    // The copy always starts at the source's origin; sx and sy apply only to the turned picture in
    // the last blit, as does rop.
    BitBlt(copy.GetDC(), 0, 0, height, width, source->m_hDC, 0, 0, SRCCOPY);
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            // The copy's top left pixel lands at the top right for clockwise and at the bottom
            // left for counter-clockwise.
            BYTE* to =
                clockwise ? turned.PixelAt(width - 1 - i, j) : turned.PixelAt(i, height - 1 - j);
            std::memcpy(to, copy.PixelAt(j, i), 3);
        }
    }
    BitBlt(dest->m_hDC, x, y, width, height, turned.GetDC(), sx, sy, rop);
}

} // namespace

void RotateBitmap90(CBitmap* bitmap, int direction) {
    Rotate(bitmap, 0, direction);
}

void RotateBitmap90Depth(CBitmap* bitmap, int depth, int direction) {
    Rotate(bitmap, depth, direction);
}

void RotatedBlt(CDC* dest, int x, int y, int width, int height, CDC* source, int sx, int sy,
                DWORD rop) {
    TurnedBlt(dest, x, y, width, height, source, sx, sy, rop, false);
}

void RotatedBltClockwise(CDC* dest, int x, int y, int width, int height, CDC* source, int sx,
                         int sy, DWORD rop) {
    TurnedBlt(dest, x, y, width, height, source, sx, sy, rop, true);
}
