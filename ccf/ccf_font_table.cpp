/*
 * Creates the six label fonts together and lends out their handles, which the table itself deletes
 * on destruction.
 */
#include "ccf/ccf_font_table.h"

#include <cwchar>

#include "platform/gdi/gdi.h"

CCFFontTable::CCFFontTable() {
    for (int i = 0; i < kFontCount; ++i) {
        LOGFONTW font{};
        font.lfHeight = 14 + 2 * i;
        font.lfCharSet = DEFAULT_CHARSET;
        std::wcscpy(font.lfFaceName, L"CCF");
        fonts_[static_cast<size_t>(i)] = CreateFontIndirectW(&font);
    }
}

CCFFontTable::~CCFFontTable() {
    for (HFONT font : fonts_)
        if (font)
            DeleteObject(font);
}

HFONT CCFFontTable::GetFont(uint8_t code) const {
    // Code 0 must be refused before the subtraction. Code 1 picks index 0 (height 14), code 6
    // index 5 (height 24).
    if (code < 1 || code > kFontCount)
        return nullptr;
    return fonts_[code - 1u];
}

const CCFFontTable& TheCCFFontTable() {
    static const CCFFontTable table;
    return table;
}
