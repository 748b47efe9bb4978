// Pixel memory that every drawing call writes to: bitmaps, DIB sections and the screen.
// Raw pixel values are the bits of one pixel in the surface's own format (a palette index for
// 1, 4 and 8 bits; the masked colour bits for 16, 24 and 32 bits). Raster operations combine
// raw values, so they act on palette indices of indexed surfaces as the handheld does.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/types.h"

namespace handheld::gdi {

struct ColorMasks {
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
};

// The masks a 16- or 32-bit surface has when none are given: 5-5-5 and 8-8-8.
ColorMasks default_masks(int bits_per_pixel);

class Surface {
  public:
    struct Format {
        int width = 0;
        int height = 0;
        int bits_per_pixel = 32;
        bool top_down = true;
        // Row length in bytes; 0 asks for rows aligned to 4 bytes.
        int stride = 0;
        std::vector<RGBQUAD> palette; // indexed surfaces: filled up to 2^bits with black
        ColorMasks masks;             // 16 and 32 bits; zero masks ask for the defaults
    };

    // Null when the format is not valid or the pixels do not fit in memory limits.
    static std::shared_ptr<Surface> create(Format format);

    int width() const { return width_; }
    int height() const { return height_; }
    int bits_per_pixel() const { return bpp_; }
    int stride() const { return stride_; }
    bool top_down() const { return top_down_; }
    const ColorMasks& masks() const { return masks_; }
    const std::vector<RGBQUAD>& palette() const { return palette_; }
    // Replaces entries from the first index on; entries beyond the palette are ignored.
    // Returns how many were set.
    int set_palette_entries(int first, const RGBQUAD* entries, int count);
    // The first byte of pixel memory (the bottom row of a bottom-up surface).
    uint8_t* bits() { return pixels_.get(); }
    const uint8_t* bits() const { return pixels_.get(); }
    size_t byte_size() const { return static_cast<size_t>(stride_) * height_; }
    // Row y counted from the top of the image.
    uint8_t* row(int y) { return pixels_.get() + row_offset(y); }
    const uint8_t* row(int y) const { return pixels_.get() + row_offset(y); }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    uint32_t raw_at(int x, int y) const;
    void set_raw(int x, int y, uint32_t raw);
    // n pixels of row y from column x; the caller keeps them inside the surface.
    void read_row(int x, int y, int n, uint32_t* out) const;
    void write_row(int x, int y, int n, const uint32_t* in);

    COLORREF color_of_raw(uint32_t raw) const;
    // The raw value whose colour is nearest to the colour (exact for 24 and 32 bits).
    uint32_t raw_of_color(COLORREF color) const;
    COLORREF color_at(int x, int y) const { return color_of_raw(raw_at(x, y)); }
    uint32_t raw_mask() const { return raw_mask_; }

    // Gives the surface a new size in place, cleared to black (the screen turning).
    bool resize(int width, int height);

    // Counts the drawing calls that wrote to the surface, so that a front end knows when to
    // show it again.
    uint64_t changes() const { return changes_.load(std::memory_order_relaxed); }
    void note_change() { changes_.fetch_add(1, std::memory_order_relaxed); }

  private:
    Surface() = default;
    size_t row_offset(int y) const {
        int r = top_down_ ? y : height_ - 1 - y;
        return static_cast<size_t>(r) * stride_;
    }
    bool allocate();

    int width_ = 0;
    int height_ = 0;
    int bpp_ = 32;
    int stride_ = 0;
    bool fixed_stride_ = false;
    bool top_down_ = true;
    ColorMasks masks_;
    uint32_t raw_mask_ = 0;
    int shift_[3] = {0, 0, 0};
    int width_bits_[3] = {0, 0, 0};
    std::vector<RGBQUAD> palette_;
    std::unique_ptr<uint8_t[]> pixels_;
    std::atomic<uint64_t> changes_{0};
    mutable uint32_t cached_color_ = 0xFFFFFFFFu;
    mutable uint32_t cached_raw_ = 0;
};

// Largest pixel memory one surface may take; bigger requests fail cleanly.
constexpr size_t kMaxSurfaceBytes = size_t{256} << 20;

} // namespace handheld::gdi
