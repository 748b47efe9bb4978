/*
 * Paints through a CPaintDC, so it belongs in the window's WM_PAINT handling. The text box ends at
 * y = 20, above the line at y = 25.
 */
#include "remote/views/title_line.h"

#include "remote/views/gdi_guards.h"

namespace {

constexpr COLORREF kTitleBlue = 0x00FF0000;
constexpr int kLineY = 25;
constexpr int kTextMargin = 5;
constexpr int kTextBottom = 20;

} // namespace

void PaintTitleLine(CWnd* window, CFont* font, const CString& title) {
    CPaintDC dc(window);
    const int width = dc.GetDeviceCaps(HORZRES);
    dc.MoveTo(0, kLineY);
    dc.LineTo(width, kLineY);
    // Declared after dc, the three selections are destroyed before it.
    CGdiObjectSelection fontSelection(&dc, font);
    CTextColorSelection color(&dc, kTitleBlue);
    CBkModeSelection mode(&dc, TRANSPARENT);
    CRect area(kTextMargin, kTextMargin, width - kTextMargin, kTextBottom);
    dc.DrawText(title, &area, 0);
}
