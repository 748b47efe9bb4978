/*
 * Implements the Win32-style calls that create, select, query and delete drawing objects by
 * handle. A creation call fills a shared object and passes it to insert_object, which issues the
 * handle; later calls turn the handle back into the object with find_object and act on its type.
 * Selecting stores a shared reference in the device context's state and returns the handle it
 * displaced, so the caller can put it back. Calls that take several steps on shared state hold
 * gdi_mutex throughout; it is recursive, so they can call one another and the object table while
 * holding it.
 */
#include <algorithm>
#include <cstring>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/sys_colors.h"
#include "platform/kernel/last_error.h"

using namespace handheld::gdi;

namespace {

// Keeps the rule that a bitmap sits in at most one memory context at a time, tracked by
// selected_into. The default bitmap is exempt because many contexts may hold it at once, so its
// selected_into is never set here.
HGDIOBJ select_bitmap(DeviceContext& dc, const std::shared_ptr<BitmapObject>& bitmap) {
    if (!dc.memory) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool shareable = bitmap == default_bitmap();
    if (!shareable && bitmap->selected_into && bitmap->selected_into != &dc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto old = dc.state.bitmap;
    // The old bitmap is let go before the new one is marked. When a bitmap is selected again into
    // the same context, both are one object, and clearing the mark last would leave a selected
    // bitmap looking free.
    if (old && old->selected_into == &dc)
        old->selected_into = nullptr;
    dc.state.bitmap = bitmap;
    if (!shareable)
        bitmap->selected_into = &dc;
    dc.clip_changed();
    return old ? old->handle : nullptr;
}

// The cast checks nothing, so the caller must first match the object's type to T, as the switch in
// SelectObject does. If the old object was deleted while selected, its handle is still returned
// but no longer finds anything, and the object dies here when this slot was its last owner.
template <class T> HGDIOBJ replace(std::shared_ptr<T>& slot, const std::shared_ptr<GdiObject>& o) {
    auto old = slot;
    slot = std::static_pointer_cast<T>(o);
    return old ? old->handle : nullptr;
}

// A null buffer asks for the size needed. Otherwise the record is cut to the caller's size: 8
// bytes offered for a 16-byte record copy 8 and return 8, while a zero or negative size copies
// nothing and returns 0.
int copy_out(const void* record, int record_size, int size, LPVOID buffer) {
    if (!buffer)
        return record_size;
    int n = std::min(size, record_size);
    if (n <= 0)
        return 0;
    std::memcpy(buffer, record, static_cast<size_t>(n));
    return n;
}

BITMAP describe(const BitmapObject& b) {
    BITMAP bm{};
    const Surface& s = *b.surface;
    bm.bmType = 0;
    bm.bmWidth = s.width();
    bm.bmHeight = s.height();
    bm.bmWidthBytes = s.stride();
    bm.bmPlanes = 1;
    bm.bmBitsPixel = static_cast<WORD>(s.bits_per_pixel());
    // The pointer leads straight into the surface's memory, so it is good only as long as that
    // surface lives. Other bitmaps report null.
    bm.bmBits = b.dib_section ? const_cast<uint8_t*>(s.bits()) : nullptr;
    return bm;
}

int get_bitmap(const BitmapObject& b, int size, LPVOID buffer) {
    if (!b.surface)
        return 0;
    // A DIB section answers with the larger record when the buffer can hold it, or when only the
    // size is asked for. With a smaller buffer it falls through and answers like an ordinary
    // bitmap, with just the BITMAP part.
    if (b.dib_section && (size >= static_cast<int>(sizeof(DIBSECTION)) || !buffer)) {
        if (!buffer)
            return sizeof(DIBSECTION);
        DIBSECTION ds{};
        ds.dsBm = describe(b);
        ds.dsBmih = b.header;
        // At other depths the three masks stay zero from the initialiser.
        if (b.surface->bits_per_pixel() == 16 || b.surface->bits_per_pixel() == 32) {
            ds.dsBitfields[0] = b.surface->masks().red;
            ds.dsBitfields[1] = b.surface->masks().green;
            ds.dsBitfields[2] = b.surface->masks().blue;
        }
        return copy_out(&ds, sizeof ds, size, buffer);
    }
    // Unlike pens, brushes and fonts, a BITMAP is not cut short: a buffer that is too small is an
    // error.
    if (buffer && size < static_cast<int>(sizeof(BITMAP))) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    BITMAP bm = describe(b);
    return copy_out(&bm, sizeof bm, size, buffer);
}

HPEN make_pen(UINT style, int width, COLORREF color) {
    // Bits outside the style mask are dropped, and styles after PS_INSIDEFRAME are refused. A
    // negative width becomes 0, so a width of -3 is stored as 0.
    UINT kind = style & PS_STYLE_MASK;
    if (kind > PS_INSIDEFRAME) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto p = std::make_shared<PenObject>();
    p->pen = {kind, {std::max(width, 0), 0}, color};
    return static_cast<HPEN>(insert_object(std::move(p)));
}

} // namespace

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc)
        return nullptr;
    auto o = find_object(object);
    if (!o) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    switch (o->type()) {
    case OBJ_PEN:
        return replace(dc->state.pen, o);
    case OBJ_BRUSH:
        return replace(dc->state.brush, o);
    case OBJ_FONT:
        return replace(dc->state.font, o);
    case OBJ_BITMAP:
        return select_bitmap(*dc, std::static_pointer_cast<BitmapObject>(o));
    case OBJ_REGION:
        // Regions are not kept in the context as objects, so there is no old handle to return. The
        // caller gets SelectClipRgn's integer result in handle form and must not select or delete
        // it.
        return reinterpret_cast<HGDIOBJ>(
            static_cast<intptr_t>(SelectClipRgn(hdc, static_cast<HRGN>(object))));
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

BOOL DeleteObject(HGDIOBJ object) {
    GdiLock lock(gdi_mutex());
    auto o = find_object(object);
    // Device contexts share the handle table but are refused here, so this call cannot remove one.
    if (!o || o->type() == OBJ_DC || o->type() == OBJ_MEMDC) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Success is reported without erasing, so a program that deletes a stock object sees no error
    // and the shared handle goes on working for other users.
    if (o->stock)
        return TRUE;
    // A context that still holds the object keeps it alive until it lets go of it.
    erase_object(object);
    return TRUE;
}

int GetObjectW(HGDIOBJ object, int size, LPVOID buffer) {
    GdiLock lock(gdi_mutex());
    auto o = find_object(object);
    if (!o) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (o->type()) {
    case OBJ_PEN:
        return copy_out(&static_cast<PenObject&>(*o).pen, sizeof(LOGPEN), size, buffer);
    case OBJ_BRUSH: {
        auto& b = static_cast<BrushObject&>(*o);
        // The hatch field is 0 for pattern brushes too, because the brush keeps a pixel copy and
        // not the handle of its source bitmap.
        LOGBRUSH lb{b.style, b.color, 0};
        return copy_out(&lb, sizeof lb, size, buffer);
    }
    case OBJ_FONT:
        return copy_out(&static_cast<FontObject&>(*o).logfont, sizeof(LOGFONTW), size, buffer);
    case OBJ_BITMAP:
        return get_bitmap(static_cast<BitmapObject&>(*o), size, buffer);
    default:
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
}

DWORD GetObjectType(HGDIOBJ object) {
    // No lock is needed around both steps: find_object locks for itself, and the reference it
    // returns keeps the object alive while its type is read.
    auto o = find_object(object);
    if (!o) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return o->type();
}

HGDIOBJ GetStockObject(int index) {
    auto o = stock_object(index);
    return o ? o->handle : nullptr;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc)
        return nullptr;
    std::shared_ptr<GdiObject> o;
    switch (type) {
    case OBJ_PEN:
        o = dc->state.pen;
        break;
    case OBJ_BRUSH:
        o = dc->state.brush;
        break;
    case OBJ_FONT:
        o = dc->state.font;
        break;
    case OBJ_BITMAP:
        o = dc->state.bitmap;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return o ? o->handle : nullptr;
}

DWORD GetSysColor(int index) {
    return sys_color(index);
}

HBRUSH GetSysColorBrush(int index) {
    auto b = system_color_brush(index);
    return b ? static_cast<HBRUSH>(b->handle) : nullptr;
}

HPEN CreatePen(int style, int width, COLORREF color) {
    return make_pen(static_cast<UINT>(style), width, color);
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    if (!pen) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return make_pen(pen->lopnStyle, pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) {
    auto b = std::make_shared<BrushObject>();
    b->style = BS_SOLID;
    b->color = color;
    return static_cast<HBRUSH>(insert_object(std::move(b)));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    GdiLock lock(gdi_mutex());
    auto source = find_as<BitmapObject>(bitmap);
    if (!source || !source->surface) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const Surface& s = *source->surface;
    // The copy has the same depth, palette and masks as the source, so raw pixel values carry over
    // without colour conversion. The source can be deleted or redrawn afterwards without changing
    // the brush.
    Surface::Format f;
    f.width = s.width();
    f.height = s.height();
    f.bits_per_pixel = s.bits_per_pixel();
    f.palette = s.palette();
    f.masks = s.masks();
    auto copy = Surface::create(f);
    if (!copy) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::vector<uint32_t> row(static_cast<size_t>(s.width()));
    for (int y = 0; y < s.height(); ++y) {
        s.read_row(0, y, s.width(), row.data());
        copy->write_row(0, y, s.width(), row.data());
    }
    auto b = std::make_shared<BrushObject>();
    b->style = BS_PATTERN;
    b->pattern = std::move(copy);
    b->pattern_monochrome = source->monochrome;
    return static_cast<HBRUSH>(insert_object(std::move(b)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    switch (brush->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(brush->lbColor);
    case BS_NULL: {
        auto b = std::make_shared<BrushObject>();
        b->style = BS_NULL;
        return static_cast<HBRUSH>(insert_object(std::move(b)));
    }
    case BS_PATTERN:
        // For this style lbHatch carries a bitmap handle, not a hatch number.
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    default:
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
}
