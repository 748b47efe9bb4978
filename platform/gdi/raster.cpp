/*
 * Combines pattern, source and destination pixels by raster operation and paints the result on a
 * device context's surface. A brush is first turned into a Pattern holding raw values for that
 * surface; paint_span and paint_rect then cut the area to the clip and pass each row piece to
 * paint_piece. That helper fetches the pattern row, reads the destination if the operation may
 * need it, combines them through rop3_row and writes the row back. Painting does not mark the
 * surface as changed; note_drawn is a separate call.
 */
#include "platform/gdi/raster.h"

#include <algorithm>

namespace handheld::gdi {

uint8_t rop3_from_rop2(int rop2) {
    // Binary operations index their truth table by (pen << 1) | destination.
    int table = std::clamp(rop2, R2_BLACK, R2_WHITE) - 1;
    uint8_t code = 0;
    for (int i = 0; i < 8; ++i) {
        int p = (i >> 2) & 1, d = i & 1;
        if ((table >> ((p << 1) | d)) & 1)
            code = static_cast<uint8_t>(code | (1 << i));
    }
    return code;
}

uint32_t rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
    switch (code) {
    case 0x00:
        return 0;
    case 0xFF:
        return 0xFFFFFFFFu;
    case 0xCC:
        return s;
    case 0xF0:
        return p;
    case 0xAA:
        return d;
    case 0x55:
        return ~d;
    case 0x33:
        return ~s;
    case 0x88:
        return s & d;
    case 0xEE:
        return s | d;
    case 0x66:
        return s ^ d;
    case 0x44:
        return s & ~d;
    case 0x11:
        return ~(s | d);
    case 0xC0:
        return p & s;
    case 0xBB:
        return ~s | d;
    case 0x5A:
        return p ^ d;
    case 0x0F:
        return ~p;
    case 0xFB:
        return p | ~s | d;
    default:
        break;
    }
    // Bit i of the code is the result for pattern bit i & 4, source bit i & 2 and destination bit
    // i & 1. Each set bit adds the pixel bits where that combination occurs. Code 0xCA has bits 1,
    // 3, 6 and 7 set, which yields s where p is 1 and d where p is 0.
    uint32_t out = 0;
    for (int i = 0; i < 8; ++i)
        if ((code >> i) & 1)
            out |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    return out;
}

namespace {
template <class Op> void each(uint32_t* d, int n, Op op) {
    for (int i = 0; i < n; ++i)
        d[i] = op(i, d[i]);
}
} // namespace

void rop3_row(uint8_t code, const uint32_t* p, const uint32_t* s, uint32_t* d, int n) {
    // The operations the program uses run as plain loops; the rest go through the table.
    switch (code) {
    // The direct cases read their operand without a null test, so p or s may be null only when the
    // code does not use it.
    case 0xCC:
        std::copy(s, s + n, d);
        return;
    case 0xF0:
        std::copy(p, p + n, d);
        return;
    case 0xAA:
        return;
    case 0x88:
        return each(d, n, [s](int i, uint32_t v) { return s[i] & v; });
    case 0xEE:
        return each(d, n, [s](int i, uint32_t v) { return s[i] | v; });
    case 0x66:
        return each(d, n, [s](int i, uint32_t v) { return s[i] ^ v; });
    case 0x55:
        return each(d, n, [](int, uint32_t v) { return ~v; });
    case 0x5A:
        return each(d, n, [p](int i, uint32_t v) { return p[i] ^ v; });
    case 0x33:
        return each(d, n, [s](int i, uint32_t) { return ~s[i]; });
    default:
        break;
    }
    for (int i = 0; i < n; ++i)
        d[i] = rop3(code, p ? p[i] : 0, s ? s[i] : 0, d[i]);
}

uint32_t raw_color(const DeviceContext& dc, COLORREF color) {
    const Surface* s = dc.surface();
    // The top byte of a COLORREF is not part of the colour and is masked off. Without a surface
    // the result is 0.
    return s ? s->raw_of_color(color & 0x00FFFFFF) : 0;
}

COLORREF bitmap_color(const Surface& s, bool monochrome, uint32_t raw, const DeviceContext& dst) {
    if (monochrome)
        return (raw & 1) ? dst.state.bk_color : dst.state.text_color;
    return s.color_of_raw(raw);
}

Pattern Pattern::solid(uint32_t raw) {
    Pattern p;
    p.null_ = false;
    p.raw_ = raw;
    return p;
}

Pattern Pattern::from_brush(const DeviceContext& dc, const BrushObject* brush) {
    Pattern p;
    if (!brush || brush->style == BS_NULL || !dc.surface())
        return p;
    // A pattern brush that has no pixels is painted as a solid brush of its colour.
    if (brush->style != BS_PATTERN || !brush->pattern)
        return solid(raw_color(dc, brush->color));
    const Surface& ps = *brush->pattern;
    p.null_ = false;
    p.width_ = ps.width();
    p.height_ = ps.height();
    // Adding the context's origin moves the brush origin into surface coordinates, which are what
    // row() receives.
    p.org_ = {dc.state.brush_org.x + dc.origin.x, dc.state.brush_org.y + dc.origin.y};
    p.tile_.resize(static_cast<size_t>(p.width_) * p.height_);
    std::vector<uint32_t> row(static_cast<size_t>(p.width_));
    for (int y = 0; y < p.height_; ++y) {
        ps.read_row(0, y, p.width_, row.data());
        // Tile pixels are converted once, here. For a monochrome pattern this fixes the text and
        // background colours of this moment, so a pattern must be built again after either
        // changes.
        for (int x = 0; x < p.width_; ++x)
            p.tile_[static_cast<size_t>(y) * p.width_ + x] =
                raw_color(dc, bitmap_color(ps, brush->pattern_monochrome, row[x], dc));
    }
    return p;
}

void Pattern::row(int x, int y, int n, uint32_t* out) const {
    if (tile_.empty()) {
        std::fill(out, out + n, raw_);
        return;
    }
    // The % operator keeps the sign of its left side, so positions left of or above the origin
    // need the second step. With a width of 8 and an offset of -3, -3 % 8 is -3, adding 8 gives 5,
    // and the tile is read from column 5.
    auto wrap = [](long v, int m) { return static_cast<int>(((v % m) + m) % m); };
    const uint32_t* line =
        tile_.data() + static_cast<size_t>(wrap(long{y} - org_.y, height_)) * width_;
    int tx = wrap(long{x} - org_.x, width_);
    for (int i = 0; i < n; ++i) {
        out[i] = line[tx];
        if (++tx == width_)
            tx = 0;
    }
}

namespace {

// Needs x0 < x1 and a piece already inside the clip; both callers see to that. The code must not
// use a source, because none is passed on.
void paint_piece(Surface& s, int y, int x0, int x1, const Pattern& p, uint8_t code) {
    int n = x1 - x0;
    thread_local std::vector<uint32_t> pat, dst;
    // The row buffers are kept per thread and only grow, which saves an allocation per row. Both
    // are resized together, so testing one is enough.
    if (pat.size() < static_cast<size_t>(n)) {
        pat.resize(n);
        dst.resize(n);
    }
    p.row(x0, y, n, pat.data());
    // A plain pattern copy does not depend on the old pixels, so reading them is skipped.
    if (code == 0xF0) {
        s.write_row(x0, y, n, pat.data());
        return;
    }
    s.read_row(x0, y, n, dst.data());
    rop3_row(code, pat.data(), nullptr, dst.data(), n);
    s.write_row(x0, y, n, dst.data());
}

} // namespace

void paint_span(const DeviceContext& dc, int y, int x0, int x1, const Pattern& p, uint8_t code) {
    Surface* s = dc.surface();
    // A null pattern stops only operations that use it: 0xF0 draws nothing, while 0x55 still
    // inverts the destination.
    if (!s || x0 >= x1 || (p.null() && rop_uses_pattern(code)))
        return;
    // The clip rectangles must not overlap, or an operation such as 0x55 would run twice on a
    // shared pixel and undo itself.
    for (const RECT& c : dc.clip().rects()) {
        if (y < c.top || y >= c.bottom)
            continue;
        int l = std::max<int>(c.left, x0), r = std::min<int>(c.right, x1);
        if (l < r)
            paint_piece(*s, y, l, r, p, code);
    }
}

void paint_rect(const DeviceContext& dc, const RECT& rect, const Pattern& p, uint8_t code) {
    Surface* s = dc.surface();
    if (!s || (p.null() && rop_uses_pattern(code)))
        return;
    for_each_clipped_row(dc, rect, [&](int y, int l, int r) { paint_piece(*s, y, l, r, p, code); });
}

void note_drawn(const DeviceContext& dc) {
    if (Surface* s = dc.surface())
        s->note_change();
}

} // namespace handheld::gdi
