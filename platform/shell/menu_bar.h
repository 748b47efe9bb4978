// The handheld's menu bar: a bar of buttons (the controls' menu-bar tool bar) in a window of its
// own along the bottom of the screen, owned by its window and shown, hidden and destroyed with
// it, made from a menu-bar resource, from a menu, or empty. It covers what lies behind its
// window there.
//
// Menu-bar resource (type RCDATA, id nToolBarId), 16-bit little-endian values: the id of the
// menu that holds the popups, the number of buttons, then seven values per button: image index
// (I_IMAGENONE for none), command id, state (TBSTATE_*), style (TBSTYLE_*), string id of its
// text (0: none), 0, and the position of its popup in that menu (NOMENU: no popup). A button
// with a popup drops it down; commands reach the bar's owner as WM_COMMAND.
#pragma once

#include "platform/controls/list_view.h" // I_IMAGENONE, shared with the list view
#include "platform/kernel/types.h"

constexpr DWORD SHCMBF_EMPTYBAR = 0x0001;
constexpr DWORD SHCMBF_HIDDEN = 0x0002;
constexpr DWORD SHCMBF_HIDESIPBUTTON = 0x0004;
constexpr DWORD SHCMBF_COLORBK = 0x0008;
constexpr DWORD SHCMBF_HMENU = 0x0010;

constexpr WORD NOMENU = 0xFFFF;

// The handheld's record is 36 bytes; here the handles make it sizeof(SHMENUBARINFO). Both sizes
// are taken.
struct SHMENUBARINFO {
    DWORD cbSize;
    HWND hwndParent;
    DWORD dwFlags;
    UINT nToolBarId;    // menu-bar resource, or a menu with SHCMBF_HMENU
    HINSTANCE hInstRes; // the module that holds them (null: the program)
    int nBmpId;         // bitmap of the button images (cBmpImages of 16 by 16)
    int cBmpImages;
    HWND hwndMB;    // receives the bar
    COLORREF clrBk; // SHCMBF_COLORBK (accepted, not drawn)
};
using PSHMENUBARINFO = SHMENUBARINFO*;
constexpr DWORD kHandheldMenuBarInfoSize = 36;

// TRUE with hwndMB set; FALSE for a bad record or parent (ERROR_INVALID_PARAMETER), a missing
// resource (the resource calls' error) or a resource too short for its buttons
// (ERROR_INVALID_DATA). A window has one menu bar: a new one replaces the old.
BOOL SHCreateMenuBar(SHMENUBARINFO* info);
// The menu bar of a window, or null.
HWND SHFindMenuBar(HWND hwnd);
