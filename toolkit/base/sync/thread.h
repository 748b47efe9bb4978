// Base of worker threads: derive, implement run, start. run polls stop_requested to end early.
#pragma once

#include <atomic>
#include <mutex>

#include "platform/kernel/types.h"

class Thread {
  public:
    Thread() = default;
    // A started thread that has not called run yet never will; one inside run is asked to stop
    // and waited for, since its procedure uses this object to the end. The derived part is gone
    // by then, so derived classes whose run uses their own members stop and join in their own
    // destructors. So does a class that takes Thread as a virtual base, whatever its run uses:
    // its run is reached through a thunk that reads the object's vtable as it is called.
    // Destroyed from inside its own run, it only closes the handle.
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    virtual void run() = 0;

    // False when already running; otherwise starts run on a new thread.
    bool start();
    // Waits for the thread to end.
    void join();
    void request_stop() { stop_ = true; }
    bool stop_requested() const { return stop_; }
    bool is_running() const;
    // -2 (lowest) to 2 (highest); values beyond are clamped.
    bool set_priority(int priority);
    // The previous suspend count, or 0xFFFFFFFF when not running or when the thread could not
    // be stopped. A suspend from another thread returns once the thread has stopped.
    DWORD resume();
    DWORD suspend();
    static void sleep(DWORD milliseconds);
    DWORD id() const { return id_; }

  private:
    using RunEntry = void (*)(Thread*);

    static DWORD thread_procedure(LPVOID self);
    // run's final overrider, found while the object is whole (see thread.cpp).
    RunEntry final_run();
    // Closes the handle unless join is waiting on it, in which case join closes it.
    void release_after_run();

    mutable std::mutex handle_lock_;
    HANDLE handle_ = nullptr;
    bool joining_ = false;
    // Set by the destructor: the thread procedure must not call run any more.
    bool ending_ = false;
    RunEntry run_entry_ = nullptr;
    DWORD id_ = 0;
    std::atomic<bool> stop_{false};
};
