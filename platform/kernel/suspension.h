// Stopping a running thread for another thread's SuspendThread.
//
// The stopper raises the target's hold and sends it a signal whose handler waits, on the hold,
// until the suspend count is back to 0. A thread holding one of the kernel's own locks (a
// KernelMutex, or a SuspendShield on its stack) is not stopped there: it stops as it lets go of
// the last one, so a stopped thread never holds a lock that resuming it needs.
#pragma once

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>

namespace handheld {

struct Suspension {
    // Odd while the thread's suspend count is above 0; raised and lowered with wait_lock() held.
    // A stopped thread waits for it to change.
    std::atomic<uint32_t> hold{0};
    // The odd hold the thread last stopped for, written by the thread itself.
    std::atomic<uint32_t> stopped_for{0};
};

// While one lives on a thread's stack, the thread is not stopped; the last one to go stops it
// when its hold is raised.
class SuspendShield {
  public:
    SuspendShield();
    ~SuspendShield();
    SuspendShield(const SuspendShield&) = delete;
    SuspendShield& operator=(const SuspendShield&) = delete;
};

// A lock of the kernel itself: its holder is shielded from being stopped.
class KernelMutex {
  public:
    void lock();
    bool try_lock();
    void unlock();
    // For a condition wait, with the shield kept by a SuspendShield around it.
    std::mutex& native() { return mutex_; }

  private:
    std::mutex mutex_;
};

// The same for a lock its holder may take again.
class KernelRecursiveMutex {
  public:
    void lock();
    bool try_lock();
    void unlock();

  private:
    std::recursive_mutex mutex_;
};

// A condition wait (`wait` given the native lock) with a KernelMutex held through `lock`: the
// thread stays shielded while it waits, since a thread stopped inside a condition wait can keep
// its notifier waiting; it is stopped, if asked, once it lets go of the lock.
template <class Wait> void wait_holding(std::unique_lock<KernelMutex>& lock, Wait wait) {
    std::unique_lock<std::mutex> native(lock.mutex()->native(), std::adopt_lock);
    wait(native);
    native.release();
}

// The calling thread can be stopped through `suspension` from now on, until forget_stoppable.
void make_stoppable(Suspension& suspension);
void forget_stoppable();

// Sends the stop signal to a thread that called make_stoppable and has not ended; false when
// the host refuses it.
bool send_stop(pthread_t thread);

// Lets a thread stopped for `suspension` go on, once its hold was lowered to even.
void wake_stopped(Suspension& suspension);

// Waits, holding no lock, until the thread stopped for the hold `hold`, or `stopped_elsewhere`
// (called with wait_lock() held) says it is kept from running by other means. False when the
// thread did not stop within `limit`.
template <class Check>
bool wait_until_stopped(Suspension& suspension, uint32_t hold, std::chrono::milliseconds limit,
                        Check stopped_elsewhere);

// The part of wait_until_stopped that waits for the thread's answer: at most `poll`.
void wait_for_stop(Suspension& suspension, uint32_t seen, std::chrono::milliseconds poll);

template <class Check>
bool wait_until_stopped(Suspension& suspension, uint32_t hold, std::chrono::milliseconds limit,
                        Check stopped_elsewhere) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const uint32_t seen = suspension.stopped_for.load(std::memory_order_acquire);
        if (seen == hold || stopped_elsewhere())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        wait_for_stop(suspension, seen, std::chrono::milliseconds(1));
    }
}

} // namespace handheld
