// Rectangle fills and frames: FillRect, FrameRect, InvertRect, DrawEdge and DrawFocusRect.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/sys_colors.h"
#include "platform/kernel/last_error.h"

using namespace handheld::gdi;

namespace {

constexpr uint8_t kPatCopy = 0xF0;
// A code holds the result bit for each combination of pattern, source and destination. 0x55 is the
// complement of the destination's 0xAA, so the pattern has no effect on an inversion.
constexpr uint8_t kDstInvert = 0x55;

struct Target {
    std::shared_ptr<DeviceContext> dc;
    Pattern pattern;
};

// Looks up the context and the brush; false (with the last error) when either is invalid.
bool prepare(HDC hdc, HBRUSH brush, Target& t) {
    t.dc = find_dc(hdc);
    if (!t.dc)
        return false;
    // The context is looked up first, so with two bad handles the failure comes from find_dc. When
    // the brush fails, t.dc is already set but t.pattern is not, so t must not be used after
    // false.
    auto b = brush_from_handle(brush);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    t.pattern = Pattern::from_brush(*t.dc, b.get());
    return true;
}

// Takes surface coordinates. Empty or inverted rectangles paint nothing, and the callers still
// report success for them.
void fill_surface_rect(const DeviceContext& dc, const RECT& r, const Pattern& p, uint8_t code) {
    if (r.left < r.right && r.top < r.bottom)
        paint_rect(dc, r, p, code);
}

// One-pixel sides of a surface rectangle, each painted once.
void frame(const DeviceContext& dc, const RECT& r, const Pattern& top_left,
           const Pattern& bottom_right, UINT sides) {
    if (r.left >= r.right || r.top >= r.bottom)
        return;
    // Later sides overwrite shared corners, so with all four sides the top-right and bottom-left
    // pixels take the bottom_right pattern. For {0, 0, 10, 5} the sides are row 0, column 0, row 4
    // and column 9.
    if (sides & BF_TOP)
        fill_surface_rect(dc, {r.left, r.top, r.right, r.top + 1}, top_left, kPatCopy);
    if (sides & BF_LEFT)
        fill_surface_rect(dc, {r.left, r.top, r.left + 1, r.bottom}, top_left, kPatCopy);
    if (sides & BF_BOTTOM)
        fill_surface_rect(dc, {r.left, r.bottom - 1, r.right, r.bottom}, bottom_right, kPatCopy);
    if (sides & BF_RIGHT)
        fill_surface_rect(dc, {r.right - 1, r.top, r.right, r.bottom}, bottom_right, kPatCopy);
}

Pattern sys_pattern(const DeviceContext& dc, int index) {
    return Pattern::solid(raw_color(dc, sys_color(index)));
}

} // namespace

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    GdiLock lock(gdi_mutex());
    Target t;
    if (!prepare(hdc, brush, t))
        return FALSE;
    // Checked after prepare, so an invalid handle is reported ahead of a null rectangle.
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    fill_surface_rect(*t.dc, t.dc->to_surface(*rect), t.pattern, kPatCopy);
    note_drawn(*t.dc);
    return TRUE;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    GdiLock lock(gdi_mutex());
    Target t;
    if (!prepare(hdc, brush, t))
        return FALSE;
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    frame(*t.dc, t.dc->to_surface(*rect), t.pattern, t.pattern, BF_RECT);
    note_drawn(*t.dc);
    return TRUE;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc)
        return FALSE;
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    fill_surface_rect(*dc, dc->to_surface(*rect), Pattern::solid(0), kDstInvert);
    note_drawn(*dc);
    return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc)
        return FALSE;
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Every other pixel of the frame is inverted, so drawing it twice removes it.
    RECT r = dc->to_surface(*rect);
    if (r.left >= r.right || r.top >= r.bottom)
        return TRUE;
    Pattern none = Pattern::solid(0);
    // The parity counts from the rectangle's own corner, so the dots do not depend on where it
    // lies: a top row 5 pixels wide inverts offsets 0, 2 and 4.
    auto dot = [&](int x, int y) {
        if (((x - r.left) + (y - r.top)) % 2 == 0)
            paint_span(*dc, y, x, x + 1, none, kDstInvert);
    };
    // The rows take the corners and the columns below leave them out, and the tests for one-pixel
    // sizes drop the second side. A pixel visited twice would be inverted back.
    for (int x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        if (r.bottom - 1 > r.top)
            dot(x, r.bottom - 1);
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        if (r.right - 1 > r.left)
            dot(r.right - 1, y);
    }
    note_drawn(*dc);
    return TRUE;
}

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc)
        return FALSE;
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    RECT r = dc->to_surface(*rect);
    // The distance from logical to surface coordinates, kept so that BF_ADJUST can convert the
    // shrunken rectangle back.
    int ox = r.left - rect->left, oy = r.top - rect->top;
    // Outer ring first, then the inner one, each with its top-left and bottom-right colours.
    struct Ring {
        UINT raised, sunken;
        int raised_tl, raised_br, sunken_tl, sunken_br;
    };
    const Ring rings[2] = {
        {BDR_RAISEDOUTER, BDR_SUNKENOUTER, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNSHADOW,
         COLOR_BTNHIGHLIGHT},
        {BDR_RAISEDINNER, BDR_SUNKENINNER, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_3DDKSHADOW,
         COLOR_3DLIGHT},
    };
    for (int i = 0; i < 2; ++i) {
        const Ring& ring = rings[i];
        // A skipped ring leaves r alone, so an edge with just inner flags is drawn on the
        // rectangle's outermost pixels.
        if (!(edge & (ring.raised | ring.sunken)))
            continue;
        int tl, br;
        // BF_MONO wins over BF_FLAT, and raised wins over sunken when a ring has both bits.
        if (flags & BF_MONO) {
            tl = br = i == 0 ? COLOR_WINDOWFRAME : COLOR_WINDOW;
        } else if (flags & BF_FLAT) {
            tl = br = i == 0 ? COLOR_BTNSHADOW : COLOR_BTNFACE;
        } else if (edge & ring.raised) {
            tl = ring.raised_tl;
            br = ring.raised_br;
        } else {
            tl = ring.sunken_tl;
            br = ring.sunken_br;
        }
        frame(*dc, r, sys_pattern(*dc, tl), sys_pattern(*dc, br), flags & BF_RECT);
        // Just the sides that were drawn move inward. Two rings with BF_RECT turn {0, 0, 20, 10}
        // into {2, 2, 18, 8}, which is what BF_MIDDLE fills and BF_ADJUST hands back.
        if (flags & BF_LEFT)
            ++r.left;
        if (flags & BF_TOP)
            ++r.top;
        if (flags & BF_RIGHT)
            --r.right;
        if (flags & BF_BOTTOM)
            --r.bottom;
    }
    if (flags & BF_MIDDLE)
        fill_surface_rect(
            *dc, r, sys_pattern(*dc, (flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE), kPatCopy);
    if (flags & BF_ADJUST)
        *rect = {r.left - ox, r.top - oy, r.right - ox, r.bottom - oy};
    note_drawn(*dc);
    return TRUE;
}
