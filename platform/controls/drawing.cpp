/*
 * Paints the shapes the controls are made of and measures their text, with the colours it picks
 * itself read from the system through sys. The larger drawings are built from fill, frame and
 * line, layered so that a later stroke covers an earlier one. Pens, brushes and memory DCs live
 * for one call, and those selected into a DC are taken out before they are deleted, since GDI does
 * not delete a selected object. The caller's font, text colours and background mode are put back
 * before returning.
 */
#include "platform/controls/drawing.h"

#include <algorithm>
#include <cstdint>

namespace handheld::controls {

COLORREF sys(int index) {
    return GetSysColor(index);
}

void fill(HDC hdc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

void frame(HDC hdc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FrameRect(hdc, &rect, brush);
    DeleteObject(brush);
}

// LineTo leaves out the end point, so callers pass one pixel past the last one they want: x 2 to x
// 5 paints 2, 3 and 4.
void line(HDC hdc, int x0, int y0, int x1, int y1, COLORREF color) {
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old = SelectObject(hdc, pen);
    MoveToEx(hdc, x0, y0, nullptr);
    LineTo(hdc, x1, y1);
    SelectObject(hdc, old);
    DeleteObject(pen);
}

int draw_text(HDC hdc, HFONT font, const std::wstring& text, RECT rect, UINT format,
              COLORREF color) {
    HGDIOBJ old_font = SelectObject(hdc, font);
    int old_mode = SetBkMode(hdc, TRANSPARENT);
    COLORREF old_color = SetTextColor(hdc, color);
    int h = DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &rect, format);
    SetTextColor(hdc, old_color);
    SetBkMode(hdc, old_mode);
    SelectObject(hdc, old_font);
    return h;
}

SIZE text_size(HFONT font, const std::wstring& text) {
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, font);
    SIZE size{0, 0};
    GetTextExtentPoint32W(hdc, text.c_str(), static_cast<int>(text.size()), &size);
    // The height of an empty string comes from the font, so an empty label still takes up the
    // height of a line of text.
    if (text.empty()) {
        TEXTMETRICW tm{};
        GetTextMetricsW(hdc, &tm);
        size.cy = tm.tmHeight;
    }
    SelectObject(hdc, old);
    DeleteDC(hdc);
    return size;
}

int line_height(HFONT font) {
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(hdc, &tm);
    SelectObject(hdc, old);
    DeleteDC(hdc);
    // At least 1, so callers can divide by it even if the metrics could not be read and stayed
    // zero.
    return std::max<int>(1, tm.tmHeight + tm.tmExternalLeading);
}

void draw_check_box(HDC hdc, int x, int y, bool checked, bool enabled) {
    RECT box{x, y, x + 13, y + 13};
    fill(hdc, box, enabled ? sys(COLOR_WINDOW) : sys(COLOR_BTNFACE));
    frame(hdc, box, sys(COLOR_WINDOWFRAME));
    if (!checked)
        return;
    COLORREF mark = enabled ? sys(COLOR_WINDOWTEXT) : sys(COLOR_GRAYTEXT);
    // A tick three pixels thick: down from the left, then up to the right.
    for (int t = 0; t < 3; ++t) {
        // With end points left out, the strokes cover columns 3 to 4 and 5 to 9 of the box; the
        // second starts on the pixel where the first stops, so the tick has no gap.
        line(hdc, x + 3, y + 5 + t, x + 5, y + 7 + t, mark);
        line(hdc, x + 5, y + 7 + t, x + 10, y + 2 + t, mark);
    }
}

void draw_radio_box(HDC hdc, int x, int y, bool checked, bool enabled) {
    HPEN pen = CreatePen(PS_SOLID, 1, sys(COLOR_WINDOWFRAME));
    HBRUSH brush = CreateSolidBrush(enabled ? sys(COLOR_WINDOW) : sys(COLOR_BTNFACE));
    HGDIOBJ old_pen = SelectObject(hdc, pen);
    HGDIOBJ old_brush = SelectObject(hdc, brush);
    Ellipse(hdc, x, y, x + 12, y + 12);
    if (checked) {
        HBRUSH dot = CreateSolidBrush(enabled ? sys(COLOR_WINDOWTEXT) : sys(COLOR_GRAYTEXT));
        SelectObject(hdc, dot);
        Ellipse(hdc, x + 3, y + 3, x + 9, y + 9);
        SelectObject(hdc, brush);
        DeleteObject(dot);
    }
    SelectObject(hdc, old_brush);
    SelectObject(hdc, old_pen);
    DeleteObject(brush);
    DeleteObject(pen);
}

void draw_arrow(HDC hdc, const RECT& rect, Arrow direction, COLORREF color) {
    int cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
    // Four strokes, each two pixels shorter than the one before: with cx 10 the down arrow covers
    // columns 7 to 13, then 8 to 12, 9 to 11 and 10 alone.
    for (int i = 0; i < 4; ++i) {
        switch (direction) {
        case Arrow::down:
            line(hdc, cx - 3 + i, cy - 1 + i, cx + 4 - i, cy - 1 + i, color);
            break;
        case Arrow::up:
            line(hdc, cx - 3 + i, cy + 2 - i, cx + 4 - i, cy + 2 - i, color);
            break;
        case Arrow::right:
            line(hdc, cx - 1 + i, cy - 3 + i, cx - 1 + i, cy + 4 - i, color);
            break;
        case Arrow::left:
            line(hdc, cx + 2 - i, cy - 3 + i, cx + 2 - i, cy + 4 - i, color);
            break;
        }
    }
}

void draw_button_face(HDC hdc, const RECT& rect, bool pressed, bool thick_frame) {
    fill(hdc, rect, pressed ? sys(COLOR_WINDOWTEXT) : sys(COLOR_BTNFACE));
    frame(hdc, rect, sys(COLOR_WINDOWFRAME));
    if (thick_frame) {
        RECT inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
        frame(hdc, inner, sys(COLOR_WINDOWFRAME));
    }
}

void draw_raised_face(HDC hdc, const RECT& rect) {
    fill(hdc, rect, sys(COLOR_BTNFACE));
    frame(hdc, rect, sys(COLOR_WINDOWFRAME));
    RECT inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    if (inner.right - inner.left < 2 || inner.bottom - inner.top < 2)
        return;
    line(hdc, inner.left, inner.bottom - 1, inner.right - 1, inner.bottom - 1,
         sys(COLOR_BTNSHADOW));
    line(hdc, inner.right - 1, inner.top, inner.right - 1, inner.bottom, sys(COLOR_BTNSHADOW));
    // The light edges stop one pixel short, so the shaded lines drawn before them keep the top
    // right and bottom left corners.
    line(hdc, inner.left, inner.top, inner.right - 1, inner.top, sys(COLOR_BTNHIGHLIGHT));
    line(hdc, inner.left, inner.top, inner.left, inner.bottom - 1, sys(COLOR_BTNHIGHLIGHT));
}

void fill_checkered(HDC hdc, const RECT& rect, COLORREF even, COLORREF odd) {
    // A two-by-two monochrome pattern: its set bits take the background colour.
    const uint8_t rows[4] = {0x80, 0, 0x40, 0};
    // Bitmap rows are padded to 16 bits, hence the zero byte after each. The first row comes out
    // even, odd and the second odd, even.
    HBITMAP pattern = CreateBitmap(2, 2, 1, 1, rows);
    HBRUSH brush = CreatePatternBrush(pattern);
    DeleteObject(pattern);
    COLORREF old_text = SetTextColor(hdc, odd);
    COLORREF old_back = SetBkColor(hdc, even);
    FillRect(hdc, &rect, brush);
    SetBkColor(hdc, old_back);
    SetTextColor(hdc, old_text);
    DeleteObject(brush);
}

void grey_out(HDC hdc, const RECT& rect) {
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            COLORREF c = GetPixel(hdc, x, y);
            if (c == CLR_INVALID)
                continue; // clipped away
            int luminance = (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100;
            // Black becomes 128 and white 128 + 255 / 2 = 255, so the result stays within a byte.
            // A second pass over the same pixels lightens them again: 128 turns into 192.
            int g = 128 + luminance / 2;
            SetPixel(hdc, x, y, RGB(g, g, g));
        }
    }
}

} // namespace handheld::controls
