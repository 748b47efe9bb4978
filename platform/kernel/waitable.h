// Kernel objects that a thread can wait for (events, mutexes, threads). Other platform modules
// derive their own waitable objects from `Waitable`; the wait calls are in threads.h.
//
// All waitable state is guarded by one process-wide lock, so a wait for several objects sees them
// all at one instant. A subclass changes its state only while holding `wait_lock()` and calls
// `notify_waiters()` after a change that may release a waiter.
#pragma once

#include <mutex>

#include "platform/kernel/kernel_object.h"
#include "platform/kernel/suspension.h"
#include "platform/kernel/types.h"

namespace handheld {

class Waitable : public KernelObject {
  public:
    // Both are called with wait_lock() held. `thread_id` is the waiting thread.
    virtual bool is_signalled(DWORD thread_id) const = 0;
    // Takes what a satisfied wait takes: an auto-reset event resets, a mutex becomes owned.
    virtual void acquire(DWORD thread_id) { (void)thread_id; }
    // A thread starts or stops waiting for the object (with wait_lock() held); a pulsed event
    // uses this to release exactly the threads that wait at that moment.
    virtual void begin_wait(DWORD thread_id) { (void)thread_id; }
    virtual void end_wait(DWORD thread_id) { (void)thread_id; }

    // How many threads wait for the object right now (read with wait_lock() held).
    int waiter_count() const { return waiters_; }
    void add_waiter(int delta) { waiters_ += delta; }

  private:
    int waiters_ = 0;
};

KernelMutex& wait_lock();
// Wakes every waiting thread to look at its objects again.
void notify_waiters();

} // namespace handheld
