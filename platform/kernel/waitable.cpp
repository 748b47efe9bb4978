#include "platform/kernel/waitable.h"

#include <condition_variable>

#include "platform/kernel/wait_signal.h"

namespace handheld {

WaitSignal& wait_signal() {
    // Never destroyed: threads may still wait while statics are torn down at exit.
    static WaitSignal* instance = new WaitSignal;
    return *instance;
}

KernelMutex& wait_lock() {
    return wait_signal().lock;
}

void notify_waiters() {
    wait_signal().changed.notify_all();
}

} // namespace handheld
