// The screen: composed from the top-level windows' surfaces, and turned on demand.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/gdi/objects.h"
#include "platform/gdi/surface_dc.h"
#include "platform/user/internal.h"
#include "platform/user/stored_orientation.h"
#include "platform/user/window_manager.h"

namespace handheld::screen {
namespace {

using user::Lock;
using user::Region;
using user::Window;

// What the screen was last built from. On each call compose gathers the window layout's
// generation, each shown surface with its change count, and each overlay's picture and place; if
// all equal the last composition, nothing is painted. The pointers are only compared, never
// followed. An overlay counts as changed by a different picture or place, not by drawing into the
// same picture.
struct Composition {
    uint64_t layout = 0;
    std::vector<std::pair<const gdi::Surface*, uint64_t>> surfaces;
    std::vector<std::pair<const gdi::Surface*, std::pair<LONG, LONG>>> overlays;
    bool operator==(const Composition&) const = default;
};

// Atomic because set_overlay_source stores it and compose reads it before either takes a lock.
std::atomic<OverlaySource> overlay_source{nullptr};

Composition last_composition;
// Tells the first call from a later one: an empty screen could equal the default Composition and
// would then never be painted.
bool composed_once = false;

// `r` is in screen coordinates and `origin` is where the source's top left corner lies. With
// origin (10, 20), screen pixel (15, 22) comes from column 5 of row 2. Nothing is clipped here:
// `r` must lie inside both surfaces, and both must have 4 bytes per pixel.
void copy_rect(gdi::Surface& screen, const gdi::Surface& from, const RECT& r, POINT origin) {
    size_t bytes = static_cast<size_t>(r.right - r.left) * 4;
    for (int y = r.top; y < r.bottom; ++y) {
        const uint8_t* src = from.row(y - origin.y) + static_cast<size_t>(r.left - origin.x) * 4;
        std::memcpy(screen.row(y) + static_cast<size_t>(r.left) * 4, src, bytes);
    }
}

void fill_rect(gdi::Surface& screen, const RECT& r, uint32_t raw) {
    for (int y = r.top; y < r.bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(screen.row(y));
        std::fill(row + r.left, row + r.right, raw);
    }
}

// Where the window's surface lies on the screen.
POINT surface_at(const Window& w) {
    return POINT{w.rect.left + w.backed.left, w.rect.top + w.backed.top};
}

// What of the window's surface is seen on the screen below the windows above it (`covered`,
// which then takes in this window too).
Region seen_part(const Window& w, const RECT& bounds, Region& covered) {
    POINT o = surface_at(w);
    RECT in_surface{o.x, o.y, o.x + w.surface->width(), o.y + w.surface->height()};
    Region part = Region(in_surface).intersected(bounds);
    Region seen = Region::combine(part, covered, Region::Op::subtract);
    // Only after the subtraction, or the window would hide itself. Callers must go from the top
    // window down: if the top one spans columns 0 to 100 and the next 50 to 150, the second is
    // seen from 100 to 150.
    covered = Region::combine(covered, part, Region::Op::unite);
    return seen;
}

bool above_overlays(const Window& w) {
    return w.visible() && w.cls && w.cls->name == user::kMenuPopupClass;
}

// Popup menus open over the shell's bars: their windows are copied again over the overlays.
void paint_above_overlays(gdi::Surface& screen, const std::vector<Window*>& shown) {
    RECT bounds{0, 0, screen.width(), screen.height()};
    // Coverage is worked out afresh over all shown windows, not just the menus, so a menu partly
    // behind another window is copied only where it is seen.
    Region covered;
    for (Window* w : shown) {
        if (!w->surface)
            continue;
        Region seen = seen_part(*w, bounds, covered);
        if (above_overlays(*w)) {
            for (const RECT& piece : seen.rects())
                copy_rect(screen, *w->surface, piece, surface_at(*w));
        }
    }
}

} // namespace

bool above_overlays_at(POINT p) {
    auto& s = user::state();
    Lock lock(s.lock);
    for (const auto& w : user::desktop_locked()->children) {
        const RECT& r = w->rect;
        if (above_overlays(*w) && p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)
            return true;
    }
    return false;
}

Orientation orientation() {
    auto s = gdi::screen_surface();
    // The orientation is read from the present size; equal sides count as portrait.
    return s->width() > s->height() ? Orientation::landscape : Orientation::portrait;
}

void set_orientation(Orientation o) {
    int width = o == Orientation::landscape ? 320 : 240;
    int height = o == Orientation::landscape ? 240 : 320;
    auto screen = gdi::screen_surface();
    // Already that way round: nothing is stored and no message goes out.
    if (screen->width() == width && screen->height() == height)
        return;
    auto& s = user::state();
    {
        // Held until the screen, the desktop and the existing surfaces all have the new size,
        // since compose takes the same lock and must not see a half-turned screen.
        Lock lock(s.lock);
        gdi::set_screen_size(width, height);
        user::desktop_locked()->rect = RECT{0, 0, width, height};
        for (auto& top : user::desktop_locked()->children) {
            if (top->surface)
                user::surface_locked(*top);
        }
        user::mark_screen_dirty();
        user::note_activity_locked();
    }
    // The lock is released by now, so storing and posting do not hold up other threads.
    store_orientation(o);
    PostMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, SETTINGCHANGE_RESET, 0);
}

std::shared_ptr<gdi::Surface> surface() {
    return gdi::screen_surface();
}

void set_overlay_source(OverlaySource source) {
    overlay_source = source;
    user::wake_all_queues();
}

// The overlays' pictures over the composed windows, clipped to the screen.
void paint_overlays(gdi::Surface& screen, const std::vector<Overlay>& overlays) {
    for (const Overlay& o : overlays) {
        // copy_rect moves 4 bytes per pixel, so pictures of another depth are left out.
        if (!o.picture || o.picture->bits_per_pixel() != 32)
            continue;
        // A picture 20 wide at x = -5 is cut to screen columns 0 to 15, and copying starts at its
        // own column 5.
        RECT r{std::max<LONG>(0, o.at.x), std::max<LONG>(0, o.at.y),
               std::min<LONG>(screen.width(), o.at.x + o.picture->width()),
               std::min<LONG>(screen.height(), o.at.y + o.picture->height())};
        if (r.left < r.right && r.top < r.bottom)
            copy_rect(screen, *o.picture, r, o.at);
    }
}

bool compose(bool force) {
    OverlaySource source = overlay_source;
    // Called before the locks below are taken, so the source's code does not run while they are
    // held.
    std::vector<Overlay> overlays = source ? source() : std::vector<Overlay>{};
    auto& s = user::state();
    Lock lock(s.lock);
    // The window lock first, then the GDI lock; code that needs both must keep this order, or two
    // threads can block each other.
    gdi::GdiLock gdi_lock(gdi::gdi_mutex());
    auto screen = gdi::screen_surface();
    std::vector<Window*> shown; // top first
    auto& tops = user::desktop_locked()->children;
    // The children are kept bottom first, so they are walked backwards: seen_part needs the top
    // window first.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        if ((*it)->visible())
            shown.push_back(it->get());
    }
    Composition now;
    now.layout = user::screen_layout_generation();
    for (Window* w : shown) {
        auto surface = user::surface_locked(*w);
        now.surfaces.emplace_back(surface.get(), surface ? surface->changes() : 0);
    }
    for (const Overlay& o : overlays)
        now.overlays.emplace_back(o.picture.get(), std::make_pair(o.at.x, o.at.y));
    // False tells the caller that the screen is as it was.
    if (!force && composed_once && now == last_composition)
        return false;
    RECT bounds{0, 0, screen->width(), screen->height()};
    Region covered;
    for (Window* w : shown) {
        if (!w->surface)
            continue;
        Region seen = seen_part(*w, bounds, covered);
        for (const RECT& piece : seen.rects())
            copy_rect(*screen, *w->surface, piece, surface_at(*w));
    }
    uint32_t desktop = screen->raw_of_color(kDesktopColor);
    // `covered` now holds the visible windows' surfaces, so the desktop colour goes only where
    // none of them lies.
    Region bare = Region::combine(Region(bounds), covered, Region::Op::subtract);
    for (const RECT& piece : bare.rects())
        fill_rect(*screen, piece, desktop);
    paint_overlays(*screen, overlays);
    // Must come last: the overlays have just been painted over the windows, menus included.
    paint_above_overlays(*screen, shown);
    screen->note_change();
    last_composition = now;
    composed_once = true;
    return true;
}

} // namespace handheld::screen
