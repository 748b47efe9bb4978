// The toolkit's own reader for uncompressed BMP pictures held in an archive entry: the headers
// and palette are read as they lie, and the pixel bytes go straight into a DIB section.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/gdi/types.h"

class OctetStreamIn;

struct BmpLayout {
    BITMAPINFOHEADER info{};
    std::vector<RGBQUAD> palette; // 2^bits entries for 8 bits or fewer
    uint32_t pixel_offset = 0;    // from the start of the file
    uint32_t pixel_bytes = 0;     // ((bits * width + 31) / 32) * |height| * 4
};

// Reads the 14-byte file header, the 40-byte information header and the palette. Nothing when
// the headers are cut short or describe a picture this reader does not take (a width or height
// of 0 or beyond 10000, a bit count other than 1, 4, 8, 16, 24 or 32, a compression other than
// plain RGB).
std::optional<BmpLayout> read_bmp_layout(OctetStreamIn& in);

// A DIB section made from the layout, filled with the pixel bytes that follow the headers; the
// stream must stand just after the palette. Null when the section cannot be made. Pixel bytes
// missing from the stream leave their part of the section cleared.
HBITMAP read_bmp_pixels(OctetStreamIn& in, const BmpLayout& layout);
