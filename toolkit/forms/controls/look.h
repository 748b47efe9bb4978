// One visual state of a button: a picture, a font and a colour.
#pragma once

#include "toolkit/base/canvas/colour.h"
#include "toolkit/base/font/font.h"
#include "toolkit/base/picture/picture.h"

struct Look {
    Picture picture;
    Font font;
    Rgb colour;
};

// A skin colour value as the skin stores it (red in the low byte, then green, then blue) and
// the drawing bytes it stands for; each is the other's inverse, so a colour given as a fallback
// comes back unchanged.
inline uint32_t value_of(Rgb c) {
    return rgb_from_bytes(c.b, c.g, c.r);
}
inline Rgb rgb_of(uint32_t value) {
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value >> 16)};
}
