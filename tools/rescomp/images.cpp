/*
 * Reads picture files and lays them out again as device-independent bitmaps: a 40-byte header,
 * then a colour table or masks if there are any, then rows padded to four bytes. The signature at
 * the front of a file, not its extension, decides between libpng and the BMP parser here.
 * bitmap_resource copies a BMP's rows untouched and so keeps its depth, while load_rgba widens
 * pixels to 0xAARRGGBB, the form icon_image takes. Numbers are read and written lowest byte first
 * by shifts, so the host's byte order does not matter.
 */
#include "tools/rescomp/images.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "tools/rescomp/lexer.h"

namespace rescomp {
namespace {

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& what) {
    throw SourceError(file.string() + ": " + what);
}

Bytes read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        fail(file, "cannot be opened");
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The top byte is made unsigned before its shift, because 128 or more moved up by 24 bits would
// not fit an int.
uint32_t u32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
int32_t s32(const uint8_t* p) {
    return static_cast<int32_t>(u32(p));
}
uint16_t u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
void put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// The length test comes first because png_sig_cmp reads eight bytes; it returns 0 on a match.
bool is_png(const Bytes& b) {
    return b.size() >= 8 && png_sig_cmp(b.data(), 0, 8) == 0;
}

struct Bmp {
    int32_t width = 0;
    int32_t height = 0; // negative: top-down
    uint16_t bits = 0;
    uint32_t compression = 0;
    std::vector<uint8_t> table; // colour table (RGBQUADs) or three masks
    // Points into the bytes given to parse_bmp, so that buffer has to outlive the Bmp; the table,
    // by contrast, is a copy.
    const uint8_t* rows = nullptr;
    size_t row_bytes = 0;
};

Bmp parse_bmp(const std::filesystem::path& file, const Bytes& b) {
    if (b.size() < 14 + 40 || b[0] != 'B' || b[1] != 'M')
        fail(file, "is no BMP file");
    uint32_t offset = u32(&b[10]);
    const uint8_t* h = &b[14];
    uint32_t header = u32(h);
    if (header < 40 || 14 + header > b.size())
        fail(file, "has a damaged header");
    Bmp bmp;
    bmp.width = s32(h + 4);
    bmp.height = s32(h + 8);
    bmp.bits = u16(h + 14);
    bmp.compression = u32(h + 16);
    uint32_t used = u32(h + 32);
    if (u16(h + 12) != 1 || bmp.width <= 0 || bmp.height == 0 || bmp.width > 16384 ||
        bmp.height > 16384 || bmp.height < -16384)
        fail(file, "has a damaged header");
    if (bmp.bits != 1 && bmp.bits != 4 && bmp.bits != 8 && bmp.bits != 16 && bmp.bits != 24 &&
        bmp.bits != 32)
        fail(file, "has an unsupported depth");
    // Colour table or masks start right after the info header, whose length varies: a 40-byte
    // header puts them at file offset 54.
    size_t table_at = 14 + header;
    if (bmp.compression == 3 && (bmp.bits == 16 || bmp.bits == 32)) {
        // Masks follow a 40-byte header, or sit inside a longer one.
        const uint8_t* masks = header >= 52 ? h + 40 : &b[table_at];
        if (header < 52 && table_at + 12 > b.size())
            fail(file, "is cut short");
        // Three 4-byte masks. Copying them out lets bitmap_resource place them straight after its
        // own 40-byte header, whichever of the two places they came from.
        bmp.table.assign(masks, masks + 12);
    } else if (bmp.compression != 0) {
        fail(file, "is compressed (only uncompressed BMP files are read)");
    } else if (bmp.bits <= 8) {
        // A count of 0 stands for the full table of the depth: 4 bits give 16 entries, or 64
        // bytes.
        size_t colors = used ? used : (size_t{1} << bmp.bits);
        if (colors > 256 || table_at + colors * 4 > b.size())
            fail(file, "has a damaged colour table");
        bmp.table.assign(&b[table_at], &b[table_at] + colors * 4);
    }
    // Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, which rounds up to
    // 4 units or 16 bytes.
    bmp.row_bytes = ((static_cast<size_t>(bmp.width) * bmp.bits + 31) / 32) * 4;
    size_t rows = static_cast<size_t>(bmp.height < 0 ? -bmp.height : bmp.height);
    // Dividing the bytes that remain, instead of multiplying rows by row size, keeps the test free
    // of overflow; the subtraction is sound because the offset was compared first.
    if (offset > b.size() || (b.size() - offset) / bmp.row_bytes < rows)
        fail(file, "is cut short");
    bmp.rows = &b[offset];
    return bmp;
}

RgbaImage decode_png(const std::filesystem::path& file, const Bytes& b) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, b.data(), b.size()))
        fail(file, std::string("is no readable PNG file: ") + image.message);
    // libpng converts any PNG to bytes in the order blue, green, red, alpha, which u32 then reads
    // as 0xAARRGGBB. The format has to be set before PNG_IMAGE_SIZE, which depends on it.
    image.format = PNG_FORMAT_BGRA;
    RgbaImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    std::vector<uint8_t> raw(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, raw.data(), 0, nullptr))
        fail(file, std::string("is a damaged PNG file: ") + image.message);
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = u32(&raw[i * 4]);
    return out;
}

RgbaImage decode_bmp(const std::filesystem::path& file, const Bytes& b) {
    Bmp bmp = parse_bmp(file, b);
    RgbaImage out;
    out.width = bmp.width;
    out.height = bmp.height < 0 ? -bmp.height : bmp.height;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    bool alpha_seen = false;
    for (int y = 0; y < out.height; ++y) {
        // The result runs from the top row, but a positive height means the file starts with the
        // bottom one: with 10 rows, y = 0 reads source row 9.
        int source_row = bmp.height < 0 ? y : out.height - 1 - y;
        const uint8_t* row = bmp.rows + bmp.row_bytes * source_row;
        for (int x = 0; x < out.width; ++x) {
            uint32_t px = 0;
            switch (bmp.bits) {
            case 1:
            case 4:
            case 8: {
                // Leftmost pixels sit in the highest bits. At 4 bits, x = 2 begins at bit 8 and
                // takes the upper half of byte 1 (shift 4), while x = 3 begins at bit 12 and takes
                // the lower half (shift 0).
                size_t bit = static_cast<size_t>(x) * bmp.bits;
                unsigned index =
                    (row[bit / 8] >> (8 - bmp.bits - bit % 8)) & ((1u << bmp.bits) - 1);
                // The table may hold fewer colours than the depth can address, so an index past
                // its end becomes opaque black. The fourth byte of an entry is not alpha and is
                // replaced by 0xFF.
                if (index * 4 + 4 <= bmp.table.size())
                    px = 0xFF000000u | (u32(&bmp.table[index * 4]) & 0xFFFFFF);
                else
                    px = 0xFF000000u;
                break;
            }
            case 16: {
                unsigned v = u16(row + x * 2);
                unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, bl = v & 31;
                // Stretches 0..31 to 0..255, so that 31 becomes 255 and 16 becomes 131.
                px = 0xFF000000u | ((r * 255 / 31) << 16) | ((g * 255 / 31) << 8) | (bl * 255 / 31);
                break;
            }
            case 24:
                px = 0xFF000000u | row[x * 3] | (row[x * 3 + 1] << 8) | (row[x * 3 + 2] << 16);
                break;
            case 32:
                px = u32(row + x * 4);
                alpha_seen = alpha_seen || (px >> 24) != 0;
                break;
            }
            out.pixels[static_cast<size_t>(y) * out.width + x] = px;
        }
    }
    // Many 32-bit files leave the fourth byte at 0. If no pixel has a non-zero one, it is taken as
    // unused and the picture becomes opaque instead of wholly transparent.
    if (bmp.bits == 32 && !alpha_seen) {
        for (auto& px : out.pixels)
            px |= 0xFF000000u;
    }
    return out;
}

// A negative height passes through the cast with its bits unchanged, so a top-down bitmap stays
// marked as one.
Bytes info_header(int width, int height, int bits, uint32_t compression = 0, uint32_t colors = 0) {
    Bytes h;
    put32(h, 40);
    put32(h, static_cast<uint32_t>(width));
    put32(h, static_cast<uint32_t>(height));
    put16(h, 1);
    put16(h, static_cast<uint32_t>(bits));
    put32(h, compression);
    put32(h, 0);
    put32(h, 0);
    put32(h, 0);
    put32(h, colors);
    put32(h, 0);
    return h;
}

} // namespace

RgbaImage load_rgba(const std::filesystem::path& file) {
    Bytes b = read_file(file);
    return is_png(b) ? decode_png(file, b) : decode_bmp(file, b);
}

Bytes bitmap_resource(const std::filesystem::path& file) {
    Bytes b = read_file(file);
    if (!is_png(b)) {
        Bmp bmp = parse_bmp(file, b);
        // The header is written afresh at 40 bytes, which drops the extra fields of longer ones.
        // The colour count is the real table size, never 0 for a depth of 8 or less.
        Bytes out = info_header(bmp.width, bmp.height, bmp.bits, bmp.compression,
                                bmp.bits <= 8 ? static_cast<uint32_t>(bmp.table.size() / 4) : 0);
        out.insert(out.end(), bmp.table.begin(), bmp.table.end());
        size_t rows = static_cast<size_t>(bmp.height < 0 ? -bmp.height : bmp.height);
        out.insert(out.end(), bmp.rows, bmp.rows + bmp.row_bytes * rows);
        return out;
    }
    RgbaImage image = decode_png(file, b);
    // One pixel with alpha below 0xFF is enough to switch the whole bitmap to 32 bits.
    bool opaque = true;
    for (uint32_t px : image.pixels)
        opaque = opaque && (px >> 24) == 0xFF;
    int bits = opaque ? 24 : 32;
    Bytes out = info_header(image.width, image.height, bits);
    size_t row_bytes = ((static_cast<size_t>(image.width) * bits + 31) / 32) * 4;
    for (int y = image.height - 1; y >= 0; --y) {
        size_t start = out.size();
        for (int x = 0; x < image.width; ++x) {
            uint32_t px = image.pixels[static_cast<size_t>(y) * image.width + x];
            out.push_back(static_cast<uint8_t>(px));
            out.push_back(static_cast<uint8_t>(px >> 8));
            out.push_back(static_cast<uint8_t>(px >> 16));
            if (bits == 32)
                out.push_back(static_cast<uint8_t>(px >> 24));
        }
        // Pads the row with zeros to its full stride: 5 pixels at 24 bits fill 15 bytes and get
        // one more.
        out.resize(start + row_bytes, 0);
    }
    return out;
}

// The doubled height in the header counts colour rows and mask rows together, so a 32 by 32
// picture says 64. Both parts run from the bottom row up.
Bytes icon_image(const RgbaImage& image) {
    Bytes out = info_header(image.width, image.height * 2, 32);
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            uint32_t px = image.pixels[static_cast<size_t>(y) * image.width + x];
            // Alpha is cut at 128 to all or nothing: 0x80123456 becomes 0xFF123456, and 0x7F123456
            // becomes 0. The mask loop below has to use the same limit, or colours and mask would
            // disagree.
            if ((px >> 24) < 128)
                px = 0;
            put32(out, px | ((px >> 24) >= 128 ? 0xFF000000u : 0));
        }
    }
    // Mask rows are padded to 32 bits too: a 16-pixel row needs 2 bytes but takes 4.
    size_t mask_row = ((static_cast<size_t>(image.width) + 31) / 32) * 4;
    for (int y = image.height - 1; y >= 0; --y) {
        Bytes row(mask_row, 0);
        for (int x = 0; x < image.width; ++x) {
            uint32_t px = image.pixels[static_cast<size_t>(y) * image.width + x];
            if ((px >> 24) < 128)
                row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

} // namespace rescomp
