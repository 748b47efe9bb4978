// Per-thread message queues: posting, retrieving in the handheld's order (sent messages, posted
// messages, input, quit, paint, timers) and dispatching.
#include <algorithm>
#include <chrono>

#include "platform/kernel/clock.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/thread_state.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/timing.h"
#include "platform/user/internal.h"

namespace handheld::user {
namespace {

// Retrieves, waits for, posts and dispatches messages through one queue per thread, with the
// queues guarded by the lock in the shared state. GetMessageW, PeekMessageW and WaitMessage all go
// through retrieve, which alternates look, a single pass over the message sources, with
// wait_for_change. Posting appends to the target's queue and wakes it. TranslateMessage relies on
// the key states that look updates on removal, so it has to follow the retrieval of the key.
// DispatchMessageW calls window and timer procedures after releasing the lock.
constexpr int64_t kNsPerMs = 1'000'000;
// How often a message wait looks at the virtual clock while a timer is pending.
constexpr std::chrono::milliseconds kVirtualPoll{2};

// As a filter window, this value selects messages that have no window, such as those from
// PostThreadMessageW.
HWND const kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));

// Two zeros mean no limit; otherwise both ends are included.
bool range_matches(const MessageFilter& f, UINT msg) {
    if (f.first == 0 && f.last == 0)
        return true;
    return msg >= f.first && msg <= f.last;
}

bool window_matches_locked(const MessageFilter& f, HWND hwnd) {
    if (!f.hwnd)
        return true;
    if (f.hwnd == kThreadMessagesOnly)
        return hwnd == nullptr;
    // Compared before any lookup, so a queued message still matches its own handle after the
    // window is gone. The descendant test below needs both windows to exist.
    if (hwnd == f.hwnd)
        return true;
    Window* filter = find_locked(f.hwnd);
    Window* w = find_locked(hwnd);
    return filter && w && is_descendant(filter, w);
}

// Bit 0x80 means held down and bit 0x01 flips on each new press.
void update_key_state(Queue& q, const MSG& m) {
    switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        BYTE& k = q.keys[m.wParam & 0xFF];
        // Auto-repeat must not flip the toggle: a first press gives 0x81, repeats leave 0x81,
        // release gives 0x01 and the next press gives 0x80.
        if (!(k & 0x80))
            k ^= 0x01;
        k |= 0x80;
        break;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
        q.keys[m.wParam & 0xFF] &= ~0x80;
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        q.keys[VK_LBUTTON] |= 0x80;
        break;
    case WM_LBUTTONUP:
        q.keys[VK_LBUTTON] &= ~0x80;
        break;
    default:
        break;
    }
}

enum class Take { none, message, quit };

struct Taken {
    Take what = Take::none;
    // Top-level window to bring to the front once the lock is released; null when the tap changes
    // nothing.
    HWND click_activate = nullptr;
};

// One look at the queue; serves every waiting sent message and window event first.
Taken look(Lock& lock, Queue& q, const MessageFilter& f, bool remove, MSG* out) {
    while (!q.incoming.empty() || !q.win_events.empty()) {
        if (q.incoming.empty()) {
            deliver_next_win_event(lock, q);
            continue;
        }
        auto sent = q.incoming.front();
        // Taken off the queue before it is served, so nothing that runs during the serving can
        // pick it up again.
        q.incoming.pop_front();
        serve_sent(lock, sent);
    }
    // Oldest first; messages the filter rejects stay queued in their order.
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
        if (range_matches(f, it->message) && window_matches_locked(f, it->hwnd)) {
            *out = *it;
            if (remove)
                q.posted.erase(it);
            // A posted WM_QUIT ends a GetMessageW loop just as PostQuitMessage does, but unlike
            // the quit flag it has to pass the filter.
            return {out->message == WM_QUIT ? Take::quit : Take::message};
        }
    }
    for (auto it = q.input.begin(); it != q.input.end(); ++it) {
        if (range_matches(f, it->message) && window_matches_locked(f, it->hwnd)) {
            *out = *it;
            Taken taken{Take::message};
            if (remove) {
                q.input.erase(it);
                // Key states change on removal, not on arrival or a mere peek, so they agree with
                // the messages the thread has actually taken.
                update_key_state(q, *out);
                if (out->message == WM_LBUTTONDOWN || out->message == WM_LBUTTONDBLCLK) {
                    // A window that takes no activation (a popup menu) stays out of the front
                    // when tapped: the window in front keeps its place and its bars.
                    Window* top = top_level_of(find_locked(out->hwnd));
                    if (top && state().active != top->handle && !(top->ex_style & WS_EX_NOACTIVATE))
                        taken.click_activate = top->handle;
                }
            }
            return taken;
        }
    }
    // Reached only when no posted or input message matches, so those are handed out before the
    // quit. The filter is not consulted.
    if (q.quit) {
        *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quit_code), 0, GetTickCount(), {}};
        if (remove)
            q.quit = false;
        return {Take::quit};
    }
    if (range_matches(f, WM_PAINT)) {
        // WM_PAINT is made up from the window's state, never queued. Nothing is cleared here, even
        // on removal, so it comes back until the window is validated or DispatchMessageW clears
        // it.
        if (Window* w = paint_candidate_locked(q, f)) {
            *out = MSG{w->handle, WM_PAINT, 0, 0, GetTickCount(), q.last.pt};
            return {Take::message};
        }
    }
    if (range_matches(f, WM_TIMER)) {
        int64_t now = clock::now_ns();
        Timer* due = nullptr;
        // The timer overdue the longest wins; on a tie the earlier one in the list does.
        for (auto& t : q.timers) {
            if (t.due_ns <= now && window_matches_locked(f, t.hwnd) &&
                (!due || t.due_ns < due->due_ns))
                due = &t;
        }
        if (due) {
            *out = MSG{due->hwnd,      WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc),
                       GetTickCount(), q.last.pt};
            // Counted from now, not from the missed time: a 100 ms timer due at 1000 but taken at
            // 1350 is next due at 1450, without a burst to catch up.
            if (remove)
                due->due_ns = now + static_cast<int64_t>(due->elapse_ms) * kNsPerMs;
            return {Take::message};
        }
    }
    return {};
}

// Waits until something may have arrived for the queue.
void wait_for_change(Lock& lock, Queue& q, const MessageFilter& f) {
    // Set while the lock is still held, so whoever takes the lock next sees both that the thread
    // waits and what it waits for.
    q.waiting = true;
    q.wait_filter = f;
    note_activity_locked();
    int64_t due = next_timer_due_locked(q);
    PlatformWaitMark mark;
    wait_holding(lock, [&](std::unique_lock<std::mutex>& native) {
        // Negative means the queue has no timers, so only a wake-up ends the wait.
        if (due < 0) {
            q.wake.wait(native);
        } else if (clock::mode() == clock::Mode::virtual_time) {
            q.wake.wait_for(native, kVirtualPoll);
        } else {
            // A timer already overdue gives a negative distance, which is raised to zero.
            int64_t delta = std::max<int64_t>(0, due - clock::now_ns());
            q.wake.wait_for(native, std::chrono::nanoseconds(delta));
        }
    });
    q.waiting = false;
}

// Looks before sleeping, so a message already queued returns at once. A wake-up promises nothing:
// the queue is looked at again each time, and with wait set the result is never none.
Taken retrieve(Lock& lock, Queue& q, const MessageFilter& f, bool remove, bool wait, MSG* out) {
    for (;;) {
        Taken t = look(lock, q, f, remove, out);
        if (t.what != Take::none || !wait)
            return t;
        wait_for_change(lock, q, f);
    }
}

bool valid_filter(HWND hwnd) {
    return !hwnd || hwnd == kThreadMessagesOnly || find_locked(hwnd);
}

BOOL get_or_peek(LPMSG msg, HWND hwnd, UINT first, UINT last, bool remove, bool wait) {
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        // GetMessageW reports failure as -1 because its FALSE means quit; PeekMessageW has only
        // FALSE.
        return wait ? -1 : FALSE;
    }
    auto& s = state();
    Taken taken;
    {
        Lock lock(s.lock);
        if (!valid_filter(hwnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return wait ? -1 : FALSE;
        }
        auto q = current_queue_locked();
        taken = retrieve(lock, *q, MessageFilter{hwnd, first, last}, remove, wait, msg);
        // Kept for GetMessagePos and GetMessageTime; its position also stamps later posted, paint
        // and timer messages. A peek without removal leaves it alone.
        if (taken.what != Take::none && remove)
            q->last = *msg;
    }
    // Done outside the lock but before returning, so the window is activated before the caller can
    // dispatch the button press.
    if (taken.click_activate)
        activate_window(taken.click_activate, WA_CLICKACTIVE);
    if (taken.what == Take::none)
        return FALSE;
    // Only GetMessageW turns a quit into FALSE; PeekMessageW returns TRUE and the caller has to
    // check for WM_QUIT.
    if (wait && taken.what == Take::quit)
        return FALSE;
    return TRUE;
}

// Null means nothing can be posted to that thread; callers report an error or, in a broadcast,
// skip the window.
std::shared_ptr<Queue> living_queue_locked(DWORD thread) {
    auto& s = state();
    if (auto it = s.queues.find(thread); it != s.queues.end())
        return it->second->dead ? nullptr : it->second;
    // A thread yet to look at its queue gets one; a thread that has ended does not.
    if (s.retired_queues.contains(thread) || !find_thread_state(thread))
        return nullptr;
    return queue_locked(thread);
}

bool post_locked(Queue& q, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // The position is that of the last message removed from the target queue, not where the
    // pointer is now.
    q.posted.push_back(MSG{hwnd, msg, wp, lp, GetTickCount(), q.last.pt});
    wake_locked(q);
    return true;
}

// Returns 0 for a key without a character, and TranslateMessage then posts nothing. Ctrl is tested
// before Shift, so Ctrl+Shift+C also gives 3.
WCHAR char_of_key(const Queue& q, UINT vk) {
    bool shift = (q.keys[VK_SHIFT] & 0x80) != 0;
    bool ctrl = (q.keys[VK_CONTROL] & 0x80) != 0;
    // Ctrl with a letter types its control character (Ctrl+C is 3), not the letter.
    if (vk >= 'A' && vk <= 'Z' && ctrl)
        return static_cast<WCHAR>(vk - 'A' + 1);
    if (vk >= 'A' && vk <= 'Z')
        return static_cast<WCHAR>(shift ? vk : vk + ('a' - 'A'));
    if (vk >= '0' && vk <= '9')
        return static_cast<WCHAR>(vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return static_cast<WCHAR>('0' + (vk - VK_NUMPAD0));
    switch (vk) {
    case VK_SPACE:
        return L' ';
    case VK_RETURN:
        return L'\r';
    case VK_BACK:
        return 8;
    case VK_TAB:
        return 9;
    case VK_ESCAPE:
        return 27;
    case VK_OEM_PERIOD:
    case VK_DECIMAL:
        return L'.';
    case VK_OEM_COMMA:
        return L',';
    case VK_OEM_MINUS:
    case VK_SUBTRACT:
        return L'-';
    case VK_OEM_PLUS:
        return shift ? L'+' : L'=';
    case VK_ADD:
        return L'+';
    case VK_MULTIPLY:
        return L'*';
    case VK_DIVIDE:
    case VK_OEM_2:
        return L'/';
    default:
        return 0;
    }
}

} // namespace

bool filter_matches_locked(const MessageFilter& f, HWND hwnd, UINT msg) {
    return range_matches(f, msg) && window_matches_locked(f, hwnd);
}

Window* paint_candidate_locked(const Queue& q, const MessageFilter& f) {
    Window* found = nullptr;
    auto& desktop = *desktop_locked();
    // Goes from the last top-level window to the first. The inner walk's callback returns nothing
    // and cannot stop it, so it ignores the remaining windows once one is found.
    for (auto it = desktop.children.rbegin(); it != desktop.children.rend() && !found; ++it) {
        for_each_window_locked(**it, [&](Window& w) {
            if (found || w.thread != q.thread)
                return;
            if (w.update.empty() && !w.frame_dirty && !w.internal_paint)
                return;
            // A hidden window keeps its pending paint and becomes a candidate once its whole chain
            // is visible.
            if (!visible_chain(w) || !window_matches_locked(f, w.handle))
                return;
            found = &w;
        });
    }
    return found;
}

// Returns -1 when there are no timers, which wait_for_change takes as a wait without a time limit.
int64_t next_timer_due_locked(const Queue& q) {
    int64_t due = -1;
    for (auto& t : q.timers) {
        if (due < 0 || t.due_ns < due)
            due = t.due_ns;
    }
    return due;
}

// Tells whether look has something to do, without serving or removing it. The two must change
// together: a source added to one has to be added to the other.
bool has_deliverable_locked(const Queue& q, const MessageFilter& f) {
    // These count whatever the filter, because look handles them without consulting it.
    if (!q.incoming.empty() || !q.win_events.empty() || q.quit)
        return true;
    for (auto& m : q.posted) {
        if (filter_matches_locked(f, m.hwnd, m.message))
            return true;
    }
    for (auto& m : q.input) {
        if (filter_matches_locked(f, m.hwnd, m.message))
            return true;
    }
    if (range_matches(f, WM_PAINT) && paint_candidate_locked(q, f))
        return true;
    if (range_matches(f, WM_TIMER)) {
        int64_t now = clock::now_ns();
        for (auto& t : q.timers) {
            if (t.due_ns <= now && window_matches_locked(f, t.hwnd))
                return true;
        }
    }
    return false;
}

} // namespace handheld::user

using namespace handheld::user;

// Returns TRUE for a message, FALSE for quit and -1 for an error, so a loop testing only for
// nonzero keeps running after an error.
BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT first, UINT last) {
    return get_or_peek(msg, hwnd, first, last, true, true);
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove) {
    return get_or_peek(msg, hwnd, first, last, (remove & PM_REMOVE) != 0, false);
}

BOOL WaitMessage() {
    MSG m;
    auto& s = state();
    Lock lock(s.lock);
    auto q = current_queue_locked();
    // Nothing is removed: the message found stays for the next GetMessageW or PeekMessageW, and
    // the copy in m is dropped.
    retrieve(lock, *q, MessageFilter{}, false, true, &m);
    return TRUE;
}

BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Handed over before the lock is taken, since PostThreadMessageW takes it itself.
    if (!hwnd)
        return PostThreadMessageW(GetCurrentThreadId(), msg, wp, lp);
    auto& s = state();
    Lock lock(s.lock);
    if (hwnd == HWND_BROADCAST) {
        for (auto& c : desktop_locked()->children) {
            // Windows whose thread has no living queue are passed over, and the broadcast still
            // succeeds.
            if (auto q = living_queue_locked(c->thread))
                post_locked(*q, c->handle, msg, wp, lp);
        }
        return TRUE;
    }
    Window* w = find_or_fail_locked(hwnd);
    if (!w)
        return FALSE;
    auto q = living_queue_locked(w->thread);
    if (!q) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return post_locked(*q, hwnd, msg, wp, lp) ? TRUE : FALSE;
}

BOOL PostThreadMessageW(DWORD thread_id, UINT msg, WPARAM wp, LPARAM lp) {
    auto& s = state();
    Lock lock(s.lock);
    auto q =
        thread_id == GetCurrentThreadId() ? current_queue_locked() : living_queue_locked(thread_id);
    if (!q) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    // With no window, the message is ignored by DispatchMessageW, so the thread's own loop has to
    // handle it.
    return post_locked(*q, nullptr, msg, wp, lp) ? TRUE : FALSE;
}

void PostQuitMessage(int exit_code) {
    auto& s = state();
    Lock lock(s.lock);
    auto q = current_queue_locked();
    // A flag rather than a queued message: a second call before retrieval only replaces the exit
    // code.
    q->quit = true;
    q->quit_code = exit_code;
    wake_locked(*q);
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    auto& s = state();
    Lock lock(s.lock);
    auto q = current_queue_locked();
    WCHAR c = char_of_key(*q, static_cast<UINT>(msg->wParam));
    if (!c)
        return FALSE;
    // Look searches posted messages before input, so the character arrives ahead of any key or tap
    // still waiting in the input list.
    post_locked(*q, msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, c, msg->lParam);
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg)
        return 0;
    auto& s = state();
    WNDPROC proc = nullptr;
    uint64_t validations = 0;
    {
        Lock lock(s.lock);
        if (msg->message == WM_TIMER && msg->lParam) {
            // Only a timer that still exists with that procedure is called.
            auto q = current_queue_locked();
            auto proc_of = reinterpret_cast<TIMERPROC>(msg->lParam);
            bool live = std::any_of(q->timers.begin(), q->timers.end(), [&](const Timer& t) {
                return t.hwnd == msg->hwnd && t.id == msg->wParam && t.proc == proc_of;
            });
            if (!live)
                return 0;
            // Released first, because the procedure may call functions here that take the same
            // lock.
            lock.unlock();
            proc_of(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
            return 0;
        }
        if (!msg->hwnd)
            return 0;
        Window* w = find_or_fail_locked(msg->hwnd);
        if (!w)
            return 0;
        // A window procedure runs only on the thread that owns the window.
        if (w->thread != GetCurrentThreadId()) {
            SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
            return 0;
        }
        proc = w->proc;
        // Copied under the lock; comparing the count after the call shows whether the handler
        // validated the window.
        validations = w->validations;
    }
    LRESULT result = invoke_proc(proc, msg->hwnd, msg->message, msg->wParam, msg->lParam);
    if (msg->message == WM_PAINT) {
        // A handler that did not paint would otherwise be asked again and again.
        Lock lock(s.lock);
        // Looked up again, as the handler may have destroyed the window.
        Window* w = find_locked(msg->hwnd);
        if (w && w->validations == validations) {
            // Everything paint_candidate_locked tests is cleared, or the same window would be
            // chosen on the next look.
            w->update = Region();
            w->erase = false;
            w->frame_dirty = false;
            w->internal_paint = false;
        }
    }
    return result;
}

DWORD GetMessagePos() {
    auto& s = state();
    Lock lock(s.lock);
    auto q = current_queue_locked();
    // x goes in the low word and y in the high one, each cut to 16 bits: (10, 20) gives 20 * 65536
    // + 10 = 1310730. A negative coordinate has to be read back as a signed 16-bit value.
    return MAKELONG(static_cast<WORD>(q->last.pt.x), static_cast<WORD>(q->last.pt.y));
}

LONG GetMessageTime() {
    auto& s = state();
    Lock lock(s.lock);
    // The tick count stamped on the last message removed, not the present time.
    return static_cast<LONG>(current_queue_locked()->last.time);
}
