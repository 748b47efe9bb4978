// Reading device-independent bitmaps as resources and BMP files store them.
#pragma once

#include <cstddef>

#include "platform/gdi/types.h"

namespace handheld::resources {

// A checked view of a packed DIB: header, colour table and pixel rows.
struct PackedDib {
    const BITMAPINFOHEADER* header = nullptr; // copied out, aligned
    BITMAPINFOHEADER info{};
    const unsigned char* colors = nullptr; // colour_count RGBQUADs
    size_t color_count = 0;
    const unsigned char* bits = nullptr;
    size_t row_bytes = 0;
    int width = 0;
    int height = 0; // rows, always positive
    bool top_down = false;
};

// False when the bytes are no complete uncompressed DIB of 1, 4, 8, 16, 24 or 32 bits. With
// rows_factor 2 the header counts twice the rows (icons: the image and then its mask).
bool read_packed_dib(const unsigned char* data, size_t size, PackedDib& out, int rows_factor = 1);

// A DIB section holding the rows of the image (rows_from, rows counted as in the DIB), with the
// DIB's depth and colour table; null on failure.
HBITMAP dib_section_from(const PackedDib& dib, int first_row, int rows, int bits_override = 0,
                         const unsigned char* bits_at = nullptr);

} // namespace handheld::resources
