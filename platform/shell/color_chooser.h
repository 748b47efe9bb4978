// The colour chooser: a modal dialog over the screen below the taskbar with 48 basic colours, the
// caller's 16 custom colours, the red, green and blue values of the colour being chosen (typed
// or taken from a tapped cell), a preview, "Add to Custom Colors", OK and Cancel.
//
// Tests answer it without taps through the test driver's responders: kind L"color_chooser",
// asked before the dialog is shown; an answer of 0 or more is the chosen COLORREF (as if OK
// were tapped), a negative answer cancels, no answer shows the dialog.
#pragma once

#include "platform/kernel/types.h"

using LPCCHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// The handheld's record is 36 bytes; both sizes are taken.
struct CHOOSECOLOR {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;     // in: the initial colour with CC_RGBINIT; out: the chosen one
    COLORREF* lpCustColors; // 16 colours, read and written back on OK
    DWORD Flags;
    LPARAM lCustData;
    LPCCHOOKPROC lpfnHook; // not called: hooks and templates are not offered
    LPCWSTR lpTemplateName;
};
using CHOOSECOLORW = CHOOSECOLOR;
using LPCHOOSECOLOR = CHOOSECOLOR*;
constexpr DWORD kHandheldChooseColorSize = 36;

constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;
constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004;
constexpr DWORD CC_SHOWHELP = 0x00000008;
constexpr DWORD CC_ENABLEHOOK = 0x00000010;
constexpr DWORD CC_ENABLETEMPLATE = 0x00000020;
constexpr DWORD CC_ENABLETEMPLATEHANDLE = 0x00000040;
constexpr DWORD CC_SOLIDCOLOR = 0x00000080;
constexpr DWORD CC_ANYCOLOR = 0x00000100;

constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_INITIALIZATION = 0x0002;

// TRUE when the user chose a colour (rgbResult and the custom colours updated); FALSE when the
// user cancelled (CommDlgExtendedError 0) or the record is unusable (CDERR_STRUCTSIZE for a bad
// size, CDERR_INITIALIZATION for missing custom colours or a dialog that could not be made).
BOOL ChooseColor(CHOOSECOLOR* request);
inline BOOL ChooseColorW(CHOOSECOLOR* request) {
    return ChooseColor(request);
}
DWORD CommDlgExtendedError();

namespace handheld::shell {
inline constexpr const wchar_t* kColorChooserKind = L"color_chooser";
// Control ids of the chooser, for tests that tap it.
constexpr int kColorBasicCells = 700;
constexpr int kColorCustomCells = 701;
constexpr int kColorPreview = 702;
constexpr int kColorRed = 703;
constexpr int kColorGreen = 704;
constexpr int kColorBlue = 705;
constexpr int kColorAddCustom = 706;
// The basic colours, row by row (8 a row).
COLORREF basic_color(int index);
constexpr int kBasicColorCount = 48;
} // namespace handheld::shell
