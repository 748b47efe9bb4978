/*
 * Resizes decoded pictures and turns them into bitmaps of 1 to 32 bits a pixel. image_to_bitmap
 * picks the picture's own palette or a fixed one, describes the format, creates the section and
 * fills it row by row. nearest_index computes positions in the palettes that fixed_palette lays
 * out, so the two must change together.
 */
#include "platform/media/decoded_image.h"

#include <array>
#include <cstring>

#include "platform/gdi/constants.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"

namespace handheld::media {
namespace {

constexpr RGBQUAD kBlack{0, 0, 0, 0};

// The 16 colours of a 4-bit screen.
constexpr std::array<RGBQUAD, 16> kSixteenColors{{
    {0, 0, 0, 0},
    {0, 0, 128, 0},
    {0, 128, 0, 0},
    {0, 128, 128, 0},
    {128, 0, 0, 0},
    {128, 0, 128, 0},
    {128, 128, 0, 0},
    {192, 192, 192, 0},
    {128, 128, 128, 0},
    {0, 0, 255, 0},
    {0, 255, 0, 0},
    {0, 255, 255, 0},
    {255, 0, 0, 0},
    {255, 0, 255, 0},
    {255, 255, 0, 0},
    {255, 255, 255, 0},
}};

std::vector<RGBQUAD> fixed_palette(int depth) {
    if (depth == 1)
        return {{0, 0, 0, 0}, {255, 255, 255, 0}};
    if (depth == 4)
        return {kSixteenColors.begin(), kSixteenColors.end()};
    // A 6-level colour cube, blue varying fastest; the remaining entries stay black.
    std::vector<RGBQUAD> palette(256, kBlack);
    // The entry number is red * 36 + green * 6 + blue with levels 0 to 5, each worth 51: entry 215
    // is white and entry 36 is the darkest red.
    for (int i = 0; i < 216; ++i) {
        palette[i] = RGBQUAD{static_cast<BYTE>((i % 6) * 51), static_cast<BYTE>((i / 6 % 6) * 51),
                             static_cast<BYTE>((i / 36) * 51), 0};
    }
    return palette;
}

int squared_distance(RGBQUAD a, RGBQUAD b) {
    int db = a.rgbBlue - b.rgbBlue;
    int dg = a.rgbGreen - b.rgbGreen;
    int dr = a.rgbRed - b.rgbRed;
    return db * db + dg * dg + dr * dr;
}

uint32_t nearest_index(RGBQUAD c, int depth) {
    // The weights add up to 1000, so the weighted grey is compared with 128 without dividing;
    // white gives 255000 and index 1.
    if (depth == 1)
        return (c.rgbRed * 299 + c.rgbGreen * 587 + c.rgbBlue * 114) >= 128 * 1000 ? 1 : 0;
    if (depth == 8) {
        // Rounds to the nearest multiple of 51: 25 gives level 0, 26 gives level 1 and 255 gives
        // level 5.
        auto level = [](int v) { return static_cast<uint32_t>((v + 25) / 51); };
        return level(c.rgbRed) * 36 + level(c.rgbGreen) * 6 + level(c.rgbBlue);
    }
    uint32_t best = 0;
    // Far above the largest possible distance, 3 * 255 * 255 = 195075, so the first colour
    // replaces it. On a tie the lower index stays.
    int best_distance = 1 << 30;
    for (uint32_t i = 0; i < kSixteenColors.size(); ++i) {
        int d = squared_distance(c, kSixteenColors[i]);
        if (d < best_distance) {
            best_distance = d;
            best = i;
        }
    }
    return best;
}

// Whether the picture's own palette can be used at this depth, which spares the search for nearest
// colours.
bool keeps_palette(const DecodedImage& image, int depth) {
    if (!image.indexed || depth > 8 || image.palette.size() > (size_t{1} << depth))
        return false;
    const uint32_t limit = 1u << depth;
    // Pixels can hold indices beyond a short palette. An index of 17 at depth 4 needs a fifth bit
    // and would spill into the neighbouring pixel, so one such value rules the palette out.
    for (uint8_t v : image.pixels) {
        if (v >= limit)
            return false;
    }
    return true;
}

void put_index(uint8_t* row, int x, int depth, uint32_t index) {
    if (depth == 8) {
        row[x] = static_cast<uint8_t>(index);
        return;
    }
    const int per_byte = 8 / depth;
    const int shift = (per_byte - 1 - x % per_byte) * depth;
    // The bits are merged with OR, so the row must be zeroed before its first pixel is put.
    row[x / per_byte] |= static_cast<uint8_t>(index << shift);
}

void put_color(uint8_t* row, int x, int depth, RGBQUAD c) {
    switch (depth) {
    case 16: {
        // Five bits of red, six of green and five of blue, matching the masks image_to_bitmap
        // announces; pure red becomes 0xF800.
        uint16_t v = static_cast<uint16_t>(((c.rgbRed >> 3) << 11) | ((c.rgbGreen >> 2) << 5) |
                                           (c.rgbBlue >> 3));
        row[2 * x] = static_cast<uint8_t>(v & 0xFF);
        row[2 * x + 1] = static_cast<uint8_t>(v >> 8);
        break;
    }
    case 24:
        row[3 * x] = c.rgbBlue;
        row[3 * x + 1] = c.rgbGreen;
        row[3 * x + 2] = c.rgbRed;
        break;
    default:
        row[4 * x] = c.rgbBlue;
        row[4 * x + 1] = c.rgbGreen;
        row[4 * x + 2] = c.rgbRed;
        row[4 * x + 3] = 0;
        break;
    }
}

} // namespace

RGBQUAD DecodedImage::color_at(int x, int y) const {
    const uint8_t* p = row(y);
    if (indexed) {
        uint8_t i = p[x];
        // A damaged picture can use an index its palette lacks; it shows as black instead of
        // reading past the end.
        RGBQUAD c = i < palette.size() ? palette[i] : kBlack;
        c.rgbReserved = 0;
        return c;
    }
    return RGBQUAD{p[4 * x], p[4 * x + 1], p[4 * x + 2], 0};
}

// Copies the nearest source pixel without blending, which also suits indexed pictures, where the
// mean of two indices would be an unrelated colour.
DecodedImage resize_image(const DecodedImage& image, int width, int height) {
    DecodedImage out;
    out.width = width;
    out.height = height;
    out.indexed = image.indexed;
    out.palette = image.palette;
    const size_t bpp = static_cast<size_t>(image.bytes_per_pixel());
    out.pixels.resize(out.row_bytes() * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        // The 64-bit product cannot overflow, and rounding down keeps the result below the source
        // height: from 4 rows to 2, rows 0 and 2 are taken.
        int sy = static_cast<int>(static_cast<int64_t>(y) * image.height / height);
        const uint8_t* src = image.row(sy);
        uint8_t* dst = out.row(y);
        for (int x = 0; x < width; ++x) {
            int sx = static_cast<int>(static_cast<int64_t>(x) * image.width / width);
            std::memcpy(dst + bpp * x, src + bpp * sx, bpp);
        }
    }
    return out;
}

// Returns a new bitmap that the caller has to delete, or null for an unsupported depth or a failed
// creation.
HBITMAP image_to_bitmap(const DecodedImage& image, int depth) {
    if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32)
        return nullptr;
    const bool keep = keeps_palette(image, depth);
    std::vector<RGBQUAD> palette;
    if (depth <= 8)
        palette = keep ? image.palette : fixed_palette(depth);

    // Room for the header and the largest colour table, 256 entries; the three masks of a 16-bit
    // bitmap fit in the same space.
    std::vector<uint8_t> info_bytes(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
    auto* info = reinterpret_cast<BITMAPINFO*>(info_bytes.data());
    BITMAPINFOHEADER& h = info->bmiHeader;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = image.width;
    h.biHeight = image.height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(depth);
    // Plain 16-bit bitmaps mean five bits a colour, so the six-bit green has to be declared
    // through masks.
    h.biCompression = depth == 16 ? BI_BITFIELDS : BI_RGB;
    uint8_t* after_header = info_bytes.data() + sizeof(BITMAPINFOHEADER);
    if (depth == 16) {
        const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
        std::memcpy(after_header, masks, sizeof masks);
    } else if (depth <= 8) {
        h.biClrUsed = static_cast<DWORD>(palette.size());
        std::memcpy(after_header, palette.data(), palette.size() * sizeof(RGBQUAD));
    }
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto surface = bitmap ? gdi::surface_of_bitmap(bitmap) : nullptr;
    if (!surface) {
        // A bitmap whose surface cannot be had is deleted here, or its handle would leak.
        if (bitmap)
            DeleteObject(bitmap);
        return nullptr;
    }
    for (int y = 0; y < image.height; ++y) {
        uint8_t* dst = surface->row(y);
        // put_index only sets bits, so old contents would mix with the new indices; this also
        // clears the padding at the row's end.
        std::memset(dst, 0, static_cast<size_t>(surface->stride()));
        const uint8_t* src = image.row(y);
        for (int x = 0; x < image.width; ++x) {
            if (depth > 8)
                put_color(dst, x, depth, image.color_at(x, y));
            else if (keep)
                put_index(dst, x, depth, src[x]);
            else
                put_index(dst, x, depth, nearest_index(image.color_at(x, y), depth));
        }
    }
    surface->note_change();
    return bitmap;
}

} // namespace handheld::media
