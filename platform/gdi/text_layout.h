// How DrawText arranges a text: '&' prefixes, line breaks, word wrapping, tab stops and
// ellipses. Pure layout, measured through the font's advances, so it can be tested alone.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/kernel/types.h"

namespace handheld::gdi {

struct LayoutChar {
    char32_t cp;
    bool underline; // marked by a '&' prefix
};

struct LayoutLine {
    std::vector<LayoutChar> chars;
    std::vector<int> advances; // tabs take the distance to their stop
    int width = 0;
};

struct LayoutFont {
    std::function<int(char32_t)> advance;
    int ave_char_width = 1;
};

// Lines of the text for a rectangle `width` pixels wide, with DrawText's format flags.
std::vector<LayoutLine> layout_text(const wchar_t* text, size_t count, UINT format, int width,
                                    const LayoutFont& font);

} // namespace handheld::gdi
