// Mixing of 32-bit pixels, two channels per multiplication.
#pragma once

#include <cstdint>

// Every byte c (blue, green, red and alpha alike) becomes ((s_c - d_c) * a + 256 * d_c) / 256,
// rounded down; a is 0 to 255 (255 does not give exactly the source).
inline uint32_t blend_pixel(uint32_t destination, uint32_t source, uint32_t alpha) {
    // Per lane the result s * a + d * (256 - a) stays below 65536, so the lanes never carry into
    // each other even though the difference borrows across them.
    const uint32_t d02 = destination & 0x00FF00FFu;
    const uint32_t s02 = source & 0x00FF00FFu;
    const uint32_t d13 = (destination >> 8) & 0x00FF00FFu;
    const uint32_t s13 = (source >> 8) & 0x00FF00FFu;
    const uint32_t r02 = (((s02 - d02) * alpha + (d02 << 8)) >> 8) & 0x00FF00FFu;
    const uint32_t r13 = ((s13 - d13) * alpha + (d13 << 8)) & 0xFF00FF00u;
    return r02 | r13;
}

// The source's own alpha byte as the mixing factor.
inline uint32_t blend_by_source_alpha(uint32_t destination, uint32_t source) {
    return blend_pixel(destination, source, source >> 24);
}
