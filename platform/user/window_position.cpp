// Moving, sizing, stacking, showing, hiding, enabling and re-parenting windows.
#include <algorithm>

#include "platform/kernel/last_error.h"
#include "platform/user/internal.h"

namespace handheld::user {
namespace {

bool is_topmost(const Window& w) {
    return (w.ex_style & WS_EX_TOPMOST) != 0;
}

// Moves the window within its siblings; returns whether its place changed.
bool restack_locked(Window& w, HWND after) {
    // The list runs from bottom to top, so inserting at end() puts a window above all its
    // siblings.
    auto& siblings = w.parent->children;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&](const auto& c) { return c.get() == &w; });
    if (it == siblings.end())
        return false;
    size_t old_index = static_cast<size_t>(it - siblings.begin());
    // Carries the list's shared pointer across the erase so that the same window can be inserted
    // again.
    std::shared_ptr<Window> self = *it;
    siblings.erase(it);
    if (after == HWND_TOPMOST)
        w.ex_style |= WS_EX_TOPMOST;
    else if (after == HWND_NOTOPMOST)
        w.ex_style &= ~WS_EX_TOPMOST;
    // Evaluated only after the erase and the flag change above, because both affect where the
    // topmost group starts. Without topmost siblings it yields end().
    auto first_topmost = [&] {
        return std::find_if(siblings.begin(), siblings.end(),
                            [](const auto& c) { return is_topmost(*c); });
    };
    auto at = siblings.end();
    if (after == HWND_BOTTOM) {
        // A topmost window sent to the bottom goes below the other topmost ones but stays above
        // the ordinary windows.
        at = is_topmost(w) ? first_topmost() : siblings.begin();
    } else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        at = is_topmost(w) ? siblings.end() : first_topmost();
    } else {
        auto a = std::find_if(siblings.begin(), siblings.end(),
                              [&](const auto& c) { return c->handle == after; });
        // Inserting at the position of `after` puts the window directly beneath it. A handle that
        // is not among the siblings, including the window's own since it was just erased, puts it
        // on top of its group instead.
        at = a == siblings.end() ? (is_topmost(w) ? siblings.end() : first_topmost()) : a;
    }
    // Both indexes count the other siblings below the window, so they compare directly. In [A, B,
    // C], raising B goes from 1 to 2 and counts as a change, while raising C goes from 2 to 2 and
    // does not.
    size_t new_index = static_cast<size_t>(at - siblings.begin());
    siblings.insert(at, self);
    return new_index != old_index;
}

// Owned top-level windows stay above their owner.
void raise_owned_locked(Window& owner) {
    if (!is_top_level(owner))
        return;
    // Collected first, because restack_locked reorders the very list being walked. Raising them in
    // list order keeps their order among themselves: with a and b owned by O, [O, a, b, X] becomes
    // [O, X, a, b]. The recursion then lifts what each of them owns above it.
    std::vector<Window*> owned;
    for (auto& c : owner.parent->children) {
        if (c->owner == owner.handle)
            owned.push_back(c.get());
    }
    for (Window* o : owned) {
        restack_locked(*o, HWND_TOP);
        raise_owned_locked(*o);
    }
}

// What SetWindowPos really changed, noted under the lock and used after it is released to decide
// on messages, activation and focus. `raised` needs a real change of place, not just a request for
// the top.
struct Outcome {
    bool moved = false;
    bool sized = false;
    bool shown = false;
    bool hidden = false;
    bool raised = false;
    bool top_level = false;
    bool was_active = false;
};

} // namespace

} // namespace handheld::user

using namespace handheld::user;

// Works in two phases: the first changes the window and marks what must be repainted under the
// lock, the second sends messages and moves activation or focus without it, so that window
// procedures can use the window manager. Coordinates are relative to the parent's client area, or
// to the screen for a top-level window.
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    auto& s = state();
    Outcome out;
    {
        Lock lock(s.lock);
        Window* w = find_or_fail_locked(hwnd);
        if (!w || w == desktop_locked() || !w->parent)
            return w ? FALSE : FALSE;
        Window* top = top_level_of(w);
        out.top_level = top == w;
        out.was_active = s.active == hwnd;
        bool was_visible = visible_chain(*w);
        // Taken before the rectangle changes; a child that moves or hides needs it later to
        // repaint what it uncovered.
        RECT old_area = window_rect_in_surface(*w);
        RECT r = w->rect;
        if (!(flags & SWP_NOMOVE)) {
            // Moving keeps the size: a rectangle 10,10 to 50,30 moved to 100,5 becomes 100,5 to
            // 140,25.
            r = RECT{x, y, x + (r.right - r.left), y + (r.bottom - r.top)};
        }
        if (!(flags & SWP_NOSIZE)) {
            // A negative width or height becomes an empty window, so right never falls left of
            // left.
            r.right = r.left + std::max(0, cx);
            r.bottom = r.top + std::max(0, cy);
        }
        out.moved = r.left != w->rect.left || r.top != w->rect.top;
        out.sized = (r.right - r.left) != (w->rect.right - w->rect.left) ||
                    (r.bottom - r.top) != (w->rect.bottom - w->rect.top);
        w->rect = r;
        bool restacked = false;
        if (!(flags & SWP_NOZORDER)) {
            restacked = restack_locked(*w, after);
            out.raised = restacked && (after == HWND_TOP || after == HWND_TOPMOST);
            if (out.top_level && !(flags & SWP_NOOWNERZORDER))
                raise_owned_locked(*w);
        }
        if ((flags & SWP_SHOWWINDOW) && !w->visible()) {
            w->style |= WS_VISIBLE;
            out.shown = true;
            if (out.top_level)
                raise_win_event_locked(EVENT_OBJECT_SHOW, hwnd);
        }
        if ((flags & SWP_HIDEWINDOW) && w->visible()) {
            w->style &= ~WS_VISIBLE;
            out.hidden = true;
            if (out.top_level)
                raise_win_event_locked(EVENT_OBJECT_HIDE, hwnd);
        }
        if (flags & SWP_FRAMECHANGED)
            w->frame_dirty = true;
        bool now_visible = visible_chain(*w);
        bool changed = out.moved || out.sized || restacked || out.shown || out.hidden;
        if (top && changed) {
            // A window cut to the screen holds another part of itself at once, so that what is
            // drawn from now on lands where it will be seen.
            if (out.top_level && w->surface && (out.moved || out.sized))
                surface_locked(*w);
            if (out.top_level) {
                // A top-level window has a surface of its own, so a mere move or restack leaves
                // its picture valid and only sizing or showing repaints it. A child shares its
                // top-level window's surface and is repainted after each change.
                if ((out.sized || out.shown) && now_visible) {
                    // The oversized square stands for the whole client area; invalidate_locked
                    // cuts it to the real size.
                    invalidate_locked(*w, Region(RECT{0, 0, 1 << 20, 1 << 20}), true, true);
                    w->frame_dirty = true;
                }
            } else if (!(flags & SWP_NOREDRAW)) {
                if (was_visible)
                    expose_locked(*top, Region(old_area));
                if (now_visible) {
                    invalidate_locked(*w, Region(RECT{0, 0, 1 << 20, 1 << 20}), true, true);
                    w->frame_dirty = true;
                }
            }
            // Clip regions of device contexts depend on positions, stacking and visibility, so
            // they are renewed before a window procedure can draw again.
            refresh_dcs_locked(*top);
        }
        if (changed)
            mark_screen_dirty();
        note_activity_locked();
    }
    if (out.moved || out.sized) {
        WINDOWPOS pos{hwnd, after, x, y, cx, cy, flags};
        // The flags report what happened, not what was asked: a call with the old position and a
        // new width gets SWP_NOMOVE added. The coordinates remain the caller's own arguments, so a
        // receiver must heed the flags before using them.
        if (!out.moved)
            pos.flags |= SWP_NOMOVE;
        if (!out.sized)
            pos.flags |= SWP_NOSIZE;
        call_window(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    }
    if (out.top_level) {
        if (out.hidden && out.was_active)
            activate_next(hwnd);
        else if ((out.shown || out.raised) && !(flags & SWP_NOACTIVATE))
            activate_window(hwnd, WA_ACTIVE);
    } else if (out.hidden) {
        // A hidden child gives up the focus it or its children had.
        HWND lost = nullptr;
        {
            Lock lock(s.lock);
            // Looked up again, because the lock was released in between and the window may have
            // been destroyed meanwhile.
            Window* w = find_locked(hwnd);
            Window* f = find_locked(s.focus);
            if (w && f && (f == w || is_descendant(w, f))) {
                lost = s.focus;
                s.focus = nullptr;
            }
        }
        if (lost)
            call_window(lost, WM_KILLFOCUS, 0, 0);
    }
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    // The null `after` has no effect because of SWP_NOZORDER. SetWindowPos heeds SWP_NOREDRAW for
    // child windows only.
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
    // Without SWP_NOACTIVATE a top-level window that really rises is also activated; one already
    // on top of its group is not.
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL ShowWindow(HWND hwnd, int command) {
    bool was_visible;
    bool child;
    bool never_active;
    {
        auto& s = state();
        Lock lock(s.lock);
        Window* w = find_or_fail_locked(hwnd);
        if (!w)
            return FALSE;
        // The window's own flag, not the parent chain: a child shown inside a hidden parent still
        // counts as visible here and in the return value.
        was_visible = w->visible();
        child = !is_top_level(*w);
        // Such a window (the handheld's menu bar) is shown without taking the activation.
        never_active = (w->ex_style & WS_EX_NOACTIVATE) != 0;
    }
    // Minimizing is treated as hiding.
    bool hide = command == SW_HIDE || command == SW_MINIMIZE || command == SW_SHOWMINIMIZED ||
                command == SW_SHOWMINNOACTIVE;
    bool activate =
        !hide && !child && !never_active && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE;
    if (hide) {
        if (was_visible) {
            call_window(hwnd, WM_SHOWWINDOW, FALSE, 0);
            SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return was_visible ? TRUE : FALSE;
    }
    if (!was_visible) {
        // Sent before the style changes, so the procedure still finds the window hidden.
        call_window(hwnd, WM_SHOWWINDOW, TRUE, 0);
        // A window shown without activation also keeps its place in the z-order.
        SetWindowPos(hwnd, activate ? HWND_TOP : nullptr, 0, 0, 0, 0,
                     SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE |
                         (activate ? 0 : SWP_NOACTIVATE | SWP_NOZORDER));
    } else if (activate) {
        activate_window(hwnd, WA_ACTIVE);
    }
    return was_visible ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    auto& s = state();
    bool was_disabled;
    HWND lost = nullptr;
    {
        Lock lock(s.lock);
        Window* w = find_or_fail_locked(hwnd);
        if (!w)
            return FALSE;
        was_disabled = !w->enabled();
        // Nothing to change, so no messages are sent. For an enabled window and a nonzero `enable`
        // both sides are false; the negation lets any nonzero value count as TRUE.
        if (was_disabled == !enable)
            return was_disabled ? TRUE : FALSE;
        if (enable) {
            w->style &= ~WS_DISABLED;
        } else {
            w->style |= WS_DISABLED;
            Window* f = find_locked(s.focus);
            // Focus is taken from the window and everything inside it, as none of them may receive
            // keys now; capture is dropped only when the window itself holds it.
            if (f && (f == w || is_descendant(w, f))) {
                lost = s.focus;
                s.focus = nullptr;
            }
            if (s.capture == hwnd)
                s.capture = nullptr;
        }
        note_activity_locked();
    }
    // Sent without the lock, and with the focus already cleared, so a procedure that asks for the
    // focus no longer finds this window.
    if (lost)
        call_window(lost, WM_KILLFOCUS, 0, 0);
    call_window(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return was_disabled ? TRUE : FALSE;
}

HWND SetParent(HWND hwnd, HWND new_parent) {
    auto& s = state();
    Lock lock(s.lock);
    Window* w = find_or_fail_locked(hwnd);
    if (!w || w == desktop_locked() || !w->parent)
        return nullptr;
    Window* p = new_parent ? find_or_fail_locked(new_parent) : desktop_locked();
    // Refuses a parent inside the window itself: the parent chain would become a ring, and walks
    // such as top_level_of would never end.
    if (!p || p == w || is_descendant(w, p))
        return nullptr;
    Window* old_parent = w->parent;
    HWND old = old_parent == desktop_locked() ? nullptr : old_parent->handle;
    // The old top-level window, visibility and area must be read before the window is unlinked, as
    // all three follow from its parent.
    Window* old_top = top_level_of(w);
    bool was_visible = visible_chain(*w);
    RECT old_area = window_rect_in_surface(*w);
    std::shared_ptr<Window> self = find_shared_locked(hwnd);
    std::erase_if(old_parent->children, [&](const auto& c) { return c.get() == w; });
    w->parent = p;
    // The back of the list is the top of the z-order. The rectangle keeps its numbers, which now
    // count from the new parent's client area.
    p->children.push_back(self);
    // A window that was top-level itself drew on its own surface and uncovers nothing in another
    // one.
    if (old_top && old_top != w && was_visible)
        expose_locked(*old_top, Region(old_area));
    if (visible_chain(*w))
        invalidate_locked(*w, Region(RECT{0, 0, 1 << 20, 1 << 20}), true, true);
    // The move may touch two top-level windows, so all device contexts are renewed rather than
    // those of one.
    refresh_all_dcs_locked();
    mark_screen_dirty();
    // A former top-level window yields the desktop's handle, which leaves null to mean failure.
    return old ? old : desktop_locked()->handle;
}
