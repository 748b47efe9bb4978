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

// A skin colour value (red in the high byte of three) as drawing bytes.
inline Rgb rgb_of(uint32_t value) {
    return {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value)};
}
inline uint32_t value_of(Rgb c) {
    return rgb_from_bytes(c.r, c.g, c.b);
}
