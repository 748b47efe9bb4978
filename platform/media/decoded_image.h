// A picture as a decoder delivers it, before it becomes a bitmap: top-down rows of palette
// indices (with their palette) or of 32-bit pixels (blue, green, red, unused).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gdi/types.h"

namespace handheld::media {

// Limits every decoder checks a header against before it allocates anything.
constexpr int kMaxPictureSide = 32767;
constexpr int64_t kMaxPicturePixels = int64_t{1} << 25;

inline bool picture_size_ok(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

struct DecodedImage {
    int width = 0;
    int height = 0;
    bool indexed = false;
    std::vector<RGBQUAD> palette; // indexed pictures: up to 256 entries
    // width bytes a row (indexed) or 4 * width bytes a row, top row first.
    std::vector<uint8_t> pixels;

    int bytes_per_pixel() const { return indexed ? 1 : 4; }
    size_t row_bytes() const { return static_cast<size_t>(width) * bytes_per_pixel(); }
    uint8_t* row(int y) { return pixels.data() + row_bytes() * static_cast<size_t>(y); }
    const uint8_t* row(int y) const { return pixels.data() + row_bytes() * static_cast<size_t>(y); }
    // The colour of a pixel (an index beyond the palette is black).
    RGBQUAD color_at(int x, int y) const;
};

// Nearest-pixel resize, for the library's scale and maximum size.
DecodedImage resize_image(const DecodedImage& image, int width, int height);

// The bitmap at `depth` (1, 4, 8, 16, 24 or 32): a bottom-up DIB section. Indexed pictures keep
// their palette when it fits the depth; other pictures are matched to a fixed palette at 8 bits
// and fewer. 16 bits are 5-6-5. Null when the bitmap cannot be created.
HBITMAP image_to_bitmap(const DecodedImage& image, int depth);

} // namespace handheld::media
