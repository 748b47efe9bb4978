// Putting glyphs on a context's surface: the shared part of ExtTextOut and DrawText.
#pragma once

#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/font_engine.h"

namespace handheld::gdi {

// The realised font of the context's selected font (the system font when none is).
RealizedFont& selected_font(DeviceContext& dc);
const LOGFONTW& selected_logfont(const DeviceContext& dc);

// Width of code points with the font's whole-pixel advances (text widths simply add up).
int text_width(RealizedFont& font, const char32_t* cps, size_t n);

// Draws the glyphs in the text colour with the pen starting at (x, top of the cell), both in
// surface coordinates; advances[i] is the step after code point i (null: the font's own).
// The font's underline and strike-out are drawn too. limit (surface coordinates) further
// restricts the context's clip when given.
void render_glyphs(DeviceContext& dc, RealizedFont& font, const LOGFONTW& lf, int x, int top,
                   const char32_t* cps, const int* advances, size_t n, const RECT* limit);
// A line under a stretch of text (the '&' prefix of DrawText): from x for width pixels.
void render_underline(DeviceContext& dc, RealizedFont& font, int x, int top, int width,
                      const RECT* limit);
// Fills a surface rectangle with the background colour, inside the clip and the limit.
void fill_background(DeviceContext& dc, const RECT& rect, const RECT* limit);

} // namespace handheld::gdi
