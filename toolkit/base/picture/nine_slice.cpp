/*
 * Draws a picture into a rectangle by cutting source and destination into nine zones and sending
 * each through a blit context. draw_slices first shrinks the fixed zones to fit, then draws
 * corners, edges and centre; zones one skin pixel thick become solid fills, the others are
 * stretched or tiled. It is a template so that the plain and the alpha context share the geometry
 * and differ only in how a solid centre is filled. The source and destination DCs must already
 * have their bitmaps selected.
 */
#include "toolkit/base/picture/nine_slice.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "toolkit/base/bitmap/argb_bitmap.h"
#include "toolkit/base/picture/picture.h"
#include "toolkit/base/picture/picture_rep.h"

namespace {

bool all_positive(int32_t a, int32_t b, int32_t c, int32_t d) {
    return a >= 1 && b >= 1 && c >= 1 && d >= 1;
}

// Fixed zones larger than the destination lose the excess half each; a side driven below 0
// passes its shortfall to the other.
void fit_fixed_zones(int32_t& first, int32_t& second, int32_t total) {
    // With zones 10 and 10 in a total of 15, the excess of 5 takes 2 from the first and 3 from the
    // second, leaving 8 and 7. With 2 and 20 in 10, the excess of 12 gives -4 and 14, and the
    // shortfall then moves over to give 0 and 10.
    const int32_t excess = first + second - total;
    if (excess > 0) {
        first -= excess / 2;
        second -= (excess + 1) / 2;
    }
    if (first < 0) {
        second += first;
        first = 0;
    }
    if (second < 0) {
        first += second;
        second = 0;
    }
}

void fill_centre(const BlitContext& c, int32_t x, int32_t y, int32_t w, int32_t h, int32_t px,
                 int32_t py) {
    c.fill_zone_rows(x, y, w, h, px, py);
}

// Overload resolution selects this version when draw_slices runs with the alpha context, so the
// centre gets its alpha written along with its colour.
void fill_centre(const ArgbBlitContext& c, int32_t x, int32_t y, int32_t w, int32_t h, int32_t px,
                 int32_t py) {
    c.fill_argb_zone(x, y, w, h, px, py);
}

template <class Context>
void draw_middle_zone(const Context& c, bool stretch, int32_t x, int32_t y, int32_t w, int32_t h,
                      int32_t sx, int32_t sy, int32_t sw, int32_t sh) {
    // Both branches do nothing when a size is below 1, so callers may pass empty edges or an empty
    // source middle without checking.
    if (stretch) {
        c.stretch_zone_guarded(x, y, w, h, sx, sy, sw, sh);
    } else {
        c.tile_zone(x, y, w, h, sx, sy, sw, sh);
    }
}

template <class Context>
void draw_slices(const Context& c, Point origin, Point end, const Picture& picture) {
    const PictureRep* rep = picture.get_rep();
    // One skin pixel covers s by s pixels in a scaled representation, so the tests for
    // single-pixel zones below compare with s, not with 1.
    const int32_t s = rep ? rep->scale() : 1;
    const int32_t width = end.x - origin.x;
    const int32_t height = end.y - origin.y;
    const Point A = picture.a(), B = picture.b(), C = picture.c(), D = picture.d();
    const bool stretch = picture.stretch();

    int32_t left = B.x - A.x, right = D.x - C.x, top = B.y - A.y, bottom = D.y - C.y;
    // This must come before any zone is placed: the corner sizes, the middle sizes and the source
    // offsets all use the reduced values.
    fit_fixed_zones(left, right, width);
    fit_fixed_zones(top, bottom, height);
    const int32_t mw = width - left - right, mh = height - top - bottom;
    const int32_t smw = C.x - B.x, smh = C.y - B.y;

    if (left > 0 && top > 0) {
        c.blit_zone(origin.x, origin.y, left, top, A.x, A.y);
    }
    if (right > 0 && top > 0) {
        // Right and bottom zones are measured back from D, so a shortened corner loses its inner
        // part and keeps the outer border. Left and top zones start at A for the same reason.
        c.blit_zone(end.x - right, origin.y, right, top, D.x - right, A.y);
    }
    if (left > 0 && bottom > 0) {
        c.blit_zone(origin.x, end.y - bottom, left, bottom, A.x, D.y - bottom);
    }
    if (right > 0 && bottom > 0) {
        c.blit_zone(end.x - right, end.y - bottom, right, bottom, D.x - right, D.y - bottom);
    }

    // Left and right edges.
    if (left == s && smh == s) {
        for (int32_t i = 0; i < s; ++i) {
            c.fill_zone_column(origin.x + i, origin.y + top, mh, A.x, A.y + top);
        }
    } else {
        draw_middle_zone(c, stretch, origin.x, origin.y + top, left, mh, A.x, A.y + top, left, smh);
    }
    if (right == s && smh == s) {
        for (int32_t i = 0; i < s; ++i) {
            c.fill_zone_column(end.x - right + i, origin.y + top, mh, D.x - right, A.y + top);
        }
    } else {
        draw_middle_zone(c, stretch, end.x - right, origin.y + top, right, mh, D.x - right,
                         A.y + top, right, smh);
    }
    // Top and bottom edges.
    if (smw == s && top == s) {
        for (int32_t i = 0; i < s; ++i) {
            c.fill_zone_rows(origin.x + left, origin.y + i, mw, 1, A.x + left, A.y);
        }
    } else {
        draw_middle_zone(c, stretch, origin.x + left, origin.y, mw, top, A.x + left, A.y, smw, top);
    }
    if (smw == s && bottom == s) {
        for (int32_t i = 0; i < s; ++i) {
            c.fill_zone_rows(origin.x + left, end.y - bottom + i, mw, 1, A.x + left, D.y - bottom);
        }
    } else {
        draw_middle_zone(c, stretch, origin.x + left, end.y - bottom, mw, bottom, A.x + left,
                         D.y - bottom, smw, bottom);
    }
    // Centre.
    if (smw == s && smh == s) {
        fill_centre(c, origin.x + left, origin.y + top, mw, mh, B.x, B.y);
    } else {
        draw_middle_zone(c, stretch, origin.x + left, origin.y + top, mw, mh, B.x, B.y, smw, smh);
    }
}

} // namespace

void BlitContext::blit_zone(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx,
                            int32_t sy) const {
    // The order matters. Where the mask is white, OR turns the destination white and AND then
    // leaves the image's colour; where it is black, OR changes nothing and the white image pixel
    // keeps the destination. Swapping the two would leave white wherever the mask is white. rop
    // plays no part with a mask.
    if (mask) {
        BitBlt(destination, x, y, w, h, mask, sx, sy, SRCPAINT);
        BitBlt(destination, x, y, w, h, image, sx, sy, SRCAND);
    } else {
        BitBlt(destination, x, y, w, h, image, sx, sy, rop);
    }
}

void BlitContext::stretch_zone(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy,
                               int32_t sw, int32_t sh) const {
    if (mask) {
        StretchBlt(destination, x, y, w, h, mask, sx, sy, sw, sh, SRCPAINT);
        StretchBlt(destination, x, y, w, h, image, sx, sy, sw, sh, SRCAND);
    } else {
        StretchBlt(destination, x, y, w, h, image, sx, sy, sw, sh, rop);
    }
}

void BlitContext::stretch_zone_guarded(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx,
                                       int32_t sy, int32_t sw, int32_t sh) const {
    // StretchBlt mirrors when source and destination sizes differ in sign, so negative sizes are
    // stopped here.
    if (all_positive(w, h, sw, sh)) {
        stretch_zone(x, y, w, h, sx, sy, sw, sh);
    }
}

void BlitContext::tile_zone(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy,
                            int32_t sw, int32_t sh) const {
    // Beyond skipping empty zones, this keeps the loops finite: a source size of 0 would never
    // advance i or j.
    if (!all_positive(w, h, sw, sh)) {
        return;
    }
    // A width of 25 with 10-pixel tiles gives tiles at 0, 10 and 20 that are 10, 10 and 5 wide.
    // Each restarts at (sx, sy), so the cut falls on the right or bottom of the last one.
    for (int32_t j = 0; j < h; j += sh) {
        const int32_t tile_h = std::min(sh, h - j);
        for (int32_t i = 0; i < w; i += sw) {
            blit_zone(x + i, y + j, std::min(sw, w - i), tile_h, sx, sy);
        }
    }
}

void BlitContext::fill_zone_rows(int32_t x, int32_t y, int32_t w, int32_t h, int32_t px,
                                 int32_t py) const {
    if (w <= 0 || h <= 0 || (mask && GetPixel(mask, px, py) == 0)) {
        return;
    }
    // FillRect leaves out the right and bottom edges, so this rectangle covers exactly w by h
    // pixels.
    const RECT rect{x, y, x + w, y + h};
    HBRUSH brush = CreateSolidBrush(GetPixel(image, px, py));
    FillRect(destination, &rect, brush);
    DeleteObject(brush);
}

void BlitContext::fill_zone_column(int32_t x, int32_t y, int32_t h, int32_t px, int32_t py) const {
    if (h <= 0 || (mask && GetPixel(mask, px, py) == 0)) {
        return;
    }
    HPEN pen = CreatePen(PS_SOLID, 1, GetPixel(image, px, py));
    HGDIOBJ previous = SelectObject(destination, pen);
    MoveToEx(destination, x, y, nullptr);
    // LineTo does not draw its end point, so the line is exactly h pixels long.
    LineTo(destination, x, y + h);
    // The pen must be out of the DC before it is deleted, because GDI objects may not be deleted
    // while selected.
    SelectObject(destination, previous);
    DeleteObject(pen);
}

void ArgbBlitContext::fill_argb_zone(int32_t x, int32_t y, int32_t w, int32_t h, int32_t px,
                                     int32_t py) const {
    if (!bitmap) {
        return;
    }
    const COLORREF colour = GetPixel(image, px, py);
    // The mask word's low byte (blue) is the alpha.
    const uint32_t alpha = GetBValue(GetPixel(alpha_mask, px, py));
    // COLORREF keeps red in its low byte, so the channels are reordered: alpha 0x80 with red 0x10,
    // green 0x20 and blue 0x30 becomes 0x80102030.
    const uint32_t pixel = (alpha << 24) | (uint32_t{GetRValue(colour)} << 16) |
                           (uint32_t{GetGValue(colour)} << 8) | GetBValue(colour);
    const int32_t x0 = std::max(x, 0), y0 = std::max(y, 0);
    // The sums are formed in 64 bits so that a far-off rectangle cannot overflow before it is
    // clipped to the bitmap.
    const auto x1 = static_cast<int32_t>(std::min<int64_t>(int64_t{x} + w, bitmap->width()));
    const auto y1 = static_cast<int32_t>(std::min<int64_t>(int64_t{y} + h, bitmap->height()));
    for (int32_t row = y0; row < y1; ++row) {
        // The inner max turns a reversed range into an empty one: x = -5 and w = 3 give x0 = 0 and
        // x1 = -2, so nothing is filled.
        std::fill(bitmap->rows().row(row) + x0, bitmap->rows().row(row) + std::max(x0, x1), pixel);
    }
}

void draw_nine_slice(const BlitContext& context, Point origin, Point end, const Picture& picture) {
    draw_slices(context, origin, end, picture);
}

void draw_nine_slice(const ArgbBlitContext& context, Point origin, Point end,
                     const Picture& picture) {
    draw_slices(context, origin, end, picture);
}
