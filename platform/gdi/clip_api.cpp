// Region objects and the clip regions of device contexts.
#include <climits>

#include "platform/gdi/gdi.h"
#include "platform/gdi/raster.h"
#include "platform/kernel/last_error.h"

using namespace handheld::gdi;

namespace {

// Sets the last error itself, so callers just return their own failure value. The shared pointer
// keeps the region alive for the rest of the call.
std::shared_ptr<RegionObject> find_region(HRGN region) {
    auto r = find_as<RegionObject>(region);
    if (!r)
        SetLastError(ERROR_INVALID_HANDLE);
    return r;
}

// Swaps crossed edges so that left <= right and top <= bottom: (30, 5, 10, 20) becomes {10, 5, 30,
// 20}.
RECT normalized(int left, int top, int right, int bottom) {
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    return {left, top, right, bottom};
}

// Everything a context could draw on, in device coordinates.
constexpr RECT kEverything{INT_MIN / 4, INT_MIN / 4, INT_MAX / 4, INT_MAX / 4};

// Reports the effective clip, already cut to the surface and the visible area, not the region just
// set. A user region wholly outside the surface therefore gives the code of an empty region.
int clip_result(const DeviceContext& dc) {
    return dc.clip().complexity();
}

int change_clip(HDC hdc, int left, int top, int right, int bottom, Region::Op op) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc)
        return ERROR;
    RECT r = normalized(dc->dx(left), dc->dy(top), dc->dx(right), dc->dy(bottom));
    // With no clip region nothing is cut away, so the combination starts from kEverything;
    // starting from an empty region would leave nothing to draw on. The limits are a quarter of
    // the int range, which leaves headroom when clip() later shifts the region by the origin.
    Region current = dc->state.clip ? *dc->state.clip : Region(kEverything);
    dc->state.clip = Region::combine(current, Region(r), op);
    // clip() returns its cache while clip_valid_ is set, so the change has to be announced before
    // clip_result reads the clip.
    dc->clip_changed();
    return clip_result(*dc);
}

} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto r = std::make_shared<RegionObject>();
    r->region = Region(normalized(left, top, right, bottom));
    return static_cast<HRGN>(insert_object(std::move(r)));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

// dst must already be a region. It may be the same handle as a or b, because the result is
// assigned after combine has finished. On failure dst keeps its contents.
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
    GdiLock lock(gdi_mutex());
    auto d = find_region(dst);
    auto ra = find_region(a);
    if (!d || !ra)
        return ERROR;
    if (mode == RGN_COPY) {
        d->region = ra->region;
        return d->region.complexity();
    }
    // Looked up after the RGN_COPY branch, since a copy ignores b and may be given null for it.
    auto rb = find_region(b);
    if (!rb)
        return ERROR;
    Region::Op op;
    switch (mode) {
    case RGN_AND:
        op = Region::Op::intersect;
        break;
    case RGN_OR:
        op = Region::Op::unite;
        break;
    case RGN_XOR:
        op = Region::Op::exclusive_or;
        break;
    case RGN_DIFF:
        op = Region::Op::subtract;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    d->region = Region::combine(ra->region, rb->region, op);
    return d->region.complexity();
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    GdiLock lock(gdi_mutex());
    auto r = find_region(region);
    if (!r)
        return FALSE;
    r->region = Region(normalized(left, top, right, bottom));
    return TRUE;
}

int OffsetRgn(HRGN region, int dx, int dy) {
    GdiLock lock(gdi_mutex());
    auto r = find_region(region);
    if (!r)
        return ERROR;
    r->region.offset(dx, dy);
    return r->region.complexity();
}

int GetRgnBox(HRGN region, LPRECT rect) {
    GdiLock lock(gdi_mutex());
    auto r = find_region(region);
    if (!r || !rect)
        return ERROR;
    *rect = r->region.bounds();
    return r->region.complexity();
}

BOOL PtInRegion(HRGN region, int x, int y) {
    GdiLock lock(gdi_mutex());
    auto r = find_region(region);
    return r && r->region.contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
    GdiLock lock(gdi_mutex());
    auto r = find_region(region);
    if (!r || !rect)
        return FALSE;
    return r->region.intersects(normalized(rect->left, rect->top, rect->right, rect->bottom))
               ? TRUE
               : FALSE;
}

// An unknown handle gives ERROR, which is 0 and so reads as FALSE.
BOOL EqualRgn(HRGN a, HRGN b) {
    GdiLock lock(gdi_mutex());
    auto ra = find_region(a);
    auto rb = find_region(b);
    if (!ra || !rb)
        return ERROR;
    return ra->region == rb->region ? TRUE : FALSE;
}

BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    auto r = find_region(region);
    auto b = brush_from_handle(brush);
    if (!dc || !r)
        return FALSE;
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The pattern is built once and reused for each rectangle of the region. 0xF0 is the operation
    // byte of PATCOPY (0x00F00021), so the brush replaces what was there.
    Pattern p = Pattern::from_brush(*dc, b.get());
    for (RECT rc : r->region.rects())
        paint_rect(*dc, dc->to_surface(rc), p, 0xF0);
    note_drawn(*dc);
    return TRUE;
}

// A null region removes the user clip; an unknown handle fails and leaves the clip as it was. The
// region is taken in device coordinates without conversion, unlike the corners given to
// change_clip.
int SelectClipRgn(HDC hdc, HRGN region) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc)
        return ERROR;
    if (!region) {
        dc->state.clip.reset();
    } else {
        auto r = find_region(region);
        if (!r)
            return ERROR;
        dc->state.clip = r->region; // a copy: the region object stays the caller's
    }
    dc->clip_changed();
    return clip_result(*dc);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    return change_clip(hdc, left, top, right, bottom, Region::Op::intersect);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    return change_clip(hdc, left, top, right, bottom, Region::Op::subtract);
}

int GetClipBox(HDC hdc, LPRECT rect) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc || !rect)
        return ERROR;
    RECT b = dc->clip().bounds();
    // An empty clip keeps its bounds unshifted. Otherwise the offset is taken off: with ox 10 and
    // oy 20, {10, 20, 50, 60} becomes {0, 0, 40, 40}.
    if (!dc->clip().empty()) {
        // Back from surface to logical coordinates.
        int ox = dc->sx(0), oy = dc->sy(0);
        b = {b.left - ox, b.top - oy, b.right - ox, b.bottom - oy};
    }
    *rect = b;
    return clip_result(*dc);
}

// Returns 1 when the user clip was copied into region, 0 when none is set, leaving region
// untouched, and -1 on a bad handle. The copy lacks the origin shift and the cut to the surface
// that clip() applies.
int GetClipRgn(HDC hdc, HRGN region) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    auto r = find_region(region);
    if (!dc || !r)
        return -1;
    if (!dc->state.clip)
        return 0;
    r->region = *dc->state.clip;
    return 1;
}

BOOL PtVisible(HDC hdc, int x, int y) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc)
        return FALSE;
    // Tested against the effective clip, so a point off the surface is not visible even when no
    // clip region is set.
    return dc->clip().contains(dc->sx(x), dc->sy(y)) ? TRUE : FALSE;
}

BOOL RectVisible(HDC hdc, const RECT* rect) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc || !rect)
        return FALSE;
    RECT r = dc->to_surface(normalized(rect->left, rect->top, rect->right, rect->bottom));
    return dc->clip().intersects(r) ? TRUE : FALSE;
}
