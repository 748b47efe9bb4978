// Reads arbitrary bytes as a BMP picture with the toolkit's own reader: the headers are refused
// or the pixels land inside the section, never outside it or the data.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gdi/gdi.h"
#include "toolkit/base/io/memory_stream.h"
#include "toolkit/base/picture/bmp_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryOctetStreamIn in(data, size);
    std::optional<BmpLayout> layout = read_bmp_layout(in);
    if (!layout) {
        return 0;
    }
    const uint32_t position = in.tell();
    if (layout->pixel_offset > position) {
        in.skip(static_cast<int32_t>(
            std::min<uint32_t>(layout->pixel_offset - position, in.remaining())));
    }
    if (HBITMAP bitmap = read_bmp_pixels(in, *layout)) {
        DeleteObject(bitmap);
    }
    return 0;
}
