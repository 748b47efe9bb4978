// The image library's decode against Pillow, at every depth, and its refusals of damaged input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "picture_test_support.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"
#include "platform/kernel/files.h"
#include "platform/testing/temp_device.h"

using media_test::decode;
using media_test::DecodeOptions;
using media_test::pillow_fixtures;

namespace {

// An unknown name throws out of at(). The reference stays good for the whole run, since the map is
// never changed or freed before the program ends.
const media_test::Fixture& fixture(const std::string& name) {
    return pillow_fixtures().at(name);
}

// Largest difference of one colour channel between two pictures of the same size.
int max_channel_difference(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
    // Pixels beyond the end of the shorter list are not compared, so a caller that depends on the
    // size has to check it first. Each shift picks one 8-bit channel: 0x102030 against 0x102035
    // gives 5.
    int worst = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            int d = std::abs(static_cast<int>((a[i] >> shift) & 0xFF) -
                             static_cast<int>((b[i] >> shift) & 0xFF));
            worst = std::max(worst, d);
        }
    }
    return worst;
}

// The parameter is a fixture's name.
class PillowMatch : public ::testing::TestWithParam<const char*> {};

TEST_P(PillowMatch, DecodesLikePillowAtTheScreenDepth) {
    const auto& f = fixture(GetParam());
    HBITMAP bitmap = nullptr;
    // Depth 0 asks for the screen's own depth, which the check below expects to be 32 bits.
    ASSERT_EQ(decode(f.bytes, &bitmap, {.depth = 0}), S_OK);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(media_test::bits_per_pixel_of(bitmap), 32);
    SIZE size = media_test::size_of(bitmap);
    ASSERT_EQ(size.cx, f.width);
    ASSERT_EQ(size.cy, f.height);
    auto colors = media_test::colors_of(bitmap);
    // The sizes are asserted first because the comparison below would pass over missing pixels.
    ASSERT_EQ(colors.size(), f.reference.size());
    // JPEG may differ by the decoder's rounding; the lossless formats must match exactly.
    const bool jpeg = std::string(GetParam()).rfind("jpeg", 0) == 0;
    EXPECT_LE(max_channel_difference(colors, f.reference), jpeg ? 2 : 0);
    DeleteObject(bitmap);
}

// Each name must be a key of the fixture map. A name that begins with "jpeg" also gets the looser
// tolerance in the test above, so a lossless fixture must not be named that way.
INSTANTIATE_TEST_SUITE_P(Pictures, PillowMatch,
                         ::testing::Values("bmp1", "bmp4", "bmp8", "bmp8_short_palette",
                                           "bmp8_core", "bmp24", "bmp24_top_down", "bmp16_555",
                                           "bmp16_565", "bmp32", "bmp32_fields_v5", "bmp_rle8",
                                           "bmp_rle4", "gif", "gif_interlaced", "gif_transparent",
                                           "gif16", "gif_framed", "jpeg420", "jpeg444", "jpeg_gray",
                                           "jpeg_progressive"));

// Looks at the raw pixel values and not at colours read back, so the channel order and the
// rounding inside the bitmap are checked too.
TEST(PictureDepth, TwentyFourAndSixteenBitsHoldTheColoursTheyCan) {
    const auto& f = fixture("bmp24");
    for (int depth : {24, 16}) {
        HBITMAP bitmap = nullptr;
        ASSERT_EQ(decode(f.bytes, &bitmap, {.depth = depth}), S_OK);
        EXPECT_EQ(media_test::bits_per_pixel_of(bitmap), depth);
        auto surface = handheld::gdi::surface_of_bitmap(bitmap);
        ASSERT_TRUE(surface);
        for (int y = 0; y < f.height; ++y) {
            for (int x = 0; x < f.width; ++x) {
                // The reference runs row by row from the top, so pixel (x, y) is at y * width + x.
                COLORREF want = f.reference[static_cast<size_t>(y * f.width + x)];
                uint32_t raw = surface->raw_at(x, y);
                if (depth == 24) {
                    // COLORREF has red in its low byte, the bitmap has it in the high one:
                    // RGB(0x12, 0x34, 0x56) is 0x563412 as a COLORREF and 0x123456 as a raw pixel.
                    ASSERT_EQ(raw,
                              (GetRValue(want) << 16) | (GetGValue(want) << 8) | GetBValue(want));
                } else {
                    // Five bits of red, six of green and five of blue, with the low bits cut off
                    // and not rounded. RGB(255, 128, 8) gives 31, 32 and 1, which pack to 0xFC01.
                    ASSERT_EQ(raw, static_cast<uint32_t>(((GetRValue(want) >> 3) << 11) |
                                                         ((GetGValue(want) >> 2) << 5) |
                                                         (GetBValue(want) >> 3)))
                        << x << "," << y;
                }
            }
        }
        DeleteObject(bitmap);
    }
}

TEST(PictureDepth, IndexedPicturesKeepTheirPaletteWhenItFits) {
    // 16 colours fit 4 and 8 bits exactly; 256 colours fit 8 bits.
    for (auto [name, depth] : {std::pair{"gif16", 4}, {"gif16", 8}, {"bmp8", 8}, {"bmp1", 1}}) {
        const auto& f = fixture(name);
        HBITMAP bitmap = nullptr;
        ASSERT_EQ(decode(f.bytes, &bitmap, {.depth = depth}), S_OK) << name;
        EXPECT_EQ(media_test::bits_per_pixel_of(bitmap), depth);
        // Comparing the whole lists also catches a wrong number of pixels.
        EXPECT_EQ(media_test::colors_of(bitmap), f.reference) << name << " at " << depth;
        DeleteObject(bitmap);
    }
}

// A tolerance of 255 lets every channel value through. At 4 bits the test therefore checks only
// that decoding works and gives the right depth, while at 1 bit the brightness rule below does the
// real checking.
TEST(PictureDepth, TrueColourAtFewBitsTakesTheNearestFixedColour) {
    const auto& f = fixture("bmp24");
    struct Case {
        int depth;
        int tolerance; // largest channel error the fixed palette allows
    };
    for (Case c : {Case{8, 25}, Case{4, 255}, Case{1, 255}}) {
        HBITMAP bitmap = nullptr;
        ASSERT_EQ(decode(f.bytes, &bitmap, {.depth = c.depth}), S_OK);
        EXPECT_EQ(media_test::bits_per_pixel_of(bitmap), c.depth);
        auto colors = media_test::colors_of(bitmap);
        EXPECT_LE(max_channel_difference(colors, f.reference), c.tolerance);
        if (c.depth == 1) {
            for (size_t i = 0; i < colors.size(); ++i) {
                COLORREF s = f.reference[i];
                // The weights add up to 1000, so the threshold 128000 stands for a brightness of
                // 128 without any fractions. Pure green gives 255 * 587 = 149685 and turns white;
                // pure red gives 76245 and turns black.
                int luma = GetRValue(s) * 299 + GetGValue(s) * 587 + GetBValue(s) * 114;
                ASSERT_EQ(colors[i], luma >= 128000 ? RGB(255, 255, 255) : RGB(0, 0, 0));
            }
        }
        DeleteObject(bitmap);
    }
}

// Decodes the same picture with and without the override. A pixel that differs must have been
// transparent, and it must then hold exactly the override colour.
TEST(PictureOptions, TransparentPixelsTakeTheOverrideColour) {
    const auto& f = fixture("gif_framed");
    HBITMAP plain = nullptr;
    HBITMAP over = nullptr;
    ASSERT_EQ(decode(f.bytes, &plain), S_OK);
    ASSERT_EQ(decode(f.bytes, &over, {.transparent = RGB(1, 2, 3)}), S_OK);
    auto a = media_test::colors_of(plain);
    auto b = media_test::colors_of(over);
    ASSERT_EQ(a.size(), b.size());
    // The screen is 46 x 29 and the frame 37 x 23, so the border alone accounts for 1334 - 851 =
    // 483 pixels.
    int replaced = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            EXPECT_EQ(b[i], RGB(1, 2, 3));
            ++replaced;
        }
    }
    // The uncovered border of the screen is transparent: at least that much is replaced.
    EXPECT_GE(replaced, 46 * 29 - 37 * 23);
    // The top left corner lies in the border, outside the frame.
    EXPECT_EQ(b[0], RGB(1, 2, 3));
    DeleteObject(plain);
    DeleteObject(over);
}

// Results are rounded down: half of 61 x 45 is 30.5 x 22.5 and gives 30 x 22. A limit on one side
// shrinks the other with it: a height of 9 makes the width 61 * 9 / 45 = 12.2, so 12. A scale
// above 100 enlarges, and zeros mean neither scaling nor limits.
TEST(PictureOptions, ScaleAndMaximumSizeShrinkKeepingProportions) {
    const auto& f = fixture("jpeg420"); // 61 x 45
    struct Case {
        int scale, max_width, max_height;
        LONG width, height;
    };
    for (Case c : {Case{100, 10000, 10000, 61, 45}, Case{50, 10000, 10000, 30, 22},
                   Case{200, 10000, 10000, 122, 90}, Case{100, 30, 10000, 30, 22},
                   Case{100, 10000, 9, 12, 9}, Case{0, 0, 0, 61, 45}}) {
        HBITMAP bitmap = nullptr;
        ASSERT_EQ(decode(f.bytes, &bitmap,
                         {.scale = c.scale, .max_width = c.max_width, .max_height = c.max_height}),
                  S_OK);
        SIZE size = media_test::size_of(bitmap);
        EXPECT_EQ(size.cx, c.width) << c.scale << " " << c.max_width << " " << c.max_height;
        EXPECT_EQ(size.cy, c.height);
        DeleteObject(bitmap);
    }
}

DWORD lying_reader(LPSTR buffer, DWORD size, LPARAM user) {
    // Claims far more than it was asked for; only `size` bytes may be taken.
    auto* bytes = reinterpret_cast<std::pair<const std::string*, size_t>*>(user);
    size_t n = std::min<size_t>(size, bytes->first->size() - bytes->second);
    std::memcpy(buffer, bytes->first->data() + bytes->second, n);
    bytes->second += n;
    // The claim is the same for any read that gave something. The end of the input is still told
    // truthfully with 0, or a decoder that reads until the end would never stop.
    return n ? 0x7FFFFFFF : 0;
}

// Counts the calls of count_progress. It is shared by the whole program, so a test sets it to 0
// before decoding.
int progress_calls = 0;
void count_progress(IImageRender* render, BOOL complete, LPARAM) {
    // The decoder is expected to report once, at completion, and without a render object.
    EXPECT_EQ(render, nullptr);
    EXPECT_TRUE(complete);
    ++progress_calls;
}

TEST(PictureCall, UsesTheLentBufferAndItsBytesAndTellsProgressOnce) {
    const auto& f = fixture("bmp8");
    // The cursor starts at 10 because those bytes are already in the buffer. A decoder that
    // ignored them would begin in the middle of the file header, and one that read them again
    // would see them twice.
    std::pair<const std::string*, size_t> state{&f.bytes, 10};
    BYTE buffer[64];
    std::memcpy(buffer, f.bytes.data(), 10); // the caller has read the first 10 bytes already
    HBITMAP bitmap = nullptr;
    // Any value but null will do. It is never followed; it only shows that the call itself sets
    // the pointer to null.
    IImageRender* render = reinterpret_cast<IImageRender*>(&state);
    DecompressImageInfo info{};
    info.dwSize = sizeof info;
    info.pbBuffer = buffer;
    // 64 bytes are fewer than the headers and palette of this picture take, so the buffer has to
    // be refilled through the callback many times.
    info.dwBufferMax = sizeof buffer;
    info.dwBufferCurrent = 10;
    info.phBM = &bitmap;
    info.ppImageRender = &render;
    info.iBitDepth = 32;
    info.lParam = reinterpret_cast<LPARAM>(&state);
    info.iScale = 100;
    info.iMaxWidth = info.iMaxHeight = 10000;
    info.pfnGetData = lying_reader;
    info.pfnImageProgress = count_progress;
    info.crTransparentOverride = CLR_INVALID;
    progress_calls = 0;
    ASSERT_EQ(DecompressImageIndirect(&info), S_OK);
    EXPECT_EQ(progress_calls, 1);
    EXPECT_EQ(render, nullptr);
    EXPECT_EQ(media_test::colors_of(bitmap), f.reference);
    DeleteObject(bitmap);
}

TEST(PictureCall, RefusesABadBlock) {
    const auto& f = fixture("bmp8");
    // A made-up handle that is not null, so the check below proves that a refused call clears the
    // result. It is never used as a bitmap.
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(1);
    EXPECT_EQ(DecompressImageIndirect(nullptr), E_INVALIDARG);
    EXPECT_EQ(decode(f.bytes, &bitmap, {.depth = 7}), E_INVALIDARG);
    EXPECT_EQ(bitmap, nullptr);
    DecompressImageInfo info{};
    // One byte short of the structure. Everything after phBM is left at zero, so only the size and
    // the missing callback are tried here.
    info.dwSize = sizeof info - 1;
    info.phBM = &bitmap;
    EXPECT_EQ(DecompressImageIndirect(&info), E_INVALIDARG);
    info.dwSize = sizeof info; // no read callback
    EXPECT_EQ(DecompressImageIndirect(&info), E_INVALIDARG);
}

// Tries every proper prefix of each file, from no bytes at all to all but the last. The chunk of
// 4096 in place of the default 7 keeps the number of callback calls down, since each file is
// decoded once for every byte it has.
TEST(PictureDamage, TruncatedFilesAreRefusedOrDecodeWhole) {
    for (const char* name : {"bmp8", "bmp24", "bmp_rle4", "bmp8_core", "gif_interlaced",
                             "gif_framed", "jpeg420", "jpeg_progressive"}) {
        const auto& f = fixture(name);
        int accepted_short = 0;
        for (size_t n = 0; n < f.bytes.size(); ++n) {
            HBITMAP bitmap = nullptr;
            HRESULT r = decode(f.bytes.substr(0, n), &bitmap, {.chunk = 4096});
            if (FAILED(r)) {
                // A refusal must not leave a half-made bitmap behind.
                ASSERT_EQ(bitmap, nullptr);
                continue;
            }
            // Only the closing bytes after the last pixel (a GIF trailer, a JPEG end marker)
            // may go missing, and then the picture is the whole picture.
            ++accepted_short;
            // Lengths from size - 3 to size - 1 are the only ones that may be accepted, which is
            // also why at most 3 short files can be.
            ASSERT_GE(n, f.bytes.size() - 3) << name << " cut at " << n;
            ASSERT_EQ(media_test::colors_of(bitmap), media_test::colors_of([&] {
                          HBITMAP whole = nullptr;
                          decode(f.bytes, &whole);
                          return whole;
                      }()));
            DeleteObject(bitmap);
        }
        EXPECT_LE(accepted_short, 3) << name;
    }
}

// Works on its own copy, so the fixture stays whole. The value goes in with its low byte first, as
// BMP fields are stored: 30000 is 0x7530 and becomes 30 75 00 00. The four bytes at the offset
// must exist already.
std::string with_u32(std::string bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// The same for a 16-bit field with its high byte first, as JPEG stores them: 65500 becomes FF DC.
std::string with_u16_be(std::string bytes, size_t offset, uint16_t value) {
    bytes[offset] = static_cast<char>(value >> 8);
    bytes[offset + 1] = static_cast<char>(value & 0xFF);
    return bytes;
}

TEST(PictureDamage, AbsurdSizesAndWrongFieldsAreRefused) {
    const std::string bmp = fixture("bmp24").bytes;
    const std::string bmp8 = fixture("bmp8").bytes;
    const std::string gif = fixture("gif").bytes;
    std::string jpeg = fixture("jpeg420").bytes;
    // FF C0 marks the baseline frame header. The search starts at 2 to pass the marker that opens
    // the file. From the marker on come its 2 bytes, a 2-byte length and 1 byte of precision, so
    // the height is at + 5 and the width at + 7.
    const size_t sof = jpeg.find("\xFF\xC0", 2);
    ASSERT_NE(sof, std::string::npos);
    std::string screen = gif;
    // Bytes 6 to 9 of a GIF are the width and height of its screen, 16 bits each, so this makes
    // both 65535.
    screen[6] = screen[7] = screen[8] = screen[9] = '\xFF';
    // Offset 22 is the height, and 0xFFFFFFE9 is -23 as a signed number. A negative height means
    // rows from the top down, which run-length BMPs may not have.
    std::string rle_top_down = with_u32(fixture("bmp_rle8").bytes, 22, 0xFFFFFFE9u);

    // The BMP offsets are 10 for the start of the pixels, 14 for the header size, 18 and 22 for
    // width and height, 28 for the bits per pixel and 30 for the compression. At 24 bits, 30000 x
    // 30000 needs 2.7 billion bytes, more than a signed 32-bit number holds, and a height of -2^31
    // has no positive counterpart. 30000 x 1000 fits, but the file does not have its 90 million
    // bytes. The GIF is cut after its 13-byte header and 256-colour palette.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"bmp width 100000", with_u32(bmp, 18, 100000)},
        {"bmp 30000 x 30000", with_u32(with_u32(bmp, 18, 30000), 22, 30000)},
        {"bmp height -2^31", with_u32(bmp, 22, 0x80000000u)},
        {"bmp width 0", with_u32(bmp, 18, 0)},
        {"bmp large but short", with_u32(with_u32(bmp, 18, 30000), 22, 1000)},
        {"bmp 7 bits", with_u32(bmp, 28, 7)},
        {"bmp jpeg compression", with_u32(bmp, 30, 4)},
        {"bmp header size 30", with_u32(bmp, 14, 30)},
        {"bmp pixels before palette", with_u32(bmp8, 10, 20)},
        {"rle top-down", rle_top_down},
        {"gif screen 65535 x 65535", screen},
        {"gif without frame", gif.substr(0, 13 + 3 * 256) + ";"},
        {"jpeg 65500 x 65500", with_u16_be(with_u16_be(jpeg, sof + 5, 65500), sof + 7, 65500)},
        {"jpeg width 0", with_u16_be(jpeg, sof + 7, 0)},
        {"unknown signature", "PK\x03\x04 not a picture"},
        {"empty", ""},
    };
    for (const auto& [what, bytes] : cases) {
        HBITMAP bitmap = nullptr;
        // Any failure code will do; what counts is that there is one and that no bitmap comes
        // back.
        EXPECT_TRUE(FAILED(decode(bytes, &bitmap))) << what;
        EXPECT_EQ(bitmap, nullptr) << what;
    }
}

TEST(PictureFile, DecodesAHandheldFileAndRefusesMissingOnes) {
    handheld::testing::TempDevice device;
    const auto& f = fixture("gif");
    // Written in one mix of capitals and opened below in another, since handheld paths do not tell
    // them apart.
    device.write_file(L"\\My Documents\\Back.GIF", f.bytes);
    HBITMAP bitmap = handheld::media::decode_picture_file(L"\\my documents\\back.gif", 24);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(media_test::bits_per_pixel_of(bitmap), 24);
    EXPECT_EQ(media_test::colors_of(bitmap), f.reference);
    DeleteObject(bitmap);
    EXPECT_EQ(handheld::media::decode_picture_file(L"\\My Documents\\none.bmp"), nullptr);
    // Starts with the right BMP signature, so the refusal has to come from the header after it.
    device.write_file(L"\\bad.bmp", "BM not really");
    EXPECT_EQ(handheld::media::decode_picture_file(L"\\bad.bmp"), nullptr);
    // The file is closed again: it can be deleted.
    EXPECT_TRUE(DeleteFileW(L"\\My Documents\\Back.GIF"));
}

} // namespace
