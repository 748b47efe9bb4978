// Icons and cursors: a colour image and a mask (1 where the screen shows through).
#pragma once

#include "platform/gdi/types.h"
#include "platform/kernel/types.h"

struct ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};
using PICONINFO = ICONINFO*;

constexpr UINT DI_MASK = 0x0001;
constexpr UINT DI_IMAGE = 0x0002;
constexpr UINT DI_NORMAL = 0x0003;
constexpr UINT DI_DEFAULTSIZE = 0x0008;

// The icon keeps copies of both bitmaps; the caller still owns the ones it passed.
HICON CreateIconIndirect(PICONINFO info);
// Fills in copies of the icon's bitmaps, which the caller deletes.
BOOL GetIconInfo(HICON icon, PICONINFO info);
// Icons loaded from resources are shared and stay; destroying them succeeds and does nothing.
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);
// Width and height 0 draw at the icon's own size.
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT step,
                HBRUSH flicker_free, UINT flags);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);

namespace handheld::resources {
// An icon made from the two bitmaps (taken over, not copied); shared icons ignore DestroyIcon.
HICON make_icon(HBITMAP color, HBITMAP mask, bool is_icon, POINT hotspot, bool shared);
// The icon's size, or {0, 0} for no icon.
SIZE icon_size(HICON icon);
} // namespace handheld::resources
