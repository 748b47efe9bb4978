// Colours of the toolkit's drawing calls: three bytes R, G, B.
#pragma once

#include <cstdint>

#include "platform/gdi/types.h"

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    bool operator==(const Rgb&) const = default;
};

// The platform colour value red + green * 256 + blue * 65536.
constexpr COLORREF colour_ref(Rgb c) {
    return RGB(c.r, c.g, c.b);
}

// (b0 * 256 + b1) * 256 + b2.
constexpr uint32_t rgb_from_bytes(uint8_t b0, uint8_t b1, uint8_t b2) {
    return (uint32_t{b0} * 256 + b1) * 256 + b2;
}
