// The decoder against libpng over images libpng writes in every colour type and bit depth,
// interlaced and not, with and without "tRNS" and "gAMA", through every row filter.
#include <gtest/gtest.h>

#include <png.h>
#include <random>
#include <string>

#include "toolkit/base/png/png_decoder.h"
#include "toolkit/base/png/read_png.h"
#include "toolkit/base/png/tests/libpng_reference.h"

namespace png_test {
namespace {

// One point of the test matrix. Size, filter and compression level are varied inside the test, not
// here.
struct MatrixCase {
    int colour_type;
    int bit_depth;
    bool interlaced;
    bool transparency;
    bool gamma;
};

// The pairs the decoder reads; every other valid PNG pair is refused with no image.
bool decoder_reads(int colour_type, int bit_depth) {
    switch (colour_type) {
    case 0:
        return bit_depth == 1 || bit_depth == 8;
    case 2:
        return bit_depth == 8 || bit_depth == 16;
    case 3:
        return bit_depth == 4 || bit_depth == 8;
    // Types 4 and 6, the ones with an alpha channel, are read at 8 bits only.
    default:
        return bit_depth == 8;
    }
}

// Samples per pixel in the file; a palette pixel is one index, so type 3 falls under the default.
int channels(int colour_type) {
    switch (colour_type) {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;
    }
}

// Makes a random image for one case in two steps. spec() has to run before rows(), since it
// chooses the key and palette size that the pixels depend on. Both draw from one generator, so the
// same seed and the same calls give the same image again.
class ImageMaker {
  public:
    ImageMaker(const MatrixCase& c, std::uint32_t seed) : c_(c), rng_(seed) {}

    PngImageSpec spec(std::uint32_t width, std::uint32_t height, int filters, int level) {
        PngImageSpec s;
        s.width = width;
        s.height = height;
        s.colour_type = c_.colour_type;
        s.bit_depth = c_.bit_depth;
        s.interlaced = c_.interlaced;
        s.filters = filters;
        s.level = level;
        s.gamma = c_.gamma;
        if (c_.colour_type == 3) {
            // At 8 bits the palette stops at 190 entries, fewer than an index can address; lower
            // depths fill it, 16 entries for 4 bits. add_pixel stays below the entry count, so the
            // files hold no index beyond the palette.
            const int entries = c_.bit_depth == 8 ? 190 : 1 << c_.bit_depth;
            for (int i = 0; i < entries * 3; ++i)
                s.palette.push_back(static_cast<std::uint8_t>(rng_()));
            if (c_.transparency) {
                // At most five entries get an alpha and the rest stay opaque. A 1-bit palette has
                // two entries and takes only 0 and 255, as "tRNS" must not be longer than the
                // palette.
                const Bytes alphas = {0, 255, 128, 7, 200};
                s.palette_alpha.assign(alphas.begin(), alphas.begin() + std::min<int>(entries, 5));
            }
        } else if (c_.transparency) {
            // The key is kept within the sample range, 0 or 1 at one bit, so that pixels can equal
            // it.
            const std::uint32_t top = max_sample();
            key_ = {static_cast<std::uint16_t>(rng_() % (top + 1)),
                    static_cast<std::uint16_t>(rng_() % (top + 1)),
                    static_cast<std::uint16_t>(rng_() % (top + 1))};
            s.key = key_;
        }
        // Zero for images without a palette. For palette images add_pixel divides by it, which is
        // another reason spec() comes first.
        palette_entries_ = s.palette.size() / 3;
        return s;
    }

    std::vector<Bytes> rows(std::uint32_t width, std::uint32_t height) {
        std::vector<Bytes> rows;
        for (std::uint32_t y = 0; y < height; ++y) {
            std::vector<std::uint32_t> samples;
            for (std::uint32_t x = 0; x < width; ++x)
                add_pixel(samples);
            rows.push_back(pack(samples));
        }
        return rows;
    }

  private:
    std::uint32_t max_sample() const { return (1u << c_.bit_depth) - 1; }

    // A quarter of the pixels of a keyed image take the key exactly; with 16-bit samples some
    // more match it in the high bytes only.
    void add_pixel(std::vector<std::uint32_t>& samples) {
        const int n = channels(c_.colour_type);
        // One roll serves the whole pixel, so an RGB pixel takes all three key samples together.
        // With a roll per channel, full matches would be rare.
        const unsigned roll = rng_() % 8;
        for (int ch = 0; ch < n; ++ch) {
            std::uint32_t v = rng_() % (max_sample() + 1);
            // A roll of 0 or 1 copies the key. For 16-bit samples a roll of 2 keeps the high byte
            // and moves the low byte by 1 to 255 modulo 256, so it always differs: key 0x12FF with
            // a draw of 0 gives 0x1200. A decoder that compares only high bytes would wrongly
            // clear such a pixel.
            if (c_.colour_type == 3)
                v = rng_() % palette_entries_;
            else if (c_.transparency && roll < 2)
                v = key_[ch];
            else if (c_.transparency && roll == 2 && c_.bit_depth == 16)
                v = (key_[ch] & 0xFF00) | ((key_[ch] + 1 + rng_() % 255) & 0xFF);
            samples.push_back(v);
        }
    }

    // Gives the row layout libpng expects, without a filter byte, which libpng adds itself.
    Bytes pack(const std::vector<std::uint32_t>& samples) const {
        Bytes row;
        if (c_.bit_depth >= 8) {
            for (std::uint32_t v : samples) {
                if (c_.bit_depth == 16)
                    row.push_back(static_cast<std::uint8_t>(v >> 8));
                row.push_back(static_cast<std::uint8_t>(v));
            }
            return row;
        }
        // Counts the bits taken in the last byte; 8 means full, so the first sample opens a new
        // byte. Depths 1, 2 and 4 divide 8, so no sample straddles two bytes. At 4 bits, 0xA then
        // 3 go in as 0xA0 and 0x03, making 0xA3. Bits left over at the end stay zero.
        unsigned used = 8;
        for (std::uint32_t v : samples) {
            if (used == 8) {
                row.push_back(0);
                used = 0;
            }
            used += c_.bit_depth;
            row.back() |= static_cast<std::uint8_t>(v << (8 - used));
        }
        return row;
    }

    MatrixCase c_;
    std::mt19937 rng_;
    // Set by spec() only for keyed images; grey uses just the first value.
    std::array<std::uint16_t, 3> key_{};
    std::size_t palette_entries_ = 0;
};

class DecoderMatchesLibpng : public testing::TestWithParam<MatrixCase> {};

TEST_P(DecoderMatchesLibpng, PixelForPixel) {
    const MatrixCase c = GetParam();
    const bool read = decoder_reads(c.colour_type, c.bit_depth);
    // Widths such as 3, 7 and 33 end low-depth rows in the middle of a byte. In the smallest
    // images some Adam7 passes hold no pixels, and a 1 by 1 image fills only the first.
    const std::pair<std::uint32_t, std::uint32_t> sizes[] = {{1, 1},   {3, 3},  {7, 5},
                                                             {33, 17}, {64, 3}, {2, 9}};
    // The last entry lets libpng mix filters within one image; the others force a single one.
    const int filters[] = {PNG_FILTER_NONE, PNG_FILTER_SUB,   PNG_FILTER_UP,
                           PNG_FILTER_AVG,  PNG_FILTER_PAETH, PNG_ALL_FILTERS};
    // Summed over all runs, because a single small image may by chance have no transparent pixel.
    std::size_t transparent_pixels = 0;
    int run = 0;
    for (auto [width, height] : sizes) {
        for (int filter : filters) {
            // Six sizes by six filters give 36 runs, seeded 1000 to 1035, so each image differs
            // and a failure can be repeated.
            ImageMaker maker(c, 1000u + static_cast<std::uint32_t>(run));
            // The compression level cycles through 0 to 9, which brings in stored as well as
            // compressed data. This call must stay ahead of maker.rows() below.
            const PngImageSpec spec = maker.spec(width, height, filter, run % 10);
            ++run;
            const Bytes file = write_png_with_libpng(spec, maker.rows(width, height));
            const auto reference = read_png_with_libpng(file);
            ASSERT_TRUE(reference);

            toolkit::PngDecoder decoder;
            // Reading succeeds for refused formats too; the refusal shows only in the zero size
            // checked next.
            ASSERT_EQ(toolkit::read_png(decoder, std::span<const std::uint8_t>(file)), 1);
            const std::string where = std::to_string(width) + "x" + std::to_string(height) +
                                      " filter " + std::to_string(filter);
            if (!read) {
                EXPECT_EQ(decoder.image_width(), 0) << where;
                EXPECT_EQ(decoder.image_height(), 0) << where;
                continue;
            }
            ASSERT_EQ(decoder.image_width(), static_cast<std::int32_t>(width)) << where;
            ASSERT_EQ(decoder.image_height(), static_cast<std::int32_t>(height)) << where;
            const auto pixels = decoder.pixels();
            // With both end iterators given, std::equal also fails when the lengths differ.
            ASSERT_TRUE(std::equal(pixels.begin(), pixels.end(), reference->rgba.begin(),
                                   reference->rgba.end()))
                << where;
            // Starts at the first alpha byte and steps by whole pixels, counting only alpha 0 and
            // not partial transparency.
            for (std::size_t i = 3; i < pixels.size(); i += 4)
                transparent_pixels += pixels[i] == 0;
        }
    }
    // A keyed or palette-alpha image must really have exercised transparency.
    if (read && c.transparency) {
        // Without this check, a generator that never hit the key would let the comparison pass
        // while testing no transparency.
        EXPECT_GT(transparent_pixels, 0u);
    }
}

// Types 0, 2 and 3 have 11 depths with 8 variants each. Types 4 and 6 have 4 depths with 4
// variants, as PNG does not allow "tRNS" beside an alpha channel. That makes 88 + 16 = 104 cases.
std::vector<MatrixCase> every_format() {
    const std::pair<int, std::vector<int>> formats[] = {
        {0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
    std::vector<MatrixCase> cases;
    for (const auto& [type, depths] : formats)
        for (int depth : depths)
            for (bool interlaced : {false, true})
                for (bool transparency : {false, true})
                    for (bool gamma : {false, true})
                        if (!transparency || type == 0 || type == 2 || type == 3)
                            cases.push_back({type, depth, interlaced, transparency, gamma});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, DecoderMatchesLibpng, testing::ValuesIn(every_format()),
                         [](const testing::TestParamInfo<MatrixCase>& info) {
                             // All five fields go into the name, because googletest needs unique
                             // names made of letters, digits and underscores. An interlaced, keyed
                             // 1-bit grey image with gamma becomes type0_depth1_adam7_trns_gama.
                             const MatrixCase& c = info.param;
                             return "type" + std::to_string(c.colour_type) + "_depth" +
                                    std::to_string(c.bit_depth) +
                                    (c.interlaced ? "_adam7" : "_plain") +
                                    (c.transparency ? "_trns" : "") + (c.gamma ? "_gama" : "");
                         });

} // namespace
} // namespace png_test
