// libpng as the reference writer and reader of PNG files, and a builder of hand-made files.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "toolkit/base/png/tests/zlib_reference.h"

namespace png_test {

struct PngImageSpec {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    int colour_type = 0;
    int bit_depth = 8;
    bool interlaced = false;
    int filters = 0; // PNG_FILTER_* bits offered to libpng's writer
    int level = 6;
    bool gamma = false;
    Bytes palette;                                   // R, G, B per entry
    Bytes palette_alpha;                             // "tRNS" of a palette image
    std::optional<std::array<std::uint16_t, 3>> key; // "tRNS" of grey (first) or RGB images
};

// Rows in PNG layout: packed below 8 bits, 16-bit samples big-endian.
Bytes write_png_with_libpng(const PngImageSpec& spec, const std::vector<Bytes>& rows);

struct ReferenceImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    Bytes rgba; // 8-bit R, G, B, A, not premultiplied, no gamma correction
};

std::optional<ReferenceImage> read_png_with_libpng(std::span<const std::uint8_t> file);

// A PNG file chunk by chunk, with correct CRCs.
class PngFileBuilder {
  public:
    PngFileBuilder();
    PngFileBuilder& chunk(const std::string& type, std::span<const std::uint8_t> data);
    PngFileBuilder& header(std::uint32_t width, std::uint32_t height, std::uint8_t bit_depth,
                           std::uint8_t colour_type, std::uint8_t interlace = 0);
    // Compresses the filtered rows (each with its filter byte) into one "IDAT" chunk.
    PngFileBuilder& image_data(std::span<const std::uint8_t> filtered_rows, int level = 6);
    PngFileBuilder& end();
    const Bytes& bytes() const { return file_; }

  private:
    Bytes file_;
};

} // namespace png_test
