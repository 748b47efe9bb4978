// Dialog initialisation of the handheld shell: a dialog sized to the screen below the taskbar
// (or to what the menu bar and the input panel leave of it), with the done button, an empty menu
// bar and the input panel down, as the flags ask.
#pragma once

#include "platform/kernel/types.h"

constexpr DWORD SHIDIM_FLAGS = 0x0001;

constexpr DWORD SHIDIF_DONEBUTTON = 0x0001;
constexpr DWORD SHIDIF_SIZEDLG = 0x0002;
constexpr DWORD SHIDIF_SIZEDLGFULLSCREEN = 0x0004;
constexpr DWORD SHIDIF_SIPDOWN = 0x0008;
constexpr DWORD SHIDIF_FULLSCREENNOMENUBAR = 0x0010;
constexpr DWORD SHIDIF_EMPTYMENU = 0x0020;

struct SHINITDLGINFO {
    DWORD dwMask;
    HWND hDlg;
    DWORD dwFlags;
};
using PSHINITDLGINFO = SHINITDLGINFO*;

// SHIDIF_SIZEDLG: the dialog covers the visible desktop (below the taskbar, above the menu bar
// and the input panel). SHIDIF_SIZEDLGFULLSCREEN and SHIDIF_FULLSCREENNOMENUBAR: everything
// below the taskbar. FALSE with ERROR_INVALID_PARAMETER for a bad record or window.
BOOL SHInitDialog(PSHINITDLGINFO info);
