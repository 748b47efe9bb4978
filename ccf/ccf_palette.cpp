/*
 * Builds the palettes of 2, 4 and 256 entries from tables of red, green and blue. Each accessor
 * fills a static record on its first call and returns that same record from then on; MakeRecord
 * sets the header and the byte order for all three.
 */
#include "ccf/ccf_palette.h"

#include <cstddef>

#include "platform/gdi/constants.h"

namespace {

struct Rgb {
    BYTE r, g, b;
};

// `count` may be at most 256, the size of the colour array. The depth is 8 bits even for 2
// entries, and biClrUsed carries the real count; width and height stay 0.
CCFPaletteRecord MakeRecord(const Rgb* entries, UINT count) {
    CCFPaletteRecord record{};
    record.header.biSize = sizeof(BITMAPINFOHEADER);
    record.header.biPlanes = 1;
    record.header.biBitCount = 8;
    record.header.biCompression = BI_RGB;
    record.header.biClrUsed = count;
    // RGBQUAD keeps blue first, so {0x99, 0xCB, 0x00} is stored as 00 CB 99 00.
    for (UINT i = 0; i < count; ++i)
        record.colors[i] = {entries[i].b, entries[i].g, entries[i].r, 0};
    return record;
}

CCFPaletteRecord Make256() {
    Rgb entries[256] = {};
    // 1 to 215: a 6 × 6 × 6 cube, red varying fastest, with four entries of its own.
    for (int n = 1; n <= 215; ++n)
        entries[n] = {static_cast<BYTE>(0x33 * (n % 6)), static_cast<BYTE>(0x33 * (n / 6 % 6)),
                      static_cast<BYTE>(0x33 * (n / 36))};
    // These must follow the loop, whose colours they replace: 27 is 3 + 4 × 6, which the cube made
    // {0x99, 0xCC, 0x00}.
    entries[27] = {0x99, 0xCB, 0x00};
    entries[60] = {0x33, 0xCC, 0x00};
    entries[142] = {0x99, 0xFF, 0xCC};
    entries[165] = {0xCC, 0x99, 0xCC};
    const Rgb blues[24] = {
        {0xC0, 0xD0, 0xF0}, {0x90, 0xB0, 0xF0}, {0x70, 0x90, 0xD0}, {0x50, 0x70, 0xD0},
        {0x30, 0x60, 0xE0}, {0x40, 0x50, 0xE0}, {0x20, 0x40, 0xC0}, {0x20, 0x30, 0xB0},
        {0xA0, 0xA0, 0xD0}, {0x70, 0x70, 0xA0}, {0x50, 0x50, 0x90}, {0x30, 0x40, 0x90},
        {0x30, 0x30, 0x80}, {0x20, 0x20, 0x70}, {0x10, 0x10, 0x70}, {0x10, 0x10, 0x50},
        {0xD0, 0xB0, 0xD0}, {0xB0, 0x90, 0xB0}, {0x90, 0x80, 0x90}, {0xA0, 0x80, 0xA0},
        {0x90, 0x80, 0x90}, {0x90, 0x70, 0x90}, {0x80, 0x70, 0x80}, {0x80, 0x60, 0x80},
    };
    for (int i = 0; i < 24; ++i)
        entries[216 + i] = blues[i];
    entries[240] = {0xFF, 0xFF, 0xFF};
    // A falling grey ramp: 241 gives 0x10 × 15 = 0xF0 and 255 gives 0x10.
    for (int n = 241; n <= 255; ++n) {
        const auto grey = static_cast<BYTE>(0x10 * (255 - n + 1));
        entries[n] = {grey, grey, grey};
    }
    return MakeRecord(entries, 256);
}

} // namespace

const CCFPaletteRecord& CCFPalette2() {
    static const Rgb entries[2] = {{0, 0, 0}, {0xFF, 0xFF, 0xFF}};
    static const CCFPaletteRecord record = MakeRecord(entries, 2);
    return record;
}

const CCFPaletteRecord& CCFPalette4() {
    static const Rgb entries[4] = {
        {0, 0, 0}, {0x50, 0x50, 0x50}, {0xB0, 0xB0, 0xB0}, {0xFF, 0xFF, 0xFF}};
    static const CCFPaletteRecord record = MakeRecord(entries, 4);
    return record;
}

const CCFPaletteRecord& CCFPalette256() {
    static const CCFPaletteRecord record = Make256();
    return record;
}
