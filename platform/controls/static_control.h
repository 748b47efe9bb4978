// The "STATIC" class: text, bitmaps and icons that show something and take no input.
#pragma once

#include "platform/controls/notifications.h"
#include "platform/user/messages.h"
#include "platform/user/resources/resources.h"

// The kinds up to SS_BITMAP exclude one another and are read through SS_TYPEMASK; the styles after
// the mask are single bits that combine with a kind.
constexpr DWORD SS_LEFT = 0x00000000;
constexpr DWORD SS_CENTER = 0x00000001;
constexpr DWORD SS_RIGHT = 0x00000002;
constexpr DWORD SS_ICON = 0x00000003;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x0000000C;
constexpr DWORD SS_BITMAP = 0x0000000E;
constexpr DWORD SS_TYPEMASK = 0x0000001F;
constexpr DWORD SS_NOPREFIX = 0x00000080;
constexpr DWORD SS_NOTIFY = 0x00000100;
constexpr DWORD SS_CENTERIMAGE = 0x00000200;

// STM_SETICON carries the icon in wParam; STM_SETIMAGE carries the kind there and the image in
// lParam.
constexpr UINT STM_SETICON = 0x0170;
constexpr UINT STM_GETICON = 0x0171;
constexpr UINT STM_SETIMAGE = 0x0172;
constexpr UINT STM_GETIMAGE = 0x0173;

constexpr WORD STN_CLICKED = 0;
constexpr WORD STN_DBLCLK = 1;
constexpr WORD STN_ENABLE = 2;
constexpr WORD STN_DISABLE = 3;

constexpr const wchar_t* WC_STATIC = L"STATIC";
