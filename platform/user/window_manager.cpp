// The window manager's interface for the platform's front ends, test driver and modal loops.
#include "platform/user/window_manager.h"

#include "platform/kernel/thread_state.h"
#include "platform/kernel/threads.h"
#include "platform/user/internal.h"

namespace handheld::user {
namespace {

// Callers hold the lock, so the copy is consistent and can still be read once the lock is
// released. `visible` follows the whole parent chain, so a shown child of a hidden window is
// reported as hidden, while `enabled` is the window's own flag alone. A window without a class
// gets an empty class name.
WindowInfo info_of(const Window& w) {
    return WindowInfo{w.handle,         w.cls ? w.cls->name : std::wstring(),
                      w.text,           screen_rect(w),
                      visible_chain(w), w.enabled(),
                      w.thread,         w.owner};
}

} // namespace

std::vector<WindowInfo> top_level_windows() {
    auto& s = state();
    Lock lock(s.lock);
    std::vector<WindowInfo> out;
    auto& tops = desktop_locked()->children;
    // Children are stored bottom first, with the top of the z-order at the back, so the walk runs
    // backwards.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        out.push_back(info_of(**it));
    return out;
}

uint64_t front_changes() {
    auto& s = state();
    Lock lock(s.lock);
    return s.front_changes;
}

HWND came_front_over(HWND hwnd) {
    auto& s = state();
    Lock lock(s.lock);
    Window* w = find_locked(hwnd);
    return w ? w->came_front_over : nullptr;
}

uint64_t left_front_at(HWND hwnd) {
    auto& s = state();
    Lock lock(s.lock);
    Window* w = find_locked(hwnd);
    return w ? w->left_front_at : 0;
}

std::vector<WindowInfo> child_windows(HWND parent) {
    auto& s = state();
    Lock lock(s.lock);
    std::vector<WindowInfo> out;
    Window* p = find_locked(parent);
    if (!p)
        return out;
    for (auto it = p->children.rbegin(); it != p->children.rend(); ++it)
        out.push_back(info_of(**it));
    return out;
}

bool all_queues_idle(DWORD except_thread) {
    auto& s = state();
    Lock lock(s.lock);
    for (auto& [thread, q] : s.queues) {
        if (q->dead || thread == except_thread)
            continue;
        if (!q->incoming.empty() || q->awaiting_replies > 0)
            return false;
        // A waiting thread is busy only with something its own wait would accept; a message its
        // filter rejects leaves it idle. A thread outside a wait is running code, so owning a
        // window is enough to count it as busy.
        if (q->waiting) {
            if (has_deliverable_locked(*q, q->wait_filter))
                return false;
        } else if (q->windows > 0 || q->in_win_event > 0 ||
                   has_deliverable_locked(*q, MessageFilter{})) {
            // Busy with a message or a window event, or has one it has not looked at yet.
            return false;
        }
    }
    return true;
}

bool thread_waits_for_messages(DWORD thread) {
    auto& s = state();
    Lock lock(s.lock);
    // Uses find because queue_locked would create a queue for a thread that has none.
    auto it = s.queues.find(thread);
    return it != s.queues.end() && it->second->waiting;
}

bool thread_idle_in_message_wait(DWORD thread) {
    auto& s = state();
    Lock lock(s.lock);
    auto it = s.queues.find(thread);
    if (it == s.queues.end())
        return false;
    const Queue& q = *it->second;
    return q.waiting && q.incoming.empty() && !has_deliverable_locked(q, q.wait_filter);
}

bool thread_has_windows(DWORD thread) {
    auto& s = state();
    Lock lock(s.lock);
    auto it = s.queues.find(thread);
    return it != s.queues.end() && it->second->windows > 0;
}

bool has_pending_sends(DWORD thread) {
    auto& s = state();
    Lock lock(s.lock);
    auto it = s.queues.find(thread);
    return it != s.queues.end() && !it->second->incoming.empty();
}

int64_t next_timer_due_ns() {
    auto& s = state();
    Lock lock(s.lock);
    // -1 means no timer, both here and in each queue's answer, so answers of 500, -1 and 300 give
    // 300.
    int64_t due = -1;
    for (auto& [thread, q] : s.queues) {
        int64_t d = next_timer_due_locked(*q);
        if (d >= 0 && (due < 0 || d < due))
            due = d;
    }
    return due;
}

void wake_all_queues() {
    auto& s = state();
    Lock lock(s.lock);
    for (auto& [thread, q] : s.queues)
        q->wake.notify_all();
    note_activity_locked();
}

void wait_for_activity(std::chrono::milliseconds limit) {
    auto& s = state();
    Lock lock(s.lock);
    PlatformWaitMark mark;
    // The wait has no condition and may also end spuriously, so the caller must check for itself
    // what has changed.
    wait_holding(lock,
                 [&](std::unique_lock<std::mutex>& native) { s.activity.wait_for(native, limit); });
}

bool run_modal_loop(const std::function<bool()>& done, const std::function<bool(MSG&)>& filter) {
    MSG msg;
    // `done` is asked before the first message too, so a loop that is already finished takes none.
    // It is asked again after a message the filter swallowed.
    while (!done()) {
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            // The exit code travels in wParam and is kept for the outer loop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        // An error ends the loop with false as well, but no WM_QUIT is posted for the outer loop.
        if (got < 0)
            return false;
        if (filter && filter(msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

} // namespace handheld::user
