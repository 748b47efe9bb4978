/*
 * Makes the pixels of a CCF bitmap through GDI and answers colour lookups from the same palette.
 * CreateCCFBitmap picks the subclass by colour count; given an icon, its constructor calls Build,
 * where the icon decodes straight into the section's memory. That memory belongs to the section
 * and goes with it in the destructor.
 */
#include "ccf/ccf_bitmap.h"

#include <algorithm>

#include "platform/gdi/gdi.h"

CCFBitmap::~CCFBitmap() {
    if (handle_)
        DeleteObject(handle_);
}

COLORREF CCFBitmap::ColorToRGB(uint8_t index) const {
    if (index == 0)
        return 0;
    const CCFPaletteRecord& palette = Palette();
    // Index 200 in a 4-entry palette gives entry 3.
    const RGBQUAD& entry = palette.colors[std::min<UINT>(index, palette.Count() - 1)];
    return RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue);
}

void CCFBitmap::Build(CCFIcon* icon, const CCFPaletteRecord& palette) {
    // Set before anything can fail: Stride() below reads the width through it, and the size stays
    // known when no section could be made.
    icon_ = icon;
    if (!icon)
        return;
    // A copy of the shared record carries this bitmap's size (top-down: negative height).
    CCFPaletteRecord record = palette;
    record.header.biWidth = icon->Width();
    record.header.biHeight = -static_cast<LONG>(icon->Height());
    HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
    void* bits = nullptr;
    handle_ = CreateDIBSection(screen, record.Info(), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (screen)
        DeleteDC(screen);
    if (!handle_ || !bits) {
        if (handle_)
            DeleteObject(handle_);
        handle_ = nullptr;
        return;
    }
    bits_ = static_cast<uint8_t*>(bits);
    // A row 13 pixels wide takes 16 bytes, the 4-byte alignment GDI gives the rows of a section.
    icon->DecodeInto(bits_, static_cast<size_t>(Stride()));
}

std::unique_ptr<CCFBitmap> CreateCCFBitmap(CCFIcon* icon, const CCFColors* colors) {
    // An icon decides alone: one with another colour count gives null, even when colours are
    // passed too.
    if (icon) {
        switch (icon->ColorCount()) {
        case 2:
            return std::make_unique<CCFBitmap2>(icon);
        case 4:
            return std::make_unique<CCFBitmap4>(icon);
        case 256:
            return std::make_unique<CCFBitmap256>(icon);
        default:
            return nullptr;
        }
    }
    if (colors) {
        if (colors->ColorCount() == 4)
            return std::make_unique<CCFBitmap4>();
        if (colors->ColorCount() == 256)
            return std::make_unique<CCFBitmap256>();
    }
    return nullptr;
}
