// Bitmaps, icons and cursors from resources (and the system's own icons and cursors).
#include <atomic>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/device_root.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/suspension.h"
#include "platform/user/resources/dib.h"
#include "platform/user/resources/icons.h"
#include "platform/user/resources/module_registry.h"
#include "platform/user/resources/resources.h"

namespace handheld::resources {
namespace {

// Reads little-endian byte by byte, so the data may start at an odd address.
WORD word_at(const unsigned char* p) {
    return static_cast<WORD>(p[0] | (p[1] << 8));
}
DWORD dword_at(const unsigned char* p) {
    // The top byte is widened before the shift; as an int, a value of 128 or more would be shifted
    // into the sign bit.
    return static_cast<DWORD>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24));
}

HBITMAP bitmap_from_dib(const unsigned char* data, size_t size) {
    PackedDib dib;
    if (!read_packed_dib(data, size, dib)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return dib_section_from(dib, 0, dib.height);
}

// An icon or cursor image: a DIB of twice the height, the colour rows and then the mask rows.
HICON icon_from_image(const unsigned char* data, size_t size, bool is_icon, POINT hotspot) {
    PackedDib dib;
    if (!read_packed_dib(data, size, dib, 2) || dib.top_down) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // The stored height counts both parts, so a 32 by 32 icon has a height of 64 and 32 rows of
    // each kind.
    int rows = dib.height / 2;
    // Mask rows hold one bit per pixel, padded to whole 32-bit words: a width of 48 gives (48 +
    // 31) / 32 = 2 words, 8 bytes.
    size_t mask_row = ((static_cast<size_t>(dib.width) + 31) / 32) * 4;
    // For a 32 by 32 image at 4 bits per pixel the colour rows take 32 * 16 = 512 bytes, and the
    // mask is the 32 * 4 = 128 bytes after them.
    const unsigned char* mask_bits = dib.bits + dib.row_bytes * rows;
    // The mask follows the colour rows; it must fit in what is left.
    if (static_cast<size_t>(data + size - mask_bits) / mask_row < static_cast<size_t>(rows)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    HBITMAP color = dib_section_from(dib, 0, rows);
    HBITMAP mask = dib_section_from(dib, 0, rows, 1, mask_bits);
    // make_icon takes the bitmaps over, but it is not reached when one is missing, so the other
    // must be released here.
    if (!color || !mask) {
        DeleteObject(color);
        DeleteObject(mask);
        return nullptr;
    }
    return make_icon(color, mask, is_icon, hotspot, false);
}

struct Choice {
    WORD id = 0;
    bool found = false;
};

// The entry of an icon or cursor group whose size is nearest to the one asked for (the largest
// not above it first), preferring more colours.
Choice choose_image(const unsigned char* data, size_t size, bool cursor, int cx, int cy) {
    Choice best;
    if (size < 6)
        return best;
    size_t count = word_at(data + 4);
    size_t stride = 14;
    // With the whole directory known to fit, a 6-byte header and 14 bytes per entry, the loop can
    // read its entries without further checks.
    if (size < 6 + count * stride)
        return best;
    long best_score = 0;
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* e = data + 6 + i * stride;
        int w, h, bits;
        // Cursor entries store sizes as words, with a height that covers colour and mask together,
        // hence the halving. Icon entries use single bytes, where 0 stands for 256.
        if (cursor) {
            w = word_at(e);
            h = word_at(e + 2) / 2;
            bits = word_at(e + 6);
        } else {
            w = e[0] ? e[0] : 256;
            h = e[1] ? e[1] : 256;
            bits = word_at(e + 6);
        }
        long distance = std::labs(static_cast<long>(w - cx)) + std::labs(static_cast<long>(h - cy));
        // One pixel of distance weighs 64, more than the usual colour depths, so depth only
        // decides between equally near sizes. Asked for 32 by 32, an 8-bit image of that size
        // scores -8, a 4-bit one -4, and a 16 by 16 image at 32 bits 32 * 64 - 32 = 2016; the
        // lowest wins. Sizes above and below count alike, and the earlier entry wins a tie.
        long score = distance * 64 - bits;
        if (!best.found || score < best_score) {
            best.found = true;
            best.id = word_at(e + 12);
            best_score = score;
        }
    }
    return best;
}

// Works in two steps: the group lists the available sizes, and the id chosen from it names the
// image, looked up in the same module. When either lookup fails, find_entry has already set the
// last error.
HICON load_icon_resource(HINSTANCE instance, LPCWSTR name, bool cursor, int cx, int cy) {
    const Entry* group = find_entry(instance, name, cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON);
    if (!group)
        return nullptr;
    Choice choice = choose_image(group->data, group->size, cursor, cx, cy);
    if (!choice.found) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    const Entry* image =
        find_entry(instance, MAKEINTRESOURCEW(choice.id), cursor ? RT_CURSOR : RT_ICON);
    if (!image)
        return nullptr;
    if (!cursor)
        return icon_from_image(image->data, image->size, true, POINT{0, 0});
    // Cursor images start with the hot spot, two words for x and y, before the DIB; icon images
    // have no such prefix.
    if (image->size < 4) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    POINT hotspot{word_at(image->data), word_at(image->data + 2)};
    return icon_from_image(image->data + 4, image->size - 4, false, hotspot);
}

// Resource icons are shared: one icon per module, name and size.
HICON shared_icon(HINSTANCE instance, LPCWSTR name, bool cursor, int cx, int cy) {
    static handheld::KernelMutex lock;
    static auto* cache =
        new std::map<std::tuple<HMODULE, std::wstring, WORD, bool, int, int>, HICON>;
    ResourceKey key = ResourceKey::from(name);
    // The key holds the normalised name, so "#5" and id 5 share one icon, as do texts that differ
    // only in case. Another size is another icon.
    auto k = std::make_tuple(resolve(instance), key.text, key.id, cursor, cx, cy);
    // Held through loading, so two threads asking for the same icon cannot both make it.
    std::lock_guard guard(lock);
    auto it = cache->find(k);
    // A cached handle that no longer has a size is not handed out; the icon is loaded again and
    // the entry replaced.
    if (it != cache->end() && icon_size(it->second).cx > 0)
        return it->second;
    HICON icon = load_icon_resource(instance, name, cursor, cx, cy);
    if (!icon)
        return nullptr;
    // Mark it shared by re-making it so: the icon object keeps its bitmaps.
    ICONINFO info{};
    // GetIconInfo must come before DestroyIcon, as it copies the bitmaps out. make_icon then takes
    // those copies over, so they are not deleted here.
    GetIconInfo(icon, &info);
    DestroyIcon(icon);
    HICON shared =
        make_icon(info.hbmColor, info.hbmMask, !cursor,
                  POINT{static_cast<LONG>(info.xHotspot), static_cast<LONG>(info.yHotspot)}, true);
    (*cache)[k] = shared;
    return shared;
}

// The system's icons, drawn once: 32 by 32 pixels, the handheld's message-box symbols.
HICON draw_system_icon(WORD id, int size) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size;
    // A negative height makes the rows run from the top down.
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP color = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
    if (!color || !mask) {
        DeleteObject(color);
        DeleteObject(mask);
        return nullptr;
    }
    HDC c = CreateCompatibleDC(nullptr);
    HDC m = CreateCompatibleDC(nullptr);
    HGDIOBJ old_c = SelectObject(c, color);
    HGDIOBJ old_m = SelectObject(m, mask);
    RECT all{0, 0, size, size};
    // The colour starts black and the mask white, which lets the screen through everywhere. Each
    // shape is then drawn into both at the same coordinates, black in the mask, so that just the
    // shape covers the screen.
    FillRect(c, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    FillRect(m, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

    COLORREF fill = RGB(0, 0, 255);
    const wchar_t* symbol = L"i";
    bool triangle = false;
    switch (id) {
    case 32513: // hand: a red disc with a white cross
        fill = RGB(220, 0, 0);
        symbol = L"X";
        break;
    case 32514:
        fill = RGB(0, 0, 200);
        symbol = L"?";
        break;
    case 32515:
        fill = RGB(255, 210, 0);
        symbol = L"!";
        triangle = true;
        break;
    case 32516:
        fill = RGB(0, 0, 200);
        symbol = L"i";
        break;
    default: // the application icon: a grey square
        fill = RGB(128, 128, 128);
        symbol = L"";
        break;
    }
    HBRUSH brush = CreateSolidBrush(fill);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ ob = SelectObject(c, brush);
    HGDIOBJ op = SelectObject(c, pen);
    HGDIOBJ mb = SelectObject(m, GetStockObject(BLACK_BRUSH));
    HGDIOBJ mp = SelectObject(m, GetStockObject(BLACK_PEN));
    // At size 32 the corners are (16, 1), (31, 30) and (0, 30).
    POINT tri[3] = {{size / 2, 1}, {size - 1, size - 2}, {0, size - 2}};
    if (triangle) {
        Polygon(c, tri, 3);
        Polygon(m, tri, 3);
    } else if (*symbol) {
        Ellipse(c, 1, 1, size - 1, size - 1);
        Ellipse(m, 1, 1, size - 1, size - 1);
    } else {
        Rectangle(c, 2, 2, size - 2, size - 2);
        Rectangle(m, 2, 2, size - 2, size - 2);
    }
    if (*symbol) {
        LOGFONTW lf{};
        // A negative height asks for the character height without internal leading; size 32 gives
        // -21.
        lf.lfHeight = -(size * 2 / 3);
        lf.lfWeight = 700;
        wcscpy(lf.lfFaceName, L"Tahoma");
        HFONT font = CreateFontIndirectW(&lf);
        HGDIOBJ of = SelectObject(c, font);
        SetBkMode(c, TRANSPARENT);
        SetTextColor(c, triangle ? RGB(0, 0, 0) : RGB(255, 255, 255));
        RECT text = all;
        // Lowers the symbol towards the wide part of the triangle: at size 32 the top moves down
        // by 5, and the middle of the text from 16 to 18.5.
        if (triangle)
            text.top += size / 6;
        DrawTextW(c, symbol, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(c, of);
        DeleteObject(font);
    }
    // GDI objects must be out of their contexts before they are deleted, and the bitmaps must be
    // free of theirs before the icon uses them.
    SelectObject(c, ob);
    SelectObject(c, op);
    SelectObject(m, mb);
    SelectObject(m, mp);
    DeleteObject(brush);
    DeleteObject(pen);
    SelectObject(c, old_c);
    SelectObject(m, old_m);
    DeleteDC(c);
    DeleteDC(m);
    return make_icon(color, mask, true, POINT{0, 0}, true);
}

bool is_system_cursor(WORD id) {
    switch (id) {
    case 32512:
    case 32513:
    case 32514:
    case 32642:
    case 32643:
    case 32644:
    case 32645:
    case 32646:
    case 32648:
    case 32649:
    case 32650:
    case 32651:
        return true;
    default:
        return false;
    }
}

// The system's cursors, 16 by 16: the handheld shows only its wait circle (and the starting
// circle); every other id is a small arrow with its hot spot at the tip.
HICON draw_system_cursor(WORD id) {
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
    HBITMAP color = CreateBitmap(16, 16, 1, 1, nullptr);
    HDC m = CreateCompatibleDC(nullptr);
    HDC c = CreateCompatibleDC(nullptr);
    HGDIOBJ om = SelectObject(m, mask);
    HGDIOBJ oc = SelectObject(c, color);
    RECT all{0, 0, 16, 16};
    // The colour bitmap stays black all over and the shape goes only into the mask, which gives a
    // black shape with the screen around it.
    FillRect(m, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FillRect(c, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SelectObject(m, GetStockObject(BLACK_BRUSH));
    SelectObject(m, GetStockObject(BLACK_PEN));
    POINT hotspot{0, 0};
    // The circle's hot spot is its centre; the arrow keeps (0, 0), its first corner.
    if (id == 32514 || id == 32650) {
        Ellipse(m, 0, 0, 16, 16);
        hotspot = POINT{8, 8};
    } else {
        POINT arrow[3] = {{0, 0}, {0, 12}, {8, 8}};
        Polygon(m, arrow, 3);
    }
    SelectObject(m, om);
    SelectObject(c, oc);
    DeleteDC(m);
    DeleteDC(c);
    return make_icon(color, mask, false, hotspot, true);
}

HICON system_picture(LPCWSTR name, bool cursor) {
    // System pictures have numbers only; a text name cannot refer to one.
    if (!IS_INTRESOURCE(name)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    WORD id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
    static handheld::KernelMutex lock;
    static auto* made = new std::map<std::pair<WORD, bool>, HICON>;
    std::lock_guard guard(lock);
    // The flag is part of the key because one number can name both an icon and a cursor, as 32513
    // does.
    auto it = made->find({id, cursor});
    if (it != made->end())
        return it->second;
    bool known = cursor ? is_system_cursor(id) : (id >= 32512 && id <= 32516);
    if (!known) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    HICON icon = cursor ? draw_system_cursor(id) : draw_system_icon(id, 32);
    (*made)[{id, cursor}] = icon;
    return icon;
}

HANDLE bitmap_from_file(LPCWSTR path) {
    auto host = device_root::to_host(path);
    if (!host) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    std::ifstream in(*host, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // A failed open sets the fail bit, and the buffer iterators above do not touch the stream's
    // state, so this is where a file that cannot be opened is noticed.
    if (!in.good() && !in.eof()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    // The 14-byte file header begins with "BM". An empty file is reported as not found, any other
    // mismatch as invalid data.
    if (bytes.size() < 14 || bytes[0] != 'B' || bytes[1] != 'M') {
        SetLastError(bytes.empty() ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_DATA);
        return nullptr;
    }
    DWORD offset = dword_at(bytes.data() + 10);
    PackedDib dib;
    if (!read_packed_dib(bytes.data() + 14, bytes.size() - 14, dib)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // The file header names where the rows start; a gap after the colour table is allowed.
    if (offset >= 14 && offset < bytes.size()) {
        // The offset counts from the start of the file but the DIB starts at byte 14, so an offset
        // of 54 means byte 40 of the DIB. If the rows would not fit from there, dib.bits stays
        // where read_packed_dib put it.
        size_t rows_at = offset - 14;
        if (rows_at + dib.row_bytes * dib.height <= bytes.size() - 14)
            dib.bits = bytes.data() + 14 + rows_at;
    }
    return dib_section_from(dib, 0, dib.height);
}

} // namespace
} // namespace handheld::resources

using namespace handheld::resources;

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
    const Entry* e = find_entry(instance, name, RT_BITMAP);
    return e ? bitmap_from_dib(e->data, e->size) : nullptr;
}

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
    // Null means the system's icons here, so the program's own need its module handle. LoadBitmapW
    // differs: there null is the program.
    if (!instance)
        return system_picture(name, false);
    return shared_icon(instance, name, false, GetSystemMetrics(SM_CXICON),
                       GetSystemMetrics(SM_CYICON));
}

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
    if (!instance)
        return system_picture(name, true);
    return shared_icon(instance, name, true, 16, 16);
}

HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    switch (type) {
    case IMAGE_BITMAP:
        if (flags & LR_LOADFROMFILE)
            return bitmap_from_file(name);
        return LoadBitmapW(instance, name);
    case IMAGE_ICON:
    case IMAGE_CURSOR: {
        bool cursor = type == IMAGE_CURSOR;
        if (!instance)
            return system_picture(name, cursor);
        if (cx == 0 && (flags & LR_DEFAULTSIZE))
            cx = cursor ? 16 : GetSystemMetrics(SM_CXICON);
        if (cy == 0 && (flags & LR_DEFAULTSIZE))
            cy = cursor ? 16 : GetSystemMetrics(SM_CYICON);
        // Width and height are filled in separately, so 0 by 48 keeps the 48. For an image from a
        // module the size only picks the nearest one in the group; nothing is stretched to fit.
        if (cx == 0)
            cx = cursor ? 16 : GetSystemMetrics(SM_CXICON);
        if (cy == 0)
            cy = cursor ? 16 : GetSystemMetrics(SM_CYICON);
        // With LR_SHARED the icon comes from the cache and DestroyIcon leaves it alone; without it
        // each call makes a new icon that the caller destroys.
        if (flags & LR_SHARED)
            return shared_icon(instance, name, cursor, cx, cy);
        return load_icon_resource(instance, name, cursor, cx, cy);
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

namespace {
std::atomic<HCURSOR> current_cursor{nullptr};
} // namespace

HCURSOR SetCursor(HCURSOR cursor) {
    // Swaps in one atomic step, so with several threads each caller gets exactly the cursor its
    // own call replaced.
    return current_cursor.exchange(cursor);
}

HCURSOR GetCursor() {
    return current_cursor.load();
}
