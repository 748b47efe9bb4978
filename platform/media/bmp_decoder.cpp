// BMP files: the Windows and OS/2 information headers, 1 to 32 bits a pixel, uncompressed,
// bit fields and run-length encoded, stored bottom-up or top-down.
#include <bit>
#include <cstring>

#include "platform/gdi/constants.h"
#include "platform/media/picture_decoders.h"

namespace handheld::media {
namespace {

// The size field counts its own four bytes, so a core header has 8 more to read.
constexpr uint32_t kCoreHeaderSize = 12;

uint16_t u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// Each byte is widened before the shift; a plain int would overflow for a top byte of 0x80 or
// more.
uint32_t u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The defaults describe a core header, which has no fields for compression, colour count or masks.
struct BmpHeader {
    int64_t width = 0;
    int64_t height = 0; // positive after reading; see top_down
    bool top_down = false;
    int bits = 0;
    uint32_t compression = BI_RGB;
    uint32_t colors_used = 0;
    // In the order red, green, blue.
    uint32_t masks[3] = {0, 0, 0};
    bool has_masks = false;
    int palette_entry_size = 4;
};

// One colour channel given by a bit mask, widened to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint64_t max = 0;

    explicit Channel(uint32_t m) : mask(m) {
        // A zero mask has no lowest set bit: countr_zero would give 32, and shifting a 32-bit
        // value by that is undefined. max then stays 0, which the call operator checks before it
        // divides.
        if (m) {
            shift = std::countr_zero(m);
            max = m >> shift;
        }
    }
    uint8_t operator()(uint32_t pixel) const {
        if (!max)
            return 0;
        // Scales the channel so that its largest value becomes 255. With mask 0x7C00 the shift is
        // 10 and max is 31, so 31 gives 255 and 16 gives 4080 / 31 = 131.
        return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / max);
    }
};

// Leaves the stream just behind the header and its masks, where the palette starts, and returns
// nothing for a format the row readers below do not handle.
std::optional<BmpHeader> read_header(ByteSource& in) {
    uint8_t file_header[14];
    uint8_t size_bytes[4];
    if (!in.read_exact(file_header, sizeof file_header) || file_header[0] != 'B' ||
        file_header[1] != 'M' || !in.read_exact(size_bytes, 4))
        return std::nullopt;
    BmpHeader h;
    const uint32_t header_size = u32(size_bytes);
    if (header_size == kCoreHeaderSize) {
        uint8_t core[8];
        if (!in.read_exact(core, sizeof core))
            return std::nullopt;
        // Core sizes are unsigned 16-bit numbers, so such a picture cannot be marked top-down.
        h.width = u16(core);
        h.height = u16(core + 2);
        h.bits = u16(core + 6);
        h.palette_entry_size = 3;
    } else if (header_size == 40 || header_size == 52 || header_size == 56 || header_size == 108 ||
               header_size == 124) {
        // Holds the largest header, 124 bytes, less the size field already read; offsets into it
        // are therefore 4 lower than in the header itself.
        uint8_t info[120] = {};
        if (!in.read_exact(info, header_size - 4))
            return std::nullopt;
        h.width = static_cast<int32_t>(u32(info));
        // Kept in 64 bits because the smallest 32-bit value, -2147483648, has no positive
        // counterpart in 32 bits.
        int64_t height = static_cast<int32_t>(u32(info + 4));
        h.top_down = height < 0;
        h.height = height < 0 ? -height : height;
        h.bits = u16(info + 10);
        h.compression = u32(info + 12);
        h.colors_used = u32(info + 28);
        if (h.compression == BI_BITFIELDS) {
            uint8_t masks[12];
            const uint8_t* from = info + 36;
            // A 40-byte header is followed by the three masks, which must be taken from the
            // stream. Larger headers contain them at offset 40, which is info + 36.
            if (header_size == 40) {
                if (!in.read_exact(masks, sizeof masks))
                    return std::nullopt;
                from = masks;
            }
            for (int i = 0; i < 3; ++i)
                h.masks[i] = u32(from + 4 * i);
            h.has_masks = true;
        }
    } else {
        return std::nullopt;
    }
    const bool plain = h.compression == BI_RGB;
    const bool fields = h.compression == BI_BITFIELDS && (h.bits == 16 || h.bits == 32);
    const bool rle =
        (h.compression == BI_RLE8 && h.bits == 8) || (h.compression == BI_RLE4 && h.bits == 4);
    const bool depth_ok =
        h.bits == 1 || h.bits == 4 || h.bits == 8 || h.bits == 16 || h.bits == 24 || h.bits == 32;
    // Top-down run-length data is refused because read_rle counts its rows from the bottom.
    if (!depth_ok || !(plain || fields || rle) || (rle && h.top_down) ||
        !picture_size_ok(h.width, h.height))
        return std::nullopt;
    if (!h.has_masks && h.bits == 16) {
        // Without masks of its own, a 16-bit pixel has five bits for each colour and an unused top
        // bit.
        h.masks[0] = 0x7C00;
        h.masks[1] = 0x03E0;
        h.masks[2] = 0x001F;
    } else if (!h.has_masks && h.bits == 32) {
        h.masks[0] = 0x00FF0000;
        h.masks[1] = 0x0000FF00;
        h.masks[2] = 0x000000FF;
    }
    return h;
}

bool read_palette(ByteSource& in, const BmpHeader& h, DecodedImage& image) {
    const uint32_t full = 1u << h.bits;
    // A count of 0 means a full palette, and a larger count is cut: 300 colours at 8 bits become
    // 256. decode_bmp skips the surplus entries on its way to the pixels.
    const uint32_t count = h.colors_used == 0 || h.colors_used > full ? full : h.colors_used;
    image.palette.resize(count);
    for (auto& entry : image.palette) {
        uint8_t c[4] = {0, 0, 0, 0};
        if (!in.read_exact(c, static_cast<size_t>(h.palette_entry_size)))
            return false;
        // The file stores blue, green, red, the order of RGBQUAD's fields; the fourth byte, if
        // there is one, is dropped.
        entry = RGBQUAD{c[0], c[1], c[2], 0};
    }
    return true;
}

// Writes one index byte a pixel for depths up to 8, otherwise four bytes: blue, green, red and 0.
void unpack_row(const BmpHeader& h, const uint8_t* src, uint8_t* dst, int width,
                const Channel (&channels)[3]) {
    if (h.bits <= 8) {
        const int per_byte = 8 / h.bits;
        const uint8_t mask = static_cast<uint8_t>((1u << h.bits) - 1);
        for (int x = 0; x < width; ++x) {
            // The leftmost pixel sits in the highest bits. At 4 bits a pixel, x = 0 shifts by 4
            // and x = 1 by 0.
            int shift = (per_byte - 1 - x % per_byte) * h.bits;
            dst[x] = static_cast<uint8_t>((src[x / per_byte] >> shift) & mask);
        }
        return;
    }
    for (int x = 0; x < width; ++x) {
        uint8_t* out = dst + 4 * x;
        if (h.bits == 24) {
            std::memcpy(out, src + 3 * x, 3);
            out[3] = 0;
            continue;
        }
        uint32_t pixel = h.bits == 16 ? u16(src + 2 * x) : u32(src + 4 * x);
        // The channels are in red, green, blue order and the output starts with blue, hence the
        // reversed indexes.
        out[0] = channels[2](pixel);
        out[1] = channels[1](pixel);
        out[2] = channels[0](pixel);
        out[3] = 0;
    }
}

bool read_rows(ByteSource& in, const BmpHeader& h, DecodedImage& image) {
    // Rows are padded to 4 bytes. Five pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4 words,
    // so 16 bytes for 15 of data.
    const size_t stride = ((static_cast<size_t>(h.width) * h.bits + 31) / 32) * 4;
    const Channel channels[3] = {Channel(h.masks[0]), Channel(h.masks[1]), Channel(h.masks[2])};
    std::vector<uint8_t> row(stride);
    // Rows are stored as they arrive, so a short file costs only what it holds.
    for (int r = 0; r < image.height; ++r) {
        if (!in.read_exact(row.data(), stride))
            return false;
        // Growing the vector can move its storage, so the row pointer is fetched after the resize.
        image.pixels.resize(image.row_bytes() * static_cast<size_t>(r + 1));
        unpack_row(h, row.data(), image.row(r), image.width, channels);
    }
    // Bottom-up rows arrived in reverse, so the outer pairs are swapped inwards; with an odd
    // height the middle row stays put.
    if (!h.top_down) {
        for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(image.row(top), image.row(top) + image.row_bytes(), image.row(bottom));
    }
    return true;
}

// Run-length encoded pixels (8 or 4 bits); rows run from the bottom up.
bool read_rle(ByteSource& in, const BmpHeader& h, DecodedImage& image) {
    // The full picture is needed at once because writing starts at the bottom row. Pixels that the
    // data jumps over keep index 0.
    image.pixels.assign(image.row_bytes() * static_cast<size_t>(image.height), 0);
    const bool four = h.bits == 4;
    int64_t x = 0;
    int64_t y = 0; // counted from the bottom row
    // Pixels outside the picture are dropped but still advance x, so an overlong run neither wraps
    // into the next row nor writes past the image.
    auto put = [&](uint8_t index) {
        if (x < image.width && y < image.height)
            image.row(static_cast<int>(image.height - 1 - y))[x] = index;
        ++x;
    };
    while (y < image.height) {
        uint8_t pair[2];
        if (!in.read_exact(pair, 2))
            return false;
        if (pair[0] > 0) {
            // A 4-bit run alternates the two halves of its byte, high half first: count 5 with
            // 0x3A gives 3, A, 3, A, 3.
            for (int i = 0; i < pair[0]; ++i)
                put(four ? static_cast<uint8_t>(i % 2 ? pair[1] & 0x0F : pair[1] >> 4) : pair[1]);
            continue;
        }
        switch (pair[1]) {
        case 0: // end of line
            x = 0;
            ++y;
            break;
        // May come before the last row; the rows not reached stay at index 0.
        case 1: // end of picture
            return true;
        case 2: { // move right and up
            uint8_t delta[2];
            if (!in.read_exact(delta, 2))
                return false;
            x += delta[0];
            y += delta[1];
            break;
        }
        default: { // literal pixels, padded to a 16-bit boundary
            const int n = pair[1];
            const size_t bytes = four ? static_cast<size_t>((n + 1) / 2) : static_cast<size_t>(n);
            // Large enough for the longest case: 255 literal bytes plus one of padding. At 4 bits,
            // n = 5 takes 3 bytes plus 1.
            uint8_t literal[256];
            if (!in.read_exact(literal, bytes + (bytes & 1)))
                return false;
            for (int i = 0; i < n; ++i)
                put(four ? static_cast<uint8_t>(i % 2 ? literal[i / 2] & 0x0F : literal[i / 2] >> 4)
                         : literal[i]);
            break;
        }
        }
    }
    return true;
}

} // namespace

// The stream only moves forward, so the parts are read in file order: headers, palette, a possible
// gap, then pixels.
std::optional<DecodedImage> decode_bmp(ByteSource& in) {
    const uint64_t start = in.position();
    uint8_t peeked[14];
    // Peeking leaves the file header in the stream, so read_header still finds it; the pixel
    // offset at byte 10 is picked out here.
    if (in.peek(peeked, sizeof peeked) < sizeof peeked)
        return std::nullopt;
    const uint32_t pixel_offset = u32(peeked + 10);
    auto header = read_header(in);
    if (!header)
        return std::nullopt;
    DecodedImage image;
    image.width = static_cast<int>(header->width);
    image.height = static_cast<int>(header->height);
    image.indexed = header->bits <= 8;
    if (image.indexed && !read_palette(in, *header, image))
        return std::nullopt;
    const uint64_t here = in.position() - start;
    // An offset pointing back into the headers or palette cannot be reached in a forward-only
    // stream. Testing it first also keeps the unsigned subtraction from wrapping.
    if (pixel_offset < here || !in.skip(pixel_offset - here))
        return std::nullopt;
    const bool ok = header->compression == BI_RLE8 || header->compression == BI_RLE4
                        ? read_rle(in, *header, image)
                        : read_rows(in, *header, image);
    if (!ok)
        return std::nullopt;
    return image;
}

} // namespace handheld::media
