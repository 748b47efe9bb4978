// The receiver of inflated bytes, and the picture header that the PNG reader fills in for it.
#pragma once

#include <cstdint>
#include <vector>

namespace toolkit {

// Value of a colour-key word that no transparency chunk has set.
inline constexpr std::int32_t kNoColourKey = 0x7FFFFFFF;

class ImageSink {
  public:
    virtual ~ImageSink() = default;

    // The header is known: prepare for pixel data. 1 accepts the image.
    virtual int begin() { return 1; }
    // One inflated byte. 1 goes on; anything else makes the inflater stop with a failure.
    virtual int put(std::uint8_t byte) { return 1; }
    // End of data.
    virtual int finish() { return 1; }

    void reset_key() { colour_key[0] = colour_key[1] = colour_key[2] = kNoColourKey; }
    std::uint32_t palette_count() const { return static_cast<std::uint32_t>(palette.size() / 3); }

    // Header chunk fields, each holding the chunk's value as read (nothing is validated here).
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bit_depth = 0;
    std::uint32_t colour_type = 0;
    std::uint32_t compression_method = 0;
    std::uint32_t filter_method = 0;
    std::uint32_t interlace_method = 0;

    // Three bytes (R, G, B) per entry; the entry count is not limited to 256.
    std::vector<std::uint8_t> palette;
    // Alpha of palette entry i is palette_alpha[i]; entries beyond its end are opaque.
    std::vector<std::uint8_t> palette_alpha;
    // Grey key in word 0, or the R, G, B key of a truecolour image (16-bit values as stored).
    std::int32_t colour_key[3] = {kNoColourKey, kNoColourKey, kNoColourKey};
};

} // namespace toolkit
