/*
 * Locates the title's ink by scanning a screenshot column by column, and separately measures a
 * text by selecting the bar's font into a memory device context, so that tests can set one against
 * the other.
 */
#include "platform/testing/top_bar.h"

#include <cwchar>

#include "platform/gdi/gdi.h"
#include "platform/shell/shell_state.h"

namespace handheld::testing {

namespace {

constexpr int kOkPlaceWidth = 30;

} // namespace

std::pair<int, int> top_bar_title_columns(const ScreenShot& shot) {
    std::pair<int, int> span{-1, -1};
    for (int x = 0; x < shot.width - kOkPlaceWidth; ++x) {
        for (int y = 0; y < shell::kTaskbarHeight; ++y) {
            COLORREF c = shot.at(x, y);
            if (GetRValue(c) >= 128 && GetGValue(c) >= 128) {
                // The first ink column fixes the start and each later one moves the end, so gaps
                // between letters stay inside the span.
                if (span.first < 0)
                    span.first = x;
                span.second = x;
                break;
            }
        }
    }
    return span;
}

int top_bar_text_width(const std::wstring& text) {
    LOGFONTW lf{};
    lf.lfHeight = -12;
    lf.lfWeight = 700;
    wcscpy(lf.lfFaceName, L"Tahoma");
    HFONT font = CreateFontIndirectW(&lf);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    // The font must be out of the device context before it is deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
    return size.cx;
}

} // namespace handheld::testing
