/*
 * Keeps icons and cursors in one table, each as a colour bitmap and a mask, and creates, queries,
 * draws and destroys them. A handle is the address of its object but is used only as a key, so an
 * unknown handle misses in the table instead of being dereferenced. The lock covers the lookup and
 * the table changes, while bitmap work runs outside it. Bitmaps are copied on the way in from
 * CreateIconIndirect and on the way out through GetIconInfo, so callers and the table do not share
 * them.
 */
#include "platform/user/resources/icons.h"

#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/gdi/gdi.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/suspension.h"

namespace handheld::resources {
namespace {

// Owns both bitmaps until DestroyIcon deletes them. The colour bitmap may be null, and the size
// then comes from the mask.
struct IconObject {
    HBITMAP color = nullptr; // black where the mask lets the screen through
    HBITMAP mask = nullptr;  // 1 bit: 0 opaque, 1 transparent
    bool is_icon = true;
    POINT hotspot{};
    SIZE size{};
    bool shared = false;
};

struct Icons {
    handheld::KernelMutex lock;
    std::unordered_map<HICON, std::unique_ptr<IconObject>> live;
};

Icons& icons() {
    // Never deleted, so the table stays usable while static objects are being destroyed at exit.
    static Icons* instance = new Icons;
    return *instance;
}

SIZE bitmap_size(HBITMAP bitmap) {
    BITMAP bm{};
    if (!bitmap || GetObjectW(bitmap, sizeof bm, &bm) == 0)
        return SIZE{0, 0};
    return SIZE{bm.bmWidth, bm.bmHeight};
}

// A 1-bit source is copied to a 1-bit bitmap, which keeps masks usable as masks. Other depths, or
// a failed 1-bit creation, go to a 32-bit DIB section. The caller owns the result.
HBITMAP copy_bitmap(HBITMAP source) {
    BITMAP bm{};
    if (!source || GetObjectW(source, sizeof bm, &bm) == 0)
        return nullptr;
    HBITMAP copy =
        bm.bmBitsPixel == 1 ? CreateBitmap(bm.bmWidth, bm.bmHeight, 1, 1, nullptr) : nullptr;
    if (!copy) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = bm.bmWidth;
        // A negative height makes the rows run from the top down.
        info.bmiHeader.biHeight = -bm.bmHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        copy = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    }
    if (!copy)
        return nullptr;
    HDC from = CreateCompatibleDC(nullptr);
    HDC to = CreateCompatibleDC(nullptr);
    HGDIOBJ old_from = SelectObject(from, source);
    HGDIOBJ old_to = SelectObject(to, copy);
    BitBlt(to, 0, 0, bm.bmWidth, bm.bmHeight, from, 0, 0, SRCCOPY);
    // The previous objects go back in first, so the copy is no longer selected into a context when
    // it is returned.
    SelectObject(from, old_from);
    SelectObject(to, old_to);
    DeleteDC(from);
    DeleteDC(to);
    return copy;
}

// The caller must hold the lock, and the pointer is good only while it does, since DestroyIcon can
// remove the object.
IconObject* find_locked(HICON icon) {
    auto& i = icons();
    auto it = i.live.find(icon);
    return it == i.live.end() ? nullptr : it->second.get();
}

} // namespace

// Takes over both bitmaps, so the caller must not delete them afterwards.
HICON make_icon(HBITMAP color, HBITMAP mask, bool is_icon, POINT hotspot, bool shared) {
    auto object = std::make_unique<IconObject>();
    object->color = color;
    object->mask = mask;
    object->is_icon = is_icon;
    object->hotspot = hotspot;
    object->size = bitmap_size(color ? color : mask);
    object->shared = shared;
    // Read before the move; moving the unique_ptr does not change the object's address.
    HICON handle = reinterpret_cast<HICON>(object.get());
    auto& i = icons();
    std::lock_guard guard(i.lock);
    i.live.emplace(handle, std::move(object));
    return handle;
}

SIZE icon_size(HICON icon) {
    auto& i = icons();
    std::lock_guard guard(i.lock);
    IconObject* o = find_locked(icon);
    return o ? o->size : SIZE{0, 0};
}

} // namespace handheld::resources

using namespace handheld::resources;

HICON CreateIconIndirect(PICONINFO info) {
    if (!info || !info->hbmMask) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HBITMAP mask = copy_bitmap(info->hbmMask);
    HBITMAP color = info->hbmColor ? copy_bitmap(info->hbmColor) : nullptr;
    // A missing colour copy counts as failure only if a colour bitmap was supplied. Whichever copy
    // did succeed is deleted.
    if (!mask || (info->hbmColor && !color)) {
        DeleteObject(mask);
        DeleteObject(color);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return make_icon(color, mask, info->fIcon != 0,
                     POINT{static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)},
                     false);
}

// Hands out new bitmaps that the caller has to delete. hbmColor is null for an icon that has only
// a mask.
BOOL GetIconInfo(HICON icon, PICONINFO info) {
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    HBITMAP color, mask;
    bool is_icon;
    POINT hotspot;
    {
        auto& i = icons();
        std::lock_guard guard(i.lock);
        IconObject* o = find_locked(icon);
        if (!o) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        color = o->color;
        mask = o->mask;
        is_icon = o->is_icon;
        hotspot = o->hotspot;
    }
    info->fIcon = is_icon;
    info->xHotspot = static_cast<DWORD>(hotspot.x);
    info->yHotspot = static_cast<DWORD>(hotspot.y);
    info->hbmColor = color ? copy_bitmap(color) : nullptr;
    info->hbmMask = copy_bitmap(mask);
    return TRUE;
}

BOOL DestroyIcon(HICON icon) {
    std::unique_ptr<IconObject> gone;
    {
        auto& i = icons();
        std::lock_guard guard(i.lock);
        auto it = i.live.find(icon);
        if (it == i.live.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        // Shared icons stay in the table and the call still reports success, so other holders keep
        // a working handle.
        if (it->second->shared)
            return TRUE;
        // Moved out under the lock so that the bitmaps can be deleted after it is released. A
        // second call with the same handle then fails.
        gone = std::move(it->second);
        i.live.erase(it);
    }
    DeleteObject(gone->color);
    DeleteObject(gone->mask);
    return TRUE;
}

BOOL DestroyCursor(HCURSOR cursor) {
    return DestroyIcon(cursor);
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH,
                UINT flags) {
    HBITMAP color, mask;
    SIZE size;
    {
        auto& i = icons();
        std::lock_guard guard(i.lock);
        IconObject* o = find_locked(icon);
        if (!o) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        color = o->color;
        mask = o->mask;
        size = o->size;
    }
    if (width == 0)
        width = size.cx;
    if (height == 0)
        height = size.cy;
    // With neither drawing bit set, both the mask and the image are drawn.
    if ((flags & DI_NORMAL) == 0)
        flags |= DI_NORMAL;
    HDC source = CreateCompatibleDC(hdc);
    if (!source)
        return FALSE;
    // A 1-bit source takes its colours from the target: 0 bits become the text colour and 1 bits
    // the background colour. Black and white make the mask work as an AND operand; other colours
    // would tint the result.
    COLORREF old_text = SetTextColor(hdc, RGB(0, 0, 0));
    COLORREF old_back = SetBkColor(hdc, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(source, mask);
    bool both = (flags & DI_NORMAL) == DI_NORMAL && color;
    // Blackens the opaque pixels and leaves the transparent ones as they are.
    if (flags & DI_MASK)
        StretchBlt(hdc, x, y, width, height, source, 0, 0, size.cx, size.cy, SRCAND);
    // After the mask step, XOR acts as a merge. An opaque pixel is 0, so 0 ^ 0xFF8000 gives the
    // icon's colour; a transparent one meets black, so 0x123456 ^ 0 stays. Without the mask step,
    // the image is copied over the whole rectangle.
    if ((flags & DI_IMAGE) && color) {
        SelectObject(source, color);
        StretchBlt(hdc, x, y, width, height, source, 0, 0, size.cx, size.cy,
                   both ? SRCINVERT : SRCCOPY);
    }
    SelectObject(source, old);
    DeleteDC(source);
    SetTextColor(hdc, old_text);
    SetBkColor(hdc, old_back);
    return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
    // Zero width and height select the icon's own size.
    return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}
