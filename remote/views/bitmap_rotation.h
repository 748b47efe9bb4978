// Quarter turns of bitmaps drawn for portrait: faces, overlays and caption buttons are turned
// counter-clockwise for landscape and back clockwise for portrait.
#pragma once

#include "platform/classlib/dc.h"

constexpr int kTurnClockwise = 1;
constexpr int kTurnCounterClockwise = 0;

// Turns the bitmap in place a quarter turn: clockwise for direction 1, else counter-clockwise.
// Only 24-bit bitmaps are turned faithfully; a bitmap that cannot be read stays as it is.
void RotateBitmap90(CBitmap* bitmap, int direction);
// The same with the depth given by the caller in place of the bitmap's own.
void RotateBitmap90Depth(CBitmap* bitmap, int depth, int direction);

// A bit-block copy of the source area `height` wide and `width` tall at the source DC's origin,
// turned a quarter turn counter-clockwise into a width by height area at (x, y); (sx, sy) is the
// corner of the turned picture that lands there.
void RotatedBlt(CDC* dest, int x, int y, int width, int height, CDC* source, int sx, int sy,
                DWORD rop);
// The same, turned clockwise.
void RotatedBltClockwise(CDC* dest, int x, int y, int width, int height, CDC* source, int sx,
                         int sy, DWORD rop);
