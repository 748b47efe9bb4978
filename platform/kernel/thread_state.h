// What the platform knows of each thread: its id, scheduling values, exit and suspension.
#pragma once

#include <pthread.h>

#include <memory>
#include <vector>

#include "platform/kernel/suspension.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/waitable.h"

namespace handheld {

struct ThreadState {
    explicit ThreadState(DWORD thread_id) : id(thread_id) {}

    const DWORD id;
    // Guarded by `lock`.
    KernelMutex lock;
    int ce_priority = 251;
    DWORD quantum = 100;
    std::vector<threads::SchedulingChange> changes;
    // Guarded by wait_lock().
    bool finished = false;
    DWORD exit_code = STILL_ACTIVE;
    DWORD suspend_count = 0;
    // Set once a thread started with CreateThread runs on its host thread `host`.
    bool started = false;
    pthread_t host{};
    // Kept by the kernel itself until its suspend count is 0: at its start or suspending itself.
    bool held_in_kernel = false;
    // Set by CreateThread before the thread runs (under the thread registry's lock): a thread of
    // the program, not one of the host's.
    bool created = false;
    // The wait the thread is blocked in (null when none), its kind and its deadline on the one
    // clock (-1 without limit); guarded by wait_lock().
    const std::vector<std::shared_ptr<Waitable>>* blocked_on = nullptr;
    bool blocked_for_all = false;
    // Set by PlatformWaitMark; guarded by wait_lock().
    bool in_platform_wait = false;
    int64_t blocked_until_ns = -1;
    // How another thread's SuspendThread stops this one (see suspension.h).
    Suspension suspension;
};

// For its life the calling thread waits inside the platform outside the kernel's own waits (for
// a message, say), holding a KernelMutex: it runs none of its own code, so a suspend needs no
// stop signal, and it stops, if suspended, as it lets go of that lock on its way out. Only a
// thread started with CreateThread can be stopped so; others are not marked.
class PlatformWaitMark {
  public:
    PlatformWaitMark();
    ~PlatformWaitMark();
    PlatformWaitMark(const PlatformWaitMark&) = delete;
    PlatformWaitMark& operator=(const PlatformWaitMark&) = delete;

  private:
    std::shared_ptr<ThreadState> state_;
};

// The calling thread's state (made on first use for threads the platform did not start).
std::shared_ptr<ThreadState> current_thread_state();
// A new state with a fresh id, registered for lookups by id.
std::shared_ptr<ThreadState> new_thread_state();
std::shared_ptr<ThreadState> find_thread_state(DWORD thread_id);
// Every thread started with CreateThread, ended or not.
std::vector<std::shared_ptr<ThreadState>> created_thread_states();

// The thread handle object: signalled when the thread has ended.
class ThreadObject : public Waitable {
  public:
    explicit ThreadObject(std::shared_ptr<ThreadState> state) : state_(std::move(state)) {}
    bool is_signalled(DWORD) const override { return state_->finished; }
    const std::shared_ptr<ThreadState>& state() const { return state_; }

  private:
    std::shared_ptr<ThreadState> state_;
};

// The state behind a thread handle or the current-thread pseudo handle; null when not a thread.
std::shared_ptr<ThreadState> thread_state_of(HANDLE thread);

} // namespace handheld
