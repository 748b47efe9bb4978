// Creating and destroying windows.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/threads.h"
#include "platform/user/internal.h"
#include "platform/user/window_manager.h"

namespace handheld::user {

// Builds windows and takes them down again, keeping the tree, the handle map and the usage counts
// of classes and queues in step. Creation links the window in under the lock, then releases it to
// run the thread's hook and the window procedure, checking afterwards whether the window still
// exists. Destruction marks the window first, sends its messages unlocked while the tree is
// intact, and only then unlinks it and clears the references to it. Because procedures can
// re-enter any of this, pointers are looked up again after such calls.
std::shared_ptr<WindowClass> find_class_locked(LPCWSTR name);

namespace {

// Gives a child with a default size nothing and lets a top-level window reach the screen's edge:
// at x = 40 on a screen 240 wide, the default width is 200. Negative sizes become 0, so the
// rectangle is never inverted.
RECT default_rect(bool child, int x, int y, int width, int height) {
    RECT screen = desktop_locked()->rect;
    if (x == CW_USEDEFAULT) {
        x = 0;
        if (y == CW_USEDEFAULT)
            y = 0;
    }
    if (y == CW_USEDEFAULT)
        y = 0;
    if (width == CW_USEDEFAULT)
        width = child ? 0 : std::max<int>(0, screen.right - x);
    if (height == CW_USEDEFAULT)
        height = child ? 0 : std::max<int>(0, screen.bottom - y);
    return RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
}

// What a window and its subtree leave behind when they go.
void forget_window_locked(Window& w) {
    auto& s = state();
    // Descendants go first. Their objects remain in the child lists during this walk, and just
    // their handles and outside references are dropped.
    for (auto& child : w.children)
        forget_window_locked(*child);
    HWND h = w.handle;
    if (s.capture == h)
        s.capture = nullptr;
    if (s.focus == h)
        s.focus = nullptr;
    if (s.active == h)
        s.active = nullptr;
    if (s.last_down_window == h)
        s.last_down_window = nullptr;
    std::erase_if(s.hotkeys, [&](const HotKey& k) { return k.hwnd == h; });
    if (auto it = s.queues.find(w.thread); it != s.queues.end()) {
        Queue& q = *it->second;
        std::erase_if(q.posted, [&](const MSG& m) { return m.hwnd == h; });
        std::erase_if(q.input, [&](const MSG& m) { return m.hwnd == h; });
        std::erase_if(q.timers, [&](const Timer& t) { return t.hwnd == h; });
        --q.windows;
    }
    // The entry stays in the list, but an empty area leaves it nothing of the surface to draw on.
    for (auto& dc : s.dcs) {
        if (dc.hwnd == h)
            gdi::set_surface_dc_area(dc.hdc, POINT{0, 0}, Region());
    }
    if (w.cls)
        --w.cls->windows;
    w.update = Region();
    s.windows.erase(h);
}

} // namespace

void remove_window_locked(Window& w) {
    Window* parent = w.parent;
    if (!parent)
        return;
    // The top-level window, the area and the visibility all depend on the parent link, so they are
    // worked out before it is cut.
    Window* top = top_level_of(&w);
    bool child = top && top != &w;
    RECT area = window_rect_in_surface(w);
    bool was_visible = visible_chain(w);
    // Both the handle map and the parent's list let go of the window below. Without this reference
    // the object would be freed before its parent field is cleared.
    std::shared_ptr<Window> keep = find_shared_locked(w.handle);
    forget_window_locked(w);
    std::erase_if(parent->children, [&](const auto& c) { return c.get() == &w; });
    w.parent = nullptr;
    if (child) {
        // Only a child leaves a hole in a surface that lives on, and only if it was showing. A
        // top-level window has no surrounding surface to repaint.
        if (was_visible)
            expose_locked(*top, Region(area));
        refresh_dcs_locked(*top);
    }
    mark_screen_dirty();
    note_activity_locked();
}

namespace {

struct CreationHookSlot {
    CreationHook hook = nullptr;
    void* context = nullptr;
};
// One slot per thread, so a hook sees the windows its own thread creates and needs no lock.
thread_local CreationHookSlot creation_hook;

void run_creation_hook(HWND handle) {
    // Copied first: the hook may set another hook or create windows of its own.
    CreationHookSlot slot = creation_hook;
    if (slot.hook)
        slot.hook(handle, slot.context);
}

} // namespace

std::pair<CreationHook, void*> set_creation_hook(CreationHook hook, void* context) {
    // The earlier hook is handed back so that a caller can put it back when done, which lets hooks
    // nest.
    CreationHookSlot previous = creation_hook;
    creation_hook = {hook, context};
    return {previous.hook, previous.context};
}

} // namespace handheld::user

using namespace handheld::user;

HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
    auto& s = state();
    HWND handle = nullptr;
    {
        Lock lock(s.lock);
        auto cls = find_class_locked(class_name);
        if (!cls) {
            SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
            return nullptr;
        }
        Window* parent_window = desktop_locked();
        HWND owner = nullptr;
        bool child = (style & WS_CHILD) != 0;
        if (child) {
            if (!parent) {
                SetLastError(ERROR_TLW_WITH_WSCHILD);
                return nullptr;
            }
            parent_window = find_or_fail_locked(parent);
            if (!parent_window)
                return nullptr;
        } else if (parent) {
            Window* o = find_or_fail_locked(parent);
            if (!o)
                return nullptr;
            // Owners are top-level windows: naming a button as the parent of a dialog makes the
            // window that contains the button the owner.
            Window* top = top_level_of(o);
            owner = top ? top->handle : nullptr;
        }
        auto w = std::make_shared<Window>();
        w->handle = reinterpret_cast<HWND>(s.next_handle);
        s.next_handle += 4;
        w->thread = GetCurrentThreadId();
        w->cls = cls;
        w->proc = cls->wc.lpfnWndProc;
        // The window stays hidden through WM_CREATE and is shown at the end by ShowWindow. The
        // structure passed to WM_CREATE still carries the style as asked for.
        w->style = style & ~WS_VISIBLE;
        w->ex_style = ex_style;
        w->rect = default_rect(child, x, y, width, height);
        w->parent = parent_window;
        w->owner = owner;
        w->text = window_name ? window_name : L"";
        // For a child the menu argument carries its control id.
        w->id = child ? reinterpret_cast<LONG_PTR>(menu) : 0;
        w->instance = instance;
        w->extra.assign(static_cast<size_t>(std::max(0, cls->wc.cbWndExtra)), 0);
        // A new window starts at the top of its siblings, below any topmost ones.
        auto& siblings = parent_window->children;
        // The list runs from bottom to top with topmost windows at its end. Given A, B and a
        // topmost T, an ordinary window goes between B and T; with no topmost one it goes last.
        auto at = siblings.end();
        if (!(ex_style & WS_EX_TOPMOST)) {
            at = std::find_if(siblings.begin(), siblings.end(),
                              [](const auto& c) { return (c->ex_style & WS_EX_TOPMOST) != 0; });
        }
        siblings.insert(at, w);
        s.windows[w->handle] = w;
        ++cls->windows;
        ++current_queue_locked()->windows;
        handle = w->handle;
    }
    run_creation_hook(handle);
    if (!IsWindow(handle))
        return nullptr; // destroyed by the hook
    CREATESTRUCTW cs{
        param,       instance,   menu,    parent, height, width, y, x, static_cast<LONG>(style),
        window_name, class_name, ex_style};
    // A reply of -1 refuses creation. The window is destroyed before the error is set, because the
    // calls made on the way could overwrite it.
    if (call_window(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(handle);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!IsWindow(handle))
        return nullptr; // destroyed while being created
    raise_win_event(EVENT_OBJECT_CREATE, handle);
    WINDOWPOS pos{handle, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE};
    call_window(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    // The procedure may have destroyed the window during the message above, so it is tested again,
    // and once more after showing.
    if ((style & WS_VISIBLE) && IsWindow(handle))
        ShowWindow(handle, (style & WS_CHILD) ? SW_SHOWNA : SW_SHOW);
    return IsWindow(handle) ? handle : nullptr;
}

namespace {

void send_destroy_messages(HWND hwnd) {
    // A parent hears WM_DESTROY before its children and WM_NCDESTROY after them. For A holding B
    // the order is: destroy A, destroy B, final message to B, final message to A.
    call_window(hwnd, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    {
        auto& s = state();
        Lock lock(s.lock);
        if (Window* w = find_locked(hwnd)) {
            for (auto& c : w->children)
                children.push_back(c->handle);
        }
    }
    for (HWND c : children) {
        {
            auto& s = state();
            Lock lock(s.lock);
            Window* cw = find_locked(c);
            // A procedure may already have begun destroying this child. The mark, set under the
            // lock, keeps it from getting the messages twice.
            if (!cw || cw->destroying)
                continue;
            cw->destroying = true;
        }
        send_destroy_messages(c);
    }
    call_window(hwnd, WM_NCDESTROY, 0, 0);
}

} // namespace

BOOL DestroyWindow(HWND hwnd) {
    auto& s = state();
    std::vector<HWND> owned;
    HWND capture = nullptr;
    HWND lost_focus = nullptr;
    bool was_active = false;
    {
        Lock lock(s.lock);
        Window* w = find_or_fail_locked(hwnd);
        if (!w || w == desktop_locked()) {
            if (w)
                SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        if (w->thread != GetCurrentThreadId()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // A second call from within the window's own destroy messages reports success and leaves
        // the work to the first, which would otherwise recurse.
        if (w->destroying)
            return TRUE;
        w->destroying = true;
        for (auto& c : desktop_locked()->children) {
            // Windows owned by another thread's windows are left out, as this function refuses to
            // destroy across threads.
            if (c->owner == hwnd && c->thread == w->thread)
                owned.push_back(c->handle);
        }
        Window* cap = find_locked(s.capture);
        if (cap && (cap == w || is_descendant(w, cap)))
            capture = s.capture;
        Window* focus = find_locked(s.focus);
        if (focus && (focus == w || is_descendant(w, focus))) {
            lost_focus = s.focus;
            // Cleared before WM_KILLFOCUS is sent below, so that the procedure finds no window
            // recorded as having focus.
            s.focus = nullptr;
        }
        was_active = s.active == hwnd;
    }
    for (HWND o : owned)
        DestroyWindow(o);
    if (capture) {
        {
            Lock lock(s.lock);
            // Destroying the owned windows ran procedures that may have moved the capture, so it
            // is cleared only if it is still the one noted.
            if (s.capture == capture)
                s.capture = nullptr;
        }
        call_window(capture, WM_CAPTURECHANGED, 0, 0);
    }
    if (lost_focus)
        call_window(lost_focus, WM_KILLFOCUS, 0, 0);
    if (IsWindowVisible(hwnd))
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (was_active)
        activate_next(hwnd);
    send_destroy_messages(hwnd);
    {
        Lock lock(s.lock);
        if (Window* w = find_locked(hwnd)) {
            // The events are raised before removal, while the tree can still be walked. The lock
            // is already held, hence the variant that does not take it.
            for_each_window_locked(*w, [](Window& gone) {
                raise_win_event_locked(EVENT_OBJECT_DESTROY, gone.handle);
            });
            remove_window_locked(*w);
        }
    }
    return TRUE;
}
