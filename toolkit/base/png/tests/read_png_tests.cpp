// The chunk reader: signature and palette refusals, chunk streams that end early, image data
// split over chunks, and chunks that claim more bytes than the file has.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <png.h>
#include <unistd.h>

#include "toolkit/base/png/png_decoder.h"
#include "toolkit/base/png/read_png.h"
#include "toolkit/base/png/tests/libpng_reference.h"

namespace png_test {
namespace {

using toolkit::PngDecoder;

// An 8-bit RGB image of 6 x 4 pixels, one filter per row, as filtered rows.
Bytes sample_rows() {
    Bytes rows;
    for (int y = 0; y < 4; ++y) {
        rows.push_back(static_cast<std::uint8_t>(y));
        for (int i = 0; i < 18; ++i)
            rows.push_back(static_cast<std::uint8_t>(i * 11 + y * 37));
    }
    return rows;
}

Bytes reference_pixels(const Bytes& file) {
    const auto reference = read_png_with_libpng(file);
    EXPECT_TRUE(reference);
    return reference ? reference->rgba : Bytes{};
}

struct Result {
    int code;
    std::int32_t width, height;
    Bytes pixels;
};

Result read(std::span<const std::uint8_t> file) {
    PngDecoder decoder;
    Result r{toolkit::read_png(decoder, file), 0, 0, {}};
    r.width = decoder.image_width();
    r.height = decoder.image_height();
    r.pixels.assign(decoder.pixels().begin(), decoder.pixels().end());
    return r;
}

TEST(ReadPng, RefusesFilesThatAreNotPng) {
    PngFileBuilder good;
    good.header(1, 1, 8, 0).image_data(Bytes{0, 5}).end();
    Bytes bad_signature = good.bytes();
    bad_signature[1] = 'p';
    PngFileBuilder odd_palette;
    odd_palette.header(1, 1, 8, 3).chunk("PLTE", Bytes{1, 2, 3, 4}).image_data(Bytes{0, 0}).end();

    const std::pair<const char*, Bytes> cases[] = {
        {"empty", {}},
        {"signature only in part", Bytes(good.bytes().begin(), good.bytes().begin() + 7)},
        {"wrong signature", bad_signature},
        {"palette of 4 bytes", odd_palette.bytes()},
    };
    for (const auto& [name, file] : cases) {
        const Result r = read(file);
        EXPECT_EQ(r.code, -1) << name;
        EXPECT_EQ(r.width, 0) << name;
    }
    EXPECT_EQ(read(good.bytes()).code, 1);
}

// Image data split over several chunks with others between them decodes as one stream; an
// unknown chunk, "gAMA" and a wrong CRC change nothing.
TEST(ReadPng, GathersImageDataFromEveryChunk) {
    const Bytes stream = zlib_compress(sample_rows(), {});
    const std::size_t third = stream.size() / 3;
    PngFileBuilder b;
    b.header(6, 4, 8, 2)
        .chunk("gAMA", Bytes{0, 0, 0xB1, 0x8F})
        .chunk("IDAT", std::span(stream.data(), third))
        .chunk("tEXt", Bytes{'a', 0, 'b'})
        .chunk("IDAT", std::span(stream.data() + third, third))
        .chunk("IDAT", std::span(stream.data() + 2 * third, stream.size() - 2 * third))
        .end();
    Bytes file = b.bytes();
    file[file.size() - 1] ^= 0xFF; // the end chunk's CRC
    PngFileBuilder whole;
    whole.header(6, 4, 8, 2).chunk("IDAT", stream).end();
    const Bytes expected = reference_pixels(whole.bytes());
    const Result r = read(file);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.width, 6);
    EXPECT_EQ(r.pixels, expected);
}

// A chunk stream that ends early, or a chunk that claims more bytes than the file holds, ends
// the chunks as if the end chunk had come; the image data gathered so far is decoded.
TEST(ReadPng, DecodesWhatWasGatheredWhenTheChunksEndEarly) {
    const Bytes stream = zlib_compress(sample_rows(), {});
    PngFileBuilder whole;
    whole.header(6, 4, 8, 2).chunk("IDAT", stream).end();
    const Bytes expected = reference_pixels(whole.bytes());

    const Bytes without_end(whole.bytes().begin(), whole.bytes().end() - 12);
    Bytes end_without_crc(whole.bytes().begin(), whole.bytes().end() - 2);

    PngFileBuilder huge_second;
    huge_second.header(6, 4, 8, 2).chunk("IDAT", stream).chunk("IDAT", Bytes(16, 0));
    Bytes huge = huge_second.bytes();
    const std::size_t length_at = huge.size() - 16 - 12;
    huge[length_at] = 0xFF; // the second chunk now claims about 4 GiB
    huge[length_at + 1] = 0xFF;

    const std::pair<const char*, Bytes> cases[] = {
        {"no end chunk", without_end},
        {"end chunk cut short", end_without_crc},
        {"chunk length past the end of the file", huge},
    };
    for (const auto& [name, file] : cases) {
        const Result r = read(file);
        EXPECT_EQ(r.code, 1) << name;
        EXPECT_EQ(r.pixels, expected) << name;
    }
}

// The image chunk whose CRC is missing is not used: the image is there but stays clear.
TEST(ReadPng, ImageChunkCutShortIsNotUsed) {
    PngFileBuilder b;
    b.header(6, 4, 8, 2).image_data(sample_rows());
    const Bytes file(b.bytes().begin(), b.bytes().end() - 1);
    const Result r = read(file);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.width, 6);
    EXPECT_EQ(r.pixels, Bytes(6 * 4 * 4, 0));
}

TEST(ReadPng, HeaderMissingOrShortGivesNoImage) {
    PngFileBuilder none;
    none.image_data(sample_rows()).end();
    PngFileBuilder short_header;
    short_header.chunk("IHDR", Bytes{0, 0, 0, 6, 0, 0, 0, 4, 8, 2, 0, 0})
        .image_data(sample_rows())
        .end();
    for (const Bytes& file : {none.bytes(), short_header.bytes()}) {
        const Result r = read(file);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.width, 0);
        EXPECT_EQ(r.height, 0);
    }
}

TEST(ReadPng, ReadsAFileByPath) {
    PngFileBuilder b;
    b.header(6, 4, 8, 2).image_data(sample_rows()).end();
    const auto path = std::filesystem::temp_directory_path() /
                      ("png_tests_" + std::to_string(::getpid()) + ".png");
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(b.bytes().data()),
                  static_cast<std::streamsize>(b.bytes().size()));
    }
    PngDecoder decoder;
    EXPECT_EQ(toolkit::read_png(decoder, path.string()), 1);
    EXPECT_EQ(Bytes(decoder.pixels().begin(), decoder.pixels().end()), reference_pixels(b.bytes()));
    std::filesystem::remove(path);

    PngDecoder missing;
    EXPECT_EQ(toolkit::read_png(missing, path.string()), -1);
    EXPECT_EQ(missing.image_width(), 0);
}

} // namespace
} // namespace png_test
