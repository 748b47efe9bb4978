// The lock and condition behind every wait (see waitable.h).
#pragma once

#include <condition_variable>
#include <mutex>

#include "platform/kernel/suspension.h"

namespace handheld {

struct WaitSignal {
    KernelMutex lock;
    std::condition_variable changed;
};

WaitSignal& wait_signal();

// Holds wait_lock() for a condition wait on wait_signal().changed; the thread stays shielded
// from being stopped while it waits too, and is stopped, if asked, once it has let go.
class WaitLockHold {
  public:
    WaitLockHold() : lock_(wait_signal().lock.native()) {}
    std::unique_lock<std::mutex>& lock() { return lock_; }

  private:
    SuspendShield shield_;
    std::unique_lock<std::mutex> lock_;
};

} // namespace handheld
