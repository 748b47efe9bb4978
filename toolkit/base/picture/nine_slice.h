// Nine-slice drawing: the four corners 1:1, the edges and the centre stretched or tiled, and
// zones of a single skin pixel filled with its colour. Every zone goes through a blit context.
#pragma once

#include <cstdint>

#include "platform/gdi/constants.h"
#include "platform/gdi/types.h"
#include "toolkit/base/text/point.h"

class ArgbBitmap;
class Picture;

// Where zones are drawn from and to. With a mask each zone is drawn as destination OR mask, then
// destination AND image, so that the image must be white where the mask is 0.
struct BlitContext {
    HDC destination = nullptr;
    HDC image = nullptr;
    HDC mask = nullptr;  // none: the image is copied with `rop`
    DWORD rop = SRCCOPY; // the image's raster operation without mask

    void blit_zone(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy) const;
    void stretch_zone(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy,
                      int32_t sw, int32_t sh) const;
    // Nothing unless every size is at least 1.
    void stretch_zone_guarded(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy,
                              int32_t sw, int32_t sh) const;
    // Whole tiles of sw by sh from (x, y), the last column and row cut, never scaled; nothing
    // unless every size is at least 1.
    void tile_zone(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy, int32_t sw,
                   int32_t sh) const;
    // The rectangle in the colour of image pixel (px, py); nothing where the mask pixel is 0.
    void fill_zone_rows(int32_t x, int32_t y, int32_t w, int32_t h, int32_t px, int32_t py) const;
    // A vertical line of h pixels from (x, y) in that colour.
    void fill_zone_column(int32_t x, int32_t y, int32_t h, int32_t px, int32_t py) const;
};

// The context of the alpha path: the 32-bit bitmap drawn into and its alpha mask.
struct ArgbBlitContext : BlitContext {
    ArgbBitmap* bitmap = nullptr;
    HDC alpha_mask = nullptr;

    // Every pixel of the rectangle (inside the bitmap) becomes the colour of image pixel
    // (px, py) with the mask pixel's low byte as alpha.
    void fill_argb_zone(int32_t x, int32_t y, int32_t w, int32_t h, int32_t px, int32_t py) const;
};

void draw_nine_slice(const BlitContext& context, Point origin, Point end, const Picture& picture);
void draw_nine_slice(const ArgbBlitContext& context, Point origin, Point end,
                     const Picture& picture);
