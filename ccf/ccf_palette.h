// The three fixed palettes of CCF pictures (2, 4 and 256 entries), each a process-wide record
// of a bitmap header followed by its colour entries, built on first use. Entry 0 is black in
// every palette.
#pragma once

#include "platform/gdi/types.h"

struct CCFPaletteRecord {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];

    UINT Count() const { return header.biClrUsed; }
    // The header and its entries as the drawing calls take them.
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(this); }
};

const CCFPaletteRecord& CCFPalette2();
const CCFPaletteRecord& CCFPalette4();
const CCFPaletteRecord& CCFPalette256();
