// Synchronous messages: a send to a window of the calling thread calls its procedure at once; a
// send to another thread's window waits for that thread to handle it, and meanwhile serves the
// messages sent to the waiting thread, so two threads may send to each other.
#include "platform/kernel/last_error.h"
#include "platform/kernel/thread_state.h"
#include "platform/kernel/threads.h"
#include "platform/user/internal.h"

namespace handheld::user {

// Runs with the state lock released: both callers here unlock first, so a procedure that sends
// messages can take the lock again. A null procedure gets the default handling, whereas
// CallWindowProcW answers 0.
LRESULT invoke_proc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return proc ? proc(hwnd, msg, wp, lp) : DefWindowProcW(hwnd, msg, wp, lp);
}

// Entered and left with the lock held but releases it around the procedure, so windows and queues
// may have changed on return. If the window is already gone the sender still gets a reply, 0, and
// stops waiting.
void serve_sent(Lock& lock, const std::shared_ptr<SentMessage>& sent) {
    Window* w = find_locked(sent->hwnd);
    LRESULT result = 0;
    if (w) {
        // Copied before the unlock, and w is not used after it: the handler may destroy its own
        // window.
        WNDPROC proc = w->proc;
        auto q = current_queue_locked();
        ++q->in_dispatch;
        lock.unlock();
        result = invoke_proc(proc, sent->hwnd, sent->msg, sent->wp, sent->lp);
        lock.lock();
        --q->in_dispatch;
    }
    sent->result = result;
    sent->done = true;
    if (sent->sender)
        wake_locked(*sent->sender);
}

LRESULT call_window(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto& s = state();
    Lock lock(s.lock);
    Window* w = find_or_fail_locked(hwnd);
    if (!w)
        return 0;
    if (w->thread == GetCurrentThreadId()) {
        WNDPROC proc = w->proc;
        lock.unlock();
        return invoke_proc(proc, hwnd, msg, wp, lp);
    }
    auto target = queue_locked(w->thread);
    // A dead queue would never serve the message, so the wait below would not end.
    if (target->dead)
        return 0;
    auto me = current_queue_locked();
    auto sent = std::make_shared<SentMessage>(SentMessage{hwnd, msg, wp, lp, 0, false, me});
    target->incoming.push_back(sent);
    wake_locked(*target);
    ++me->awaiting_replies;
    while (!sent->done) {
        // One sent message is served per pass, then done is tested again. If the target's handler
        // sends back to this thread, that send is served here; without this, both would wait for
        // ever.
        if (!me->incoming.empty()) {
            auto incoming = me->incoming.front();
            me->incoming.pop_front();
            serve_sent(lock, incoming);
            continue;
        }
        PlatformWaitMark mark;
        wait_holding(lock, [&](std::unique_lock<std::mutex>& native) { me->wake.wait(native); });
    }
    --me->awaiting_replies;
    note_activity_locked();
    return sent->result;
}

} // namespace handheld::user

using namespace handheld::user;

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (hwnd == HWND_BROADCAST) {
        std::vector<HWND> tops;
        {
            // The lock ends with this block because call_window takes it itself. The handles are
            // copied since a procedure may change the list of children.
            auto& s = state();
            Lock lock(s.lock);
            for (auto& c : desktop_locked()->children)
                tops.push_back(c->handle);
        }
        for (HWND h : tops)
            call_window(h, msg, wp, lp);
        return 0;
    }
    return call_window(hwnd, msg, wp, lp);
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return proc ? proc(hwnd, msg, wp, lp) : 0;
}
