// DrawText: formatted text in a rectangle.
#include <algorithm>
#include <cwchar>

#include "platform/gdi/gdi.h"
#include "platform/gdi/text_layout.h"
#include "platform/gdi/text_render.h"
#include "platform/kernel/last_error.h"

using namespace handheld::gdi;

// Layout comes first and serves both measuring and drawing: layout_text breaks the text into lines
// with widths and advances, and the rest just places those lines. The lock is held throughout
// because the context and the font reference are used until the last glyph.
int DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc)
        return 0;
    // Null text passes with a count of 0 alone; a negative count with null text stops here, before
    // wcslen would read it.
    if (!rect || (count != 0 && !text)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t n = count < 0 ? std::wcslen(text) : static_cast<size_t>(count);
    RealizedFont& font = selected_font(*dc);
    const FontMetrics& m = font.metrics();
    LayoutFont lf{[&font](char32_t c) { return font.advance(c); }, m.ave_char_width};
    int width = rect->right - rect->left;
    std::vector<LayoutLine> lines = layout_text(text, n, format, width, lf);
    int line_height = m.height + ((format & DT_EXTERNALLEADING) ? m.external_leading : 0);
    int total = line_height * static_cast<int>(lines.size());

    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const LayoutLine& l : lines)
            widest = std::max(widest, l.width);
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }

    // Vertical placement applies to the whole block of lines.
    int top = rect->top;
    if (format & DT_BOTTOM)
        top = rect->bottom - total;
    else if (format & DT_VCENTER)
        top = rect->top + (rect->bottom - rect->top - total) / 2;
    // With DT_BOTTOM or DT_VCENTER the result runs from the rectangle's top to the end of the
    // text: top 0, bottom 100 and total 20 centre at 40 and return 60.
    int result = (format & (DT_BOTTOM | DT_VCENTER)) ? top - rect->top + total : total;
    if (!dc->has_pixels())
        return result;

    RECT limit_rect = dc->to_surface(*rect);
    const RECT* limit = (format & DT_NOCLIP) ? nullptr : &limit_rect;
    const LOGFONTW& logfont = selected_logfont(*dc);
    std::vector<char32_t> cps;
    int y = top;
    for (const LayoutLine& line : lines) {
        int x = rect->left;
        if (format & DT_RIGHT)
            x = rect->right - line.width;
        else if (format & DT_CENTER)
            x = rect->left + (width - line.width) / 2;
        int sx = dc->sx(x), sy = dc->sy(y);
        // The background is m.height tall, so external leading between lines keeps what was there.
        if (dc->state.bk_mode == OPAQUE && line.width > 0)
            fill_background(*dc, {sx, sy, sx + line.width, sy + m.height}, limit);
        cps.clear();
        // A tab draws as a space but keeps the advance that layout gave it, so the text after it
        // stays where it was measured.
        for (const LayoutChar& c : line.chars)
            cps.push_back(c.cp == U'\t' ? U' ' : c.cp);
        render_glyphs(*dc, font, logfont, sx, sy, cps.data(), line.advances.data(), cps.size(),
                      limit);
        int pen = sx;
        for (size_t i = 0; i < line.chars.size(); ++i) {
            if (line.chars[i].underline)
                render_underline(*dc, font, pen, sy, line.advances[i], limit);
            pen += line.advances[i];
        }
        y += line_height;
    }
    return result;
}
