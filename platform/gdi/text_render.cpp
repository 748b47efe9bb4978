/*
 * Paints text, its lines and its background on a context's surface, limited to the clip and an
 * optional extra rectangle. Glyphs are blended straight into surface rows, while backgrounds and
 * bars go through the shared raster calls. Blending reads the pixels already there, so a
 * background has to be filled before render_glyphs runs. A font is realised on first use and kept
 * in its font object, so contexts that select the same object share it.
 */
#include "platform/gdi/text_render.h"

#include <algorithm>

#include "platform/gdi/raster.h"

namespace handheld::gdi {

namespace {

// Empty intersections are left out, so an empty result tells render_glyphs that nothing can show.
std::vector<RECT> clip_rects(const DeviceContext& dc, const RECT* limit) {
    std::vector<RECT> out;
    for (const RECT& c : dc.clip().rects()) {
        RECT r = c;
        if (limit) {
            r.left = std::max(r.left, limit->left);
            r.top = std::max(r.top, limit->top);
            r.right = std::min(r.right, limit->right);
            r.bottom = std::min(r.bottom, limit->bottom);
        }
        if (r.left < r.right && r.top < r.bottom)
            out.push_back(r);
    }
    return out;
}

uint8_t mix(uint8_t from, uint8_t to, unsigned coverage) {
    // Adding 127 rounds to the nearest value: from 10 to 20 at coverage 200 gives 4677 / 255 = 18,
    // where plain truncation would give 17.
    return static_cast<uint8_t>((from * (255 - coverage) + to * coverage + 127) / 255);
}

// (gx, gy) is the top left corner of the glyph image on the surface. The rectangles must not
// overlap, or partly covered pixels in the shared area would be blended twice.
void blend_glyph(Surface& s, const GlyphImage& g, int gx, int gy, COLORREF color, uint32_t raw,
                 const std::vector<RECT>& rects) {
    bool indexed = s.bits_per_pixel() <= 8;
    std::vector<uint32_t> row;
    for (const RECT& c : rects) {
        int x0 = std::max<int>(c.left, gx), x1 = std::min<int>(c.right, gx + g.width);
        int y0 = std::max<int>(c.top, gy), y1 = std::min<int>(c.bottom, gy + g.height);
        if (x0 >= x1 || y0 >= y1)
            continue;
        row.resize(static_cast<size_t>(x1 - x0));
        for (int y = y0; y < y1; ++y) {
            // Coverage rows are packed at g.width bytes each, and the offset is taken from gy
            // because clipping may have skipped the first rows.
            const uint8_t* cov = g.coverage.data() + static_cast<size_t>(y - gy) * g.width;
            // The existing pixels are needed for mixing, and also because the whole row is written
            // back, including the pixels the glyph does not touch.
            s.read_row(x0, y, x1 - x0, row.data());
            for (int x = x0; x < x1; ++x) {
                unsigned a = cov[x - gx];
                uint32_t& px = row[x - x0];
                if (a == 0)
                    continue;
                // Surfaces of 8 bits or fewer get no mixed shades: coverage 127 leaves the pixel
                // alone and 128 paints it fully. Full coverage takes the same path and saves the
                // colour conversion.
                if (indexed || a == 255) {
                    if (a >= 128)
                        px = raw;
                    continue;
                }
                COLORREF d = s.color_of_raw(px);
                px = s.raw_of_color(RGB(mix(GetRValue(d), GetRValue(color), a),
                                        mix(GetGValue(d), GetGValue(color), a),
                                        mix(GetBValue(d), GetBValue(color), a)));
            }
            s.write_row(x0, y, x1 - x0, row.data());
        }
    }
}

} // namespace

// The returned reference points into the font object, and the local shared_ptr does not keep that
// object alive after the return. Use it only while the font stays selected or remains a stock
// font.
RealizedFont& selected_font(DeviceContext& dc) {
    auto font = dc.state.font ? dc.state.font
                              : std::static_pointer_cast<FontObject>(stock_object(SYSTEM_FONT));
    if (!font->realized)
        font->realized = realize_font(font->logfont);
    return *font->realized;
}

// Must choose the same fallback as selected_font, or the style flags would describe a different
// font from the metrics.
const LOGFONTW& selected_logfont(const DeviceContext& dc) {
    if (dc.state.font)
        return dc.state.font->logfont;
    return std::static_pointer_cast<FontObject>(stock_object(SYSTEM_FONT))->logfont;
}

int text_width(RealizedFont& font, const char32_t* cps, size_t n) {
    int w = 0;
    for (size_t i = 0; i < n; ++i)
        w += font.advance(cps[i]);
    return w;
}

void render_glyphs(DeviceContext& dc, RealizedFont& font, const LOGFONTW& lf, int x, int top,
                   const char32_t* cps, const int* advances, size_t n, const RECT* limit) {
    Surface* s = dc.surface();
    if (!s || !dc.has_pixels())
        return;
    std::vector<RECT> rects = clip_rects(dc, limit);
    if (rects.empty())
        return;
    // Keeps the red, green and blue bytes and drops the top byte.
    COLORREF color = dc.state.text_color & 0x00FFFFFF;
    uint32_t raw = raw_color(dc, color);
    const FontMetrics& m = font.metrics();
    int baseline = top + m.ascent;
    int pen = x;
    for (size_t i = 0; i < n; ++i) {
        const GlyphImage& g = font.glyph(cps[i]);
        // g.top counts upwards from the baseline: baseline 20 and g.top 12 put the image's first
        // row at 8. An image without pixels is skipped, yet its advance below still moves the pen.
        if (g.width > 0 && g.height > 0)
            blend_glyph(*s, g, pen + g.left, baseline - g.top, color, raw, rects);
        pen += advances ? advances[i] : g.advance;
    }
    Pattern ink = Pattern::solid(raw);
    // Captures pen by reference and draws from x to its final value, so it can be used only after
    // the glyph loop has finished.
    auto bar = [&](int y, int thickness) {
        RECT r{x, y, pen, y + thickness};
        for (const RECT& c : rects) {
            RECT p{std::max(r.left, c.left), std::max(r.top, c.top), std::min(r.right, c.right),
                   std::min(r.bottom, c.bottom)};
            for (int yy = p.top; yy < p.bottom; ++yy)
                if (p.left < p.right)
                    paint_span(dc, yy, p.left, p.right, ink, 0xF0);
        }
    };
    // The underline offset goes down from the baseline and the strike-out offset goes up. Baseline
    // 20, offset 3 and thickness 2 underline rows 22 and 23.
    if (lf.lfUnderline)
        bar(baseline + m.underline_offset - m.underline_thickness / 2, m.underline_thickness);
    if (lf.lfStrikeOut)
        bar(baseline - m.strikeout_offset, m.strikeout_thickness);
    s->note_change();
}

void render_underline(DeviceContext& dc, RealizedFont& font, int x, int top, int width,
                      const RECT* limit) {
    const FontMetrics& m = font.metrics();
    // Uses the same formula as the bar in render_glyphs, so a prefix line falls on the same rows
    // as the font's own underline.
    int y = top + m.ascent + m.underline_offset - m.underline_thickness / 2;
    RECT r{x, y, x + width, y + m.underline_thickness};
    if (limit)
        r = {std::max(r.left, limit->left), std::max(r.top, limit->top),
             std::min(r.right, limit->right), std::min(r.bottom, limit->bottom)};
    if (r.left < r.right && r.top < r.bottom)
        paint_rect(dc, r, Pattern::solid(raw_color(dc, dc.state.text_color)), 0xF0);
}

void fill_background(DeviceContext& dc, const RECT& rect, const RECT* limit) {
    RECT r = rect;
    if (limit)
        r = {std::max(r.left, limit->left), std::max(r.top, limit->top),
             std::min(r.right, limit->right), std::min(r.bottom, limit->bottom)};
    // An empty intersection, such as a text of zero width, paints nothing.
    if (r.left < r.right && r.top < r.bottom)
        paint_rect(dc, r, Pattern::solid(raw_color(dc, dc.state.bk_color)), 0xF0);
}

} // namespace handheld::gdi
