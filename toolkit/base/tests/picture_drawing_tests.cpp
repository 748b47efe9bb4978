// Picture drawing checked pixel by pixel: nine slices, tiles, one-colour zones, masks and alpha.
#include <gtest/gtest.h>

#include "platform/testing/temp_device.h"
#include "toolkit/base/bitmap/argb_bitmap.h"
#include "toolkit/base/bitmap/blend.h"
#include "toolkit/base/picture/picture.h"
#include "toolkit/base/picture/picture_rep.h"
#include "toolkit/base/tests/graphics_support.h"

namespace {

using graphics_test::Pixels;
using graphics_test::Target;
using handheld::testing::TempDevice;

// Without an alpha byte, to match what Target::rgb returns; fills add 0xFF000000 themselves.
constexpr uint32_t red = 0xFF0000u;
constexpr uint32_t blue = 0x0000FFu;

// Column x, row y of a test image: every pixel a different colour.
uint32_t colour_at(int x, int y) {
    // Red carries the column and green the row, so a wrong colour tells which source pixel was
    // drawn: (2, 1) gives 0xFF0C1533. Columns up to 245 and rows up to 235 fit their bytes.
    return 0xFF000000u | uint32_t(10 + x) << 16 | uint32_t(20 + y) << 8 | 0x33u;
}

Pixels numbered(int w, int h) {
    Pixels p;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.push_back(colour_at(x, y));
    return p;
}

// Writes pictures to a temporary device and loads them by name, as a skin would. A mask has to be
// written before its picture is loaded, because loading looks for it beside the image.
class PictureDrawing : public testing::Test {
  protected:
    // Writes name.png (and masks) beside the notional skin and loads the picture.
    Picture load(const std::wstring& name, int w, int h, const Pixels& pixels, int scale = 1) {
        device_.write_file(L"\\skin\\" + name + L".png", graphics_test::png_bytes(w, h, pixels));
        return Picture::load_scaled(skin_, name, false, scale);
    }
    void write_mask(const std::wstring& name, int w, int h, const std::vector<uint8_t>& grey) {
        // The caller's name carries the suffix that picks the kind of mask: _1 for one bit, _8 for
        // alpha.
        device_.write_file(L"\\skin\\" + name + L".png", graphics_test::grey_png_bytes(w, h, grey));
    }
    // On each axis A to B is the fixed start, B to C the middle and C to D the fixed end. With
    // stretch the middle is scaled, without it the middle is tiled.
    static void set_zones(Picture& p, Point a, Point b, Point c, Point d, bool stretch) {
        p.set_a(a);
        p.set_b(b);
        p.set_c(c);
        p.set_d(d);
        p.set_stretch(stretch);
    }

    TempDevice device_;
    const std::wstring skin_ = L"\\skin\\test.skin";
};

TEST_F(PictureDrawing, NaturalSizeIsACopyAndNothingOutsideChanges) {
    Picture p = load(L"plain", 4, 3, numbered(4, 3));
    ASSERT_TRUE(p.is_valid());
    // The target leaves a red border around the 4 by 3 picture on all four sides, so drawing too
    // far in any direction shows.
    Target target(7, 6, 0xFF000000u | red);
    p.draw(target.canvas(), {2, 1}, {4, 3});
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 7; ++x) {
            bool inside = x >= 2 && x < 6 && y >= 1 && y < 4;
            EXPECT_EQ(target.rgb(x, y), inside ? colour_at(x - 2, y - 1) & 0xFFFFFF : red)
                << x << "," << y;
        }
    }
    Target untouched(4, 4, 0xFF000000u | red);
    // A zero width or a negative height draws nothing.
    p.draw(untouched.canvas(), {0, 0}, {0, 10});
    p.draw(untouched.canvas(), {0, 0}, {3, -1});
    EXPECT_EQ(untouched.rgb(0, 0), red);
}

TEST_F(PictureDrawing, FixedZonesWiderThanTheDestinationShareTheLoss) {
    struct Case {
        int left, right, width;
        std::vector<int> source_columns; // the source column each destination column shows
    };
    // Fixed zones lose their inner columns and keep the outer ones. In the first case the right
    // zone is columns 2 to 21 and its last ten, 12 to 21, remain; in the second, columns 0 to 2
    // and 7 to 9 of ten are left.
    const Case cases[] = {
        // left 2, right 20 into 10: left becomes 0, right 10 — only the right zone is drawn.
        {2, 20, 10, {12, 13, 14, 15, 16, 17, 18, 19, 20, 21}},
        // (5, 5) into 6: 3 and 3, no middle.
        {5, 5, 6, {0, 1, 2, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        const int w = c.left + c.right;
        // The width in the name gives the cases separate pictures, zones22 and zones10.
        Picture p = load(L"zones" + std::to_wstring(w), w, 1, numbered(w, 1));
        // B and C share a column, so there is no middle across; down, the single row is all
        // middle.
        set_zones(p, {0, 0}, {c.left, 0}, {c.left, 1}, {w, 1}, true);
        Target target(c.width, 1);
        p.draw(target.canvas(), {0, 0}, {c.width, 1});
        for (int x = 0; x < c.width; ++x) {
            EXPECT_EQ(target.rgb(x, 0), colour_at(c.source_columns[x], 0) & 0xFFFFFF)
                << "width " << c.width << " column " << x;
        }
    }
}

TEST_F(PictureDrawing, TiledMiddleRepeatsWholeTilesAndCutsTheLast) {
    Picture p = load(L"tile", 12, 2, numbered(12, 2));
    set_zones(p, {0, 0}, {1, 0}, {11, 2}, {12, 2}, false);
    Target target(27, 2);
    p.draw(target.canvas(), {0, 0}, {27, 2});
    EXPECT_EQ(target.rgb(0, 0), colour_at(0, 0) & 0xFFFFFF);
    // 27 columns less the two fixed ones leave 25 for a tile of 10: two whole tiles and the first
    // 5 columns of a third. Column k = 23 shows source column 1 + 3 = 4.
    for (int k = 0; k < 25; ++k) {
        EXPECT_EQ(target.rgb(1 + k, 1), colour_at(1 + k % 10, 1) & 0xFFFFFF) << "column " << k;
    }
    EXPECT_EQ(target.rgb(26, 0), colour_at(11, 0) & 0xFFFFFF);
}

TEST_F(PictureDrawing, StretchedMiddleScalesTheSourceZone) {
    Picture p = load(L"stretch", 4, 1, numbered(4, 1));
    // The two fixed ends take one column each, so the middle's 2 source columns spread over 4.
    set_zones(p, {0, 0}, {1, 0}, {3, 1}, {4, 1}, true);
    Target target(6, 1);
    p.draw(target.canvas(), {0, 0}, {6, 1});
    // Source columns 1 and 2 doubled between the fixed ends.
    const int expected[] = {0, 1, 1, 2, 2, 3};
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(target.rgb(x, 0), colour_at(expected[x], 0) & 0xFFFFFF) << x;
    }
}

TEST_F(PictureDrawing, MiddleZonesOfOneSkinPixelAreFilledWithTheirFirstColour) {
    // Scale 1: a 3 by 3 picture with a 1 by 1 middle drawn at 7 by 7.
    Picture p = load(L"dot", 3, 3, numbered(3, 3));
    // One-pixel ends leave rows and columns 1 to 5 of the target to the middle. A point there on
    // either axis takes source index 1, so (0, 4) shows source (0, 1).
    set_zones(p, {0, 0}, {1, 1}, {2, 2}, {3, 3}, false);
    Target target(7, 7);
    p.draw(target.canvas(), {0, 0}, {7, 7});
    EXPECT_EQ(target.rgb(3, 3), colour_at(1, 1) & 0xFFFFFF);
    EXPECT_EQ(target.rgb(0, 4), colour_at(0, 1) & 0xFFFFFF); // left edge column
    EXPECT_EQ(target.rgb(4, 0), colour_at(1, 0) & 0xFFFFFF); // top edge row
    EXPECT_EQ(target.rgb(6, 6), colour_at(2, 2) & 0xFFFFFF); // corner

    // Scale 2, from a prepared variant: the 2 by 2 middle becomes its first pixel's colour.
    device_.write_file(L"\\skin\\dot2_x2.png", graphics_test::png_bytes(6, 6, numbered(6, 6)));
    Picture scaled = Picture::load_scaled(skin_, L"dot2", false, 2);
    ASSERT_TRUE(scaled.is_valid());
    // The zones are given in the variant's own pixels. Its middle, rows and columns 2 and 3, holds
    // four colours but is one skin pixel at scale 2. The 6 by 6 middle of the target must
    // therefore show (2, 2) alone, even with stretch on.
    set_zones(scaled, {0, 0}, {2, 2}, {4, 4}, {6, 6}, true);
    Target big(10, 10);
    scaled.draw(big.canvas(), {0, 0}, {10, 10});
    for (int y = 2; y < 8; ++y)
        for (int x = 2; x < 8; ++x)
            EXPECT_EQ(big.rgb(x, y), colour_at(2, 2) & 0xFFFFFF);
}

TEST_F(PictureDrawing, OneBitMaskKeepsTheDestinationWhereItIsZero) {
    // The image is white where the mask is transparent.
    Pixels image = numbered(3, 3);
    // A checkerboard in which 255 draws the image and 0 leaves the destination.
    std::vector<uint8_t> mask = {255, 0, 255, 0, 255, 0, 255, 0, 255};
    for (int i = 0; i < 9; ++i)
        if (!mask[i])
            image[i] = 0xFFFFFFFFu;
    write_mask(L"masked_1", 3, 3, mask);
    Picture p = load(L"masked", 3, 3, image);
    ASSERT_NE(p.get_rep()->mask(), nullptr);
    EXPECT_FALSE(p.get_rep()->alpha_mask());
    Target target(3, 3, 0xFF000000u | red);
    p.draw(target.canvas(), {0, 0}, {3, 3});
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(target.rgb(x, y), mask[y * 3 + x] ? colour_at(x, y) & 0xFFFFFF : red);
    // The hit test follows the mask.
    EXPECT_FALSE(p.hit_test({0, 0}, {0, 0}, {3, 3}));
    // The answer is true where the point misses the picture: the opaque (0, 0) gives false, while
    // the transparent (1, 0) and the outside point (3, 0) give true.
    EXPECT_TRUE(p.hit_test({1, 0}, {0, 0}, {3, 3}));
    EXPECT_TRUE(p.hit_test({3, 0}, {0, 0}, {3, 3}));

    // One-colour middle zones: a transparent mask pixel leaves the destination, a set one fills.
    set_zones(p, {0, 0}, {1, 1}, {2, 2}, {3, 3}, false); // middle (1, 1) is opaque
    // At 5 by 5 the middle covers rows and columns 1 to 3, so (2, 2) comes from source (1, 1) and
    // (2, 0) from source (1, 0).
    Target filled(5, 5, 0xFF000000u | red);
    p.draw(filled.canvas(), {0, 0}, {5, 5});
    EXPECT_EQ(filled.rgb(2, 2), colour_at(1, 1) & 0xFFFFFF);
    EXPECT_EQ(filled.rgb(2, 0), red); // top edge from (1, 0): transparent
}

TEST_F(PictureDrawing, AlphaMaskBlendsEachPixel) {
    Pixels green(3, 0xFF00FF00u);
    write_mask(L"glass_8", 3, 1, {0, 128, 255});
    Picture p = load(L"glass", 3, 1, green);
    ASSERT_TRUE(p.get_rep()->alpha_mask());
    Target target(3, 1, 0xFF000000u | blue);
    p.draw(target.canvas(), {0, 0}, {3, 1});
    EXPECT_EQ(target.rgb(0, 0), blue);
    // 128 halves both sides: 255 * 128 / 256 is 127, or 0x7F, once rounded down.
    EXPECT_EQ(target.rgb(1, 0), 0x007F7Fu); // about the mean of green and blue
    EXPECT_EQ(target.rgb(2, 0), 0x00FE00u); // 255 * 255 / 256 of green, blue gone
}

TEST_F(PictureDrawing, ArgbBitmapOfAPictureCarriesItsMaskAsAlpha) {
    write_mask(L"half_8", 3, 5, std::vector<uint8_t>(15, 77));
    Picture p = load(L"half", 3, 5, numbered(3, 5));
    auto bitmap = ArgbBitmap::from_picture(p, {3, 5}, true);
    ASSERT_TRUE(bitmap);
    // The 3 by 5 picture sits in the top left of a 4 by 8 bitmap. Column 3 and rows 5 to 7 lie
    // outside it, and the two pixels checked there are 0, transparent as well as black.
    EXPECT_EQ(bitmap->width(), 4);
    EXPECT_EQ(bitmap->height(), 8);
    // The alpha is the mask's 77, not the 0xFF of the PNG's own pixels.
    EXPECT_EQ(bitmap->at(1, 2), (colour_at(1, 2) & 0xFFFFFF) | 77u << 24);
    EXPECT_EQ(bitmap->at(3, 0), 0u);
    EXPECT_EQ(bitmap->at(0, 6), 0u);

    Picture opaque = load(L"opaque", 2, 2, numbered(2, 2));
    auto solid = ArgbBitmap::from_picture(opaque);
    ASSERT_TRUE(solid);
    // A picture without a mask gets alpha 255.
    EXPECT_EQ(solid->at(1, 1), colour_at(1, 1) | 0xFF000000u);
}

TEST(BlendPixel, MixesEveryByteAndRoundsDown) {
    struct Case {
        uint32_t d, s, a, expected;
    };
    for (Case c : {Case{0x00000000u, 0xFFFFFFFFu, 255, 0xFEFEFEFEu},
                   Case{0x12345678u, 0xFFFFFFFFu, 0, 0x12345678u},
                   Case{0x00FF00FFu, 0xFF00FF00u, 128, 0x7F7F7F7Fu},
                   Case{0x80402010u, 0x10204080u, 64, 0x6438282Cu}}) {
        // Each expected byte is (d * (256 - a) + s * a) / 256, rounded down. In the last case the
        // top byte is (128 * 192 + 16 * 64) / 256 = 100, or 0x64. So a = 0 keeps the destination
        // exactly, but a = 255 turns 0 and 0xFF into 0xFE, not 0xFF.
        EXPECT_EQ(blend_pixel(c.d, c.s, c.a), c.expected) << std::hex << c.d << " " << c.s;
    }
}

} // namespace
