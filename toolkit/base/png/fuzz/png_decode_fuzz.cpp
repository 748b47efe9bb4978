// Any file must decode or be refused without reading or writing outside the buffers.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "toolkit/base/png/png_decoder.h"
#include "toolkit/base/png/read_png.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    toolkit::PngDecoder decoder;
    toolkit::read_png(decoder, std::span<const std::uint8_t>(data, size));
    const auto pixels = decoder.pixels();
    if (pixels.size() !=
        std::size_t(decoder.image_width()) * std::size_t(decoder.image_height()) * 4)
        std::abort();
    // Small images go through the bitmap copy too, which reads every pixel.
    if (!pixels.empty() && pixels.size() <= (1u << 20)) {
        std::vector<std::uint8_t> bits(pixels.size());
        if (!decoder.copy_to_dib(bits))
            std::abort();
    }
    return 0;
}
