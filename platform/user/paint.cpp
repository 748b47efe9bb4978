// Invalid regions, paint and window device contexts. Every top-level window draws into a
// surface of its own; a window's context is clipped to what of it is seen there (children
// where WS_CLIPCHILDREN asks, and whatever lies above it), and the screen is composed from the
// surfaces (screen.cpp).
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/surface_dc.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/threads.h"
#include "platform/user/internal.h"
#include "platform/user/window_manager.h"

namespace handheld::user {
namespace {

// Stands for "no limit" where a caller names no area. The bounds are 1048576 either way, far
// beyond a window's size yet far enough from the ends of int that moving the rectangle by a window
// offset does not overflow.
constexpr RECT kEverything{-(1 << 20), -(1 << 20), 1 << 20, 1 << 20};

// Copies the region while the GDI mutex is held, so the caller works on a snapshot after the mutex
// is released. Gives nullopt when the handle is not a region.
std::optional<Region> region_of(HRGN hrgn) {
    gdi::GdiLock lock(gdi::gdi_mutex());
    auto r = gdi::find_as<gdi::RegionObject>(hrgn);
    if (!r)
        return std::nullopt;
    return r->region;
}

// Expects the caller to hold the window lock. Builds a context whose origin is the corner of the
// window or of its client area within the top-level window's surface, and records it in the shared
// list that EndPaint and ReleaseDC search. Returns null when there is no top-level window or no
// surface.
HDC window_dc_locked(Window& w, bool whole_window, std::optional<Region> paint) {
    Window* top = top_level_of(&w);
    if (!top)
        return nullptr;
    auto surface = surface_locked(*top);
    if (!surface)
        return nullptr;
    RECT area = whole_window ? window_rect_in_surface(w) : client_rect_in_surface(w);
    Region visible = visible_region(w, !whole_window);
    if (paint) {
        // The paint region arrives in client coordinates while the visible region is in surface
        // coordinates. With the client area at (4, 24), an update of {10, 10, 50, 30} becomes {14,
        // 34, 54, 54} before the two are intersected.
        Region p = *paint;
        p.offset(area.left, area.top);
        visible = Region::combine(visible, p, Region::Op::intersect);
    }
    HDC hdc = gdi::create_surface_dc(surface, POINT{area.left, area.top}, visible);
    if (hdc)
        state().dcs.push_back(WindowDc{hdc, w.handle, whole_window, std::move(paint)});
    return hdc;
}

// Drops the record only; deleting the context is left to the caller. False means the handle was
// not in the list, which ReleaseDC uses to refuse contexts that it did not hand out.
bool forget_dc_locked(HDC hdc) {
    auto& dcs = state().dcs;
    auto it = std::find_if(dcs.begin(), dcs.end(), [&](const WindowDc& d) { return d.hdc == hdc; });
    if (it == dcs.end())
        return false;
    dcs.erase(it);
    return true;
}

Region whole_client(const Window& w) {
    SIZE size = client_size(w);
    return Region(RECT{0, 0, size.cx, size.cy});
}

} // namespace

// Paints synchronously in two passes: collect the handles under the lock, then send WM_PAINT to
// each without it. Handles are kept instead of pointers because a paint handler may destroy
// windows later in the list, so each one is looked up again before use.
void update_now(HWND hwnd, bool all_children) {
    std::vector<HWND> order;
    {
        auto& s = state();
        Lock lock(s.lock);
        Window* w = find_locked(hwnd);
        if (!w)
            return;
        if (all_children)
            for_each_window_locked(*w, [&](Window& c) { order.push_back(c.handle); });
        else
            order.push_back(hwnd);
    }
    for (HWND h : order) {
        uint64_t validations;
        {
            auto& s = state();
            Lock lock(s.lock);
            Window* w = find_locked(h);
            // Skips windows that are hidden themselves or through a parent, and those with no
            // region, frame or internal paint pending.
            if (!w || !visible_chain(*w) ||
                (w->update.empty() && !w->frame_dirty && !w->internal_paint))
                continue;
            validations = w->validations;
        }
        note_window_step(h, WindowStep::painted);
        call_window(h, WM_PAINT, 0, 0);
        auto& s = state();
        Lock lock(s.lock);
        Window* w = find_locked(h);
        // BeginPaint raises the counter. If it was 7 before the message and is still 7, the
        // handler never claimed the update, so the pending state is dropped here. If it is now 8,
        // whatever is pending was added since and must stay.
        if (w && w->validations == validations) {
            w->update = Region();
            w->erase = false;
            w->frame_dirty = false;
            w->internal_paint = false;
        }
    }
}

} // namespace handheld::user

using namespace handheld;
using namespace handheld::user;

// Works in three steps: have the frame painted, claim the update region, then have the background
// erased. The lock is released around both messages because their handlers may call back into
// these functions.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
    auto& s = state();
    bool frame = false;
    {
        Lock lock(s.lock);
        Window* w = find_or_fail_locked(hwnd);
        if (!w || !ps)
            return nullptr;
        frame = w->frame_dirty;
        // Cleared before WM_NCPAINT goes out, so a frame marked dirty again by the handler keeps
        // its mark.
        w->frame_dirty = false;
    }
    if (frame)
        call_window(hwnd, WM_NCPAINT, 1, 0);
    HDC hdc;
    bool erase;
    {
        Lock lock(s.lock);
        // The WM_NCPAINT handler may have destroyed the window, so the earlier pointer cannot be
        // reused.
        Window* w = find_or_fail_locked(hwnd);
        if (!w)
            return nullptr;
        // Limits the update to the client area: in a 240 by 100 client, {200, 80, 300, 120}
        // shrinks to {200, 80, 240, 100}.
        Region area = Region::combine(w->update, whole_client(*w), Region::Op::intersect);
        erase = w->erase;
        // The update is claimed before any drawing starts. Areas invalidated while the handler
        // paints therefore collect in a fresh region and lead to another paint.
        w->update = Region();
        w->erase = false;
        w->internal_paint = false;
        // Tells update_now that this paint was taken up, so it does not clear newer invalidations.
        ++w->validations;
        hdc = window_dc_locked(*w, false, area);
        *ps = PAINTSTRUCT{};
        ps->hdc = hdc;
        ps->rcPaint = area.bounds();
    }
    ps->fErase = FALSE;
    // A nonzero answer means that the handler erased the background. On zero, fErase is TRUE and
    // the painter has to do it.
    if (erase && hdc)
        ps->fErase =
            call_window(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
    return hdc;
}

// The context alone identifies the paint session; the window argument is ignored. The record is
// removed under the lock and the context deleted after it is released.
BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
    if (!ps || !ps->hdc)
        return FALSE;
    auto& s = state();
    {
        Lock lock(s.lock);
        forget_dc_locked(ps->hdc);
    }
    DeleteDC(ps->hdc);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    auto& s = state();
    Lock lock(s.lock);
    // Without a window, the context covers the screen surface from (0, 0) and is recorded with a
    // null owner, so ReleaseDC accepts it too.
    if (!hwnd) {
        HDC hdc = gdi::create_surface_dc(gdi::screen_surface(), POINT{0, 0});
        if (hdc)
            s.dcs.push_back(WindowDc{hdc, nullptr, true, std::nullopt});
        return hdc;
    }
    Window* w = find_or_fail_locked(hwnd);
    return w ? window_dc_locked(*w, false, std::nullopt) : nullptr;
}

HDC GetWindowDC(HWND hwnd) {
    if (!hwnd)
        return GetDC(nullptr);
    auto& s = state();
    Lock lock(s.lock);
    Window* w = find_or_fail_locked(hwnd);
    return w ? window_dc_locked(*w, true, std::nullopt) : nullptr;
}

// Returns 0 for a context not in the list and leaves it alone, so a second release of the same
// handle also gives 0.
int ReleaseDC(HWND, HDC hdc) {
    auto& s = state();
    {
        Lock lock(s.lock);
        if (!forget_dc_locked(hdc))
            return 0;
    }
    DeleteDC(hdc);
    return 1;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    auto& s = state();
    Lock lock(s.lock);
    // Without a window, every top-level window is invalidated in full and the rectangle is not
    // looked at.
    if (!hwnd) {
        for (auto& top : desktop_locked()->children)
            invalidate_locked(*top, Region(kEverything), erase != FALSE, true);
        return TRUE;
    }
    Window* w = find_or_fail_locked(hwnd);
    if (!w)
        return FALSE;
    invalidate_locked(*w, rect ? Region(*rect) : whole_client(*w), erase != FALSE, false);
    return TRUE;
}

// The region is copied before the window lock is taken. A null region means the whole client area.
BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
    if (!region)
        return InvalidateRect(hwnd, nullptr, erase);
    auto r = region_of(region);
    if (!r)
        return FALSE;
    auto& s = state();
    Lock lock(s.lock);
    Window* w = find_or_fail_locked(hwnd);
    if (!w)
        return FALSE;
    invalidate_locked(*w, *r, erase != FALSE, false);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    auto& s = state();
    Lock lock(s.lock);
    Window* w = find_or_fail_locked(hwnd);
    if (!w)
        return FALSE;
    validate_locked(*w, rect ? Region(*rect) : Region(kEverything), false);
    return TRUE;
}

BOOL ValidateRgn(HWND hwnd, HRGN region) {
    if (!region)
        return ValidateRect(hwnd, nullptr);
    auto r = region_of(region);
    if (!r)
        return FALSE;
    auto& s = state();
    Lock lock(s.lock);
    Window* w = find_or_fail_locked(hwnd);
    if (!w)
        return FALSE;
    validate_locked(*w, *r, false);
    return TRUE;
}

// Reports the bounds of the pending region without claiming it, so a later BeginPaint still
// receives the same update.
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
    auto& s = state();
    Lock lock(s.lock);
    Window* w = find_or_fail_locked(hwnd);
    if (!w)
        return FALSE;
    if (rect)
        *rect = w->update.bounds();
    return w->update.empty() ? FALSE : TRUE;
}

// Copies the update under the window lock, releases it, and then writes the copy into the caller's
// region under the GDI mutex; the two locks are not held together here.
int GetUpdateRgn(HWND hwnd, HRGN region, BOOL) {
    Region update;
    {
        auto& s = state();
        Lock lock(s.lock);
        Window* w = find_or_fail_locked(hwnd);
        if (!w)
            return ERROR;
        update = w->update;
    }
    gdi::GdiLock lock(gdi::gdi_mutex());
    auto r = gdi::find_as<gdi::RegionObject>(region);
    if (!r)
        return ERROR;
    r->region = update;
    return update.complexity();
}

BOOL UpdateWindow(HWND hwnd) {
    if (!IsWindow(hwnd))
        return FALSE;
    update_now(hwnd, true);
    return TRUE;
}

// Marks the target windows under the lock and paints them, if asked, after releasing it. Without a
// window, the targets are all top-level windows.
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
    std::vector<HWND> targets;
    {
        auto& s = state();
        Lock lock(s.lock);
        std::vector<Window*> windows;
        if (!hwnd) {
            for (auto& top : desktop_locked()->children)
                windows.push_back(top.get());
        } else {
            Window* w = find_or_fail_locked(hwnd);
            if (!w)
                return FALSE;
            windows.push_back(w);
        }
        std::optional<Region> area;
        if (region) {
            lock.unlock();
            area = region_of(region);
            lock.lock();
            if (!area)
                return FALSE;
        } else if (rect) {
            area = Region(*rect);
        }
        for (Window* w : windows) {
            if (!find_locked(w->handle))
                continue;
            Region a = area ? *area : Region(kEverything);
            bool all = (flags & RDW_ALLCHILDREN) != 0;
            if (flags & RDW_INVALIDATE) {
                // Adds the area to this window alone, clipped to its client area, then wakes the
                // queue of the thread that owns it, if that thread has one.
                if (flags & RDW_NOCHILDREN) {
                    SIZE size = client_size(*w);
                    Region part = a.intersected(RECT{0, 0, size.cx, size.cy});
                    w->update = Region::combine(w->update, part, Region::Op::unite);
                    w->erase = w->erase || (flags & RDW_ERASE);
                    if (auto q = s.queues.find(w->thread); q != s.queues.end())
                        wake_locked(*q->second);
                } else {
                    invalidate_locked(*w, a, (flags & RDW_ERASE) != 0, all);
                }
                if (flags & RDW_FRAME)
                    w->frame_dirty = true;
            }
            if (flags & RDW_INTERNALPAINT)
                w->internal_paint = true;
            // Runs after the invalidation, so when both flags are given the area ends up
            // validated. In the same way, RDW_NOINTERNALPAINT wins over RDW_INTERNALPAINT.
            if (flags & RDW_VALIDATE)
                validate_locked(*w, a, all);
            if (flags & RDW_NOINTERNALPAINT)
                w->internal_paint = false;
            targets.push_back(w->handle);
        }
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        for (HWND h : targets)
            update_now(h, !(flags & RDW_NOCHILDREN));
    }
    return TRUE;
}
