// Pictures named by resource sources: BMP and PNG files turned into the handheld's packed
// device-independent bitmaps (bitmaps keep a BMP file's own depth and colour table).
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace rescomp {

using Bytes = std::vector<uint8_t>;

// Pixels from the top row, each 0xAARRGGBB.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// A bitmap resource: a BMP file without its file header, or a PNG as 24 bits (32 when any pixel
// is not opaque), rows from the bottom. Throws SourceError for what it cannot read.
Bytes bitmap_resource(const std::filesystem::path& file);
RgbaImage load_rgba(const std::filesystem::path& file);
// An icon or cursor image: a 32-bit DIB of twice the height, the colour rows (black where
// transparent) and then a 1-bit mask (1 where transparent).
Bytes icon_image(const RgbaImage& image);

} // namespace rescomp
