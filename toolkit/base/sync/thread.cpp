#include "toolkit/base/sync/thread.h"

#include <algorithm>
#include <memory>

#include "platform/kernel/threads.h"
#include "toolkit/base/app/com_initializer.h"

namespace {

// Set on a thread whose own Thread object was destroyed from inside run: the thread procedure
// must not touch that object again.
thread_local bool own_object_destroyed = false;

} // namespace

Thread::~Thread() {
    {
        std::lock_guard<std::mutex> hold(handle_lock_);
        ending_ = true;
        if (!handle_) {
            return;
        }
        if (GetCurrentThreadId() == id_) {
            // Destroyed by its own thread, which cannot wait for itself.
            own_object_destroyed = true;
            CloseHandle(handle_);
            handle_ = nullptr;
            return;
        }
    }
    // The thread procedure still uses this object after run returns: wait for it to end.
    request_stop();
    join();
}

bool Thread::start() {
    std::lock_guard<std::mutex> hold(handle_lock_);
    if (handle_) {
        return false;
    }
    stop_ = false;
    DWORD id = 0;
    HANDLE handle = CreateThread(nullptr, 0, &Thread::thread_procedure, this, 0, &id);
    handle_ = handle;
    id_ = id;
    return handle != nullptr;
}

DWORD Thread::thread_procedure(LPVOID self) {
    auto* thread = static_cast<Thread*>(self);
    auto com = std::make_unique<ComInitializer>();
    {
        // The start call holds the lock until the handle is stored; taking it here waits for
        // that. An object already being destroyed has lost its derived part, and with it run:
        // its destructor waits for this procedure and closes the handle.
        std::lock_guard<std::mutex> hold(thread->handle_lock_);
        if (thread->ending_)
            return 0;
    }
    thread->run();
    if (!own_object_destroyed) {
        thread->release_after_run();
    }
    com.reset();
    return 0;
}

void Thread::release_after_run() {
    std::lock_guard<std::mutex> hold(handle_lock_);
    if (handle_ && !joining_) {
        CloseHandle(handle_);
        handle_ = nullptr;
    }
}

void Thread::join() {
    HANDLE handle = nullptr;
    {
        std::lock_guard<std::mutex> hold(handle_lock_);
        if (!handle_) {
            return;
        }
        handle = handle_;
        joining_ = true;
    }
    WaitForSingleObject(handle, INFINITE);
    std::lock_guard<std::mutex> hold(handle_lock_);
    CloseHandle(handle);
    if (handle_ == handle) {
        handle_ = nullptr;
    }
    joining_ = false;
}

bool Thread::is_running() const {
    std::lock_guard<std::mutex> hold(handle_lock_);
    return handle_ != nullptr;
}

bool Thread::set_priority(int priority) {
    // -2..2 to the handheld's lowest .. highest.
    static constexpr int levels[] = {THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_BELOW_NORMAL,
                                     THREAD_PRIORITY_NORMAL, THREAD_PRIORITY_ABOVE_NORMAL,
                                     THREAD_PRIORITY_HIGHEST};
    int level = levels[std::clamp(priority, -2, 2) + 2];
    std::lock_guard<std::mutex> hold(handle_lock_);
    return handle_ && SetThreadPriority(handle_, level);
}

DWORD Thread::resume() {
    std::lock_guard<std::mutex> hold(handle_lock_);
    return handle_ ? ResumeThread(handle_) : 0xFFFFFFFFu;
}

DWORD Thread::suspend() {
    {
        std::lock_guard<std::mutex> hold(handle_lock_);
        if (!handle_) {
            return 0xFFFFFFFFu;
        }
        if (GetCurrentThreadId() != id_) {
            return SuspendThread(handle_);
        }
    }
    // Suspending itself the thread stops inside the call, so it must not hold the lock that
    // resume takes.
    return SuspendThread(GetCurrentThread());
}

void Thread::sleep(DWORD milliseconds) {
    Sleep(milliseconds);
}
