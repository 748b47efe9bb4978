// Drawing and pixel queries of a representation: the plain and masked path through the device
// context, and the alpha path through two 32-bit bitmaps.
#include <memory>

#include "platform/gdi/gdi.h"
#include "toolkit/base/bitmap/argb_bitmap.h"
#include "toolkit/base/bitmap/blend.h"
#include "toolkit/base/canvas/canvas.h"
#include "toolkit/base/picture/nine_slice.h"
#include "toolkit/base/picture/picture.h"
#include "toolkit/base/picture/picture_rep.h"
#include "toolkit/base/screen/hdc_selector.h"
#include "toolkit/base/screen/screen_dc.h"

namespace {

// Blends in memory: the canvas area is read into one 32-bit bitmap, the picture is prepared at the
// same size in another, and the blended rows are written back in a single blit. Both bitmaps have
// the target's size, so the loops use the same x and y for each.
void draw_blended(Canvas& canvas, Point origin, Point size, const Picture& picture) {
    std::unique_ptr<ArgbBitmap> destination = ArgbBitmap::from_canvas(canvas, origin, size);
    std::unique_ptr<ArgbBitmap> source = ArgbBitmap::from_picture(picture, size, false);
    // Without both bitmaps the canvas is left as it was, since the only write to it is the final
    // blit.
    if (!destination || !source) {
        return;
    }
    for (int32_t y = 0; y < size.y; ++y) {
        uint32_t* to = destination->rows().row(y);
        const uint32_t* from = source->rows().row(y);
        for (int32_t x = 0; x < size.x; ++x) {
            to[x] = blend_by_source_alpha(to[x], from[x]);
        }
    }
    destination->blit_to(canvas, origin);
}

} // namespace

void PictureRep::draw(Canvas& canvas, Point origin, Point end, const Picture& picture) const {
    const Point size = end - origin;
    // An end level with or before the origin on either axis leaves nothing to draw, and stops a
    // zero or negative size from reaching the bitmap code.
    if (size.x < 1 || size.y < 1) {
        return;
    }
    // An 8-bit alpha mask needs a blend per pixel, which the SRCCOPY path below does not do.
    if (alpha_mask_) {
        draw_blended(canvas, origin, size, picture);
        return;
    }
    HDCSelector image(canvas.dc(), image_);
    HDCSelector mask(canvas.dc(), mask_);
    const BlitContext context{canvas.dc(), image.get(), mask.get(), SRCCOPY};
    draw_nine_slice(context, origin, end, picture);
}

bool PictureRep::hit_test(Point point, Point origin, Point end, const Picture& picture) const {
    const Point source = picture.map_point(point, origin, end);
    // A coordinate of -1 means the point has no source pixel. It gives true before the mask is
    // looked at, so pictures with and without a mask answer alike here.
    if (source.x == -1 || source.y == -1) {
        return true;
    }
    if (!mask_) {
        return false;
    }
    ScreenDC screen;
    HDCSelector mask(screen.get(), mask_);
    // Black in the mask counts as a hit. GetPixel gives CLR_INVALID outside the bitmap, which is
    // not 0 and so gives false.
    return GetPixel(mask.get(), source.x, source.y) == 0;
}

std::array<uint8_t, 4> PictureRep::pixel_colour(Point point, Point origin, Point end,
                                                const Picture& picture) const {
    const Point source = picture.map_point(point, origin, end);
    // Four zeros stand for no pixel. A pixel that is read gets 255 as its last byte, because the
    // mask is not consulted here.
    if (source.x == -1 || source.y == -1 || !image_) {
        return {0, 0, 0, 0};
    }
    ScreenDC screen;
    HDCSelector image(screen.get(), image_);
    const COLORREF colour = GetPixel(image.get(), source.x, source.y);
    return {GetRValue(colour), GetGValue(colour), GetBValue(colour), 255};
}
