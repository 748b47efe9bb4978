// Fonts, text metrics and extents, and ExtTextOut/TextOut.
#include <algorithm>
#include <cwchar>

#include "platform/gdi/gdi.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/text_render.h"
#include "platform/kernel/last_error.h"

using namespace handheld::gdi;

namespace {

// A count of -1 stands for a NUL-terminated text where the handheld accepts it.
bool text_length(LPCWSTR text, int count, size_t& length) {
    // The only negative count accepted is -1, and it needs a text: wcslen would read through a
    // null pointer. Any other negative count fails before length is set, so callers must not use
    // length after a false result.
    if (count < 0) {
        if (!text || count != -1)
            return false;
        length = std::wcslen(text);
        return true;
    }
    // A null text is accepted with a count of 0 and gives length 0, so an empty string needs no
    // buffer.
    if (count > 0 && !text)
        return false;
    length = static_cast<size_t>(count);
    return true;
}

} // namespace

// Only stores a copy of the record in a new font object. The glyph source is realised later, when
// selected_font first needs it, so creating a font that is not used costs little.
HFONT CreateFontIndirectW(const LOGFONTW* font) {
    if (!font) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto f = std::make_shared<FontObject>();
    f->logfont = *font;
    // A caller may fill all 32 characters of the name without a terminator. Zeroing the last one
    // bounds later reads, at the price of cutting such a name to 31 characters.
    f->logfont.lfFaceName[LF_FACESIZE - 1] = 0;
    return static_cast<HFONT>(insert_object(std::move(f)));
}

// Packs the arguments into a LOGFONTW and hands it to CreateFontIndirectW. The DWORD arguments are
// narrowed to the record's byte fields, so just their low 8 bits are kept.
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision,
                  DWORD clip_precision, DWORD quality, DWORD pitch_and_family, LPCWSTR face) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strike_out);
    lf.lfCharSet = static_cast<BYTE>(charset);
    lf.lfOutPrecision = static_cast<BYTE>(out_precision);
    lf.lfClipPrecision = static_cast<BYTE>(clip_precision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitch_and_family);
    // The record starts zeroed and at most 31 characters are copied, so the name stays terminated.
    // A null face leaves it empty, and GetTextFaceW then reports the realised font's family
    // instead.
    for (int i = 0; face && face[i] && i < LF_FACESIZE - 1; ++i)
        lf.lfFaceName[i] = face[i];
    return CreateFontIndirectW(&lf);
}

// Combines measured values from the realised font with style flags from the requested record. The
// pitch and family byte comes out as 0x36 for a fixed pitch font and 0x27 for a variable one.
BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW tm) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc)
        return FALSE;
    if (!tm) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // This call may realise the font and store it in the shared font object, which is one reason
    // the lock is held for the whole function.
    RealizedFont& font = selected_font(*dc);
    const LOGFONTW& lf = selected_logfont(*dc);
    const FontMetrics& m = font.metrics();
    *tm = TEXTMETRICW{};
    tm->tmHeight = m.height;
    tm->tmAscent = m.ascent;
    tm->tmDescent = m.descent;
    tm->tmInternalLeading = m.internal_leading;
    tm->tmExternalLeading = m.external_leading;
    tm->tmAveCharWidth = m.ave_char_width;
    tm->tmMaxCharWidth = m.max_char_width;
    // A requested weight of 0 means "don't care", so the normal weight is reported in its place.
    tm->tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    tm->tmDigitizedAspectX = 96;
    tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFFFC;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = lf.lfItalic ? 1 : 0;
    tm->tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm->tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    // The low bit set means a variable pitch font, as the handheld reports it.
    tm->tmPitchAndFamily =
        static_cast<BYTE>((m.fixed_pitch ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
                          (m.fixed_pitch ? FF_MODERN : FF_SWISS));
    tm->tmCharSet = lf.lfCharSet;
    return TRUE;
}

// Walks the text once with a running total. With advances 5, 6 and 7 and max_extent 12, dx
// receives 5, 11, 18, fit receives 2 and the size is 18 wide: the width covers the whole text, not
// just the part that fits. Each of the three outputs may be null.
BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR text, int count, int max_extent, LPINT fit, LPINT dx,
                           LPSIZE size) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc)
        return FALSE;
    size_t n;
    if (!text_length(text, count, n)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    RealizedFont& font = selected_font(*dc);
    std::vector<char32_t> cps;
    std::vector<size_t> first;
    decode_utf16(text, n, cps, first);
    int total = 0, fitted = 0;
    bool fitting = true;
    for (size_t i = 0; i < cps.size(); ++i) {
        total += font.advance(cps[i]);
        // first[i] is the index of the UTF-16 unit where code point i starts, so its units end at
        // the next start, or at n for the last one. Both fit and dx count units, as the caller's
        // string does, not code points.
        size_t end = i + 1 < cps.size() ? first[i + 1] : n;
        // Once one character overflows, fitting stays false, so fit marks a prefix even if a later
        // advance were zero or negative.
        if (fitting && total <= max_extent)
            fitted = static_cast<int>(end);
        else
            fitting = false;
        // Both units of a surrogate pair report the extent after the pair.
        if (dx)
            for (size_t u = first[i]; u < end; ++u)
                dx[u] = total;
    }
    if (fit)
        *fit = fitted;
    if (size)
        *size = {total, font.metrics().height};
    return TRUE;
}

// Refuses -1 as well, although the function it calls would accept it. The max_extent of 0 has no
// effect here, since it influences nothing but fit, which is null.
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size) {
    if (count < 0 || !size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return GetTextExtentExPointW(hdc, text, count, 0, nullptr, nullptr, size);
}

// With a null face this returns the length needed, terminator included. Otherwise it copies what
// fits and returns the characters written, also with the terminator: a 5-letter name and count 4
// give 3 letters, a zero and the result 4.
int GetTextFaceW(HDC hdc, int count, LPWSTR face) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc)
        return 0;
    const LOGFONTW& lf = selected_logfont(*dc);
    std::wstring name;
    for (int i = 0; i < LF_FACESIZE && lf.lfFaceName[i]; ++i)
        name.push_back(lf.lfFaceName[i]);
    if (name.empty()) {
        std::string family = selected_font(*dc).family();
        name.assign(family.begin(), family.end());
    }
    if (!face)
        return static_cast<int>(name.size()) + 1;
    if (count <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // count is at least 1 here, so count - 1 cannot wrap around when cast to size_t, and there is
    // room for the terminator.
    size_t n = std::min(name.size(), static_cast<size_t>(count - 1));
    std::copy(name.begin(), name.begin() + static_cast<long>(n), face);
    face[n] = 0;
    return static_cast<int>(n) + 1;
}

// Measures first, then aligns, then paints back to front: the opaque rectangle, the text's own
// background and last the glyphs, which would otherwise be covered. Positions stay in logical
// units until to_surface, sx and sy convert them.
BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc)
        return FALSE;
    if (count > 0 && !text) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!dc->has_pixels())
        return TRUE;
    RealizedFont& font = selected_font(*dc);
    const LOGFONTW& lf = selected_logfont(*dc);
    std::vector<char32_t> cps;
    std::vector<size_t> first;
    decode_utf16(text, count, cps, first);
    std::vector<int> advances(cps.size());
    int width = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        // dx holds one step for each UTF-16 unit, so a surrogate pair moves the pen by the sum of
        // both: steps 4 and 3 give an advance of 7.
        if (dx) {
            size_t end = i + 1 < cps.size() ? first[i + 1] : count;
            advances[i] = 0;
            for (size_t u = first[i]; u < end; ++u)
                advances[i] += dx[u];
        } else {
            advances[i] = font.advance(cps[i]);
        }
        width += advances[i];
    }
    const FontMetrics& m = font.metrics();
    UINT align = dc->state.text_align;
    // With TA_UPDATECP the x and y arguments are ignored and the text starts at the context's
    // current position.
    if (align & TA_UPDATECP) {
        x = dc->state.position.x;
        y = dc->state.position.y;
    }
    int left = x;
    // TA_CENTER contains the bit of TA_RIGHT, so it is compared as a whole and tested first. For x
    // = 100 and width 40 the left edge is 80 centred, 60 right-aligned and 100 otherwise.
    if ((align & TA_CENTER) == TA_CENTER)
        left = x - width / 2;
    else if (align & TA_RIGHT)
        left = x - width;
    int top = y;
    // TA_BASELINE likewise contains the bit of TA_BOTTOM, so the order of these tests matters too.
    if ((align & TA_BASELINE) == TA_BASELINE)
        top = y - m.ascent;
    else if (align & TA_BOTTOM)
        top = y - m.height;
    // Right-aligned text leaves the position at its left edge, so that the next such string ends
    // where this one began. The other alignments leave it at the right edge.
    if (align & TA_UPDATECP)
        dc->state.position.x =
            (align & TA_RIGHT) && (align & TA_CENTER) != TA_CENTER ? left : left + width;

    RECT limit_rect{};
    const RECT* limit = nullptr;
    if (rect) {
        limit_rect = dc->to_surface(*rect);
        // This does not depend on the text, so a call with a count of 0 can be used just to fill a
        // rectangle.
        if (options & ETO_OPAQUE)
            fill_background(*dc, limit_rect, nullptr);
        if (options & ETO_CLIPPED)
            limit = &limit_rect;
    }
    int sx = dc->sx(left), sy = dc->sy(top);
    if (dc->state.bk_mode == OPAQUE && !cps.empty())
        fill_background(*dc, {sx, sy, sx + width, sy + m.height}, limit);
    render_glyphs(*dc, font, lf, sx, sy, cps.data(), advances.data(), cps.size(), limit);
    note_drawn(*dc);
    return TRUE;
}

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count) {
    // A negative count must be stopped here, because the cast to UINT below would turn it into a
    // huge length.
    if (count < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return ExtTextOutW(hdc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}
