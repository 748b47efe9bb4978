// The lock and condition behind every wait (see waitable.h).
#pragma once

#include <condition_variable>
#include <mutex>

namespace handheld {

struct WaitSignal {
    std::mutex lock;
    std::condition_variable changed;
};

WaitSignal& wait_signal();

} // namespace handheld
