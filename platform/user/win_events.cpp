// Window-event hooks, out of context: an event is queued to each hook's thread when raised and
// its procedure runs there when that thread next looks at its queue, as a sent message would.
#include <algorithm>
#include <atomic>

#include "platform/kernel/last_error.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/timing.h"
#include "platform/user/internal.h"

namespace handheld::user {
namespace {

// Mirrors whether any hook exists, so that the windows' hot paths (showing, hiding, activating,
// destroying) need not take the lock only to learn that nobody listens.
std::atomic<bool> any_hook{false};

void note_hook_count_locked() {
    any_hook.store(!state().win_event_hooks.empty(), std::memory_order_relaxed);
}

bool wants(const WinEventHook& h, DWORD event, DWORD raised_by) {
    if (event < h.event_min || event > h.event_max)
        return false;
    if (h.process != 0 && h.process != kProcessId)
        return false; // another process: none lives here to raise anything
    if (h.flags & WINEVENT_SKIPOWNPROCESS)
        return false; // every raiser is of this process
    if ((h.flags & WINEVENT_SKIPOWNTHREAD) && raised_by == h.thread)
        return false;
    return h.only_thread == 0 || h.only_thread == raised_by;
}

} // namespace

void raise_win_event_locked(DWORD event, HWND hwnd) {
    auto& s = state();
    if (s.win_event_hooks.empty())
        return;
    const DWORD raised_by = GetCurrentThreadId();
    const DWORD time = GetTickCount();
    for (const WinEventHook& h : s.win_event_hooks) {
        if (!wants(h, event, raised_by))
            continue;
        auto it = s.queues.find(h.thread);
        if (it == s.queues.end() || it->second->dead)
            continue;
        Queue& q = *it->second;
        q.win_events.push_back(
            WinEvent{h.handle, h.proc, event, hwnd, OBJID_WINDOW, CHILDID_SELF, raised_by, time});
        wake_locked(q);
    }
}

void raise_win_event(DWORD event, HWND hwnd) {
    if (!any_hook.load(std::memory_order_relaxed))
        return;
    auto& s = state();
    Lock lock(s.lock);
    raise_win_event_locked(event, hwnd);
}

void deliver_next_win_event(Lock& lock, Queue& q) {
    if (q.win_events.empty())
        return;
    WinEvent e = q.win_events.front();
    q.win_events.pop_front();
    // The procedure may call anything, this thread's own message loop included.
    ++q.in_win_event;
    lock.unlock();
    e.proc(e.hook, e.event, e.hwnd, e.object, e.child, e.raised_by, e.time);
    lock.lock();
    --q.in_win_event;
    if (q.win_events.empty())
        note_activity_locked();
}

void end_win_event_hooks_locked(DWORD thread) {
    auto& s = state();
    std::erase_if(s.win_event_hooks, [&](const WinEventHook& h) { return h.thread == thread; });
    note_hook_count_locked();
}

} // namespace handheld::user

using namespace handheld::user;

HWINEVENTHOOK SetWinEventHook(DWORD eventMin, DWORD eventMax, HMODULE, WINEVENTPROC proc,
                              DWORD idProcess, DWORD idThread, DWORD dwFlags) {
    // Nothing runs inside another module's address space here: only out-of-context hooks.
    if (!proc || eventMin > eventMax || (dwFlags & WINEVENT_INCONTEXT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto& s = state();
    Lock lock(s.lock);
    // The queue is made now, so that the hook ends with the thread even if it never reads it.
    auto q = current_queue_locked();
    auto handle = reinterpret_cast<HWINEVENTHOOK>(s.next_win_event_hook);
    s.next_win_event_hook += 4;
    s.win_event_hooks.push_back(
        WinEventHook{handle, q->thread, eventMin, eventMax, proc, idProcess, idThread, dwFlags});
    note_hook_count_locked();
    return handle;
}

BOOL UnhookWinEvent(HWINEVENTHOOK hook) {
    auto& s = state();
    Lock lock(s.lock);
    auto it = std::find_if(s.win_event_hooks.begin(), s.win_event_hooks.end(),
                           [&](const WinEventHook& h) { return h.handle == hook; });
    if (!hook || it == s.win_event_hooks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DWORD thread = it->thread;
    s.win_event_hooks.erase(it);
    note_hook_count_locked();
    if (auto q = s.queues.find(thread); q != s.queues.end())
        std::erase_if(q->second->win_events, [&](const WinEvent& e) { return e.hook == hook; });
    note_activity_locked();
    return TRUE;
}
