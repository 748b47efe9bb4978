// Raster operations and the painting of clipped rows: every fill, shape and blit ends here.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/dc.h"

namespace handheld::gdi {

// The operation byte of a ternary raster operation (bits 16 to 23).
inline uint8_t rop3_code(DWORD rop) {
    return static_cast<uint8_t>(rop >> 16);
}
// The ternary operation that a binary one (R2_*) is, with the pen or brush as pattern.
uint8_t rop3_from_rop2(int rop2);
inline bool rop_uses_source(uint8_t code) {
    return ((code >> 2) ^ code) & 0x33;
}
inline bool rop_uses_pattern(uint8_t code) {
    return ((code >> 4) ^ code) & 0x0F;
}
inline bool rop_uses_destination(uint8_t code) {
    return ((code >> 1) ^ code) & 0x55;
}

uint32_t rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d);
// d[i] = op(p[i], s[i], d[i]); p or s may be null when the operation does not use them.
void rop3_row(uint8_t code, const uint32_t* p, const uint32_t* s, uint32_t* d, int n);

// The raw value of a colour on the context's surface.
uint32_t raw_color(const DeviceContext& dc, COLORREF color);
// A source pixel's colour as this context's blits see it: a monochrome device bitmap maps 0 to
// the text colour and 1 to the background colour of the context it is drawn to.
COLORREF bitmap_color(const Surface& s, bool monochrome, uint32_t raw, const DeviceContext& dst);

// What P stands for: a solid raw value or a brush pattern tiled from the brush origin.
class Pattern {
  public:
    static Pattern solid(uint32_t raw);
    // Null pattern for a null brush (or a missing one): fills that need it draw nothing.
    static Pattern from_brush(const DeviceContext& dc, const BrushObject* brush);

    bool null() const { return null_; }
    // n values for surface row y from column x.
    void row(int x, int y, int n, uint32_t* out) const;

  private:
    bool null_ = true;
    uint32_t raw_ = 0;
    int width_ = 0;
    int height_ = 0;
    POINT org_{0, 0};
    std::vector<uint32_t> tile_;
};

// Paints [x0, x1) of surface row y, inside the context's clip, with P and the operation.
void paint_span(const DeviceContext& dc, int y, int x0, int x1, const Pattern& p, uint8_t code);
// Paints a surface rectangle inside the clip.
void paint_rect(const DeviceContext& dc, const RECT& rect, const Pattern& p, uint8_t code);
// Calls fn(y, x0, x1) for the clipped pieces of a rectangle, row by row.
template <class Fn> void for_each_clipped_row(const DeviceContext& dc, const RECT& rect, Fn fn) {
    for (const RECT& c : dc.clip().rects()) {
        LONG l = std::max(c.left, rect.left), r = std::min(c.right, rect.right);
        LONG t = std::max(c.top, rect.top), b = std::min(c.bottom, rect.bottom);
        if (l >= r || t >= b)
            continue;
        for (LONG y = t; y < b; ++y)
            fn(static_cast<int>(y), static_cast<int>(l), static_cast<int>(r));
    }
}

// Marks the context's surface as drawn on.
void note_drawn(const DeviceContext& dc);

} // namespace handheld::gdi
