// Block transfers: every raster operation the program uses on 1-, 8-, 24- and 32-bit
// surfaces, colour conversion rules, stretching, overlap and transparency.
#include <functional>
#include <gtest/gtest.h>

#include "pixel_helpers.h"

using namespace gdi_test;

namespace {

// The expect function works on whole 32-bit words, so operations with ~ also set bits above the
// channel or byte under test; callers mask the result.
struct RopCase {
    const char* name;
    DWORD rop;
    std::function<uint32_t(uint32_t p, uint32_t s, uint32_t d)> expect;
};

const std::vector<RopCase>& rop_cases() {
    static const std::vector<RopCase> cases = {
        {"SRCCOPY", SRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return s; }},
        {"SRCAND", SRCAND, [](uint32_t, uint32_t s, uint32_t d) { return s & d; }},
        {"SRCPAINT", SRCPAINT, [](uint32_t, uint32_t s, uint32_t d) { return s | d; }},
        {"SRCINVERT", SRCINVERT, [](uint32_t, uint32_t s, uint32_t d) { return s ^ d; }},
        {"SRCERASE", SRCERASE, [](uint32_t, uint32_t s, uint32_t d) { return s & ~d; }},
        {"NOTSRCCOPY", NOTSRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return ~s; }},
        {"NOTSRCERASE", NOTSRCERASE, [](uint32_t, uint32_t s, uint32_t d) { return ~(s | d); }},
        {"MERGECOPY", MERGECOPY, [](uint32_t p, uint32_t s, uint32_t) { return p & s; }},
        {"MERGEPAINT", MERGEPAINT, [](uint32_t, uint32_t s, uint32_t d) { return ~s | d; }},
        {"PATCOPY", PATCOPY, [](uint32_t p, uint32_t, uint32_t) { return p; }},
        {"PATPAINT", PATPAINT, [](uint32_t p, uint32_t s, uint32_t d) { return p | ~s | d; }},
        {"PATINVERT", PATINVERT, [](uint32_t p, uint32_t, uint32_t d) { return p ^ d; }},
        {"DSTINVERT", DSTINVERT, [](uint32_t, uint32_t, uint32_t d) { return ~d; }},
        {"BLACKNESS", BLACKNESS, [](uint32_t, uint32_t, uint32_t) { return 0u; }},
        {"WHITENESS", WHITENESS, [](uint32_t, uint32_t, uint32_t) { return ~0u; }},
        // One that no name covers: P ^ (S | D) (0x1E).
        {"0x1E", 0x001E01A8, [](uint32_t p, uint32_t s, uint32_t d) { return p ^ (s | d); }},
    };
    return cases;
}

// Bitwise operations treat each bit on its own, so the expected colour can be built one 8-bit
// channel at a time, whatever order the surface stores the channels in. SRCAND of 0xF0 and 0x66
// gives 0x60 in the red channel, for example.
COLORREF apply_channels(const RopCase& c, COLORREF p, COLORREF s, COLORREF d) {
    auto ch = [&](int shift) {
        return (c.expect((p >> shift) & 0xFF, (s >> shift) & 0xFF, (d >> shift) & 0xFF) & 0xFF)
               << shift;
    };
    return ch(0) | ch(8) | ch(16);
}

class RopOnDepth : public testing::TestWithParam<int> {};

TEST_P(RopOnDepth, EveryRasterOperationCombinesSourcePatternAndDestination) {
    int bpp = GetParam();
    // On the grey ramp of 8 bits an index equals its grey, so index arithmetic is colour
    // arithmetic; 24 and 32 bits take any colour.
    bool grey = bpp == 8;
    // The values mix set and clear bits so that different operations give different results: for
    // the greys, SRCAND gives 0x48 and SRCINVERT 0x96.
    COLORREF s = grey ? RGB(0xCA, 0xCA, 0xCA) : RGB(0xF0, 0x3C, 0x55);
    COLORREF p = grey ? RGB(0x3A, 0x3A, 0x3A) : RGB(0x0F, 0xA5, 0x99);
    COLORREF d = grey ? RGB(0x5C, 0x5C, 0x5C) : RGB(0x66, 0xC3, 0x18);
    for (const RopCase& c : rop_cases()) {
        // Both canvases are made anew for each operation, since many results depend on what the
        // destination held before.
        DibCanvas src(3, 2, bpp), dst(3, 2, bpp);
        src.fill(s);
        dst.fill(d);
        HBRUSH brush = CreateSolidBrush(p);
        HGDIOBJ old = SelectObject(dst.dc(), brush);
        // The target starts at column 1 of a canvas 3 wide, which leaves column 0 as the witness
        // that nothing outside was drawn.
        ASSERT_TRUE(BitBlt(dst.dc(), 1, 0, 2, 2, src.dc(), 0, 0, c.rop)) << c.name;
        EXPECT_EQ(dst.at(1, 1), apply_channels(c, p, s, d)) << c.name << " at " << bpp;
        EXPECT_EQ(dst.at(0, 0), d) << c.name << ": outside the target";
        // The old brush goes back first, because GDI does not delete an object that is still
        // selected into a context.
        SelectObject(dst.dc(), old);
        DeleteObject(brush);
    }
}

// One-bit surfaces can't hold these colours, so the next test checks them through their packed
// bytes.
INSTANTIATE_TEST_SUITE_P(Depths, RopOnDepth, testing::Values(8, 24, 32));

TEST(Rop, EveryCombinationOfBitsOnMonochromeSurfaces) {
    // Source bits 0011 0011 and destination bits 0101 0101 with a black and a white brush
    // cover all eight (pattern, source, destination) triples.
    std::vector<RGBQUAD> bw = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    for (const RopCase& c : rop_cases()) {
        for (COLORREF brush_color : {RGB(0, 0, 0), RGB(255, 255, 255)}) {
            DibCanvas src(8, 1, 1, true, bw), dst(8, 1, 1, true, bw);
            *static_cast<uint8_t*>(src.bits()) = 0x33;
            *static_cast<uint8_t*>(dst.bits()) = 0x55;
            // With this palette black is index 0 and white is index 1, so a solid brush acts as a
            // pattern byte of 0x00 or 0xFF.
            HBRUSH brush = CreateSolidBrush(brush_color);
            HGDIOBJ old = SelectObject(dst.dc(), brush);
            BitBlt(dst.dc(), 0, 0, 8, 1, src.dc(), 0, 0, c.rop);
            uint32_t p = brush_color ? 0xFF : 0;
            // One byte holds the whole row, so a single comparison checks eight pixels. SRCERASE
            // gives 0x33 & 0xAA = 0x22 with either brush; PATPAINT gives 0xDD with black and 0xFF
            // with white.
            EXPECT_EQ(*static_cast<uint8_t*>(dst.bits()), c.expect(p, 0x33, 0x55) & 0xFF)
                << c.name << " brush " << p;
            SelectObject(dst.dc(), old);
            DeleteObject(brush);
        }
    }
}

TEST(Rop, PatBltUsesTheBrushAndRefusesSourceOperations) {
    DibCanvas canvas(4, 4, 32);
    canvas.fill(RGB(0x10, 0x20, 0x30));
    HBRUSH brush = CreateSolidBrush(RGB(0xFF, 0x00, 0x0F));
    SelectObject(canvas.dc(), brush);
    // Negative sizes run left and up from the corner, which is itself left out: columns and rows 1
    // and 2 change, while (3, 3) stays. At (1, 1) red is 0x10 ^ 0xFF = 0xEF and blue is 0x30 ^
    // 0x0F = 0x3F.
    EXPECT_TRUE(PatBlt(canvas.dc(), 3, 3, -2, -2, PATINVERT)); // reaches back to (1, 1)
    EXPECT_EQ(canvas.at(1, 1), RGB(0xEF, 0x20, 0x3F));
    EXPECT_EQ(canvas.at(3, 3), RGB(0x10, 0x20, 0x30));
    // PatBlt has no source context, so an operation that needs source pixels must fail.
    EXPECT_FALSE(PatBlt(canvas.dc(), 0, 0, 1, 1, SRCCOPY));
    SelectObject(canvas.dc(), GetStockObject(NULL_BRUSH));
    // A null brush counts as success although no pixel changes.
    EXPECT_TRUE(PatBlt(canvas.dc(), 0, 0, 4, 4, PATCOPY)); // nothing to paint with
    EXPECT_EQ(canvas.at(0, 0), RGB(0x10, 0x20, 0x30));
    SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

TEST(Conversion, MonochromeBitmapsTakeTheTextAndBackgroundColours) {
    // CreateBitmap expects rows padded to 16 bits, so four pixels still take two bytes.
    const uint8_t bits[2] = {0xA0, 0}; // 1 0 1 0
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
    HDC src = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(src, mono);
    DibCanvas dst(4, 1, 32);
    // From monochrome to colour, the text and background colours of the destination context count.
    SetTextColor(dst.dc(), RGB(0, 0, 255));
    SetBkColor(dst.dc(), RGB(255, 255, 0));
    BitBlt(dst.dc(), 0, 0, 4, 1, src, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.at(0, 0), RGB(255, 255, 0)); // a set bit is the background colour
    EXPECT_EQ(dst.at(1, 0), RGB(0, 0, 255));   // a clear bit the text colour

    // Into a monochrome bitmap the source's background colour becomes 1, all else 0.
    DibCanvas colour(4, 1, 24);
    colour.fill(RGB(10, 20, 30));
    SetPixel(colour.dc(), 2, 0, RGB(200, 0, 0));
    // In the other direction it is the source context's background colour that counts, so it is
    // set on the colour canvas. Only pixel 2 matches it.
    SetBkColor(colour.dc(), RGB(200, 0, 0));
    BitBlt(src, 0, 0, 4, 1, colour.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(src, 2, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(src, 0, 0), RGB(0, 0, 0));
    SelectObject(src, old);
    DeleteDC(src);
    DeleteObject(mono);
}

TEST(Conversion, IndexedAndSixteenBitSourcesConvertThroughTheirColours) {
    // RGBQUAD lists blue first, so entries 1, 2 and 3 are red, green and blue.
    std::vector<RGBQUAD> palette = {{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};
    DibCanvas four(4, 1, 4, true, palette);
    static_cast<uint8_t*>(four.bits())[0] = 0x12; // indices 1, 2
    static_cast<uint8_t*>(four.bits())[1] = 0x30; // 3, 0
    const DWORD masks565[3] = {0xF800, 0x07E0, 0x001F};
    // The source indices must be turned into colours first; copied raw, index 1 would land in the
    // blue bits of the 5-6-5 pixel.
    DibCanvas wide(4, 1, 16, true, {}, masks565);
    BitBlt(wide.dc(), 0, 0, 4, 1, four.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(wide.at(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(wide.at(1, 0), RGB(0, 255, 0));
    EXPECT_EQ(wide.at(2, 0), RGB(0, 0, 255));
    EXPECT_EQ(static_cast<uint16_t*>(wide.bits())[0], 0xF800);
    // 5-6-5 keeps the top bits of each channel and widens them again on reading.
    SetPixel(wide.dc(), 3, 0, RGB(0x84, 0x86, 0x8C));
    // These values survive the round trip exactly. Red 0x84 is cut to 10000 and widened to
    // 10000100; green 0x86 is cut to 100001 and widened to 10000110.
    EXPECT_EQ(wide.at(3, 0), RGB(0x84, 0x86, 0x8C));
    DibCanvas x555(1, 1, 16);
    SetPixel(x555.dc(), 0, 0, RGB(0xFF, 0x80, 0x07));
    // Without masks the surface is 5-5-5: 0xFF becomes 31, 0x80 becomes 16, and 0x07 loses all its
    // set bits and becomes 0.
    EXPECT_EQ(static_cast<uint16_t*>(x555.bits())[0], (31 << 10) | (16 << 5) | 0);
}

TEST(Conversion, ThirtyTwoBitCopiesLeaveTheAlphaByteAlone) {
    DibCanvas src(2, 1, 32), dst(2, 1, 32);
    auto* s = static_cast<uint32_t*>(src.bits());
    auto* d = static_cast<uint32_t*>(dst.bits());
    s[0] = 0xFF112233;
    s[1] = 0xFF445566;
    // The destination's top bytes differ from the source's 0xFF, so a copied or combined alpha
    // byte would show.
    d[0] = 0x80000000;
    d[1] = 0x40010101;
    BitBlt(dst.dc(), 0, 0, 2, 1, src.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(d[0], 0x80112233u);
    // The first copy overwrote this pixel, so it is set again. ORing the colour bytes gives 0x45,
    // 0x55 and 0x67, while the 0x40 above them must stay.
    d[1] = 0x40010101;
    BitBlt(dst.dc(), 0, 0, 2, 1, src.dc(), 0, 0, SRCPAINT);
    EXPECT_EQ(d[1], 0x40455567u);
}

TEST(Masks, LabelDrawnWithSrcAndMaskThenSrcInvertImage) {
    // The label's mask is white where transparent and black where drawn; the image is black
    // where transparent.
    DibCanvas mask(3, 1, 24), image(3, 1, 24), panel(3, 1, 24);
    mask.fill(RGB(255, 255, 255));
    SetPixel(mask.dc(), 1, 0, RGB(0, 0, 0));
    image.fill(RGB(0, 0, 0));
    SetPixel(image.dc(), 1, 0, RGB(200, 50, 10));
    panel.fill(RGB(0, 0, 128));
    // White keeps the panel's bits and black clears them, so a black hole is left where the label
    // goes.
    BitBlt(panel.dc(), 0, 0, 3, 1, mask.dc(), 0, 0, SRCAND);
    // XOR with black changes nothing, and XOR into the black hole puts down the image's exact
    // colour. Without the AND first, the label would mix with the panel's blue.
    BitBlt(panel.dc(), 0, 0, 3, 1, image.dc(), 0, 0, SRCINVERT);
    EXPECT_EQ(panel.at(0, 0), RGB(0, 0, 128));
    EXPECT_EQ(panel.at(1, 0), RGB(200, 50, 10));
    EXPECT_EQ(panel.at(2, 0), RGB(0, 0, 128));
}

TEST(Masks, OneBitMaskOredThenImageAnded) {
    // A set mask bit is opaque; the image is white where the mask is transparent.
    std::vector<RGBQUAD> bw = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    DibCanvas mask(3, 1, 1, false, bw), image(3, 1, 32), canvas(3, 1, 32);
    static_cast<uint8_t*>(mask.bits())[0] = 0x40; // 0 1 0
    image.fill(RGB(255, 255, 255));
    SetPixel(image.dc(), 1, 0, RGB(9, 99, 199));
    canvas.fill(RGB(77, 66, 55));
    // ORing a set mask pixel turns the canvas white there, and a clear one leaves it as it was.
    BitBlt(canvas.dc(), 0, 0, 3, 1, mask.dc(), 0, 0, SRCPAINT);
    // The white pixel ANDed with the image becomes the image's colour; elsewhere the image is
    // white and keeps the canvas.
    BitBlt(canvas.dc(), 0, 0, 3, 1, image.dc(), 0, 0, SRCAND);
    EXPECT_EQ(canvas.at(0, 0), RGB(77, 66, 55));
    EXPECT_EQ(canvas.at(1, 0), RGB(9, 99, 199));
    EXPECT_EQ(canvas.at(2, 0), RGB(77, 66, 55));
}

TEST(Stretch, EnlargesShrinksAndMirrorsByNearestPixel) {
    DibCanvas src(2, 2, 24);
    const COLORREF a = RGB(255, 0, 0), b = RGB(0, 255, 0), c = RGB(0, 0, 255), d = RGB(255, 255, 0);
    SetPixel(src.dc(), 0, 0, a);
    SetPixel(src.dc(), 1, 0, b);
    SetPixel(src.dc(), 0, 1, c);
    SetPixel(src.dc(), 1, 1, d);
    DibCanvas big(4, 4, 32);
    ASSERT_TRUE(StretchBlt(big.dc(), 0, 0, 4, 4, src.dc(), 0, 0, 2, 2, SRCCOPY));
    // Each source pixel must cover a 2x2 block, with no blending at the edges between blocks.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(big.at(x, y), y < 2 ? (x < 2 ? a : b) : (x < 2 ? c : d)) << x << "," << y;
    DibCanvas small(1, 1, 32);
    StretchBlt(small.dc(), 0, 0, 1, 1, big.dc(), 0, 0, 4, 4, SRCCOPY);
    // The sample falls on (2, 2), the first pixel of the lower right block.
    EXPECT_EQ(small.at(0, 0), d); // the centre sample of the 4x4 area
    DibCanvas mirror(4, 1, 32);
    // Starting at 4 with width -4 covers columns 0 to 3 in reverse, so the source row a a b b
    // comes out as b b a a.
    StretchBlt(mirror.dc(), 4, 0, -4, 1, big.dc(), 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(mirror.at(0, 0), b);
    EXPECT_EQ(mirror.at(3, 0), a);
    // A stretch honours the clip like every other call.
    DibCanvas clipped(4, 4, 32);
    IntersectClipRect(clipped.dc(), 0, 0, 2, 4);
    StretchBlt(clipped.dc(), 0, 0, 4, 4, src.dc(), 0, 0, 2, 2, SRCCOPY);
    // The clip must cut the picture and not rescale it: column 1 still shows the left source
    // column. Squeezing the stretch into the two open columns would put d here.
    EXPECT_EQ(clipped.at(1, 3), c);
    EXPECT_EQ(clipped.at(2, 3), RGB(0, 0, 0));
}

TEST(Blit, OverlappingCopyWithinOneBitmap) {
    DibCanvas canvas(6, 6, 32);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            SetPixel(canvas.dc(), x, y, RGB(x * 10, y * 10, 0));
    // Scroll down and right by one: every pixel must come from the original picture.
    BitBlt(canvas.dc(), 1, 1, 5, 5, canvas.dc(), 0, 0, SRCCOPY);
    for (int y = 1; y < 6; ++y)
        for (int x = 1; x < 6; ++x)
            ASSERT_EQ(canvas.at(x, y), RGB((x - 1) * 10, (y - 1) * 10, 0)) << x << "," << y;
    // The move back overlaps the other way, so a copy order that suits only one direction fails
    // one of the two checks.
    BitBlt(canvas.dc(), 0, 0, 5, 5, canvas.dc(), 1, 1, SRCCOPY);
    EXPECT_EQ(canvas.at(4, 4), RGB(40, 40, 0));
}

TEST(Blit, OnlyPixelsThatExistInTheSourceAreDrawn) {
    DibCanvas src(2, 2, 32), dst(4, 4, 32);
    src.fill(RGB(1, 2, 3));
    dst.fill(RGB(9, 9, 9));
    // Target pixel (x, y) reads source (x - 1, y - 1), which exists only for x and y of 1 and 2.
    // The rest must keep its colour and not turn black.
    BitBlt(dst.dc(), 0, 0, 4, 4, src.dc(), -1, -1, SRCCOPY);
    EXPECT_EQ(dst.picture(RGB(1, 2, 3), RGB(9, 9, 9)),
              (std::vector<std::string>{"....", ".##.", ".##.", "...."}));
    // A memory context without a bitmap of its own gives nothing.
    HDC empty = CreateCompatibleDC(nullptr);
    // The call still reports success, as there is simply nothing to draw.
    EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, 4, 4, empty, 0, 0, SRCCOPY));
    EXPECT_EQ(dst.at(0, 0), RGB(9, 9, 9));
    DeleteDC(empty);
}

TEST(Blit, BottomUpAndTopDownSurfacesKeepTheirPictureUpright) {
    // The two canvases store their rows in opposite orders, so copying memory row for row would
    // turn the picture upside down.
    DibCanvas up(1, 3, 24, false), down(1, 3, 32, true);
    SetPixel(up.dc(), 0, 0, RGB(255, 0, 0));
    SetPixel(up.dc(), 0, 2, RGB(0, 0, 255));
    BitBlt(down.dc(), 0, 0, 1, 3, up.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(down.at(0, 0), RGB(255, 0, 0));
    // Row 2 is the last in top-down memory. Blue is the low byte of the pixel, and the mask drops
    // the top byte, which isn't part of the colour.
    EXPECT_EQ(static_cast<uint32_t*>(down.bits())[2] & 0xFFFFFF, 0x0000FFu);
}

TEST(Transparent, PixelsOfTheKeyColourAreLeftOut) {
    const COLORREF key = RGB(255, 0, 255);
    DibCanvas src(3, 1, 24);
    src.fill(key);
    SetPixel(src.dc(), 1, 0, RGB(10, 200, 30));
    DibCanvas dst(6, 2, 32);
    dst.fill(RGB(1, 1, 1));
    // TransparentImage takes a bitmap as well as a context; here it stretches 3x1 to 6x2.
    ASSERT_TRUE(TransparentImage(dst.dc(), 0, 0, 6, 2, src.bitmap(), 0, 0, 3, 1, key));
    EXPECT_EQ(dst.picture(RGB(10, 200, 30), RGB(1, 1, 1)),
              (std::vector<std::string>{"..##..", "..##.."}));
    dst.fill(RGB(1, 1, 1));
    ASSERT_TRUE(TransparentBlt(dst.dc(), 3, 1, 3, 1, src.dc(), 0, 0, 3, 1, key));
    // Unstretched, source column 1 lands at 3 + 1 = 4; the key pixels on either side leave the
    // fill visible.
    EXPECT_EQ(dst.picture(RGB(10, 200, 30), RGB(1, 1, 1)),
              (std::vector<std::string>{"......", "....#."}));
    // A handle that is neither a bitmap nor a context must make the call fail.
    EXPECT_FALSE(
        TransparentImage(dst.dc(), 0, 0, 1, 1, reinterpret_cast<HANDLE>(0x99), 0, 0, 1, 1, key));
}

} // namespace
