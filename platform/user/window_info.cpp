// Reading and changing what a window holds: styles, procedure, user data, extra bytes, text,
// relations, rectangles and coordinates.
#include <algorithm>
#include <cstring>

#include "platform/kernel/last_error.h"
#include "platform/user/internal.h"

namespace handheld::user {

// Answers queries about windows and changes their stored values, mostly by finding the window
// under the state lock and reading its fields. The long-value calls share one reader and one
// writer, and the writer depends on the reader to check the index. Text goes through the window's
// own procedure instead, and enumeration calls back into the program, so both run without the lock
// held here. Sibling lists run from the bottom of the z-order to the top, which is why searches
// for what is in front walk them backwards.
bool same_name(const std::wstring& a, LPCWSTR b);

namespace {

// Negative indices name fields and the others are byte offsets into the extra bytes. On failure
// the error is set and *value is left as it was, so callers must give it a starting value.
bool read_long(Window& w, int index, LONG_PTR* value, bool pointer_sized) {
    auto& s = state();
    switch (index) {
    case GWL_WNDPROC:
        if (!pointer_sized)
            break; // a procedure address does not fit in 32 bits here
        *value = reinterpret_cast<LONG_PTR>(w.proc);
        return true;
    case GWL_HINSTANCE:
        if (!pointer_sized)
            break;
        *value = reinterpret_cast<LONG_PTR>(w.instance);
        return true;
    case GWL_HWNDPARENT: {
        if (!pointer_sized)
            break;
        // A top-level window hangs from the desktop, so its owner is reported in place of its
        // parent. The desktop has no parent and gives null.
        HWND p = w.parent == desktop_locked() ? w.owner : (w.parent ? w.parent->handle : nullptr);
        *value = reinterpret_cast<LONG_PTR>(p);
        return true;
    }
    case GWL_STYLE:
        *value = static_cast<LONG>(w.style);
        return true;
    case GWL_EXSTYLE:
        *value = static_cast<LONG>(w.ex_style);
        return true;
    case GWL_USERDATA:
        *value = w.user_data;
        return true;
    case GWL_ID:
        *value = w.id;
        return true;
    default: {
        size_t size = pointer_sized ? sizeof(LONG_PTR) : sizeof(LONG);
        // The whole value must fit, not just its first byte. With 8 extra bytes, a 4-byte read at
        // 4 ends at 8 and passes, while an 8-byte read at 4 would end at 12 and is refused.
        if (index < 0 || static_cast<size_t>(index) + size > w.extra.size())
            break;
        if (pointer_sized) {
            // The offset need not be a multiple of the value's size, so the bytes are copied
            // rather than read through a cast pointer.
            std::memcpy(value, w.extra.data() + index, size);
        } else {
            LONG v;
            std::memcpy(&v, w.extra.data() + index, size);
            *value = v;
        }
        return true;
    }
    }
    (void)s;
    SetLastError(ERROR_INVALID_INDEX);
    return false;
}

bool write_long(Window& w, int index, LONG_PTR value, bool pointer_sized, LONG_PTR* old) {
    // This both fetches the old value and vets the index and size. The default case below copies
    // into the extra bytes with no check of its own, so the read has to stay first.
    if (!read_long(w, index, old, pointer_sized))
        return false;
    switch (index) {
    case GWL_WNDPROC:
        w.proc = reinterpret_cast<WNDPROC>(value);
        return true;
    case GWL_HINSTANCE:
        w.instance = reinterpret_cast<HINSTANCE>(value);
        return true;
    case GWL_HWNDPARENT:
        // The owner is replaced for top-level windows alone. For a child the call succeeds but
        // changes nothing, and the tree is not relinked.
        if (w.parent == desktop_locked())
            w.owner = reinterpret_cast<HWND>(value);
        return true;
    case GWL_STYLE: {
        DWORD before = w.style;
        w.style = static_cast<DWORD>(value);
        // The exclusive or leaves just the bits that changed. Setting a style with the same
        // caption, scroll bar and visible bits therefore costs no refresh, even when other bits
        // differ.
        if ((before ^ w.style) & (WS_CAPTION | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE)) {
            if (Window* top = top_level_of(&w))
                refresh_dcs_locked(*top);
            mark_screen_dirty();
        }
        return true;
    }
    case GWL_EXSTYLE:
        w.ex_style = static_cast<DWORD>(value);
        return true;
    case GWL_USERDATA:
        w.user_data = value;
        return true;
    case GWL_ID:
        w.id = value;
        return true;
    default:
        if (pointer_sized) {
            std::memcpy(w.extra.data() + index, &value, sizeof(LONG_PTR));
        } else {
            LONG v = static_cast<LONG>(value);
            std::memcpy(w.extra.data() + index, &v, sizeof(LONG));
        }
        return true;
    }
}

// Walks the children from the top of the z-order down and settles on the first that contains the
// point; siblings below it are not tried, even if nothing deeper is found. The caller holds the
// lock, and the point is in screen coordinates at each depth.
Window* deepest_at_locked(Window& parent, POINT screen, bool enabled_only) {
    for (auto it = parent.children.rbegin(); it != parent.children.rend(); ++it) {
        Window& c = **it;
        // A transparent window (a group box) lets taps through to what lies below it.
        if (!c.visible() || (enabled_only && !c.enabled()) || (c.ex_style & WS_EX_TRANSPARENT))
            continue;
        RECT r = screen_rect(c);
        // Left and top edges are inside, right and bottom are outside. Of two windows meeting at x
        // = 100, the point 100 belongs to the right-hand one alone.
        if (screen.x < r.left || screen.x >= r.right || screen.y < r.top || screen.y >= r.bottom)
            continue;
        RECT cr = client_rect_screen(c);
        bool in_client = screen.x >= cr.left && screen.x < cr.right && screen.y >= cr.top &&
                         screen.y < cr.bottom;
        if (in_client) {
            // Below the first level disabled windows are skipped, so a tap on a disabled button
            // lands on the window that holds it. A point on the frame or caption stays with this
            // window, as its children are searched only within the client area.
            if (Window* deeper = deepest_at_locked(c, screen, true))
                return deeper;
        }
        return &c;
    }
    return nullptr;
}

} // namespace

Window* stylus_target_locked(POINT screen) {
    // Disabled top-level windows are included on purpose: one in front must stop the tap. Skipping
    // them would pass it to whatever lies behind, whereas the check below turns it into no target.
    Window* w = deepest_at_locked(*desktop_locked(), screen, false);
    if (!w)
        return nullptr;
    return enabled_chain(*w) ? w : nullptr;
}

} // namespace handheld::user

using namespace handheld::user;

namespace {

LONG_PTR get_long(HWND hwnd, int index, bool pointer_sized) {
    auto& s = state();
    Lock lock(s.lock);
    Window* w = find_or_fail_locked(hwnd);
    // Zero comes back on failure, but it can equally be the stored value.
    LONG_PTR value = 0;
    if (w)
        read_long(*w, index, &value, pointer_sized);
    return value;
}

LONG_PTR set_long(HWND hwnd, int index, LONG_PTR value, bool pointer_sized) {
    auto& s = state();
    Lock lock(s.lock);
    Window* w = find_or_fail_locked(hwnd);
    LONG_PTR old = 0;
    // The old value may rightly be 0, so success clears the last error. A caller that gets 0 can
    // then tell the two cases apart by asking for the error.
    if (w && write_long(*w, index, value, pointer_sized, &old))
        SetLastError(0);
    return old;
}

} // namespace

LONG GetWindowLongW(HWND hwnd, int index) {
    // The 32-bit form cuts the value down: user data stored through the pointer-sized call loses
    // its upper half here.
    return static_cast<LONG>(get_long(hwnd, index, false));
}
LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
    // A negative value is sign-extended on its way into a pointer-sized field, so -1 fills all its
    // bits.
    return static_cast<LONG>(set_long(hwnd, index, value, false));
}
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
    return get_long(hwnd, index, true);
}
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    return set_long(hwnd, index, value, true);
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int count) {
    if (!buffer || count <= 0)
        return 0;
    // Cleared before anything can fail, so that a bad handle, or a procedure that writes nothing,
    // still leaves the caller an empty string.
    buffer[0] = 0;
    if (!IsWindow(hwnd))
        return 0;
    // The procedure decides what the text is, which lets a control answer with something other
    // than the stored field. It runs after IsWindow has released the lock.
    return static_cast<int>(call_window(hwnd, WM_GETTEXT, static_cast<WPARAM>(count),
                                        reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd) {
    if (!IsWindow(hwnd))
        return 0;
    return static_cast<int>(call_window(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // A null text is sent as an empty string, so procedures need not handle a null pointer in this
    // message.
    return call_window(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L"")) ? TRUE
                                                                                         : FALSE;
}

BOOL IsWindow(HWND hwnd) {
    auto& s = state();
    Lock lock(s.lock);
    return hwnd && find_locked(hwnd) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    auto& s = state();
    Lock lock(s.lock);
    Window* w = find_locked(hwnd);
    return w && visible_chain(*w) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    auto& s = state();
    Lock lock(s.lock);
    Window* w = find_locked(hwnd);
    // This looks at the window's own state and not at its ancestors, unlike the visibility query
    // above and the stylus target.
    return w && w->enabled() ? TRUE : FALSE;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    auto& s = state();
    Lock lock(s.lock);
    Window* p = find_locked(parent);
    Window* w = find_locked(hwnd);
    if (!p || !w)
        return FALSE;
    // Climbs until a window that is not a child, so grandchildren count but windows merely owned
    // by the parent do not. A window is not its own child, since the comparison begins with its
    // parent.
    for (Window* c = w; c && c->is_child(); c = c->parent) {
        if (c->parent == p)
            return TRUE;
    }
    return FALSE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    auto& s = state();
    Lock lock(s.lock);
    Window* w = find_or_fail_locked(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = screen_rect(*w);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    auto& s = state();
    Lock lock(s.lock);
    Window* w = find_or_fail_locked(hwnd);
    if (!w || !rect)
        return FALSE;
    // The client rectangle has its origin at 0,0, so right and bottom are its width and height.
    SIZE size = client_size(*w);
    *rect = RECT{0, 0, size.cx, size.cy};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    auto& s = state();
    Lock lock(s.lock);
    Window* w = find_or_fail_locked(hwnd);
    if (!w || !point)
        return FALSE;
    // Client coordinates count from the client area's corner on the screen: with that corner at
    // (10, 30), the point (5, 5) becomes (15, 35). ScreenToClient subtracts the same corner.
    RECT c = client_rect_screen(*w);
    point->x += c.left;
    point->y += c.top;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    auto& s = state();
    Lock lock(s.lock);
    Window* w = find_or_fail_locked(hwnd);
    if (!w || !point)
        return FALSE;
    RECT c = client_rect_screen(*w);
    point->x -= c.left;
    point->y -= c.top;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    auto& s = state();
    Lock lock(s.lock);
    // A null window stands for the screen, whose origin is 0,0. Both windows are resolved before a
    // point is touched, so a failure leaves the array unchanged.
    POINT a{0, 0}, b{0, 0};
    if (from) {
        Window* w = find_or_fail_locked(from);
        if (!w)
            return 0;
        RECT c = client_rect_screen(*w);
        a = POINT{c.left, c.top};
    }
    if (to) {
        Window* w = find_or_fail_locked(to);
        if (!w)
            return 0;
        RECT c = client_rect_screen(*w);
        b = POINT{c.left, c.top};
    }
    // From a client corner at (10, 20) to one at (4, 5) the shift is (6, 15), and each point is
    // moved by it.
    int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // Each shift is packed as its low 16 bits, so -1 appears as 0xFFFF and must be read back as
    // signed. Zero means either failure or two areas with the same corner.
    return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

HWND GetParent(HWND hwnd) {
    auto& s = state();
    Lock lock(s.lock);
    Window* w = find_or_fail_locked(hwnd);
    if (!w || !w->parent)
        return nullptr;
    if (w->is_child() && w->parent != desktop_locked())
        return w->parent->handle;
    // An owner is reported for popups only; another top-level window gives null even when it has
    // one.
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    auto& s = state();
    Lock lock(s.lock);
    Window* w = find_or_fail_locked(hwnd);
    if (!w)
        return nullptr;
    // The last child in the list is the topmost. Children and owner are answered before the parent
    // is needed, so the desktop can be asked for its children too.
    if (relation == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.back()->handle;
    if (relation == GW_OWNER)
        return w->owner;
    if (!w->parent)
        return nullptr;
    // A window with a parent is in that parent's list, so the list is not empty and the search
    // finds it. Removal keeps this true by clearing the parent along with the entry.
    auto& siblings = w->parent->children;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == w; });
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings.back()->handle;
    case GW_HWNDLAST:
        return siblings.front()->handle;
    case GW_HWNDNEXT: // the next one down the z-order
        return it == siblings.begin() ? nullptr : (*(it - 1))->handle;
    case GW_HWNDPREV:
        return it + 1 == siblings.end() ? nullptr : (*(it + 1))->handle;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HWND GetDesktopWindow() {
    auto& s = state();
    Lock lock(s.lock);
    return desktop_locked()->handle;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lp) {
    // Handles are copied so that the callback runs without the lock and may create or destroy
    // windows. Those destroyed meanwhile are skipped by the IsWindow test, and new ones are not
    // visited.
    std::vector<HWND> tops;
    {
        auto& s = state();
        Lock lock(s.lock);
        auto& c = desktop_locked()->children;
        for (auto it = c.rbegin(); it != c.rend(); ++it)
            tops.push_back((*it)->handle);
    }
    for (HWND h : tops) {
        if (IsWindow(h) && !proc(h, lp))
            return FALSE;
    }
    return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lp) {
    std::vector<HWND> all;
    {
        auto& s = state();
        Lock lock(s.lock);
        Window* p = parent ? find_or_fail_locked(parent) : desktop_locked();
        if (!p)
            return FALSE;
        // Direct children are taken from the bottom of the z-order up, the reverse of EnumWindows.
        for (auto& c : p->children)
            for_each_window_locked(*c, [&](Window& w) { all.push_back(w.handle); });
    }
    for (HWND h : all) {
        if (IsWindow(h) && !proc(h, lp))
            return FALSE;
    }
    return TRUE;
}

HWND FindWindowW(LPCWSTR class_name, LPCWSTR window_name) {
    auto& s = state();
    Lock lock(s.lock);
    auto& c = desktop_locked()->children;
    for (auto it = c.rbegin(); it != c.rend(); ++it) {
        Window& w = **it;
        if (class_name && !IS_INTRESOURCE(class_name) &&
            !(w.cls && same_name(w.cls->name, class_name)))
            continue;
        // Titles must match exactly, case included, while class names ignore case. A null title
        // accepts any window, and the topmost match wins.
        if (window_name && w.text != window_name)
            continue;
        return w.handle;
    }
    return nullptr;
}

HWND WindowFromPoint(POINT point) {
    auto& s = state();
    Lock lock(s.lock);
    Window* w = deepest_at_locked(*desktop_locked(), point, false);
    return w ? w->handle : nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) {
    auto& s = state();
    Lock lock(s.lock);
    Window* p = find_or_fail_locked(parent);
    if (!p)
        return nullptr;
    SIZE size = client_size(*p);
    // The point is in the parent's client coordinates. Outside that area the answer is null;
    // inside it, with no child there, it is the parent itself.
    if (point.x < 0 || point.y < 0 || point.x >= size.cx || point.y >= size.cy)
        return nullptr;
    // Looks one level down and, unlike WindowFromPoint, does not pass over hidden, disabled or
    // transparent children.
    for (auto it = p->children.rbegin(); it != p->children.rend(); ++it) {
        const RECT& r = (*it)->rect;
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
            return (*it)->handle;
    }
    return parent;
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD process_id) {
    auto& s = state();
    Lock lock(s.lock);
    Window* w = find_or_fail_locked(hwnd);
    if (process_id)
        *process_id = w ? kProcessId : 0;
    return w ? w->thread : 0;
}

int GetDlgCtrlID(HWND hwnd) {
    auto& s = state();
    Lock lock(s.lock);
    Window* w = find_or_fail_locked(hwnd);
    return w && w->is_child() ? static_cast<int>(w->id) : 0;
}

HWND GetDlgItem(HWND dialog, int id) {
    auto& s = state();
    Lock lock(s.lock);
    Window* d = find_or_fail_locked(dialog);
    if (!d)
        return nullptr;
    // Direct children only, searched from the bottom of the z-order, so of two with the same id
    // the lower one is returned.
    for (auto& c : d->children) {
        if (static_cast<int>(c->id) == id)
            return c->handle;
    }
    return nullptr;
}

int GetSystemMetrics(int index) {
    auto& s = state();
    Lock lock(s.lock);
    RECT screen = desktop_locked()->rect;
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
        // The right and bottom edges serve as width and height, which holds as long as the
        // desktop's rectangle starts at 0,0.
        return screen.right;
    case SM_CYSCREEN:
        return screen.bottom;
    case SM_CYFULLSCREEN:
        return screen.bottom - kCaptionHeight;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVTHUMB: // a thumb's least length: as long as the bar is wide, like its arrows
    case SM_CXHTHUMB:
        return kScrollBarSize;
    case SM_CYCAPTION:
    case SM_CYMENU:
        return kCaptionHeight;
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 1;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return kDoubleTapDistance;
    default:
        // An unknown index gives 0 and sets no error.
        return 0;
    }
}
