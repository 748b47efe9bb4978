// The decoder's own choices on small hand-made images: transparency, refused headers, damaged
// or surplus data, and the bitmap copy.
#include <gtest/gtest.h>

#include <algorithm>

#include "toolkit/base/png/png_decoder.h"
#include "toolkit/base/png/read_png.h"
#include "toolkit/base/png/tests/libpng_reference.h"

namespace png_test {
namespace {

using toolkit::PngDecoder;

// A return of 1 is expected even when the header is refused or the data is damaged; such tests
// look at the pixels and sizes instead. The pixels are copied out, so the result does not depend
// on the decoder's lifetime.
Bytes decode(const Bytes& file, PngDecoder& decoder) {
    EXPECT_EQ(toolkit::read_png(decoder, std::span<const std::uint8_t>(file)), 1);
    const auto p = decoder.pixels();
    return Bytes(p.begin(), p.end());
}

Bytes decode(const Bytes& file) {
    PngDecoder decoder;
    return decode(file, decoder);
}

// Four palette entries with "tRNS" alphas 0, 255 and 128: entry i takes the i-th alpha, the
// fourth entry (beyond the chunk) is opaque, and index 5 (beyond the palette) is left clear.
TEST(PngDecoder, PaletteTransparencyGivesEachEntryItsOwnAlpha) {
    const Bytes palette = {10, 20, 30, 40, 50, 60, 70, 80, 90, 255, 255, 255};
    const Bytes alphas = {0, 255, 128};
    // The leading 0 is the row's filter byte; the five palette indexes follow.
    const Bytes row = {0, 0, 1, 2, 3, 5};
    PngFileBuilder b;
    b.header(5, 1, 8, 3).chunk("PLTE", palette).chunk("tRNS", alphas).image_data(row).end();
    // Colours are not multiplied by alpha: entry 0 keeps 10, 20, 30 although its alpha is 0.
    const Bytes expected = {10, 20,  30,  0,   40,  50,  60, 255, 70, 80,
                            90, 128, 255, 255, 255, 255, 0,  0,   0,  0};
    EXPECT_EQ(decode(b.bytes()), expected);
}

TEST(PngDecoder, PaletteAlphaBytesZeroAndFull) {
    Bytes palette(256 * 3);
    // Entry i becomes the grey (i, i, i), as its three bytes share the same i / 3.
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = static_cast<std::uint8_t>(i / 3);
    // A full-length "tRNS", so no entry falls back on the default opacity.
    Bytes alphas(256, 255);
    alphas[0] = 0;
    const Bytes row = {0, 0, 1, 254, 255};
    PngFileBuilder b;
    b.header(4, 1, 8, 3).chunk("PLTE", palette).chunk("tRNS", alphas).image_data(row).end();
    const Bytes pixels = decode(b.bytes());
    ASSERT_EQ(pixels.size(), 16u);
    // Alpha is the fourth byte of each pixel, so offsets 3, 7, 11 and 15 belong to indexes 0, 1,
    // 254 and 255.
    EXPECT_EQ(pixels[3], 0);
    EXPECT_EQ(pixels[7], 255);
    EXPECT_EQ(pixels[11], 255);
    EXPECT_EQ(pixels[15], 255); // index 255 has alpha 255, so it stays opaque
}

TEST(PngDecoder, OneBitGreyIsOpaqueUnlessKeyed) {
    // Only the top three bits, 1, 0 and 1, are pixels. The other five pad the byte and must not
    // produce any.
    const Bytes row = {0, 0b10100000}; // one pixel row of width 3: white, black, white
    struct Case {
        const char* name;
        std::optional<Bytes> key;
        Bytes alphas;
    };
    // The key is a two-byte big-endian sample even at one bit per pixel, so {0, 1} names white and
    // clears pixels 0 and 2, while {0, 0} names black and clears pixel 1.
    const Case cases[] = {
        {"no tRNS", std::nullopt, {255, 255, 255}},
        {"key 1", Bytes{0, 1}, {0, 255, 0}},
        {"key 0", Bytes{0, 0}, {255, 0, 255}},
    };
    for (const Case& c : cases) {
        PngFileBuilder b;
        b.header(3, 1, 1, 0);
        if (c.key)
            b.chunk("tRNS", *c.key);
        b.image_data(row).end();
        const Bytes pixels = decode(b.bytes());
        ASSERT_EQ(pixels.size(), 12u) << c.name;
        for (int i = 0; i < 3; ++i) {
            // The grey level is the same in all three cases: a keyed pixel loses its alpha but
            // keeps its colour.
            const std::uint8_t level = i == 1 ? 0 : 255;
            EXPECT_EQ(pixels[i * 4], level) << c.name;
            EXPECT_EQ(pixels[i * 4 + 2], level) << c.name;
            EXPECT_EQ(pixels[i * 4 + 3], c.alphas[i]) << c.name << " pixel " << i;
        }
    }
}

// The key is compared on all 16 bits; the pixel keeps the high byte of each sample.
TEST(PngDecoder, SixteenBitRgbKeepsHighBytesAndMatchesTheFullKey) {
    const Bytes key = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
    const Bytes row = {0,    0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, // the key
                       0x12, 0x35, 0x56, 0x78, 0x9A, 0xBC,       // low byte of red differs
                       0xFE, 0xDC, 0x00, 0x01, 0x80, 0x7F};
    PngFileBuilder b;
    b.header(3, 1, 16, 2).chunk("tRNS", key).image_data(row).end();
    // The first two pixels end up with equal colours, and only the low byte of red, 0x34 against
    // 0x35, decides their alphas. Comparing after the cut to 8 bits would clear both.
    const Bytes expected = {0x12, 0x56, 0x9A, 0, 0x12, 0x56, 0x9A, 255, 0xFE, 0x00, 0x80, 255};
    EXPECT_EQ(decode(b.bytes()), expected);
}

// A filter type beyond Paeth is taken as no filter.
TEST(PngDecoder, UnknownFilterTypeLeavesBytesAsTheyAre) {
    // Row 0 has the unknown type 9 and row 1 has type 4, Paeth. Since row 1 is predicted from row
    // 0, altered bytes in row 0 would show up in both rows.
    const Bytes rows = {9, 1, 2, 3, 4, 5, 6, 4, 1, 1, 1, 1, 1, 1};
    PngFileBuilder b;
    b.header(2, 2, 8, 2).image_data(rows).end();
    // Row 1 with Paeth: every byte's predictor is the byte above it.
    const Bytes expected = {1, 2, 3, 255, 4, 5, 6, 255, 2, 3, 4, 255, 5, 6, 7, 255};
    EXPECT_EQ(decode(b.bytes()), expected);
}

TEST(PngDecoder, SurplusImageDataLeavesTheImageComplete) {
    // Four rows of a filter byte and two samples, but the header asks for two rows, so the last
    // six bytes have nowhere to go.
    const Bytes rows = {0, 7, 8, 0, 9, 10, 0, 11, 12, 0, 13, 14};
    PngFileBuilder b;
    b.header(2, 2, 8, 0).image_data(rows).end();
    const Bytes expected = {7, 7, 7, 255, 8, 8, 8, 255, 9, 9, 9, 255, 10, 10, 10, 255};
    EXPECT_EQ(decode(b.bytes()), expected);
}

// Data that cannot be decoded at all leaves the whole store clear (transparent black).
TEST(PngDecoder, UnreadableDataLeavesAClearStore) {
    const Bytes rows = {0, 1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9};
    const Bytes stream = zlib_compress(rows, {});
    Bytes with_dictionary = stream;
    // If the stream starts with 0x78, the header 0x783F is still a multiple of 31 (31 * 993), so
    // the zlib header check passes and the dictionary bit alone stops decoding.
    with_dictionary[1] = 0x20 | 0x1F; // preset dictionary bit
    Bytes unknown_method = stream;
    // The low four bits of the first zlib byte hold the compression method, here 7 where deflate
    // is 8.
    unknown_method[0] = 0x77;

    struct Case {
        const char* name;
        Bytes idat;
        std::uint8_t interlace;
    };
    // The interlace case uses the intact stream, so its empty result can come only from the header
    // byte.
    const Case cases[] = {
        {"preset dictionary", with_dictionary, 0},
        {"compression method 7", unknown_method, 0},
        {"interlace method 2", stream, 2},
        {"no image data", {}, 0},
    };
    for (const Case& c : cases) {
        PngFileBuilder b;
        b.header(3, 3, 8, 0, c.interlace).chunk("IDAT", c.idat).end();
        PngDecoder decoder;
        const Bytes pixels = decode(b.bytes(), decoder);
        // Unlike a refused header, these files still get an image of the stated size: 3 * 3 * 4 =
        // 36 zero bytes.
        EXPECT_EQ(decoder.image_width(), 3) << c.name;
        EXPECT_EQ(decoder.image_height(), 3) << c.name;
        EXPECT_EQ(pixels, Bytes(36, 0)) << c.name;
    }
}

// Damaged data keeps the pixels decoded before the damage; the rest of the store stays clear.
TEST(PngDecoder, DamagedDataKeepsThePixelsBeforeIt) {
    Bytes rows;
    for (int y = 0; y < 16; ++y) {
        rows.push_back(0);
        // Grey levels run from 1 to 164 and are never 0, so a decoded pixel cannot be mistaken for
        // a clear one. Row 6, column 9 gives 1 + 40 + 2 = 43.
        for (int x = 0; x < 16; ++x)
            rows.push_back(static_cast<std::uint8_t>(1 + (y % 5) * 40 + x / 4));
    }
    Bytes stream = zlib_compress(rows, {.level = 9, .strategy = 4}); // fixed codes
    // The rows take 16 * 17 = 272 bytes. A stream under 136 shows that the runs of four and the
    // rows repeating every five were compressed as matches, so the cut falls in a stream that uses
    // them.
    ASSERT_LT(stream.size(), rows.size() / 2);
    PngFileBuilder full;
    full.header(16, 16, 8, 0).chunk("IDAT", stream).end();
    const Bytes expected = decode(full.bytes());

    // Half the stream is dropped, including the end of the data and the checksum.
    stream.resize(stream.size() / 2);
    PngFileBuilder cut;
    cut.header(16, 16, 8, 0).chunk("IDAT", stream).end();
    const Bytes pixels = decode(cut.bytes());
    ASSERT_EQ(pixels.size(), expected.size());
    // Every expected byte is non-zero, so the first mismatch marks where decoding stopped. It must
    // lie strictly inside the image: at 0 nothing was kept, and at the end nothing was lost. From
    // there on, all bytes must be zero.
    const auto first_clear =
        std::mismatch(pixels.begin(), pixels.end(), expected.begin()).first - pixels.begin();
    EXPECT_GT(first_clear, 0);
    EXPECT_LT(first_clear, static_cast<std::ptrdiff_t>(pixels.size()));
    EXPECT_TRUE(std::all_of(pixels.begin() + first_clear, pixels.end(),
                            [](std::uint8_t v) { return v == 0; }));
}

TEST(PngDecoder, RefusesHeadersItCannotHold) {
    struct Case {
        const char* name;
        std::uint32_t width, height;
        std::uint8_t depth, colour_type;
    };
    // 65536 * 65536 is 2^32, which becomes 0 in 32-bit arithmetic and would pass a naive size
    // check. Grey 16, palette 2 and RGBA 16 are valid PNG formats that this decoder does not take,
    // whereas colour type 5 does not exist in PNG.
    const Case cases[] = {
        {"width 0", 0, 5, 8, 2},
        {"height 0", 5, 0, 8, 2},
        {"width beyond 2^31-1", 0x80000000u, 1, 8, 2},
        {"product overflowing 32 bits", 65536, 65536, 8, 6},
        {"product above the store limit", 0x7FFFFFFF, 0x7FFFFFFF, 8, 0},
        {"grey 16", 4, 4, 16, 0},
        {"palette 2", 4, 4, 2, 3},
        {"RGBA 16", 4, 4, 16, 6},
        {"colour type 5", 4, 4, 8, 5},
    };
    for (const Case& c : cases) {
        PngFileBuilder b;
        // Image data follows the bad header, so the test also covers that a refused image receives
        // no pixels from it.
        b.header(c.width, c.height, c.depth, c.colour_type).image_data(Bytes(8, 0)).end();
        PngDecoder decoder;
        EXPECT_TRUE(decode(b.bytes(), decoder).empty()) << c.name;
        EXPECT_EQ(decoder.image_width(), 0) << c.name;
        EXPECT_EQ(decoder.image_height(), 0) << c.name;
    }
}

TEST(PngDecoder, ANewHeaderReplacesTheEarlierImage) {
    PngDecoder decoder;
    PngFileBuilder good;
    good.header(2, 1, 8, 0).image_data(Bytes{0, 1, 2}).end();
    decode(good.bytes(), decoder);
    ASSERT_EQ(decoder.image_width(), 2);

    // The same decoder already holds a 2 by 1 image. Starting again with a zero width has to drop
    // that image, not keep its size or pixels, and put() must then take no byte.
    decoder.width = 0;
    EXPECT_EQ(decoder.begin(), 0);
    EXPECT_EQ(decoder.image_width(), 0);
    EXPECT_TRUE(decoder.pixels().empty());
    EXPECT_EQ(decoder.put(0), 0);
}

TEST(PngDecoder, CopiesToABottomUpBitmapAndFlips) {
    const Bytes rows = {0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 9, 10, 11, 12, 13, 14, 15, 16};
    PngFileBuilder b;
    b.header(2, 2, 8, 6).image_data(rows).end();
    PngDecoder decoder;
    decode(b.bytes(), decoder);

    // The 0xEE fill makes untouched bytes visible.
    Bytes bits(16, 0xEE);
    ASSERT_TRUE(decoder.copy_to_dib(bits));
    // The bottom row comes first and each pixel is turned to B, G, R, A: 9, 10, 11, 12 becomes 11,
    // 10, 9, 12.
    EXPECT_EQ(bits, (Bytes{11, 10, 9, 12, 15, 14, 13, 16, 3, 2, 1, 4, 7, 6, 5, 8}));
    // One byte short of the 16 needed. The copy must be refused before anything is written, not
    // cut short.
    Bytes small(15, 0xEE);
    EXPECT_FALSE(decoder.copy_to_dib(small));
    EXPECT_EQ(small, Bytes(15, 0xEE));

    // The flip swaps whole rows in the decoder's own store and keeps R, G, B, A order. The
    // expected values also show that the earlier copy left the store unchanged.
    decoder.flip_vertical();
    const auto p = decoder.pixels();
    EXPECT_EQ(Bytes(p.begin(), p.end()),
              (Bytes{9, 10, 11, 12, 13, 14, 15, 16, 1, 2, 3, 4, 5, 6, 7, 8}));
}

} // namespace
} // namespace png_test
