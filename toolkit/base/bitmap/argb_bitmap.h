// A top-down 32-bit bitmap (blue in the low byte, alpha in the high byte) with a table of row
// pointers, for blended drawing and the software rasterizers.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gdi/types.h"
#include "toolkit/base/bitmap/row_table.h"
#include "toolkit/base/text/point.h"

class Canvas;
class Picture;

class ArgbBitmap {
  public:
    ~ArgbBitmap();
    ArgbBitmap(const ArgbBitmap&) = delete;
    ArgbBitmap& operator=(const ArgbBitmap&) = delete;

    // Pixels left as the section starts them; null when the size is not positive or the section
    // cannot be made.
    static std::unique_ptr<ArgbBitmap> blank(Point size);
    // A copy of the canvas area at `origin`, with alpha 255.
    static std::unique_ptr<ArgbBitmap> from_canvas(Canvas& canvas, Point origin, Point size);
    // The picture drawn at `size` with its mask as alpha (opaque without mask); with
    // `power_of_two` each dimension is raised to the next power of two and the pixels beyond the
    // size are 0.
    static std::unique_ptr<ArgbBitmap> from_picture(const Picture& picture, Point size,
                                                    bool power_of_two);
    static std::unique_ptr<ArgbBitmap> from_picture(const Picture& picture);

    // Copies the whole bitmap onto the canvas at the point.
    void blit_to(Canvas& canvas, Point point) const;
    // Every pixel becomes these bytes.
    void fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

    HBITMAP bitmap() const { return bitmap_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    const RowTable& rows() const { return rows_; }
    uint32_t& at(int32_t x, int32_t y) const { return rows_.at(x, y); }

  private:
    ArgbBitmap() = default;

    HBITMAP bitmap_ = nullptr;
    RowTable rows_;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

// A top-down 32-bit section of this size (one plane, RGB); null when it cannot be made.
HBITMAP create_argb_section(Point size, uint8_t** bits);
