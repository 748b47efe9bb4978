// Bitmaps and DIB sections, their colour tables and single pixels.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/gdi/raster.h"
#include "platform/kernel/last_error.h"

using namespace handheld::gdi;

namespace {

// Device bitmaps keep rows aligned to 2 bytes, as CreateBitmap's bits arrive.
int device_stride(int width, int bpp) {
    // Rounds the row's bits up to whole 16-bit words, then counts bytes: 3 pixels at 24 bits are
    // 72 bits, which take 5 words, so the stride is 10.
    return ((width * bpp + 15) / 16) * 2;
}

// Gives the starting colour table for an indexed depth. For 16, 24 and 32 bits no branch applies
// and the result is empty.
std::vector<RGBQUAD> default_palette(int bpp) {
    std::vector<RGBQUAD> p;
    if (bpp == 1) {
        p = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    } else if (bpp == 4) {
        static const BYTE vga[16][3] = {
            {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
            {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
            {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
            {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
        // The table rows are red, green, blue while RGBQUAD starts with blue, hence the reversed
        // indices.
        for (const auto& c : vga)
            p.push_back({c[2], c[1], c[0], 0});
    } else if (bpp == 8) {
        // A 6x6x6 colour cube fills entries 0 to 215. Red varies fastest, so a colour sits at 36b
        // + 6g + r: b=1, g=2, r=3 is entry 51, holding blue 51, green 102, red 153.
        for (int b = 0; b < 6; ++b)
            for (int g = 0; g < 6; ++g)
                for (int r = 0; r < 6; ++r)
                    p.push_back({static_cast<BYTE>(b * 51), static_cast<BYTE>(g * 51),
                                 static_cast<BYTE>(r * 51), 0});
        // Forty greys from 0 to 255 take the remaining entries 216 to 255, making 256 in all.
        // Dividing by 39 lets the last one reach 255 exactly; i=20 gives 130.
        for (int i = 0; i < 40; ++i) {
            auto v = static_cast<BYTE>(i * 255 / 39);
            p.push_back({v, v, v, 0});
        }
    }
    return p;
}

HBITMAP insert_bitmap(std::shared_ptr<BitmapObject> b) {
    return static_cast<HBITMAP>(insert_object(std::move(b)));
}

// Zero-sized requests share this one default bitmap instead of getting an object of their own.
HBITMAP empty_bitmap() {
    return static_cast<HBITMAP>(default_bitmap()->handle);
}

bool valid_depth(int bpp) {
    return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

// Common end of CreateBitmap and CreateCompatibleBitmap, which have already dealt with zero and
// negative sizes. The monochrome flag is passed apart from the depth because the blit code
// converts by the flag. A null result comes with the last error set.
HBITMAP device_bitmap(int width, int height, int bpp, std::vector<RGBQUAD> palette,
                      ColorMasks masks, bool monochrome) {
    Surface::Format f;
    f.width = width;
    f.height = height;
    f.bits_per_pixel = bpp;
    f.stride = device_stride(width, bpp);
    f.palette = std::move(palette);
    f.masks = masks;
    if (static_cast<long long>(width) * bpp > 0x7FFFFF00LL) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto surface = Surface::create(std::move(f));
    if (!surface) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto b = std::make_shared<BitmapObject>();
    b->surface = std::move(surface);
    b->monochrome = monochrome;
    return insert_bitmap(std::move(b));
}

// Finds a context fit for colour table calls: a memory context whose selected bitmap is a DIB
// section of at most 8 bits per pixel. The returned shared pointer keeps the context alive while
// the caller works on its bitmap.
std::shared_ptr<DeviceContext> dc_with_section(HDC hdc) {
    auto dc = find_dc(hdc);
    if (!dc)
        return nullptr;
    if (!dc->memory || !dc->state.bitmap || !dc->state.bitmap->dib_section ||
        dc->state.bitmap->surface->bits_per_pixel() > 8) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return dc;
}

} // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits) {
    GdiLock lock(gdi_mutex());
    // Capping both factors at 32 keeps their product within 1024 before it becomes an int.
    // Products that are no real depth, such as 3 planes of 1 bit, are left to valid_depth.
    if (width < 0 || height < 0 || planes == 0 || planes > 32 || bits_per_pixel > 32) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    int bpp = static_cast<int>(planes * bits_per_pixel);
    // This comes before the depth check, so a zero-sized request succeeds even with an unsupported
    // depth.
    if (width == 0 || height == 0)
        return empty_bitmap();
    if (!valid_depth(bpp)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HBITMAP h = device_bitmap(width, height, bpp, default_palette(bpp), {}, bpp == 1);
    // The caller's buffer must hold byte_size() bytes with rows padded to 2 bytes, since it is
    // copied as one block without looking at row ends.
    if (h && bits) {
        auto b = find_as<BitmapObject>(h);
        std::memcpy(b->surface->bits(), bits, b->surface->byte_size());
    }
    return h;
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc)
        return nullptr;
    if (width < 0 || height < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (width == 0 || height == 0)
        return empty_bitmap();
    // A memory context that still holds its empty bitmap makes monochrome bitmaps, as on the
    // handheld; otherwise the bitmap takes the format of what the context draws on.
    if (dc->memory && (!dc->state.bitmap || dc->state.bitmap == default_bitmap()))
        return device_bitmap(width, height, 1, default_palette(1), {}, true);
    // Depth, palette and masks come from the surface, but the monochrome flag comes from the
    // context. The palette is passed by value, so later changes to one bitmap's colours leave the
    // other alone.
    const Surface& s = *dc->surface();
    return device_bitmap(width, height, s.bits_per_pixel(), s.palette(), s.masks(),
                         dc->monochrome());
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD) {
    GdiLock lock(gdi_mutex());
    // Cleared before any check, so a failing call does not leave the caller with a stale pointer.
    if (bits)
        *bits = nullptr;
    if (hdc && !find_dc(hdc))
        return nullptr;
    // The size is tested before other header fields are read. Longer headers are accepted; the
    // usage test ensures that the colour table holds RGBQUADs and not palette indices.
    if (!info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || usage != DIB_RGB_COLORS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (section) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    const BITMAPINFOHEADER& h = info->bmiHeader;
    int bpp = h.biBitCount;
    bool bitfields = h.biCompression == BI_BITFIELDS;
    // INT32_MIN is refused because the negation below would overflow. A negative height is
    // otherwise valid and means rows run from the top: -240 becomes 240 with top_down set.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN || !valid_depth(bpp) ||
        h.biPlanes != 1 || (h.biCompression != BI_RGB && !bitfields) ||
        (bitfields && bpp != 16 && bpp != 32)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const auto* base = reinterpret_cast<const uint8_t*>(info);
    Surface::Format f;
    f.width = h.biWidth;
    f.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    f.bits_per_pixel = bpp;
    f.top_down = h.biHeight < 0;
    if (bitfields) {
        DWORD m[3];
        // The three masks start right after the basic 40-byte header, whether they follow it or
        // are fields of a longer header, so the offset does not use biSize.
        std::memcpy(m, base + sizeof(BITMAPINFOHEADER), sizeof m);
        f.masks = {m[0], m[1], m[2]};
    }
    if (bpp <= 8) {
        // A biClrUsed of 0 means a full table, and larger values are cut to what the depth can
        // index: at 4 bits, 0 and 20 both give 16, while 10 gives 10. The caller must supply that
        // many entries after the header.
        size_t count =
            h.biClrUsed ? std::min<size_t>(h.biClrUsed, size_t{1} << bpp) : size_t{1} << bpp;
        const auto* colors = reinterpret_cast<const RGBQUAD*>(base + h.biSize);
        f.palette.assign(colors, colors + count);
    }
    if (static_cast<long long>(f.width) * bpp > 0x7FFFFF00LL) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto surface = Surface::create(std::move(f));
    if (!surface) {
        SetLastError(bitfields ? ERROR_INVALID_PARAMETER : ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto b = std::make_shared<BitmapObject>();
    b->dib_section = true;
    // The stored header keeps the caller's signed height, but its size, image size and colour
    // count are rewritten to match the surface really made. These reads must come before the
    // surface is moved into the object.
    b->header = h;
    b->header.biSize = sizeof(BITMAPINFOHEADER);
    b->header.biSizeImage = static_cast<DWORD>(surface->byte_size());
    if (bpp <= 8)
        b->header.biClrUsed = static_cast<DWORD>(surface->palette().size());
    b->surface = std::move(surface);
    if (bits)
        *bits = b->surface->bits();
    return insert_bitmap(std::move(b));
}

UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors) {
    GdiLock lock(gdi_mutex());
    auto dc = dc_with_section(hdc);
    // A start of 256 still passes here, and the count is cut to 256 below, so a huge unsigned
    // count cannot turn negative as an int.
    if (!dc || !colors || start > 256)
        return 0;
    return static_cast<UINT>(dc->state.bitmap->surface->set_palette_entries(
        static_cast<int>(start), colors, static_cast<int>(std::min<UINT>(count, 256))));
}

UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors) {
    GdiLock lock(gdi_mutex());
    auto dc = dc_with_section(hdc);
    if (!dc || !colors)
        return 0;
    const auto& p = dc->state.bitmap->surface->palette();
    // Must precede the subtraction, which would wrap for a start past the end. With 16 entries,
    // start 10 and count 20, n becomes 6.
    if (start >= p.size())
        return 0;
    UINT n = std::min<UINT>(count, static_cast<UINT>(p.size()) - start);
    std::copy(p.begin() + start, p.begin() + start + n, colors);
    return n;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc)
        return CLR_INVALID;
    int px = dc->sx(x), py = dc->sy(y);
    if (!dc->clip().contains(px, py))
        return CLR_INVALID;
    // The clip test above guards this write. The return value is read back from the surface, so it
    // shows the colour as stored, which may differ from the one asked for at low depths.
    Surface& s = *dc->surface();
    s.set_raw(px, py, raw_color(*dc, color));
    note_drawn(*dc);
    return s.color_at(px, py);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc)
        return CLR_INVALID;
    // Logical coordinates are turned into surface ones before the clip test, so a point outside
    // the clip gives CLR_INVALID even when the surface has a pixel there.
    int px = dc->sx(x), py = dc->sy(y);
    if (!dc->clip().contains(px, py))
        return CLR_INVALID;
    return dc->surface()->color_at(px, py);
}
