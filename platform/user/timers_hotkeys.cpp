// Timers on the one clock, and hot keys.
#include <algorithm>

#include "platform/kernel/clock.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/threads.h"
#include "platform/user/internal.h"

using namespace handheld;
using namespace handheld::user;

namespace {
// Timer delays are given in milliseconds while deadlines are kept in clock nanoseconds, so a delay
// is multiplied by this before it is added to the clock.
constexpr int64_t kNsPerMs = 1'000'000;
// Ids of thread timers (no window) are made here; the handheld's are non-zero and distinct.
UINT_PTR next_thread_timer_id = 0x7FF0;
} // namespace

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC proc) {
    auto& s = state();
    Lock lock(s.lock);
    std::shared_ptr<Queue> q;
    if (hwnd) {
        Window* w = find_or_fail_locked(hwnd);
        if (!w)
            return 0;
        // A window timer is stored in the queue of the window's thread, and only that thread may
        // set it.
        if (w->thread != GetCurrentThreadId()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return 0;
        }
        q = queue_locked(w->thread);
    } else {
        q = current_queue_locked();
        // A caller's id survives only if it names a thread timer already in this queue. Otherwise
        // a new one is made, the first being 0x7FF1 because the counter is raised before use.
        bool replacing = id && std::any_of(q->timers.begin(), q->timers.end(),
                                           [&](const Timer& t) { return !t.hwnd && t.id == id; });
        if (!replacing) {
            id = ++next_thread_timer_id;
        }
    }
    // Widening before the multiplication matters: 5000 ms is 5,000,000,000 ns, which does not fit
    // in 32 bits.
    elapse_ms = std::max(elapse_ms, kMinimumTimerMs);
    int64_t due = clock::now_ns() + static_cast<int64_t>(elapse_ms) * kNsPerMs;
    auto it = std::find_if(q->timers.begin(), q->timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    // A queue holds one timer per window and id, so setting it again restarts the delay and
    // replaces the procedure.
    if (it != q->timers.end())
        *it = Timer{hwnd, id, elapse_ms, due, proc};
    else
        q->timers.push_back(Timer{hwnd, id, elapse_ms, due, proc});
    wake_locked(*q);
    // Zero would mean failure. A window timer with id 0 returns 1 but is stored as 0, and
    // KillTimer finds it only by 0.
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto& s = state();
    Lock lock(s.lock);
    DWORD thread = GetCurrentThreadId();
    if (hwnd) {
        Window* w = find_or_fail_locked(hwnd);
        if (!w)
            return FALSE;
        // Unlike SetTimer, this accepts a window of another thread and searches that thread's
        // queue. Without a window only the caller's own timers are searched.
        thread = w->thread;
    }
    auto it = s.queues.find(thread);
    if (it == s.queues.end())
        return FALSE;
    auto& timers = it->second->timers;
    auto before = timers.size();
    std::erase_if(timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    // A WM_TIMER already taken from the queue stays valid; nothing else of it remains.
    return timers.size() != before ? TRUE : FALSE;
}

BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk) {
    auto& s = state();
    Lock lock(s.lock);
    if (hwnd && !find_or_fail_locked(hwnd))
        return FALSE;
    // MOD_KEYUP does not make a combination distinct, so it is masked out on both sides of the
    // comparison, yet the stored entry keeps it.
    UINT mods = modifiers & ~MOD_KEYUP;
    // The same window and id registers anew; another owner of the key combination refuses.
    std::erase_if(s.hotkeys, [&](const HotKey& k) { return k.hwnd == hwnd && k.id == id; });
    for (auto& k : s.hotkeys) {
        if ((k.modifiers & ~MOD_KEYUP) == mods && k.vk == (vk & 0xFF)) {
            SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
            return FALSE;
        }
    }
    // The key is stored as its low byte, the same form the check above compares: 0x141 becomes
    // 0x41.
    s.hotkeys.push_back(HotKey{hwnd, GetCurrentThreadId(), id, modifiers, vk & 0xFF});
    return TRUE;
}

BOOL UnregisterHotKey(HWND hwnd, int id) {
    auto& s = state();
    Lock lock(s.lock);
    auto before = s.hotkeys.size();
    std::erase_if(s.hotkeys, [&](const HotKey& k) { return k.hwnd == hwnd && k.id == id; });
    if (s.hotkeys.size() == before) {
        SetLastError(ERROR_HOTKEY_NOT_REGISTERED);
        return FALSE;
    }
    return TRUE;
}
