/*
 * Stores lists of equally sized images as plain 32-bit pixels with a transparency flag for each,
 * and draws them through temporary GDI bitmaps. A handle is the address of a List, and the
 * exported functions look it up in a shared, locked registry before using it. Added bitmaps and
 * icons are cut or scaled to the list's size and copied, so the list holds no GDI objects between
 * calls. Drawing rebuilds a colour and a mask bitmap from the stored pixels and combines them with
 * the target as the style asks.
 */
#include "platform/controls/image_list.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/suspension.h"
#include "platform/user/resources/icons.h"

namespace handheld::controls {
namespace {

// A 32-bit top-down DIB section and its pixels (0x00RRGGBB).
struct Dib {
    HBITMAP bitmap = nullptr;
    // Points into memory that belongs to the bitmap, so it dies with it; it must not be used when
    // bitmap is null.
    uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
    Dib() = default;
    Dib(int w, int h) : width(w), height(h) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        // The negative height makes row 0 the top row, which the y * width + x indexing relies on.
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* p = nullptr;
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<uint32_t*>(p);
    }
    ~Dib() {
        if (bitmap)
            DeleteObject(bitmap);
    }
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;
    uint32_t& at(int x, int y) { return bits[static_cast<size_t>(y) * width + x]; }
};

// A COLORREF has red in its low byte and a DIB pixel has blue there, so the bytes are put in the
// opposite order: RGB(255, 128, 0) becomes 0xFF8000.
uint32_t to_pixel(COLORREF c) {
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// Copies (and stretches when the sizes differ) a bitmap into a new DIB. A monochrome source
// gives black for 0 bits and white for 1 bits.
std::unique_ptr<Dib> read_bitmap(HBITMAP source, int sx, int sy, int sw, int sh, int w, int h) {
    auto dib = std::make_unique<Dib>(w, h);
    if (!dib->bitmap)
        return nullptr;
    HDC from = CreateCompatibleDC(nullptr);
    HDC to = CreateCompatibleDC(nullptr);
    HGDIOBJ old_from = SelectObject(from, source);
    HGDIOBJ old_to = SelectObject(to, dib->bitmap);
    // When a monochrome bitmap is copied to a colour one, GDI paints 0 bits in the target's text
    // colour and 1 bits in its background colour.
    SetTextColor(to, RGB(0, 0, 0));
    SetBkColor(to, RGB(255, 255, 255));
    if (sw == w && sh == h)
        BitBlt(to, 0, 0, w, h, from, sx, sy, SRCCOPY);
    else
        StretchBlt(to, 0, 0, w, h, from, sx, sy, sw, sh, SRCCOPY);
    // A bitmap still selected into a DC cannot be deleted, so both are taken out first.
    SelectObject(from, old_from);
    SelectObject(to, old_to);
    DeleteDC(from);
    DeleteDC(to);
    return dib;
}

// The two vectors run in parallel, row by row from the top; the pixel at (x, y) has index y * cx +
// x.
struct Image {
    std::vector<uint32_t> pixels;
    std::vector<bool> transparent;
};

// cx and cy are above 0, which ImageList_Create checks and the division in cut_images needs. A
// background of CLR_NONE means that none is painted.
struct List {
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
    int grow = 1;
    COLORREF background = CLR_NONE;
    std::vector<Image> images;
    bool masked() const { return (flags & ILC_MASK) != 0; }
};

struct Registry {
    handheld::KernelMutex lock;
    std::unordered_set<List*> live;
};

// The registry is never freed, so it stays usable while static objects are destroyed at exit.
Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}

// Lists are used from the thread that draws them; the registry only tells live handles apart.
List* find(HIMAGELIST handle) {
    auto* list = reinterpret_cast<List*>(handle);
    auto& r = registry();
    std::lock_guard<handheld::KernelMutex> guard(r.lock);
    // The pointer is only compared here, not followed, so a handle missing from the set is turned
    // away without touching its memory.
    if (!list || !r.live.count(list)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return list;
}

// Gives 0 by 0 for a null or unreadable bitmap, which cut_images takes as nothing to cut.
SIZE bitmap_size(HBITMAP bitmap) {
    BITMAP bm{};
    if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm))
        return SIZE{0, 0};
    return SIZE{bm.bmWidth, bm.bmHeight};
}

// Cuts the bitmap into images of the list's size; the mask (optional) decides transparency,
// else the mask colour does (CLR_NONE: nothing is transparent).
std::vector<Image> cut_images(const List& list, HBITMAP color, HBITMAP mask, COLORREF key,
                              bool stretch) {
    std::vector<Image> out;
    SIZE s = bitmap_size(color);
    if (s.cx <= 0 || s.cy <= 0)
        return out;
    // A strip 50 pixels wide in a list of 16-pixel images gives 3 images, and the last 2 columns
    // are dropped. With stretch the whole bitmap becomes one image.
    int count = stretch ? 1 : std::max(1, static_cast<int>(s.cx) / list.cx);
    for (int n = 0; n < count; ++n) {
        // Of a taller bitmap only the top is used; a lower one has a smaller source height than
        // the image and is stretched to fill it.
        int sw = stretch ? s.cx : list.cx, sh = stretch ? s.cy : std::min<int>(s.cy, list.cy);
        auto c = read_bitmap(color, n * list.cx * !stretch, 0, sw, sh, list.cx, list.cy);
        // Images cut so far are thrown away, so the caller adds the whole strip or nothing.
        if (!c)
            return {};
        std::unique_ptr<Dib> m;
        if (mask)
            m = read_bitmap(mask, n * list.cx * !stretch, 0, sw, sh, list.cx, list.cy);
        Image image;
        image.pixels.assign(c->bits, c->bits + static_cast<size_t>(list.cx) * list.cy);
        image.transparent.assign(image.pixels.size(), false);
        for (size_t i = 0; i < image.pixels.size(); ++i) {
            // Read through read_bitmap, a 1 bit of a monochrome mask is white and marks a
            // transparent pixel; a 0 bit is black and opaque.
            bool clear = m ? (m->bits[i] & 0xFFFFFF) != 0
                           : key != CLR_NONE && (image.pixels[i] & 0xFFFFFF) == to_pixel(key);
            // In a list made without ILC_MASK no pixel is ever marked transparent, whatever the
            // mask or colour says.
            image.transparent[i] = list.masked() && clear;
        }
        out.push_back(std::move(image));
    }
    return out;
}

// Returns the index of the first new image: 3 images added to a list of 4 give 4. An empty vector,
// the sign of a failed cut, gives -1.
int append(List& list, std::vector<Image> images) {
    if (images.empty())
        return -1;
    int first = static_cast<int>(list.images.size());
    for (auto& i : images)
        list.images.push_back(std::move(i));
    return first;
}

void draw(const List& list, const Image& image, HDC hdc, int x, int y, int w, int h, UINT style,
          COLORREF background) {
    // Transparent pixels let the target show through only in a masked list, when the style asks
    // for it or there is no background to paint; ILD_IMAGE overrides both.
    bool use_mask = list.masked() && (style & ILD_TRANSPARENT || background == CLR_NONE) &&
                    !(style & ILD_IMAGE);
    Dib color(list.cx, list.cy), mask(list.cx, list.cy);
    if (!color.bitmap || !mask.bitmap)
        return;
    uint32_t blend = to_pixel(GetSysColor(COLOR_HIGHLIGHT));
    bool half = (style & ILD_BLEND50) != 0, quarter = (style & ILD_BLEND25) != 0;
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        uint32_t p = image.pixels[i] & 0xFFFFFF;
        if (half || quarter) {
            // Mixes each channel with the highlight colour. For a channel of 200 against 100,
            // ILD_BLEND50 gives (200 + 100) / 2 = 150 and ILD_BLEND25 gives (200 * 3 + 100) / 4 =
            // 175. If both are set, the half blend wins.
            int keep = half ? 1 : 3, total = half ? 2 : 4;
            uint32_t r =
                (((p >> 16) & 0xFF) * keep + ((blend >> 16) & 0xFF) * (total - keep)) / total;
            uint32_t g =
                (((p >> 8) & 0xFF) * keep + ((blend >> 8) & 0xFF) * (total - keep)) / total;
            uint32_t b = ((p & 0xFF) * keep + (blend & 0xFF) * (total - keep)) / total;
            p = (r << 16) | (g << 8) | b;
        }
        bool clear = image.transparent[i];
        // Comes after the blend, so the background shows in its own colour and is not tinted.
        if (clear && !use_mask && background != CLR_NONE)
            p = to_pixel(background);
        // Prepares the AND and OR copies below: a transparent pixel is white in the mask and black
        // in the colour bitmap, an opaque one is black in the mask and keeps its colour.
        color.bits[i] = use_mask && clear ? 0 : p;
        mask.bits[i] = use_mask && clear ? 0xFFFFFF : 0;
    }
    HDC mem = CreateCompatibleDC(hdc);
    if (style & ILD_MASK) {
        HGDIOBJ old = SelectObject(mem, mask.bitmap);
        BitBlt(hdc, x, y, w, h, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
    } else if (use_mask) {
        HGDIOBJ old = SelectObject(mem, mask.bitmap);
        // AND leaves the target alone under white and clears it to black under the opaque pixels;
        // the OR then fills in the colours. The order matters, and a transparent pixel that was
        // not black would be mixed into the target.
        BitBlt(hdc, x, y, w, h, mem, 0, 0, SRCAND);
        SelectObject(mem, color.bitmap);
        BitBlt(hdc, x, y, w, h, mem, 0, 0, SRCPAINT);
        // Puts the DC's first bitmap back, which frees both DIBs for deletion by their
        // destructors.
        SelectObject(mem, old);
    } else {
        HGDIOBJ old = SelectObject(mem, color.bitmap);
        BitBlt(hdc, x, y, w, h, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
    }
    DeleteDC(mem);
}

} // namespace
} // namespace handheld::controls

using namespace handheld::controls;

// Of the flags only ILC_MASK has an effect; the colour depth ones do not change the 32-bit
// storage.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
    if (cx <= 0 || cy <= 0 || initial < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* list = new List;
    list->cx = cx;
    list->cy = cy;
    list->flags = flags;
    list->grow = std::max(1, grow);
    // Only makes room: the new list still counts 0 images.
    list->images.reserve(static_cast<size_t>(initial));
    auto& r = registry();
    std::lock_guard<handheld::KernelMutex> guard(r.lock);
    r.live.insert(list);
    return reinterpret_cast<HIMAGELIST>(list);
}

BOOL ImageList_Destroy(HIMAGELIST handle) {
    List* list = find(handle);
    if (!list)
        return FALSE;
    {
        auto& r = registry();
        std::lock_guard<handheld::KernelMutex> guard(r.lock);
        // The handle leaves the registry before the memory goes, so a later call with it fails in
        // find.
        r.live.erase(list);
    }
    delete list;
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST handle) {
    List* list = find(handle);
    return list ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_SetImageCount(HIMAGELIST handle, UINT count) {
    List* list = find(handle);
    if (!list)
        return FALSE;
    // Added images are opaque black until they are replaced; a lower count drops images from the
    // end.
    Image blank;
    blank.pixels.assign(static_cast<size_t>(list->cx) * list->cy, 0);
    blank.transparent.assign(blank.pixels.size(), false);
    list->images.resize(count, blank);
    return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* cx, int* cy) {
    List* list = find(handle);
    if (!list || !cx || !cy)
        return FALSE;
    *cx = list->cx;
    *cy = list->cy;
    return TRUE;
}

int ImageList_Add(HIMAGELIST handle, HBITMAP image, HBITMAP mask) {
    List* list = find(handle);
    if (!list)
        return -1;
    // CLR_NONE as the key means that without a mask every pixel is opaque.
    return append(*list, cut_images(*list, image, mask, CLR_NONE, false));
}

int ImageList_AddMasked(HIMAGELIST handle, HBITMAP image, COLORREF mask_color) {
    List* list = find(handle);
    if (!list)
        return -1;
    return append(*list, cut_images(*list, image, nullptr, mask_color, false));
}

BOOL ImageList_Replace(HIMAGELIST handle, int index, HBITMAP image, HBITMAP mask) {
    List* list = find(handle);
    if (!list || index < 0 || index >= static_cast<int>(list->images.size()))
        return FALSE;
    auto images = cut_images(*list, image, mask, CLR_NONE, false);
    if (images.empty())
        return FALSE;
    // Only the first image of a strip is used here.
    list->images[static_cast<size_t>(index)] = std::move(images.front());
    return TRUE;
}

int ImageList_ReplaceIcon(HIMAGELIST handle, int index, HICON icon) {
    List* list = find(handle);
    if (!list || index < -1 || index >= static_cast<int>(list->images.size()))
        return -1;
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info))
        return -1;
    // The last argument scales the whole icon to the list's image size instead of cutting it up.
    auto images = cut_images(*list, info.hbmColor ? info.hbmColor : info.hbmMask, info.hbmMask,
                             CLR_NONE, true);
    // GetIconInfo hands out copies of the icon's bitmaps that the caller owns, so they are deleted
    // on success and failure alike.
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    if (images.empty())
        return -1;
    if (index == -1)
        return append(*list, std::move(images));
    list->images[static_cast<size_t>(index)] = std::move(images.front());
    return index;
}

BOOL ImageList_Remove(HIMAGELIST handle, int index) {
    List* list = find(handle);
    if (!list)
        return FALSE;
    if (index == -1) {
        list->images.clear();
        return TRUE;
    }
    if (index < 0 || index >= static_cast<int>(list->images.size()))
        return FALSE;
    // Every later image moves down by one, so indexes kept by the caller change.
    list->images.erase(list->images.begin() + index);
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST handle, COLORREF color) {
    List* list = find(handle);
    if (!list)
        return CLR_NONE;
    COLORREF old = list->background;
    list->background = color;
    return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST handle) {
    List* list = find(handle);
    return list ? list->background : CLR_NONE;
}

// The unnamed colour is ignored: the blend styles mix with the system highlight colour.
BOOL ImageList_DrawEx(HIMAGELIST handle, int index, HDC hdc, int x, int y, int dx, int dy,
                      COLORREF background, COLORREF, UINT style) {
    List* list = find(handle);
    if (!list || !hdc || index < 0 || index >= static_cast<int>(list->images.size()))
        return FALSE;
    // 0 or less means the full size, and larger values are cut to it: a dx of 40 on a 16-pixel
    // image draws 16. A smaller size clips at the right and bottom and does not scale.
    int w = dx > 0 ? std::min(dx, list->cx) : list->cx;
    int h = dy > 0 ? std::min(dy, list->cy) : list->cy;
    draw(*list, list->images[static_cast<size_t>(index)], hdc, x, y, w, h, style, background);
    return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST handle, int index, HDC hdc, int x, int y, UINT style) {
    List* list = find(handle);
    if (!list)
        return FALSE;
    // Sizes of 0 ask for the whole image, on the background set for the list.
    return ImageList_DrawEx(handle, index, hdc, x, y, 0, 0, list->background, CLR_NONE, style);
}

HICON ImageList_GetIcon(HIMAGELIST handle, int index, UINT) {
    List* list = find(handle);
    if (!list || index < 0 || index >= static_cast<int>(list->images.size()))
        return nullptr;
    const Image& image = list->images[static_cast<size_t>(index)];
    Dib color(list->cx, list->cy);
    HBITMAP mask = CreateBitmap(list->cx, list->cy, 1, 1, nullptr);
    if (!color.bitmap || !mask) {
        if (mask)
            DeleteObject(mask);
        return nullptr;
    }
    HDC mdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mdc, mask);
    for (int y = 0; y < list->cy; ++y)
        for (int x = 0; x < list->cx; ++x) {
            size_t i = static_cast<size_t>(y) * list->cx + x;
            // An icon is drawn by ANDing its mask and then XORing its colours, so transparent
            // pixels have to be black in colour and white in the mask.
            color.at(x, y) = image.transparent[i] ? 0 : image.pixels[i];
            SetPixel(mdc, x, y, image.transparent[i] ? RGB(255, 255, 255) : RGB(0, 0, 0));
        }
    SelectObject(mdc, old);
    DeleteDC(mdc);
    ICONINFO info{TRUE, 0, 0, mask, color.bitmap};
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so these are freed here and by the Dib destructor.
    DeleteObject(mask);
    return icon;
}
