// Pictures from a skin's folder and from zip archives, with masks, scaled variants and sharing;
// the toolkit's own BMP reader over archive entries written by Pillow and Python's zipfile.
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/testing/temp_device.h"
#include "toolkit/base/io/memory_stream.h"
#include "toolkit/base/picture/bmp_source.h"
#include "toolkit/base/picture/picture.h"
#include "toolkit/base/picture/picture_rep.h"
#include "toolkit/base/picture/picture_rep_set.h"
#include "toolkit/base/picture/picture_sources.h"
#include "toolkit/base/screen/hdc_selector.h"
#include "toolkit/base/tests/graphics_support.h"
#include "toolkit/base/tests/test_support.h"
#include "toolkit/base/zip/zip_reader.h"

namespace {

using graphics_test::Pixels;
using handheld::testing::TempDevice;
using toolkit_test::run;
using toolkit_test::shell_quoted;

// Measures the bitmap itself, which can differ from the size a PictureRep reports once the image
// has been stretched.
Point bitmap_size(HBITMAP bitmap) {
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    return {info.bmWidth, info.bmHeight};
}

// GetPixel needs a context, so the bitmap is selected into one for the length of the call. GDI
// allows a bitmap in one context at a time, so it must not be selected elsewhere.
COLORREF pixel_of(HBITMAP bitmap, int x, int y) {
    HDCSelector dc(nullptr, bitmap);
    return GetPixel(dc.get(), x, y);
}

// Pillow's pixel (x, y) of the test images: r = 40 x + 7, g = 30 y + 3, b = 99.
COLORREF expected_pixel(int x, int y) {
    // The largest image compared, 6 by 5, reaches 207 in red and 123 in green, so neither value
    // wraps in its byte.
    return RGB(static_cast<BYTE>(40 * x + 7), static_cast<BYTE>(30 * y + 3), 99);
}

// Writes images, or Python scripts that make archives, into folders of a temporary device for the
// tests to load. The skin and archive names passed to the loads tell where to look; x.skin itself
// is never written, as only its folder is needed.
class PictureLoading : public testing::Test {
  protected:
    void write_png(const std::wstring& path, int w, int h, uint32_t colour = 0xFF336699u) {
        device_.write_file(path, graphics_test::png_bytes(w, h, Pixels(size_t(w) * h, colour)));
    }
    // Runs a Python script in the folder with Pillow and zipfile at hand.
    void python(const std::wstring& folder, const std::string& script) {
        device_.write_file(folder + L"\\make.py", script);
        // The script runs in the host directory behind the device folder, so an archive saved
        // under a bare name is at once a file of the device.
        auto made = run("cd " + shell_quoted(device_.host_path(folder).string()) +
                        " && /usr/bin/python3 make.py");
        // This ends only the helper on failure; the calling test continues without its archive.
        ASSERT_EQ(made.status, 0) << made.output;
    }
    TempDevice device_;
};

// Put in front of each script that needs images. Mode P takes an adaptive palette of up to 256
// colours, enough for the 30 different pixels of a 6 by 5 image, so the palette version can be
// compared exactly too.
constexpr const char* pillow_images = R"(
from PIL import Image
def image(mode, w, h):
    im = Image.new('RGB', (w, h))
    for y in range(h):
        for x in range(w):
            im.putpixel((x, y), (40 * x + 7, 30 * y + 3, 99))
    if mode == 'P':
        return im.convert('P', palette=Image.ADAPTIVE, colors=256)
    return im.convert(mode) if mode != 'RGB' else im
)";

TEST_F(PictureLoading, HandlesShareOneRepresentationPerKey) {
    write_png(L"\\s\\logo.png", 5, 3);
    {
        Picture a = Picture::load(L"\\s\\x.skin", L"logo", false);
        Picture b = Picture::load(L"\\s\\x.skin", L"logo", true);
        ASSERT_TRUE(a.is_valid());
        // The two loads differ only in stretch, which belongs to the handle and not to the key, so
        // both get the same representation.
        EXPECT_EQ(a.get_rep(), b.get_rep());
        EXPECT_EQ(a.natural_size(), (Point{5, 3}));
        // After a plain load C lies at the full size of the picture.
        EXPECT_EQ(a.c(), (Point{5, 3}));
        EXPECT_TRUE(b.stretch());
        EXPECT_EQ(PictureRepSet::instance()->size(), 1u);
        b.release_rep();
        EXPECT_TRUE(b.is_empty());
        // An empty picture counts as valid, unlike the failed load further down, which is neither
        // valid nor empty.
        EXPECT_TRUE(b.is_valid());
        EXPECT_EQ(PictureRepSet::instance()->size(), 1u); // a still holds it
        // The copy takes its own share, so clearing a leaves the representation in the set until
        // copy lets go as well.
        Picture copy = a;
        a = Picture();
        EXPECT_EQ(PictureRepSet::instance()->size(), 1u);
        copy.release_rep();
        // The set outlives its last entry: it is empty here but still exists, and instance()
        // becomes null only after the block has ended.
        EXPECT_EQ(PictureRepSet::instance()->size(), 0u);
        Picture missing = Picture::load(L"\\s\\x.skin", L"nothing", false);
        EXPECT_FALSE(missing.is_valid());
        EXPECT_FALSE(missing.hit_test({0, 0}, {0, 0}, {5, 5})); // not empty, no mask
    }
    EXPECT_EQ(PictureRepSet::instance(), nullptr); // the set goes with its last user
}

TEST_F(PictureLoading, ScalesUsePreparedVariantsOrStretch) {
    write_png(L"\\s\\button.png", 4, 3);
    // 9 by 7 is not twice 4 by 3, so the size shows whether the variant was used as it is or
    // something was scaled.
    write_png(L"\\s\\button_x2.png", 9, 7, 0xFF112233u);
    write_png(L"\\s\\knob.png", 4, 3);
    Picture one = Picture::load_scaled(L"\\s\\x.skin", L"button", false, 1);
    Picture two = Picture::load_scaled(L"\\s\\x.skin", L"button", false, 2);
    // The scale is part of the key: the same name at two scales gives two representations.
    EXPECT_NE(one.get_rep(), two.get_rep());
    // The variant is used unchanged.
    EXPECT_EQ(two.get_rep()->size(), (Point{9, 7}));
    EXPECT_EQ(bitmap_size(two.get_rep()->image()), (Point{9, 7}));
    EXPECT_EQ(pixel_of(two.get_rep()->image(), 0, 0), RGB(0x11, 0x22, 0x33));
    // Without a variant the image is stretched; the size stays as loaded.
    Picture knob = Picture::load_scaled(L"\\s\\x.skin", L"knob", false, 2);
    EXPECT_EQ(knob.get_rep()->size(), (Point{4, 3}));
    // The representation still reports 4 by 3 while its bitmap is 8 by 6, so code that reads the
    // bitmap must not take size() for its bounds.
    EXPECT_EQ(bitmap_size(knob.get_rep()->image()), (Point{8, 6}));
    // The last pixel of the stretched image, to show that the colour fills it to the corner.
    EXPECT_EQ(pixel_of(knob.get_rep()->image(), 7, 5), RGB(0x33, 0x66, 0x99));
}

TEST_F(PictureLoading, MasksPreferTheOneBitKind) {
    write_png(L"\\s\\both.png", 2, 2);
    device_.write_file(L"\\s\\both_1.png", graphics_test::grey_png_bytes(2, 2, {0, 255, 255, 0}));
    device_.write_file(L"\\s\\both_8.png", graphics_test::grey_png_bytes(2, 2, {9, 9, 9, 9}));
    write_png(L"\\s\\soft.png", 2, 2);
    device_.write_file(L"\\s\\soft_8.png", graphics_test::grey_png_bytes(2, 2, {9, 9, 9, 9}));
    Picture both = Picture::load(L"\\s\\x.skin", L"both", false);
    ASSERT_NE(both.get_rep()->mask(), nullptr);
    EXPECT_FALSE(both.get_rep()->alpha_mask());
    // White can only come from the _1 mask, which has 255 at (1, 0); the _8 mask holds 9
    // throughout.
    EXPECT_EQ(pixel_of(both.get_rep()->mask(), 1, 0), RGB(255, 255, 255));
    Picture soft = Picture::load(L"\\s\\x.skin", L"soft", false);
    EXPECT_TRUE(soft.get_rep()->alpha_mask());
    EXPECT_TRUE(is_mask_name(L"both_1"));
    EXPECT_TRUE(is_mask_name(L"x_8"));
    // The suffix alone is no mask name: something must stand before it.
    EXPECT_FALSE(is_mask_name(L"_1"));
    EXPECT_FALSE(is_mask_name(L"both_2"));
}

TEST_F(PictureLoading, ArchiveEntriesComeFirstAndAnUndecodableOneEndsTheSearch) {
    python(L"\\z", std::string(pillow_images) + R"(
import zipfile, io
def bmp(mode):
    out = io.BytesIO(); image(mode, 5, 4).save(out, 'BMP'); return out.getvalue()
with zipfile.ZipFile('skin.zip', 'w', zipfile.ZIP_STORED) as z:
    z.writestr('pic.bmp', bmp('RGB'))
    z.writestr('pal.bmp', bmp('P'))
    z.writestr('broken.bmp', b'BM' + b'\0' * 60)
    z.writestr('only.txt', 'x')
)");
    // Both names also exist as good 3 by 3 images in the folder, so a search that went on past the
    // archive would give a different size for pic and a valid picture for broken.
    write_png(L"\\z\\broken.png", 3, 3);
    write_png(L"\\z\\pic.png", 3, 3);
    Picture pic = Picture::load(L"\\z\\skin.zip", L"pic", false);
    ASSERT_TRUE(pic.is_valid());
    EXPECT_EQ(pic.get_rep()->size(), (Point{5, 4})); // the archive's, not the folder's
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(pixel_of(pic.get_rep()->image(), x, y), expected_pixel(x, y));
    EXPECT_TRUE(Picture::load(L"\\z\\skin.zip", L"pal", false).is_valid());
    // An entry the platform cannot decode: the folder's broken.png is never tried.
    EXPECT_FALSE(Picture::load(L"\\z\\skin.zip", L"broken", false).is_valid());
}

TEST_F(PictureLoading, TheToolkitsBmpReaderReadsPillowsFilesFromAnArchive) {
    python(L"\\b", std::string(pillow_images) + R"(
import zipfile, io
with zipfile.ZipFile('b.zip', 'w', zipfile.ZIP_STORED) as z:
    for mode, name in (('RGB', 'c24'), ('P', 'c8'), ('RGBA', 'c32')):
        out = io.BytesIO(); image(mode, 6, 5).save(out, 'BMP'); z.writestr(name + '.bmp', out.getvalue())
    out = io.BytesIO(); image('1', 9, 3).save(out, 'BMP'); z.writestr('mono.bmp', out.getvalue())
)");
    // Reads the entries directly, without Picture, so a failure here points at the reader and not
    // at the search for sources.
    ZipReader archive(L"\\b\\b.zip");
    for (const wchar_t* name : {L"c24.bmp", L"c8.bmp", L"c32.bmp"}) {
        HBITMAP bitmap = nullptr;
        // The return value and the bitmap are separate answers, so both are checked before the
        // bitmap is used.
        ASSERT_TRUE(load_zipped_image(archive, name, bitmap));
        ASSERT_NE(bitmap, nullptr) << name;
        EXPECT_EQ(bitmap_size(bitmap), (Point{6, 5}));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(pixel_of(bitmap, x, y), expected_pixel(x, y))
                    << name << " " << x << "," << y;
        // The caller owns the loaded bitmap.
        DeleteObject(bitmap);
    }
    HBITMAP mono = nullptr;
    ASSERT_TRUE(load_zipped_image(archive, L"mono.bmp", mono));
    ASSERT_NE(mono, nullptr);
    // Only the size is checked, since one bit per pixel cannot hold the colours of expected_pixel.
    // A row of nine pixels needs two bytes and is padded to four.
    EXPECT_EQ(bitmap_size(mono), (Point{9, 3}));
    DeleteObject(mono);
    HBITMAP none = nullptr;
    // An absent entry is no error: the call returns true and leaves the bitmap null.
    EXPECT_TRUE(load_zipped_image(archive, L"absent.bmp", none));
    EXPECT_EQ(none, nullptr);
}

// A BMP as bytes, with its fields open to damage.
std::string bmp_file(int32_t width, int32_t height, uint16_t bits, uint32_t offset,
                     size_t pixel_bytes, uint32_t compression = 0) {
    std::string b = "BM";
    // Appends n bytes of v, lowest first. Past the fourth byte it writes zeros, since shifting a
    // 32-bit value by 32 or more is undefined; that lets one call below fill five fields with 0.
    auto put = [&b](uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b += static_cast<char>(i < 4 ? (v >> (8 * i)) & 0xFF : 0);
    };
    // File size and reserved field stay 0 even in the files that must load, so the reader cannot
    // depend on them.
    put(0, 4);
    put(0, 4);
    put(offset, 4);
    // The info header takes 40 bytes after the file header's 14, so pixels without a palette begin
    // at 54.
    put(40, 4);
    put(static_cast<uint32_t>(width), 4);
    put(static_cast<uint32_t>(height), 4);
    put(1, 2);
    put(bits, 2);
    put(compression, 4);
    put(0, 4 * 5);
    if (bits <= 8)
        b += std::string(4u << bits, '\x40');
    b += std::string(pixel_bytes, '\x7F');
    return b;
}

TEST(BmpSource, DamagedHeadersAreRefusedAndShortDataStaysInside) {
    struct Case {
        const char* what;
        std::string bytes;
        bool bitmap;
    };
    // Cuts at 30 and 300 bytes fall inside the headers, which end at 54, and the palette, which
    // ends at 1078. A 40 by 40 image needs 40 rows of 120 bytes but gets 10 bytes. Short data and
    // odd offsets must still give a bitmap; what its pixels hold is not checked.
    const Case cases[] = {
        {"cut inside the header", bmp_file(2, 2, 24, 54, 16).substr(0, 30), false},
        {"cut inside the palette", bmp_file(2, 2, 8, 1078, 8).substr(0, 300), false},
        {"bit count 7", bmp_file(2, 2, 7, 54, 16), false},
        {"width 0", bmp_file(0, 2, 24, 54, 16), false},
        {"huge width", bmp_file(0x7FFFFFFF, 2, 24, 54, 16), false},
        {"compressed", bmp_file(2, 2, 8, 1078, 8, 1), false},
        {"pixels cut short", bmp_file(40, 40, 24, 54, 10), true},
        {"offset past the end", bmp_file(2, 2, 24, 0xFFFFFFF0u, 16), true},
        {"offset inside the headers", bmp_file(2, 2, 24, 3, 16), true},
        {"top-down", bmp_file(2, -2, 32, 54, 16), true},
    };
    for (const Case& c : cases) {
        MemoryOctetStreamIn in(std::vector<uint8_t>(c.bytes.begin(), c.bytes.end()));
        std::optional<BmpLayout> layout = read_bmp_layout(in);
        // A refusal may come from either step: no layout, or a layout whose pixels give no bitmap.
        // Both end as null here.
        HBITMAP bitmap = layout ? read_bmp_pixels(in, *layout) : nullptr;
        EXPECT_EQ(bitmap != nullptr, c.bitmap) << c.what;
        if (bitmap)
            DeleteObject(bitmap);
    }
}

TEST(PictureGeometry, MapAxisCoversStartMiddleAndEndZones) {
    struct Case {
        int32_t p;
        bool stretch;
        int32_t expected;
    };
    // A = 0, B = 10, C = 20, D = 30 drawn over [0, 100).
    for (Case c : {Case{5, true, 5}, Case{95, true, 25}, Case{50, true, 15}, Case{50, false, 10},
                   Case{100, true, -1}, Case{-1, false, -1}, Case{10, true, 10},
                   Case{85, false, 15}, Case{90, true, 20}}) {
        // Ends of 10 leave [10, 90) to the middle, 80 wide over 10 source columns. Stretched, 50
        // maps to 10 + 40 * 10 / 80 = 15; tiled, to 10 + 40 % 10 = 10. In the end zone 95 maps to
        // 20 + 5 = 25. The range is half open, so 100 is outside and gives -1.
        EXPECT_EQ(Picture::map_axis(c.p, 0, 100, 0, 10, 20, 30, c.stretch), c.expected)
            << c.p << (c.stretch ? " stretched" : " tiled");
    }
    // With B = C the tile has no width to take a remainder by; the answer is 0.
    EXPECT_EQ(Picture::map_axis(50, 0, 100, 0, 10, 10, 30, false), 0); // B = C tiled
    Picture empty;
    // An empty picture covers nothing, so even a point inside the rectangle counts as missed, and
    // its colour is four zeros.
    EXPECT_TRUE(empty.hit_test({1, 1}, {0, 0}, {5, 5}));
    EXPECT_EQ(empty.pixel_colour({1, 1}, {0, 0}, {5, 5}), (std::array<uint8_t, 4>{0, 0, 0, 0}));
}

TEST_F(PictureLoading, HitTestAndPixelColourWithoutMask) {
    write_png(L"\\s\\flat.png", 3, 3, 0xFF102030u);
    Picture p = Picture::load(L"\\s\\x.skin", L"flat", false);
    // Without a mask the whole rectangle belongs to the picture: false inside it, true for the
    // point at x = 5 beyond its width of 3.
    EXPECT_FALSE(p.hit_test({1, 1}, {0, 0}, {3, 3}));
    EXPECT_TRUE(p.hit_test({5, 1}, {0, 0}, {3, 3}));
    // The order is red, green, blue, alpha, with alpha 255 for a picture that has no mask.
    EXPECT_EQ(p.pixel_colour({2, 2}, {0, 0}, {3, 3}),
              (std::array<uint8_t, 4>{0x10, 0x20, 0x30, 255}));
}

TEST_F(PictureLoading, ParseReadsGeometryStretchAndName) {
    write_png(L"\\s\\frame.png", 8, 8);
    Picture p;
    const std::wstring text = L"1 2 3 4 5 6 7 8 stretch frame";
    // The eight numbers are the points A to D in pairs, followed by the stretch word and the name.
    // On success the result points just past the text that was read, here its end, so a caller can
    // go on from there.
    EXPECT_EQ(p.parse(text.data(), text.data() + text.size(), L"\\s\\x.skin", 1),
              text.data() + text.size());
    EXPECT_EQ(p.b(), (Point{3, 4}));
    EXPECT_TRUE(p.stretch());
    EXPECT_TRUE(p.is_valid());
    EXPECT_EQ(p.get_rep()->size(), (Point{8, 8}));
    Picture bad;
    const std::wstring short_text = L"1 2 3";
    // Three numbers do not make the four points, so the result is null and the picture stays
    // empty.
    EXPECT_EQ(bad.parse(short_text.data(), short_text.data() + short_text.size(), L"", 1), nullptr);
    EXPECT_TRUE(bad.is_empty());
}

} // namespace
