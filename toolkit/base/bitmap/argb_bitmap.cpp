/*
 * Creates 32-bit bitmaps with an alpha byte, fills them from canvases or pictures, and copies them
 * back to a canvas. The factories all go through blank(), which obtains a section from
 * create_argb_section and points the row table into its memory. GDI then draws into the section
 * through a device context, while the alpha bytes are set afterwards by direct access to the same
 * memory. The object owns the section, so row pointers and the handle are valid only while it
 * lives.
 */
#include "toolkit/base/bitmap/argb_bitmap.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "toolkit/base/canvas/canvas.h"
#include "toolkit/base/picture/nine_slice.h"
#include "toolkit/base/picture/picture.h"
#include "toolkit/base/picture/picture_rep.h"
#include "toolkit/base/screen/hdc_selector.h"
#include "toolkit/base/screen/screen_dc.h"

namespace {

// 5 passes through 1, 2 and 4 and gives 8; 8 stays 8; zero or a negative number gives 1. Stopping
// at 2^30 keeps the shift from overflowing.
int32_t next_power_of_two(int32_t n) {
    int32_t p = 1;
    while (p < n && p < (1 << 30)) {
        p <<= 1;
    }
    return p;
}

// `size` may be smaller than the bitmap but must not exceed it, as neither coordinate is checked
// here.
void for_each_pixel(const ArgbBitmap& bitmap, Point size, uint32_t (*change)(uint32_t)) {
    for (int32_t y = 0; y < size.y; ++y) {
        uint32_t* row = bitmap.rows().row(y);
        for (int32_t x = 0; x < size.x; ++x) {
            row[x] = change(row[x]);
        }
    }
}

// Pixels of an enlarged bitmap that lie beyond the drawn size.
void clear_beyond(const ArgbBitmap& bitmap, Point size) {
    for (int32_t y = 0; y < bitmap.height(); ++y) {
        uint32_t* row = bitmap.rows().row(y);
        // For a 5 by 3 drawing in an 8 by 4 bitmap, rows 0 to 2 lose columns 5 to 7 and row 3 is
        // cleared whole.
        const int32_t from = y < size.y ? size.x : 0;
        std::fill(row + std::min(from, bitmap.width()), row + bitmap.width(), 0u);
    }
}

} // namespace

// The caller owns the returned handle and frees it with DeleteObject; the memory behind `bits`
// belongs to the section and goes with it.
HBITMAP create_argb_section(Point size, uint8_t** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.x;
    info.bmiHeader.biHeight = -size.y; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* memory = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    if (bitmap && !memory) {
        DeleteObject(bitmap);
        bitmap = nullptr;
    }
    *bits = static_cast<uint8_t*>(memory);
    return bitmap;
}

ArgbBitmap::~ArgbBitmap() {
    if (bitmap_) {
        DeleteObject(bitmap_);
    }
}

std::unique_ptr<ArgbBitmap> ArgbBitmap::blank(Point size) {
    if (size.x < 1 || size.y < 1) {
        return nullptr;
    }
    uint8_t* bits = nullptr;
    HBITMAP bitmap = create_argb_section(size, &bits);
    if (!bitmap) {
        return nullptr;
    }
    std::unique_ptr<ArgbBitmap> result(new ArgbBitmap());
    result->bitmap_ = bitmap;
    result->width_ = size.x;
    result->height_ = size.y;
    // Rows of 32-bit pixels need no padding to reach a four-byte boundary, so the stride is
    // exactly four times the width.
    result->rows_.setup(bits, size.x, size.y, size.x * 4);
    return result;
}

std::unique_ptr<ArgbBitmap> ArgbBitmap::from_canvas(Canvas& canvas, Point origin, Point size) {
    std::unique_ptr<ArgbBitmap> result = blank(size);
    if (!result) {
        return nullptr;
    }
    {
        HDCSelector target(canvas.dc(), result->bitmap_);
        BitBlt(target.get(), 0, 0, size.x, size.y, canvas.dc(), origin.x, origin.y, SRCCOPY);
    }
    // GDI copies carry no dependable alpha, so it is forced to 255: 0x00123456 becomes 0xFF123456.
    for_each_pixel(*result, size, [](uint32_t p) { return p | 0xFF000000u; });
    return result;
}

std::unique_ptr<ArgbBitmap> ArgbBitmap::from_picture(const Picture& picture, Point size,
                                                     bool power_of_two) {
    const Point bitmap_size =
        power_of_two ? Point{next_power_of_two(size.x), next_power_of_two(size.y)} : size;
    std::unique_ptr<ArgbBitmap> result = blank(bitmap_size);
    if (!result) {
        return nullptr;
    }
    const PictureRep* rep = picture.get_rep();
    ScreenDC screen;
    HDCSelector target(screen.get(), result->bitmap_);
    HDCSelector image(screen.get(), rep ? rep->image() : nullptr);
    HDCSelector mask(screen.get(), rep ? rep->mask() : nullptr);
    if (mask.get()) {
        // The mask drawn first becomes the alpha byte; the image is then ORed into the colour
        // bytes, which the shift left at 0.
        draw_nine_slice(BlitContext{target.get(), mask.get(), nullptr, SRCCOPY}, {0, 0}, size,
                        picture);
        // Only the low byte of each mask pixel survives: 0x00808080 becomes 0x80000000, half
        // transparent with colour 0.
        for_each_pixel(*result, size, [](uint32_t p) { return p << 24; });
        ArgbBlitContext context;
        context.destination = target.get();
        context.image = image.get();
        // ORing onto colour bytes of 0 gives the image's colours and keeps the alpha bits:
        // 0x80000000 with 0x00123456 gives 0x80123456. A plain copy would replace the alpha as
        // well.
        context.rop = SRCPAINT;
        context.bitmap = result.get();
        context.alpha_mask = mask.get();
        draw_nine_slice(context, {0, 0}, size, picture);
    } else {
        draw_nine_slice(BlitContext{target.get(), image.get(), nullptr, SRCCOPY}, {0, 0}, size,
                        picture);
        for_each_pixel(*result, size, [](uint32_t p) { return p | 0xFF000000u; });
    }
    // The passes above stop at `size`; without enlargement the bitmap has exactly that size and
    // nothing is left to clear.
    clear_beyond(*result, size);
    return result;
}

std::unique_ptr<ArgbBitmap> ArgbBitmap::from_picture(const Picture& picture) {
    return from_picture(picture, picture.natural_size(), false);
}

// The alpha byte plays no part here: transparent pixels replace the canvas's pixels like opaque
// ones.
void ArgbBitmap::blit_to(Canvas& canvas, Point point) const {
    HDCSelector source(canvas.dc(), bitmap_);
    BitBlt(canvas.dc(), point.x, point.y, width_, height_, source.get(), 0, 0, SRCCOPY);
}

void ArgbBitmap::fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // r 0x11, g 0x22, b 0x33 and a 0x80 pack to 0x80112233; the colours are stored as given, not
    // multiplied by alpha.
    const uint32_t pixel = (uint32_t{a} << 24) | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
    for (int32_t y = 0; y < height_; ++y) {
        std::fill(rows_.row(y), rows_.row(y) + width_, pixel);
    }
}
