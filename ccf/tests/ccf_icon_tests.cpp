// Icon decoding, the three palettes, colour lookup and bitmaps built from icons.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ccf/ccf_bitmap.h"
#include "ccf/ccf_palette.h"
#include "ccf/tests/ccf_fixture.h"
#include "platform/gdi/gdi.h"

using namespace ccftest;

namespace {

// The icon of a frame in a file of that one frame.
struct OneIcon {
    // The icon pointer leads into the tree held here, so the two travel together and the pointer
    // is good only as long as this struct lives.
    Loaded loaded;
    CCFIcon* icon = nullptr;
};

// Builds the smallest file that can hold the icon (one device, one panel, one frame at 0,0) and
// reads it back through Load. The icon returned therefore comes from the written bytes, not from
// the struct passed in. It may be null, so callers that need a clear failure assert on it first.
OneIcon ReadIcon(const Icon& icon) {
    Frame frame;
    frame.icon = icon;
    Device d;
    d.name = "d";
    d.panels = {PanelOf({FrameItem(0, 0, frame)})};
    File f;
    // Each icon goes into a colour file, even one of 2 or 4 colours, so the colour count a test
    // sees comes from the icon's own flags and not from the form of the file.
    f.color = true;
    f.devices = {d};
    OneIcon one{Load(f), nullptr};
    one.icon = one.loaded.tree->FirstDevice()->FirstPanel()->Items()[0]->Frame()->Icon();
    return one;
}

// Reads row by row, left to right, the same order in which the tests list their indices. Going
// through GetPixel also decodes the icon on the way, so it need not be decoded beforehand. The
// counters are short like GetPixel's coordinates.
std::vector<uint8_t> AllPixels(CCFIcon* icon) {
    std::vector<uint8_t> pixels;
    for (short y = 0; y < icon->Height(); ++y)
        for (short x = 0; x < icon->Width(); ++x)
            pixels.push_back(icon->GetPixel(x, y));
    return pixels;
}

// RGBQUAD stores blue first while a COLORREF has red in its low byte, so the colour is rebuilt
// field by field. Copying the four bytes over would swap red and blue. The check on the reserved
// byte runs for every entry looked up.
COLORREF Entry(const CCFPaletteRecord& palette, int i) {
    const RGBQUAD& q = palette.colors[i];
    EXPECT_EQ(q.rgbReserved, 0);
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

} // namespace

TEST(CcfIcon, StoredLayoutsDecodeAsTabled) {
    // The third value of an Icon is its flags word: bit 0 selects 8 bits a pixel, otherwise bit 8
    // selects 2 bits, otherwise 1 bit. Within a byte the leftmost pixel is in the highest bits:
    // 0x1B is 00 01 10 11 and gives 0, 1, 2, 3, and 0xE4 gives 3, 2, 1, 0. In the 9-wide case the
    // ninth pixel comes from the top of 0x80, which is 2, and the 0xFF after it is padding that
    // must not show up as a pixel.
    struct Case {
        const char* what;
        Icon icon;
        int colors;
        std::vector<uint8_t> pixels;
    } cases[] = {
        {"1 bit, 10 wide: 2 bytes a row, pixel 8 is the top bit of the second byte",
         Icon{10, 2, 0x0000, {0x00, 0x80, 0xFF, 0x7F}, 0, ""},
         2,
         {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1}},
        {"2 bits, 9 wide: 4 bytes a row (3 rounded up to an even count)",
         Icon{9, 2, 0x0100, {0x1B, 0xE4, 0x80, 0xFF, 0xFF, 0x00, 0x40, 0x00}, 0, ""},
         4,
         {0, 1, 2, 3, 3, 2, 1, 0, 2, 3, 3, 3, 3, 0, 0, 0, 0, 1}},
        {"2 bits with flags bit 15: not decoded",
         Icon{4, 1, 0x8100, {0xFF, 0xFF}, 0, ""},
         4,
         {0, 0, 0, 0}},
        {"8 bits: rows without padding",
         Icon{3, 2, 0x0001, {1, 2, 255, 4, 5, 6}, 0, ""},
         256,
         {1, 2, 255, 4, 5, 6}},
        {"bit 0 wins over bit 8", Icon{2, 1, 0x0101, {9, 8}, 0, ""}, 256, {9, 8}},
        {"2 bits, 1 wide: rows of 2 bytes",
         Icon{1, 2, 0x0100, {0xC0, 0, 0x40, 0}, 0, ""},
         4,
         {3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OneIcon one = ReadIcon(c.icon);
        ASSERT_TRUE(one.icon);
        // The colour count follows the depth bits alone: the case with bit 15 set still reports 4
        // although all its pixels read as 0.
        EXPECT_EQ(one.icon->ColorCount(), c.colors);
        EXPECT_EQ(AllPixels(one.icon), c.pixels);
    }
}

// A width of 13 fills whole bytes neither at 1 bit (13 bits in 2 bytes) nor at 2 bits (26 bits in
// 4 bytes), so a writer and reader that disagree about row padding go wrong from the second row
// on.
TEST(CcfIcon, WriterEncodingsRoundTrip) {
    std::vector<uint8_t> indices(13 * 7);
    // 37 is odd, so the 91 values are all different modulo 256 and a swapped or shifted pixel
    // shows up at full depth.
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<uint8_t>(i * 37 + 11);
    // Cuts the indices down to what the depth can store, so the input equals what should come
    // back. The first value, 11, becomes 1 with mask 1 and 3 with mask 3.
    auto masked = [&](int mask) {
        std::vector<uint8_t> v = indices;
        for (uint8_t& p : v)
            p &= mask;
        return v;
    };
    // The temporary OneIcon, and with it the tree, lives until the end of the full expression, so
    // AllPixels has finished before the icon goes away.
    EXPECT_EQ(AllPixels(ReadIcon(MonoIcon(13, 7, masked(1))).icon), masked(1));
    EXPECT_EQ(AllPixels(ReadIcon(GrayIcon(13, 7, masked(3))).icon), masked(3));
    EXPECT_EQ(AllPixels(ReadIcon(ByteIcon(13, 7, indices)).icon), indices);
}

TEST(CcfIcon, FullScreenIconAndPixelsOutside) {
    // 240 × 320 is 76,800 pixels, more than a 16-bit count or offset can hold.
    std::vector<uint8_t> indices(240 * 320);
    // 251 is not a multiple of the width or of 256, so neighbouring rows start with different
    // values and a wrong row offset cannot pass unseen.
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<uint8_t>(i % 251);
    OneIcon one = ReadIcon(ByteIcon(240, 320, indices));
    ASSERT_TRUE(one.icon);
    EXPECT_EQ(AllPixels(one.icon), indices);
    // The last pixel is 76,799 % 251 = 244, which cannot be mistaken for the 0 given outside the
    // icon.
    EXPECT_EQ(one.icon->GetPixel(239, 319), indices.back());
    // One step past each edge, then the lowest short. Without a range check on x, (240, 0) would
    // land on index 240, the first pixel of the next row, and return 240 instead of 0.
    for (auto [x, y] : {std::pair{-1, 0}, {240, 0}, {0, -1}, {0, 320}, {-32768, 5}})
        EXPECT_EQ(one.icon->GetPixel(static_cast<short>(x), static_cast<short>(y)), 0);
}

TEST(CcfIcon, CopiesOfOneIconRecordShareTheirPixels) {
    Button a;
    a.id = "button";
    a.icons[0] = ByteIcon(2, 2, {1, 2, 3, 4});
    Device d;
    d.name = "d";
    // The first item brings the button record into the file; the second only refers to it by id.
    // Element type 1 makes it a button item, so both items lead to the same stored record.
    d.panels = {PanelOf({ButtonItem(0, 0, a), RawItem(5, 5, 1, Ref{"button"})})};
    File f;
    f.color = true;
    f.devices = {d};
    Loaded l = Load(f);
    const auto& items = l.tree->FirstDevice()->FirstPanel()->Items();
    CCFIcon* first = items[0]->Button()->Icon(0);
    CCFIcon* second = items[1]->Button()->Icon(0);
    ASSERT_TRUE(first && second);
    // Each placement gets an icon object of its own. Only the pixels are common to both, and they
    // are read through the second copy before the first is asked for its indices.
    EXPECT_NE(first, second);
    EXPECT_EQ(AllPixels(second), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(first->Indices(), second->Indices());
}

TEST(CcfIcon, ManyIconRecordsEachSharedByItsOwnCopies) {
    // 300 buttons with an icon of their own, each button placed twice.
    Device d;
    d.name = "d";
    // Panel i holds button i twice, so the position in the panel chain tells later which pixels to
    // expect.
    for (int i = 0; i < 300; ++i) {
        Button b;
        b.id = "b" + std::to_string(i);
        // The number is split over two pixels because 300 values do not fit in one byte: button
        // 299 gets 43, 1, 7. Buttons 0 and 256 differ only in the second pixel, so sharing between
        // the wrong records would be noticed there.
        b.icons[1] = ByteIcon(3, 1, {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), 7});
        Panel panel = PanelOf({ButtonItem(0, 0, b), RawItem(1, 1, 1, Ref{b.id})});
        d.panels.push_back(panel);
    }
    File f;
    f.color = true;
    f.devices = {d};
    Loaded l = Load(f);
    int i = 0;
    for (auto it = l.tree->FirstDevice()->NewPanelIterator(); it->IsValid(); it->Next(), ++i) {
        CCFIcon* first = it->Current()->Items()[0]->Button()->Icon(1);
        CCFIcon* second = it->Current()->Items()[1]->Button()->Icon(1);
        ASSERT_TRUE(first && second);
        const std::vector<uint8_t> expected = {static_cast<uint8_t>(i),
                                               static_cast<uint8_t>(i >> 8), 7};
        EXPECT_EQ(AllPixels(second), expected) << i;
        EXPECT_EQ(AllPixels(first), expected) << i;
        EXPECT_EQ(first->Indices(), second->Indices()) << i;
    }
    // Without this count, a panel chain that ended early would pass, since the loop would simply
    // check fewer icons.
    EXPECT_EQ(i, 300);
}

TEST(CcfPalette, TwoAndFourEntries) {
    for (const CCFPaletteRecord* p : {&CCFPalette2(), &CCFPalette4(), &CCFPalette256()}) {
        EXPECT_EQ(p->header.biSize, 40u);
        EXPECT_EQ(p->header.biPlanes, 1);
        // Even the palettes of 2 and 4 entries describe 8-bit pixels, because the bitmaps built
        // with them store one index per byte.
        EXPECT_EQ(p->header.biBitCount, 8);
        EXPECT_EQ(p->header.biCompression, BI_RGB);
        // An image size of 0 is allowed for uncompressed BI_RGB bitmaps, so the same header serves
        // any width and height.
        EXPECT_EQ(p->header.biSizeImage, 0u);
        EXPECT_EQ(p->header.biClrImportant, 0u);
        EXPECT_EQ(Entry(*p, 0), RGB(0, 0, 0));
    }
    EXPECT_EQ(CCFPalette2().Count(), 2u);
    EXPECT_EQ(Entry(CCFPalette2(), 1), RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(CCFPalette4().Count(), 4u);
    EXPECT_EQ(Entry(CCFPalette4(), 1), RGB(0x50, 0x50, 0x50));
    EXPECT_EQ(Entry(CCFPalette4(), 2), RGB(0xB0, 0xB0, 0xB0));
    EXPECT_EQ(Entry(CCFPalette4(), 3), RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(CCFPalette256().Count(), 256u);
}

TEST(CcfPalette, TwoHundredFiftySixEntries) {
    const CCFPaletteRecord& p = CCFPalette256();
    // The entries that do not follow a rule, with a few greys as fixed points. Those below 216
    // differ from what the cube would give: 27 is red 3, green 4, blue 0, which would be 99 CC 00,
    // but the table has 99 CB 00.
    const std::map<int, COLORREF> listed = {
        {27, RGB(0x99, 0xCB, 0x00)},  {60, RGB(0x33, 0xCC, 0x00)},  {142, RGB(0x99, 0xFF, 0xCC)},
        {165, RGB(0xCC, 0x99, 0xCC)}, {216, RGB(0xC0, 0xD0, 0xF0)}, {217, RGB(0x90, 0xB0, 0xF0)},
        {218, RGB(0x70, 0x90, 0xD0)}, {219, RGB(0x50, 0x70, 0xD0)}, {220, RGB(0x30, 0x60, 0xE0)},
        {221, RGB(0x40, 0x50, 0xE0)}, {222, RGB(0x20, 0x40, 0xC0)}, {223, RGB(0x20, 0x30, 0xB0)},
        {224, RGB(0xA0, 0xA0, 0xD0)}, {225, RGB(0x70, 0x70, 0xA0)}, {226, RGB(0x50, 0x50, 0x90)},
        {227, RGB(0x30, 0x40, 0x90)}, {228, RGB(0x30, 0x30, 0x80)}, {229, RGB(0x20, 0x20, 0x70)},
        {230, RGB(0x10, 0x10, 0x70)}, {231, RGB(0x10, 0x10, 0x50)}, {232, RGB(0xD0, 0xB0, 0xD0)},
        {233, RGB(0xB0, 0x90, 0xB0)}, {234, RGB(0x90, 0x80, 0x90)}, {235, RGB(0xA0, 0x80, 0xA0)},
        {236, RGB(0x90, 0x80, 0x90)}, {237, RGB(0x90, 0x70, 0x90)}, {238, RGB(0x80, 0x70, 0x80)},
        {239, RGB(0x80, 0x60, 0x80)}, {240, RGB(0xFF, 0xFF, 0xFF)}, {241, RGB(0xF0, 0xF0, 0xF0)},
        {248, RGB(0x80, 0x80, 0x80)}, {255, RGB(0x10, 0x10, 0x10)}, {0, RGB(0, 0, 0)},
    };
    for (int n = 241; n <= 255; ++n) {
        // Steps down from F0 at 241 to 10 at 255; entry 248, for example, is F0 - 70 = 80.
        const int grey = 0xF0 - 0x10 * (n - 241);
        EXPECT_EQ(Entry(p, n), RGB(grey, grey, grey)) << n;
    }
    // Everywhere else: the 6 × 6 × 6 cube, red fastest, levels 00 33 66 99 CC FF.
    const int levels[6] = {0x00, 0x33, 0x66, 0x99, 0xCC, 0xFF};
    // The index equals r + 6 * g + 36 * b. It is advanced in the header of the innermost loop, so
    // the continue below still moves it on and the later entries keep their place.
    int cube = 0;
    for (int b = 0; b < 6; ++b)
        for (int g = 0; g < 6; ++g)
            for (int r = 0; r < 6; ++r, ++cube) {
                if (cube == 0 || cube > 215 || listed.count(cube))
                    continue;
                EXPECT_EQ(Entry(p, cube), RGB(levels[r], levels[g], levels[b])) << cube;
            }
    for (const auto& [n, color] : listed)
        EXPECT_EQ(Entry(p, n), color) << n;
}

TEST(CcfBitmap, ColourLookupInEachPalette) {
    // The three results stay in named variables so that the icons outlive the bitmaps made from
    // them.
    auto mono = ReadIcon(MonoIcon(1, 1, {1}));
    auto grey = ReadIcon(GrayIcon(1, 1, {1}));
    auto byte = ReadIcon(ByteIcon(1, 1, {1}));
    auto b2 = CreateCCFBitmap(mono.icon, nullptr);
    auto b4 = CreateCCFBitmap(grey.icon, nullptr);
    auto b256 = CreateCCFBitmap(byte.icon, nullptr);
    ASSERT_TRUE(dynamic_cast<CCFBitmap2*>(b2.get()));
    ASSERT_TRUE(dynamic_cast<CCFBitmap4*>(b4.get()));
    ASSERT_TRUE(dynamic_cast<CCFBitmap256*>(b256.get()));
    for (const CCFBitmap* b : {b2.get(), b4.get(), b256.get()})
        EXPECT_EQ(b->ColorToRGB(0), 0u);
    EXPECT_EQ(b256->ColorToRGB(27), RGB(0x99, 0xCB, 0x00));
    EXPECT_EQ(b256->ColorToRGB(255), RGB(0x10, 0x10, 0x10));
    EXPECT_EQ(b4->ColorToRGB(2), RGB(0xB0, 0xB0, 0xB0));
    EXPECT_EQ(b2->ColorToRGB(1), RGB(0xFF, 0xFF, 0xFF));
    // Indices past a short palette give its last entry.
    EXPECT_EQ(b2->ColorToRGB(2), RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(b2->ColorToRGB(3), RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(b4->ColorToRGB(200), RGB(0xFF, 0xFF, 0xFF));
}

TEST(CcfBitmap, KindsByIconOrColourSet) {
    // The same file is loaded twice, with only the form changed in between, so any difference
    // between the two colour sets comes from the form alone.
    File f;
    Frame grey;
    Device d;
    d.name = "d";
    d.panels = {PanelOf({FrameItem(0, 0, grey)})};
    f.devices = {d};
    Loaded greyFile = Load(f);
    f.color = true;
    Loaded colourFile = Load(f);
    CCFColors* greySet = greyFile.tree->FirstDevice()->FirstPanel()->Items()[0]->Frame()->Colors();
    CCFColors* paletteSet =
        colourFile.tree->FirstDevice()->FirstPanel()->Items()[0]->Frame()->Colors();
    auto b4 = CreateCCFBitmap(nullptr, greySet);
    auto b256 = CreateCCFBitmap(nullptr, paletteSet);
    ASSERT_TRUE(dynamic_cast<CCFBitmap4*>(b4.get()));
    ASSERT_TRUE(dynamic_cast<CCFBitmap256*>(b256.get()));
    // A bitmap made from a colour set alone has no pixels, hence no handle and a width of 0, but
    // it can still look up colours.
    EXPECT_EQ(b4->Handle(), nullptr);
    EXPECT_EQ(b4->Width(), 0);
    EXPECT_EQ(b256->ColorToRGB(60), RGB(0x33, 0xCC, 0x00));
    // With neither an icon nor a colour set there is nothing to choose a palette by, and the
    // result is null.
    EXPECT_EQ(CreateCCFBitmap(nullptr, nullptr), nullptr);
    // The icon decides even when a colour set is given.
    auto mono = ReadIcon(MonoIcon(1, 1, {1}));
    EXPECT_TRUE(dynamic_cast<CCFBitmap2*>(CreateCCFBitmap(mono.icon, paletteSet).get()));
}

TEST(CcfBitmap, SectionHoldsTheIndicesInRowsOfFourBytes) {
    OneIcon one = ReadIcon(GrayIcon(5, 3, {0, 1, 2, 3, 0, 3, 2, 1, 0, 3, 1, 1, 1, 1, 2}));
    auto bitmap = CreateCCFBitmap(one.icon, nullptr);
    ASSERT_TRUE(bitmap && bitmap->Handle() && bitmap->Bits());
    EXPECT_EQ(bitmap->Width(), 5);
    EXPECT_EQ(bitmap->Height(), 3);
    // Rows of a DIB are padded to a multiple of four bytes, so 5 one-byte pixels take 8 bytes and
    // row y starts at 8 * y.
    EXPECT_EQ(bitmap->Stride(), 8);
    DIBSECTION section{};
    // GetObjectW fills a whole DIBSECTION only for a handle made as a DIB section, and the
    // returned size tells this from a plain bitmap.
    ASSERT_EQ(GetObjectW(bitmap->Handle(), sizeof(section), &section),
              static_cast<int>(sizeof(section)));
    EXPECT_EQ(section.dsBm.bmWidth, 5);
    EXPECT_EQ(section.dsBm.bmHeight, 3);
    EXPECT_EQ(section.dsBm.bmWidthBytes, 8);
    EXPECT_EQ(section.dsBm.bmBitsPixel, 8);
    // A negative height means the top row comes first in memory. That is why row 0 is found at
    // offset 0 and row 2 at offset 16 below.
    EXPECT_EQ(section.dsBmih.biHeight, -3);
    const uint8_t* bits = bitmap->Bits();
    EXPECT_EQ(std::vector<uint8_t>(bits, bits + 5), (std::vector<uint8_t>{0, 1, 2, 3, 0}));
    EXPECT_EQ(std::vector<uint8_t>(bits + 16, bits + 21), (std::vector<uint8_t>{1, 1, 1, 1, 2}));
}

// A bitmap made from an icon, written as a BMP file from its section, read back by Pillow.
TEST(CcfBitmap, SavedBitmapReadsBackWithItsColours) {
    // A width of 7 leaves one padding byte in each 8-byte row, so a reader that ignored the stride
    // would shift the later rows.
    const int w = 7, h = 3;
    std::vector<uint8_t> indices(w * h);
    for (int i = 0; i < w * h; ++i)
        indices[i] =
            static_cast<uint8_t>(std::vector<int>{0, 27, 60, 142, 165, 216, 240, 255, 5}[i % 9]);
    OneIcon one = ReadIcon(ByteIcon(w, h, indices));
    auto bitmap = CreateCCFBitmap(one.icon, nullptr);
    ASSERT_TRUE(bitmap && bitmap->Bits());

    const CCFPaletteRecord& palette = bitmap->Palette();
    const uint32_t paletteBytes = 4 * palette.Count();
    const uint32_t imageBytes = static_cast<uint32_t>(bitmap->Stride() * h);
    // 0x4D42 is "BM" in little-endian order, and 14 and 40 are the sizes of the two headers. With
    // 256 palette entries the pixels start at 14 + 40 + 1024 = 1078, and 24 image bytes make a
    // file of 1102.
    BITMAPFILEHEADER file{0x4D42, 14 + 40 + paletteBytes + imageBytes, 0, 0,
                          14 + 40 + paletteBytes};
    BITMAPINFOHEADER info = palette.header;
    info.biWidth = w;
    // The section's bytes are written as they lie in memory, top row first, so the height in the
    // file must be negative or the picture would be read upside down.
    info.biHeight = -h;
    const std::filesystem::path path =
        std::filesystem::path(::testing::TempDir()) / "ccf_bitmap_pillow.bmp";
    {
        // The block around the stream closes it, and so flushes the file, before Python opens it.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(&file), sizeof(file));
        out.write(reinterpret_cast<const char*>(&info), sizeof(info));
        out.write(reinterpret_cast<const char*>(palette.colors), paletteBytes);
        out.write(reinterpret_cast<const char*>(bitmap->Bits()), imageBytes);
    }
    const std::string command = "/usr/bin/python3 -c \"import sys; from PIL import Image; "
                                "im = Image.open(sys.argv[1]).convert('RGB'); "
                                "print(' '.join('%02X%02X%02X' % im.getpixel((x, y)) "
                                "for y in range(im.height) for x in range(im.width)))\" " +
                                path.string();
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string output;
    char buffer[4096];
    // The pipe is read to its end before pclose, which waits for the process; the exit status then
    // shows whether Pillow accepted the file.
    while (size_t n = fread(buffer, 1, sizeof(buffer), pipe))
        output.append(buffer, n);
    ASSERT_EQ(pclose(pipe), 0) << output;
    std::istringstream words(output);
    for (int i = 0; i < w * h; ++i) {
        // If the output has too few words, hex stays empty and the comparison fails for that
        // pixel.
        std::string hex;
        words >> hex;
        const COLORREF c = bitmap->ColorToRGB(indices[i]);
        char expected[8];
        std::snprintf(expected, sizeof(expected), "%02X%02X%02X", GetRValue(c), GetGValue(c),
                      GetBValue(c));
        EXPECT_EQ(hex, expected) << "pixel " << i;
    }
    std::filesystem::remove(path);
}
