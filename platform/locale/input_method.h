// The input method's result string: what the input panel (or a host input method) composed for
// a window, read by the window with ImmGetCompositionStringW(GCS_RESULTSTR) while it handles
// WM_IME_COMPOSITION.
#pragma once

#include <string_view>

#include "platform/kernel/types.h"

struct HIMC__ {
    int unused;
};
using HIMC = HIMC__*;

constexpr DWORD GCS_COMPREADSTR = 0x0001;
constexpr DWORD GCS_COMPSTR = 0x0008;
constexpr DWORD GCS_CURSORPOS = 0x0080;
constexpr DWORD GCS_RESULTREADSTR = 0x0200;
constexpr DWORD GCS_RESULTSTR = 0x0800;

constexpr LONG IMM_ERROR_NODATA = -1;
constexpr LONG IMM_ERROR_GENERAL = -2;

// The input context of a window (null for a window that does not exist). Every window has one;
// it lives as long as the window.
HIMC ImmGetContext(HWND hwnd);
BOOL ImmReleaseContext(HWND hwnd, HIMC context);
// GCS_RESULTSTR: the last result. Counts are the handheld's bytes, 2 a unit, so that a count
// divided by 2 is the number of units; the buffer receives the units one per wchar_t (as every
// wide string here), no terminator. With `size` 0 the count needed; a smaller buffer (size / 2
// units) receives the units that fit. GCS_COMPSTR: 0 (compositions are finished before they
// reach the window). Other indexes: IMM_ERROR_GENERAL.
LONG ImmGetCompositionStringW(HIMC context, DWORD index, LPVOID buffer, DWORD size);

namespace handheld::ime {

// The input method finished `text` for the window: stores it as the window's result string and
// sends WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION (wParam the first unit, lParam
// GCS_RESULTSTR | GCS_RESULTREADSTR) and WM_IME_ENDCOMPOSITION to it, waiting until each is
// handled. False when the window does not exist or the text is empty.
bool commit_result(HWND hwnd, std::wstring_view text);

} // namespace handheld::ime
