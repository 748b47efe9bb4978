/*
 * Keeps the tree of windows and the per-thread message queues, and works out from them where each
 * window lies, what of it shows and what must be painted. Except for retire_queue, which takes the
 * lock itself, the functions working on the shared State expect the caller to hold its lock.
 * Positions go from parent-relative rectangles to screen coordinates and on to the surface of the
 * top-level window, where visible_region clips them. Device contexts take their drawing area from
 * that, and expose_locked turns uncovered areas into update regions, whose owning threads are
 * woken to paint. When a thread ends, its queue, windows and hot keys go with it.
 */
#include "platform/user/window_state.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/threads.h"

namespace handheld::user {
namespace {

std::atomic<uint64_t> layout_generation{1};

RECT offset_rect(RECT r, int dx, int dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// Ends the queue of a thread that has gone: senders waiting for it get 0, its windows vanish.
void retire_queue(DWORD thread);

// Its destructor runs as the thread ends and retires the thread's queue. Zero means the thread
// never asked for its own queue; current_queue_locked fills in the id.
struct QueueOwner {
    DWORD thread = 0;
    ~QueueOwner() {
        if (thread)
            retire_queue(thread);
    }
};
thread_local QueueOwner queue_owner;

// A thread that never looked at its queue owns none above, yet a post may have made it one: the
// kernel says when any thread ends, so that such a queue goes too.
[[maybe_unused]] const bool queues_end_with_threads =
    (threads::set_end_handler(retire_queue), true);

} // namespace

State& state() {
    static State* s = [] {
        // Never deleted, so that destructors running late, such as QueueOwner's, still find the
        // state.
        auto* st = new State;
        auto desktop = std::make_shared<Window>();
        // The desktop takes the first handle, and the counter moves on by 4 so that no later
        // window gets the same one.
        desktop->handle = reinterpret_cast<HWND>(st->next_handle);
        st->next_handle += 4;
        desktop->style = WS_VISIBLE | WS_CLIPCHILDREN;
        desktop->rect = RECT{0, 0, 240, 320};
        st->windows[desktop->handle] = desktop;
        st->desktop = desktop;
        return st;
    }();
    return *s;
}

// The plain pointer is good only while the lock is held and the window stays in the map. After
// releasing the lock, look the handle up again.
Window* find_locked(HWND hwnd) {
    auto& s = state();
    auto it = s.windows.find(hwnd);
    return it == s.windows.end() ? nullptr : it->second.get();
}

// For callers that must keep the window alive while it is unlinked or removed from the map.
std::shared_ptr<Window> find_shared_locked(HWND hwnd) {
    auto& s = state();
    auto it = s.windows.find(hwnd);
    return it == s.windows.end() ? nullptr : it->second;
}

// For calls made by the program, which expect the last error to be set; internal lookups that may
// miss use find_locked.
Window* find_or_fail_locked(HWND hwnd) {
    Window* w = find_locked(hwnd);
    if (!w)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

Window* desktop_locked() {
    return state().desktop.get();
}

bool is_top_level(const Window& w) {
    return w.parent == desktop_locked();
}

// Gives null for null, for the desktop itself and for a window whose chain of parents no longer
// reaches the desktop.
Window* top_level_of(Window* w) {
    Window* desktop = desktop_locked();
    if (!w || w == desktop)
        return nullptr;
    while (w->parent && w->parent != desktop)
        w = w->parent;
    return w->parent == desktop ? w : nullptr;
}

bool visible_chain(const Window& w) {
    const Window* desktop = desktop_locked();
    for (const Window* c = &w; c && c != desktop; c = c->parent) {
        if (!c->visible())
            return false;
        if (!c->parent)
            return false; // unlinked (being destroyed)
    }
    return true;
}

// Unlike visible_chain, this does not refuse an unlinked window: the walk just ends where the
// parents end.
bool enabled_chain(const Window& w) {
    const Window* desktop = desktop_locked();
    for (const Window* c = &w; c && c != desktop; c = c->parent) {
        if (!c->enabled())
            return false;
    }
    return true;
}

// A window does not count as its own descendant, so callers that mean "this window or one inside
// it" compare for equality as well.
bool is_descendant(const Window* ancestor, const Window* w) {
    for (const Window* c = w ? w->parent : nullptr; c; c = c->parent) {
        if (c == ancestor)
            return true;
    }
    return false;
}

// The result holds thicknesses of the four edges, not a rectangle. A window with caption and
// vertical scroll bar gets left 1, top 1 + kCaptionHeight, right 1 + kScrollBarSize and bottom 1.
RECT frame_insets(const Window& w) {
    RECT in{0, 0, 0, 0};
    if (&w == desktop_locked())
        return in;
    if (w.style & (WS_BORDER | WS_DLGFRAME)) {
        in = RECT{1, 1, 1, 1};
    }
    // WS_CAPTION is made of the WS_BORDER and WS_DLGFRAME bits, so both must be set; a plain
    // border alone gives no caption.
    if ((w.style & WS_CAPTION) == WS_CAPTION)
        in.top += kCaptionHeight;
    if (w.style & WS_VSCROLL)
        in.right += kScrollBarSize;
    if (w.style & WS_HSCROLL)
        in.bottom += kScrollBarSize;
    return in;
}

// Calls itself by way of client_rect_screen, one level up each time, until it meets a top-level
// window. A child at 5,5 in a top-level window at 10,20 with a border of 1 lies at 16,26 on the
// screen.
RECT screen_rect(const Window& w) {
    if (!w.parent || w.parent == desktop_locked())
        return w.rect;
    RECT pc = client_rect_screen(*w.parent);
    return offset_rect(w.rect, pc.left, pc.top);
}

RECT client_rect_screen(const Window& w) {
    RECT r = screen_rect(w);
    RECT in = frame_insets(w);
    RECT c{r.left + in.left, r.top + in.top, r.right - in.right, r.bottom - in.bottom};
    // A window smaller than its own frame gets an empty client area instead of a negative size.
    if (c.right < c.left)
        c.right = c.left;
    if (c.bottom < c.top)
        c.bottom = c.top;
    return c;
}

SIZE client_size(const Window& w) {
    RECT c = client_rect_screen(w);
    return SIZE{c.right - c.left, c.bottom - c.top};
}

// The screen point that pixel 0,0 of the surface stands for. `backed` is the part of the window
// the surface holds: for a window at x = -100 backed from 100 on, the origin is x = 0.
static POINT surface_origin(const Window& w) {
    const Window* top = top_level_of(const_cast<Window*>(&w));
    if (!top)
        return POINT{0, 0};
    return POINT{top->rect.left + top->backed.left, top->rect.top + top->backed.top};
}

RECT window_rect_in_surface(const Window& w) {
    POINT o = surface_origin(w);
    return offset_rect(screen_rect(w), -o.x, -o.y);
}

RECT client_rect_in_surface(const Window& w) {
    POINT o = surface_origin(w);
    return offset_rect(client_rect_screen(w), -o.x, -o.y);
}

// The result is in surface coordinates. Other top-level windows are not subtracted, since each
// draws on a surface of its own; only windows inside the same top-level window cover each other
// here.
Region visible_region(const Window& w, bool client) {
    Window* top = top_level_of(const_cast<Window*>(&w));
    if (!top || !visible_chain(w))
        return Region();
    RECT area = client ? client_rect_in_surface(w) : window_rect_in_surface(w);
    Region r(area);
    // Before a surface exists, the size of the top-level window takes its place as the limit.
    RECT surface = top->surface ? RECT{0, 0, top->surface->width(), top->surface->height()}
                                : RECT{0, 0, top->rect.right - top->rect.left,
                                       top->rect.bottom - top->rect.top};
    r = r.intersected(surface);
    // Children never show outside their ancestors' client areas.
    for (const Window* a = w.parent; a && a != top->parent; a = a->parent)
        r = r.intersected(client_rect_in_surface(*a));
    // Windows above in the z-order of the window and of each ancestor cover it; a transparent
    // one (a group box) lets what lies below show through it.
    for (const Window* c = &w; c != top; c = c->parent) {
        const auto& siblings = c->parent->children;
        bool above = false;
        // Siblings are stored bottom first, so only those after `c` in the list lie above it.
        for (const auto& sibling : siblings) {
            if (sibling.get() == c) {
                above = true;
                continue;
            }
            if (above && sibling->visible() && !(sibling->ex_style & WS_EX_TRANSPARENT))
                r = Region::combine(r, Region(window_rect_in_surface(*sibling)),
                                    Region::Op::subtract);
        }
    }
    // This step also cuts out transparent children, unlike the sibling walk above.
    if (w.style & WS_CLIPCHILDREN) {
        for (const auto& child : w.children) {
            if (child->visible())
                r = Region::combine(r, Region(window_rect_in_surface(*child)),
                                    Region::Op::subtract);
        }
    }
    return r;
}

std::shared_ptr<Queue> queue_locked(DWORD thread) {
    auto& s = state();
    auto& q = s.queues[thread];
    if (!q)
        q = std::make_shared<Queue>(thread);
    return q;
}

std::shared_ptr<Queue> current_queue_locked() {
    DWORD id = GetCurrentThreadId();
    // Registers the id for the thread-local destructor, which retires the queue when this thread
    // ends.
    queue_owner.thread = id;
    return queue_locked(id);
}

// Wakes the queue's own thread and also those in wait_for_activity, which watch the window manager
// as a whole.
void wake_locked(Queue& q) {
    q.wake.notify_all();
    note_activity_locked();
}

void note_activity_locked() {
    state().activity.notify_all();
}

// Takes an area in client coordinates, adds the part inside the client area to the update region
// and wakes the owning thread to paint it. `erase` can only be switched on here; validate_locked
// clears it.
void invalidate_locked(Window& w, const Region& client_area, bool erase, bool all_children) {
    SIZE size = client_size(w);
    Region part = client_area.intersected(RECT{0, 0, size.cx, size.cy});
    if (!part.empty()) {
        w.update = Region::combine(w.update, part, Region::Op::unite);
        w.erase = w.erase || erase;
        if (auto q = state().queues.find(w.thread); q != state().queues.end())
            wake_locked(*q->second);
    }
    // A parent that clips its children does not draw over them, so they need no repainting unless
    // the caller asks for all of them.
    if (!all_children && (w.style & WS_CLIPCHILDREN))
        return;
    for (auto& child : w.children) {
        if (!child->visible())
            continue;
        RECT in = frame_insets(*child);
        // A child's rectangle is in its parent's client coordinates, the same as `part`, so the
        // two intersect directly.
        Region sub = part.intersected(child->rect);
        if (sub.empty())
            continue;
        // What is repainted under a child (a parent drawing over its children, a window shown
        // or resized with all of them) covers the child's frame as well as its client area.
        RECT inner{child->rect.left + in.left, child->rect.top + in.top,
                   child->rect.right - in.right, child->rect.bottom - in.bottom};
        // Anything left outside the child's inner rectangle lies on its frame, which is painted
        // separately from the update region.
        if (!Region::combine(sub, Region(inner), Region::Op::subtract).empty()) {
            child->frame_dirty = true;
            if (auto q = state().queues.find(child->thread); q != state().queues.end())
                wake_locked(*q->second);
        }
        // Shifts the area into the child's client coordinates. A bordered child at 10,10 to 50,50
        // that is wholly covered gets -1,-1 to 39,39, which the recursive call cuts to its 38 by
        // 38 client area.
        sub.offset(-(child->rect.left + in.left), -(child->rect.top + in.top));
        invalidate_locked(*child, sub, erase, all_children);
    }
}

void validate_locked(Window& w, const Region& client_area, bool all_children) {
    if (!w.update.empty()) {
        w.update = Region::combine(w.update, client_area, Region::Op::subtract);
        // Goes up only when there was something to validate.
        ++w.validations;
        // The erase request belongs to the pending area and ends when none is left.
        if (w.update.empty())
            w.erase = false;
    }
    w.internal_paint = false;
    if (!all_children)
        return;
    for (auto& child : w.children) {
        RECT in = frame_insets(*child);
        Region sub = client_area;
        sub.offset(-(child->rect.left + in.left), -(child->rect.top + in.top));
        validate_locked(*child, sub, true);
    }
}

// Takes an area in surface coordinates and marks, for each window of this top-level window, only
// what really shows there. Must be called after the windows have their new places, as the visible
// regions are worked out from the current tree.
void expose_locked(Window& top, const Region& surface_area) {
    if (surface_area.empty())
        return;
    for_each_window_locked(top, [&](Window& w) {
        if (!visible_chain(w))
            return;
        Region seen = Region::combine(visible_region(w, true), surface_area, Region::Op::intersect);
        if (!seen.empty()) {
            RECT c = client_rect_in_surface(w);
            seen.offset(-c.left, -c.top);
            invalidate_locked(w, seen, true, false);
        }
        RECT in = frame_insets(w);
        if (in.left || in.top || in.right || in.bottom) {
            // What shows of the window but not of its client area is the visible frame.
            Region frame = Region::combine(visible_region(w, false), visible_region(w, true),
                                           Region::Op::subtract);
            if (!Region::combine(frame, surface_area, Region::Op::intersect).empty()) {
                w.frame_dirty = true;
                if (auto q = state().queues.find(w.thread); q != state().queues.end())
                    wake_locked(*q->second);
            }
        }
    });
}

static std::shared_ptr<gdi::Surface> make_surface(int width, int height) {
    gdi::Surface::Format f;
    f.width = width;
    f.height = height;
    f.bits_per_pixel = 32;
    return gdi::Surface::create(f);
}

// A new surface in place of one that held another part of the window: nothing it held is
// where it was, so all the window shows there is painted again.
static void replace_surface_locked(Window& top, std::shared_ptr<gdi::Surface> surface,
                                   const RECT& backed) {
    // Only a replaced surface calls for repainting here; a first one has no earlier picture to
    // restore.
    bool had = top.surface != nullptr;
    top.surface = std::move(surface);
    top.backed = backed;
    // Must follow the change of `backed`, because surface coordinates are reckoned from it; the
    // same holds for the exposing below.
    refresh_dcs_locked(top);
    if (had)
        expose_locked(top, Region(RECT{0, 0, top.surface->width(), top.surface->height()}));
}

// Brings the surface in line with the window's present size and returns it. It tries to back the
// whole window first, resizing in place or making a new surface, and falls back to the part on the
// screen when that fails.
std::shared_ptr<gdi::Surface> surface_locked(Window& top) {
    // At least one pixel each way, so that an empty window still gets a valid surface.
    int width = std::max<LONG>(1, top.rect.right - top.rect.left);
    int height = std::max<LONG>(1, top.rect.bottom - top.rect.top);
    RECT whole{0, 0, width, height};
    auto same = [](const RECT& a, const RECT& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    if (top.surface && same(top.backed, whole))
        return top.surface;
    if (top.surface && top.backed.left == 0 && top.backed.top == 0) {
        // Keep what was drawn where the old and new sizes overlap.
        auto& s = *top.surface;
        // Going from 100 by 50 to 80 by 200 keeps 80 by 50 pixels.
        int keep_w = std::min(width, s.width());
        int keep_h = std::min(height, s.height());
        std::vector<uint32_t> kept(static_cast<size_t>(keep_w) * keep_h);
        for (int y = 0; y < keep_h; ++y)
            s.read_row(0, y, keep_w, kept.data() + static_cast<size_t>(y) * keep_w);
        bool resized = s.resize(width, height);
        // Written back even when the resize failed, before the fallback below is tried.
        for (int y = 0; y < keep_h; ++y)
            s.write_row(0, y, keep_w, kept.data() + static_cast<size_t>(y) * keep_w);
        s.note_change();
        if (resized) {
            top.backed = whole;
            return top.surface;
        }
    } else if (auto s = make_surface(width, height)) {
        replace_surface_locked(top, std::move(s), whole);
        return top.surface;
    }
    // Too large to back whole: as on a handheld, where a window paints into the screen's own
    // pixels, only the part on the screen holds anything.
    RECT screen = desktop_locked()->rect;
    // Works in 64 bits so that far-off window positions cannot overflow the subtraction.
    auto within = [](int64_t v, int64_t size) {
        return static_cast<LONG>(std::clamp<int64_t>(v, 0, size));
    };
    // The screen's rectangle in window coordinates, cut to the window. On a 240 by 320 screen, a
    // window at -50,10 of size 5000 by 400 backs 50,0 to 290,310.
    RECT part{within(int64_t{screen.left} - top.rect.left, width),
              within(int64_t{screen.top} - top.rect.top, height),
              within(int64_t{screen.right} - top.rect.left, width),
              within(int64_t{screen.bottom} - top.rect.top, height)};
    // A window wholly off the screen still keeps a surface of one pixel.
    if (part.right <= part.left || part.bottom <= part.top)
        part = RECT{0, 0, 1, 1};
    if (top.surface && same(top.backed, part))
        return top.surface;
    // When this fails too, the previous surface stays, which may be null.
    if (auto s = make_surface(part.right - part.left, part.bottom - part.top))
        replace_surface_locked(top, std::move(s), part);
    return top.surface;
}

static void refresh_dc_locked(WindowDc& dc) {
    Window* w = find_locked(dc.hwnd);
    if (!w) {
        // The window is gone, so its device context is left with an empty area.
        gdi::set_surface_dc_area(dc.hdc, POINT{0, 0}, Region());
        return;
    }
    RECT area = dc.whole_window ? window_rect_in_surface(*w) : client_rect_in_surface(*w);
    Region visible = visible_region(*w, !dc.whole_window);
    // A device context made for painting is further limited to its paint region, which is kept
    // relative to the area's corner and shifted into surface coordinates here.
    if (dc.paint) {
        Region paint = *dc.paint;
        paint.offset(area.left, area.top);
        visible = Region::combine(visible, paint, Region::Op::intersect);
    }
    gdi::set_surface_dc_area(dc.hdc, POINT{area.left, area.top}, visible);
}

void refresh_dcs_locked(Window& top) {
    for (auto& dc : state().dcs) {
        Window* w = find_locked(dc.hwnd);
        // Contexts of vanished windows are renewed whichever top-level window is meant, since it
        // can no longer be told which one they belonged to.
        if (!w || top_level_of(w) == &top)
            refresh_dc_locked(dc);
    }
}

void refresh_all_dcs_locked() {
    for (auto& dc : state().dcs)
        refresh_dc_locked(dc);
}

void mark_screen_dirty() {
    // Relaxed order is enough, as the counter only tells that something changed and publishes no
    // other data.
    layout_generation.fetch_add(1, std::memory_order_relaxed);
}
uint64_t screen_layout_generation() {
    return layout_generation.load(std::memory_order_relaxed);
}

void remove_window_locked(Window& w);
void end_win_event_hooks_locked(DWORD thread);

namespace {

// May run twice for one thread, from the thread-local destructor and from the end handler; the
// second call finds no queue and returns early.
void retire_queue(DWORD thread) {
    auto& s = state();
    Lock lock(s.lock);
    s.retired_queues.insert(thread);
    end_win_event_hooks_locked(thread);
    auto it = s.queues.find(thread);
    if (it == s.queues.end())
        return;
    // Holds the queue alive past the erase at the end.
    auto q = it->second;
    q->dead = true;
    // Each waiting sender is released by marking its message done before waking it, so that it
    // sees the result when it looks.
    for (auto& sent : q->incoming) {
        sent->done = true;
        if (sent->sender)
            wake_locked(*sent->sender);
    }
    q->incoming.clear();
    // Windows of a thread that ended go with it, without messages: nobody is left to handle them.
    std::vector<std::shared_ptr<Window>> gone;
    // Collected first, because removing windows changes the map being walked. The desktop is left
    // out, as it must outlive every thread.
    for (auto& [handle, w] : s.windows) {
        if (w->thread == thread && w.get() != s.desktop.get())
            gone.push_back(w);
    }
    for (auto& w : gone) {
        // Removing an earlier window may have taken this one with it, so its handle is checked
        // again.
        if (find_locked(w->handle))
            remove_window_locked(*w);
    }
    s.hotkeys.erase(std::remove_if(s.hotkeys.begin(), s.hotkeys.end(),
                                   [&](const HotKey& h) { return h.thread == thread; }),
                    s.hotkeys.end());
    s.queues.erase(it);
    note_activity_locked();
}

} // namespace
} // namespace handheld::user
