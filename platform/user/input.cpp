// Real input (stylus and keys) routed to windows, key state, capture, focus and activation.
#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "platform/kernel/clock.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/timing.h"
#include "platform/user/internal.h"
#include "platform/user/window_manager.h"

namespace handheld::user {
namespace {

// Turns stylus and key events into queued window messages and keeps the state behind them: the
// async key table, capture, focus and the active window. A stylus event is shown to the optional
// filter first, then updates the button bit under the lock and is queued to the capture window or
// the window under the point. A key updates its own bit, may be consumed as a hot key, and
// otherwise goes to the focus window or, failing that, the active one. Helpers ending in _locked
// expect the caller to hold the window manager's lock. Activation, focus and capture change under
// that lock, but the messages announcing them are sent after it is released.
constexpr int64_t kNsPerMs = 1'000'000;

// Indexed by virtual key and touched only under the window manager's lock.
std::array<bool, 256> swallowed_keys{}; // key-downs that became hot keys; their ups go too

// Atomic because filtered() reads it before the lock is taken; null means no filter.
std::atomic<input::StylusFilter> stylus_filter{nullptr};

// Asked without the window manager's lock, so that the filter may call into it.
bool filtered(UINT message, POINT p) {
    // One load into a local, so the null test and the call use the same pointer even if the filter
    // is replaced in between.
    input::StylusFilter filter = stylus_filter;
    return filter && filter(message, p);
}

// Input waits in its own list, apart from posted messages. A dead queue drops it silently.
void queue_input_locked(Window& w, UINT msg, WPARAM wp, LPARAM lp, POINT pt) {
    auto q = queue_locked(w.thread);
    if (q->dead)
        return;
    // A move replaces the previous one only when that is the newest entry and for the same window.
    // So down, move A, move B becomes down, move B, while a move is never merged across a button
    // message and the order of presses and moves holds.
    if (msg == WM_MOUSEMOVE && !q->input.empty() && q->input.back().message == WM_MOUSEMOVE &&
        q->input.back().hwnd == w.handle) {
        q->input.back() = MSG{w.handle, msg, wp, lp, GetTickCount(), pt};
    } else {
        q->input.push_back(MSG{w.handle, msg, wp, lp, GetTickCount(), pt});
    }
    wake_locked(*q);
}

// The stylus message for the window under the point (or the capture), in its client coordinates.
void route_stylus_locked(UINT msg, POINT p) {
    auto& s = state();
    // Capture wins over the hit test, so a drag keeps reaching its window after the stylus leaves
    // it. A capture handle that no longer resolves falls back to the window under the point.
    Window* target = find_locked(s.capture);
    if (!target)
        target = stylus_target_locked(p);
    if (!target)
        return;
    RECT c = client_rect_screen(*target);
    int x = p.x - c.left, y = p.y - c.top;
    if (msg == WM_LBUTTONDOWN) {
        int64_t now = clock::now_ns();
        // A second down counts as a double tap only if the class asked for it with CS_DBLCLKS and
        // the earlier down hit the same window, recently enough and close enough on each axis. A
        // negative last_down_ns means there is no earlier tap to pair with.
        bool double_tap = target->cls && (target->cls->wc.style & CS_DBLCLKS) &&
                          s.last_down_window == target->handle && s.last_down_ns >= 0 &&
                          now - s.last_down_ns <= static_cast<int64_t>(kDoubleTapMs) * kNsPerMs &&
                          std::abs(p.x - s.last_down_point.x) <= kDoubleTapDistance &&
                          std::abs(p.y - s.last_down_point.y) <= kDoubleTapDistance;
        if (double_tap) {
            msg = WM_LBUTTONDBLCLK;
            // Forgetting the pair makes a third quick tap start afresh: three taps give down,
            // double click, down.
            s.last_down_window = nullptr;
            s.last_down_ns = -1;
        } else {
            s.last_down_window = target->handle;
            s.last_down_ns = now;
            s.last_down_point = p;
        }
    }
    // The flags come from the key table, so callers must update the button bit before routing: a
    // down then carries MK_LBUTTON and an up does not.
    WPARAM keys = (s.async_keys[VK_LBUTTON] & 0x80) ? MK_LBUTTON : 0;
    if (s.async_keys[VK_SHIFT] & 0x80)
        keys |= MK_SHIFT;
    if (s.async_keys[VK_CONTROL] & 0x80)
        keys |= MK_CONTROL;
    // With capture the point can lie left of or above the client area. The cast keeps the low 16
    // bits, so x = -5 travels as 0xFFFB and the receiver gets it back by sign extension.
    queue_input_locked(*target, msg, keys, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)),
                       p);
}

// Reads the live table, not a thread's queue, so hot keys match what is held at the moment of the
// press. Either Windows key counts as MOD_WIN.
UINT held_modifiers_locked() {
    auto& k = state().async_keys;
    UINT mods = 0;
    if (k[VK_MENU] & 0x80)
        mods |= MOD_ALT;
    if (k[VK_CONTROL] & 0x80)
        mods |= MOD_CONTROL;
    if (k[VK_SHIFT] & 0x80)
        mods |= MOD_SHIFT;
    if ((k[VK_LWIN] & 0x80) || (k[VK_RWIN] & 0x80))
        mods |= MOD_WIN;
    return mods;
}

// Puts WM_HOTKEY among the posted messages of the thread named in the hot key, with the modifiers
// in the low word and the key in the high word: Control (2) with 'A' (0x41) gives 0x00410002.
bool post_hotkey_locked(const HotKey& k, UINT mods) {
    auto q = queue_locked(k.thread);
    if (q->dead)
        return false;
    LPARAM lp = MAKELPARAM(static_cast<WORD>(mods), static_cast<WORD>(k.vk));
    q->posted.push_back(MSG{k.hwnd, WM_HOTKEY, static_cast<WPARAM>(k.id), lp, GetTickCount(), {}});
    wake_locked(*q);
    return true;
}

void route_key_locked(BYTE vk, bool down) {
    auto& s = state();
    // Kept from before the update because both the toggle bit and the message's previous-state bit
    // depend on it.
    BYTE before = s.async_keys[vk];
    // The high bit means held and bit 0 is a toggle that flips on a fresh press but not on a
    // repeat: 0x00 goes to 0x81, a repeat stays 0x81, the release leaves 0x01, and the next press
    // gives 0x80.
    if (down)
        s.async_keys[vk] =
            static_cast<BYTE>(0x80 | ((before & 0x80) ? before & 1 : (before ^ 1) & 1));
    else
        s.async_keys[vk] &= ~0x80;
    UINT mods = held_modifiers_locked();
    if (down) {
        for (auto& k : s.hotkeys) {
            // The held modifiers must match exactly, leaving MOD_KEYUP aside, since that bit only
            // asks for a release notice. The first match in the list takes the key, and no window
            // sees it.
            if (k.vk == vk && (k.modifiers & ~MOD_KEYUP) == mods) {
                swallowed_keys[vk] = true;
                post_hotkey_locked(k, mods);
                return;
            }
        }
    } else if (swallowed_keys[vk]) {
        // The release of a consumed key is consumed too, so no window gets an up without its down.
        // The current modifiers are not compared, because the user may let go of them before the
        // key.
        swallowed_keys[vk] = false;
        for (auto& k : s.hotkeys) {
            if (k.vk == vk && (k.modifiers & MOD_KEYUP))
                post_hotkey_locked(k, (k.modifiers & ~MOD_KEYUP) | MOD_KEYUP);
        }
        return;
    }
    Window* target = find_locked(s.focus);
    if (!target)
        target = find_locked(s.active);
    if (!target)
        return;
    bool alt = (s.async_keys[VK_MENU] & 0x80) != 0;
    UINT msg = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    // The repeat count is 1, bit 30 says the key was already down, and bit 31 marks a release: a
    // first press gives 1, a repeat 0x40000001, a release 0xC0000001.
    LPARAM lp = 1;
    if (before & 0x80)
        lp |= 1 << 30;
    if (!down)
        lp |= static_cast<LPARAM>(3u) << 30;
    queue_input_locked(*target, msg, vk, lp, POINT{});
}

// Picks who becomes active when a window goes: its owner, else the top visible enabled window.
HWND successor_locked(HWND leaving) {
    Window* l = find_locked(leaving);
    Window* owner = l ? find_locked(l->owner) : nullptr;
    if (owner && owner->visible() && owner->enabled())
        return owner->handle;
    auto& tops = desktop_locked()->children;
    // The child list runs from bottom to top, so walking it backwards meets the frontmost window
    // first.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        Window& w = **it;
        if (w.handle != leaving && w.visible() && w.enabled() && !w.destroying &&
            !(w.ex_style & WS_EX_NOACTIVATE))
            return w.handle;
    }
    return nullptr;
}

// A window disabled under its own modal window cannot be in front: the front goes to the
// enabled window it owns (through owned windows disabled in turn), the top of the z-order first.
// Without one (its modal window not shown yet) the window itself comes in front.
Window* front_for_locked(Window* w) {
    // Each step may land on another disabled window, which is then resolved in turn. The depth
    // limit ends the walk if the ownership links form a loop.
    for (int depth = 0; w && !w->enabled() && depth < 16; ++depth) {
        Window* owned = nullptr;
        auto& tops = desktop_locked()->children;
        for (auto it = tops.rbegin(); it != tops.rend() && !owned; ++it) {
            Window& c = **it;
            if (c.owner == w->handle && c.visible() && !c.destroying &&
                !(c.ex_style & WS_EX_NOACTIVATE))
                owned = &c;
        }
        if (!owned)
            break;
        w = owned;
    }
    return w;
}

// The windows `hwnd` owns, and those they own in turn (a dialog's menu bar), in their z-order:
// they come to the top with it.
std::vector<std::shared_ptr<Window>>
owned_family_locked(const std::vector<std::shared_ptr<Window>>& tops, HWND hwnd) {
    std::vector<HWND> family{hwnd};
    auto in_family = [&family](HWND h) {
        return std::find(family.begin(), family.end(), h) != family.end();
    };
    // An owned window can precede its owner in the list, so passes repeat until one adds nothing.
    // Each handle enters once, which bounds the loop. Topmost windows are left out, and so is
    // whatever is reachable only through them.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& c : tops) {
            if (!(c->ex_style & WS_EX_TOPMOST) && c->owner && !in_family(c->handle) &&
                in_family(c->owner)) {
                family.push_back(c->handle);
                grew = true;
            }
        }
    }
    // Collected in a second pass because the family grew in order of discovery, while callers need
    // z-order.
    std::vector<std::shared_ptr<Window>> owned;
    for (const auto& c : tops) {
        if (c->handle != hwnd && in_family(c->handle))
            owned.push_back(c);
    }
    return owned;
}

} // namespace

// Does all state changes in one locked block, then tells the old window it is inactive, the old
// focus window that it lost focus, and the new window that it is active. Nothing happens if the
// window is already active. It does not give focus to the new window.
void activate_window(HWND hwnd, WORD how) {
    auto& s = state();
    HWND old = nullptr;
    HWND lost_focus = nullptr;
    {
        Lock lock(s.lock);
        Window* w = front_for_locked(top_level_of(find_locked(hwnd)));
        if (!w)
            return;
        // A disabled window may have been swapped for its modal one, so everything below must use
        // the resolved handle.
        hwnd = w->handle;
        old = s.active;
        if (old == hwnd)
            return;
        Window* f = find_locked(s.focus);
        Window* o = find_locked(old);
        // Focus is dropped only when it lies in the window losing activation.
        if (f && o && (f == o || is_descendant(o, f))) {
            lost_focus = s.focus;
            s.focus = nullptr;
        }
        set_active_locked(hwnd);
        // The active window comes to the top, its owned windows above it.
        auto& tops = desktop_locked()->children;
        auto self = std::find_if(tops.begin(), tops.end(),
                                 [&](const auto& c) { return c->handle == hwnd; });
        if (self != tops.end() && !((*self)->ex_style & WS_EX_TOPMOST)) {
            // This reference keeps the window alive while it is out of the list.
            auto keep = *self;
            tops.erase(self);
            // Topmost windows form the end of the list, and inserting before the first of them
            // keeps them above: with T topmost, activating A turns A, B, T into B, A, T.
            auto at = std::find_if(tops.begin(), tops.end(), [](const auto& c) {
                return (c->ex_style & WS_EX_TOPMOST) != 0;
            });
            tops.insert(at, keep);
            // A separate copy, since the loop reorders the list it was taken from. Moving the
            // windows one by one to the same place leaves them above their owner in their former
            // order.
            std::vector<std::shared_ptr<Window>> owned = owned_family_locked(tops, hwnd);
            for (auto& c : owned) {
                tops.erase(std::find(tops.begin(), tops.end(), c));
                auto at2 = std::find_if(tops.begin(), tops.end(), [](const auto& t) {
                    return (t->ex_style & WS_EX_TOPMOST) != 0;
                });
                tops.insert(at2, c);
            }
            mark_screen_dirty();
        }
        note_activity_locked();
    }
    // With the lock free, each handler may destroy windows, so every handle is tested just before
    // its message.
    if (old && IsWindow(old))
        call_window(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
    if (lost_focus && IsWindow(lost_focus))
        call_window(lost_focus, WM_KILLFOCUS, 0, 0);
    if (IsWindow(hwnd))
        call_window(hwnd, WM_ACTIVATE, MAKEWPARAM(how, 0), reinterpret_cast<LPARAM>(old));
}

// Only records the change and raises the event; sending WM_ACTIVATE is left to the callers. The
// window losing the front stores the new count and the one gaining it stores whom it replaced, so
// s.active must be overwritten last.
void set_active_locked(HWND hwnd) {
    auto& s = state();
    if (s.active == hwnd)
        return;
    ++s.front_changes;
    if (Window* old = find_locked(s.active))
        old->left_front_at = s.front_changes;
    if (Window* now = find_locked(hwnd))
        now->came_front_over = s.active;
    s.active = hwnd;
    if (hwnd)
        raise_win_event_locked(EVENT_SYSTEM_FOREGROUND, hwnd);
}

// Does nothing unless the leaving window is the active one. With a successor, activate_window does
// the whole exchange, including the messages to the leaving window; without one, this function
// clears the active window and focus and sends those messages itself.
void activate_next(HWND leaving) {
    auto& s = state();
    HWND next = nullptr;
    HWND lost_focus = nullptr;
    {
        Lock lock(s.lock);
        if (s.active != leaving)
            return;
        next = successor_locked(leaving);
        if (!next) {
            set_active_locked(nullptr);
            Window* f = find_locked(s.focus);
            Window* l = find_locked(leaving);
            if (f && l && (f == l || is_descendant(l, f))) {
                lost_focus = s.focus;
                s.focus = nullptr;
            }
        }
    }
    // Called outside the locked block because activate_window takes the lock itself.
    if (next) {
        activate_window(next, WA_ACTIVE);
        return;
    }
    if (IsWindow(leaving))
        call_window(leaving, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    if (lost_focus && IsWindow(lost_focus))
        call_window(lost_focus, WM_KILLFOCUS, 0, 0);
}

} // namespace handheld::user

namespace handheld::input {

using namespace handheld::user;

void set_stylus_filter(StylusFilter filter) {
    stylus_filter = filter;
}

namespace {

// A stylus held for a set time: when the clock reaches `due_ns` it lifts at `point`.
struct ScheduledLift {
    // A negative value means no lift is scheduled.
    int64_t due_ns = -1;
    POINT point{};
};
ScheduledLift scheduled_lift; // guarded by the window manager's lock

} // namespace

// No timer runs here: the lift happens when somebody calls this after the due time, for instance
// by asking whether the stylus is down. The message goes straight to routing without passing the
// filter.
void lift_due_stylus_locked() {
    auto& s = state();
    if (scheduled_lift.due_ns < 0 || clock::now_ns() < scheduled_lift.due_ns)
        return;
    // Cleared first, so a schedule fires at most once, even if the stylus is already up.
    scheduled_lift.due_ns = -1;
    if (!(s.async_keys[VK_LBUTTON] & 0x80))
        return;
    s.async_keys[VK_LBUTTON] &= ~0x80;
    route_stylus_locked(WM_LBUTTONUP, scheduled_lift.point);
}

// Replaces any lift scheduled before. A time already reached lifts the stylus at once.
void lift_stylus_at(POINT p, int64_t due_ns) {
    auto& s = state();
    Lock lock(s.lock);
    scheduled_lift = {due_ns, p};
    lift_due_stylus_locked();
}

void stylus_down(POINT p) {
    bool taken = filtered(WM_LBUTTONDOWN, p);
    auto& s = state();
    Lock lock(s.lock);
    // The button bit is set even when the filter took the message, so state queries still see the
    // stylus down.
    s.async_keys[VK_LBUTTON] |= 0x80;
    if (!taken)
        route_stylus_locked(WM_LBUTTONDOWN, p);
}

void stylus_move(POINT p) {
    // This check also performs a lift that has come due, so a move arriving after it is dropped.
    if (!stylus_is_down())
        return; // a stylus only moves on the screen while it touches it
    bool taken = filtered(WM_MOUSEMOVE, p);
    auto& s = state();
    Lock lock(s.lock);
    if (!taken)
        route_stylus_locked(WM_MOUSEMOVE, p);
}

void stylus_up(POINT p) {
    if (!stylus_is_down())
        return;
    bool taken = filtered(WM_LBUTTONUP, p);
    auto& s = state();
    Lock lock(s.lock);
    scheduled_lift.due_ns = -1;
    // Tested again because the lock was free while the filter ran, and the stylus may have been
    // lifted meanwhile.
    if (!(s.async_keys[VK_LBUTTON] & 0x80))
        return;
    s.async_keys[VK_LBUTTON] &= ~0x80;
    if (!taken)
        route_stylus_locked(WM_LBUTTONUP, p);
}

// Both filter questions come first, since they must be asked unlocked. Down and up are then queued
// under one hold of the lock, so no other input can fall between them.
void tap_stylus(POINT p) {
    bool down_taken = filtered(WM_LBUTTONDOWN, p);
    bool up_taken = filtered(WM_LBUTTONUP, p);
    auto& s = state();
    Lock lock(s.lock);
    scheduled_lift.due_ns = -1;
    s.async_keys[VK_LBUTTON] |= 0x80; // the down says the stylus is down, as its flags do
    if (!down_taken)
        route_stylus_locked(WM_LBUTTONDOWN, p);
    s.async_keys[VK_LBUTTON] &= ~0x80;
    if (!up_taken)
        route_stylus_locked(WM_LBUTTONUP, p);
}

bool stylus_is_down() {
    auto& s = state();
    Lock lock(s.lock);
    lift_due_stylus_locked();
    return (s.async_keys[VK_LBUTTON] & 0x80) != 0;
}

void key_down(BYTE vk) {
    auto& s = state();
    Lock lock(s.lock);
    route_key_locked(vk, true);
}

void key_up(BYTE vk) {
    auto& s = state();
    Lock lock(s.lock);
    // A release without a press is ignored, which spares windows a stray key-up, for example after
    // release_all.
    if (!(s.async_keys[vk] & 0x80))
        return;
    route_key_locked(vk, false);
}

// For an application button the Windows key encloses the press: VK_LWIN down, VK_APP1 down,
// VK_APP1 up, VK_LWIN up. It must go down first, or a hot key registered with MOD_WIN would not
// match.
void press_hardware_key(BYTE vk) {
    bool app_button = vk >= VK_APP1 && vk <= VK_APP6;
    if (app_button)
        key_down(VK_LWIN);
    key_down(vk);
    key_up(vk);
    if (app_button)
        key_up(VK_LWIN);
}

// Queues WM_CHAR directly, so the key table stays untouched and hot keys are not considered.
void type_char(WCHAR unit) {
    auto& s = state();
    Lock lock(s.lock);
    Window* target = find_locked(s.focus);
    if (!target)
        target = find_locked(s.active);
    if (target)
        queue_input_locked(*target, WM_CHAR, unit, 1, POINT{});
}

HWND text_target() {
    auto& s = state();
    Lock lock(s.lock);
    Window* target = find_locked(s.focus);
    if (!target)
        target = find_locked(s.active);
    return target ? target->handle : nullptr;
}

// Clears held and toggle bits without sending key-up messages. Capture, focus and the active
// window stay as they are.
void release_all() {
    auto& s = state();
    Lock lock(s.lock);
    s.async_keys.fill(0);
    swallowed_keys.fill(false);
    s.last_down_window = nullptr;
    s.last_down_ns = -1;
    scheduled_lift.due_ns = -1;
}

} // namespace handheld::input

using namespace handheld::user;

// Reads the calling thread's own queue state rather than the live table. Masking the key keeps the
// index within 256 entries.
SHORT GetKeyState(int vk) {
    auto& s = state();
    Lock lock(s.lock);
    BYTE k = current_queue_locked()->keys[vk & 0xFF];
    return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 1));
}

SHORT GetAsyncKeyState(int vk) {
    auto& s = state();
    Lock lock(s.lock);
    // Performing a due lift here lets a loop that polls the button see the release without reading
    // messages.
    if ((vk & 0xFF) == VK_LBUTTON)
        handheld::input::lift_due_stylus_locked();
    return static_cast<SHORT>((s.async_keys[vk & 0xFF] & 0x80) ? 0x8000 : 0);
}

// A null handle gives capture up. A null result can mean either an invalid handle or that nobody
// had capture before.
HWND SetCapture(HWND hwnd) {
    auto& s = state();
    HWND old;
    {
        Lock lock(s.lock);
        if (hwnd && !find_or_fail_locked(hwnd))
            return nullptr;
        old = s.capture;
        s.capture = hwnd;
    }
    if (old && old != hwnd && IsWindow(old))
        call_window(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL ReleaseCapture() {
    auto& s = state();
    HWND old;
    {
        Lock lock(s.lock);
        old = s.capture;
        s.capture = nullptr;
    }
    if (old && IsWindow(old))
        call_window(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    auto& s = state();
    Lock lock(s.lock);
    return s.capture;
}

// Works in two locked blocks, because activating the top-level window in between sends messages
// whose handlers may move the focus or destroy the window. The second block therefore reads the
// focus afresh and looks the handle up again.
HWND SetFocus(HWND hwnd) {
    auto& s = state();
    HWND top = nullptr;
    {
        Lock lock(s.lock);
        if (hwnd) {
            Window* w = find_or_fail_locked(hwnd);
            if (!w || !enabled_chain(*w))
                return nullptr;
            Window* t = top_level_of(w);
            top = t && s.active != t->handle ? t->handle : nullptr;
        }
    }
    if (top)
        activate_window(top, WA_ACTIVE);
    HWND old;
    {
        Lock lock(s.lock);
        old = s.focus;
        if (old == hwnd)
            return old;
        if (hwnd && !find_locked(hwnd))
            return nullptr;
        s.focus = hwnd;
        note_activity_locked();
    }
    if (old && IsWindow(old))
        call_window(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd && IsWindow(hwnd))
        call_window(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus() {
    auto& s = state();
    Lock lock(s.lock);
    return s.focus;
}

HWND SetActiveWindow(HWND hwnd) {
    HWND old = GetActiveWindow();
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    activate_window(hwnd, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow() {
    auto& s = state();
    Lock lock(s.lock);
    return s.active;
}

// TRUE says only that the handle was valid; activation may go to a modal window it owns instead.
BOOL SetForegroundWindow(HWND hwnd) {
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    activate_window(hwnd, WA_ACTIVE);
    return TRUE;
}

// There is one active window for all threads, so foreground and active are the same thing here.
HWND GetForegroundWindow() {
    return GetActiveWindow();
}
