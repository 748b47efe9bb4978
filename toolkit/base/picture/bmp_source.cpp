/*
 * Turns an uncompressed BMP in a forward-read stream into a DIB section in two steps that must run
 * in order on the same stream. read_bmp_layout consumes the headers and palette, rejects what it
 * cannot take, and works out the pixel size; read_bmp_pixels hands that layout to GDI and reads
 * the following bytes into the section's memory. The pixel offset is only recorded: the pixel read
 * starts wherever the stream stands.
 */
#include "toolkit/base/picture/bmp_source.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "toolkit/base/io/stream.h"

namespace {

constexpr uint32_t file_header_bytes = 14;
constexpr uint32_t info_header_bytes = 40;
constexpr int32_t largest_side = 10000;

// Only the top byte is widened before its shift, since a byte of 0x80 or more shifted by 24 would
// reach the sign bit of an int. Bytes 10 27 00 00 give 0x2710, or 10000.
uint32_t le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24);
}

uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

bool read_exactly(OctetStreamIn& in, uint8_t* buffer, uint32_t n) {
    return in.read(buffer, n) == n;
}

// p must point at 40 readable bytes. The casts to LONG keep the sign, so a stored height of
// 0xFFFFFFFF becomes -1.
BITMAPINFOHEADER decode_info(const uint8_t* p) {
    BITMAPINFOHEADER h{};
    h.biSize = info_header_bytes;
    h.biWidth = static_cast<LONG>(le32(p + 4));
    h.biHeight = static_cast<LONG>(le32(p + 8));
    h.biPlanes = le16(p + 12);
    h.biBitCount = le16(p + 14);
    h.biCompression = le32(p + 16);
    h.biSizeImage = le32(p + 20);
    h.biXPelsPerMeter = static_cast<LONG>(le32(p + 24));
    h.biYPelsPerMeter = static_cast<LONG>(le32(p + 28));
    h.biClrUsed = le32(p + 32);
    h.biClrImportant = le32(p + 36);
    return h;
}

// A negative height means rows stored top-down and is accepted. The side limit also bounds the
// size sum: 32 bits at 10000 by 10000 is 400,000,000 bytes, which fits the 32-bit pixel_bytes.
bool acceptable(const BITMAPINFOHEADER& h) {
    const int32_t height = h.biHeight;
    const bool bits_ok = h.biBitCount == 1 || h.biBitCount == 4 || h.biBitCount == 8 ||
                         h.biBitCount == 16 || h.biBitCount == 24 || h.biBitCount == 32;
    return bits_ok && h.biCompression == BI_RGB && h.biWidth > 0 && h.biWidth <= largest_side &&
           height != 0 && height >= -largest_side && height <= largest_side;
}

} // namespace

std::optional<BmpLayout> read_bmp_layout(OctetStreamIn& in) {
    uint8_t file_header[file_header_bytes];
    uint8_t info[info_header_bytes];
    if (!read_exactly(in, file_header, sizeof file_header) ||
        !read_exactly(in, info, sizeof info)) {
        return std::nullopt;
    }
    BmpLayout layout;
    layout.info = decode_info(info);
    if (!acceptable(layout.info)) {
        return std::nullopt;
    }
    layout.pixel_offset = le32(file_header + 10);
    const uint32_t bits = layout.info.biBitCount;
    if (bits <= 8) {
        // The used-colours field is not consulted: the full table is read.
        layout.palette.resize(size_t{1} << bits);
        for (RGBQUAD& entry : layout.palette) {
            uint8_t q[4];
            if (!read_exactly(in, q, sizeof q)) {
                return std::nullopt;
            }
            // The file stores blue, green, red and a spare byte, which is RGBQUAD's own order; the
            // spare is cleared.
            entry = {q[0], q[1], q[2], 0};
        }
    }
    // Rows are padded to whole 4-byte units. At 24 bits and width 5: (120 + 31) / 32 = 4 units, so
    // 16 bytes for 15 bytes of colour.
    const uint64_t row_bytes = ((uint64_t{bits} * layout.info.biWidth + 31) / 32) * 4;
    const uint64_t rows = static_cast<uint64_t>(std::abs(int64_t{layout.info.biHeight}));
    layout.pixel_bytes = static_cast<uint32_t>(row_bytes * rows);
    return layout;
}

HBITMAP read_bmp_pixels(OctetStreamIn& in, const BmpLayout& layout) {
    // GDI expects the colour table directly behind the header, so both are packed into one block.
    std::vector<uint8_t> info_bytes(sizeof(BITMAPINFOHEADER) +
                                    layout.palette.size() * sizeof(RGBQUAD));
    std::memcpy(info_bytes.data(), &layout.info, sizeof layout.info);
    if (!layout.palette.empty()) {
        std::memcpy(info_bytes.data() + sizeof layout.info, layout.palette.data(),
                    layout.palette.size() * sizeof(RGBQUAD));
    }
    void* bits = nullptr;
    // The section owns the memory behind bits, which stays valid until the bitmap is deleted; the
    // caller takes over the returned handle.
    HBITMAP section = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(info_bytes.data()),
                                       DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!section || !bits) {
        if (section) {
            DeleteObject(section);
        }
        return nullptr;
    }
    // The size comes from the section GDI really made, so the copy below is bounded by its memory
    // and not by the file's figures alone.
    DIBSECTION description{};
    GetObjectW(section, sizeof description, &description);
    const uint64_t section_bytes =
        uint64_t(description.dsBm.bmWidthBytes) * uint64_t(std::abs(description.dsBm.bmHeight));
    // Only as many bytes as both the section and the entry hold.
    const uint32_t wanted = static_cast<uint32_t>(
        std::min<uint64_t>({layout.pixel_bytes, section_bytes, in.remaining()}));
    auto* out = static_cast<uint8_t*>(bits);
    std::memset(out, 0, static_cast<size_t>(section_bytes));
    in.read(out, wanted);
    return section;
}
