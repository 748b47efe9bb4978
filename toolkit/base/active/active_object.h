// Active objects: a request is started, the object is marked active, and its completion —
// signalled from any thread — runs RunL on the user-interface thread through the scheduler's
// hidden window.
#pragma once

#include <atomic>

class CActive {
  public:
    CActive() = default;
    // An object still active is fatal.
    virtual ~CActive();
    CActive(const CActive&) = delete;
    CActive& operator=(const CActive&) = delete;

    // The completion handler; may activate the object again.
    virtual void RunL() = 0;
    // Ends the outstanding request so that its completion is still signalled.
    virtual void DoCancel() = 0;

    // With the current application's scheduler.
    void set_active();
    // Signals the completion; any thread.
    void notify();
    // Only when active: cancels the request; RunL is not called for it.
    void cancel();
    bool is_active() const { return active_; }

  private:
    friend class CActiveScheduler;
    // Read by notify on other threads.
    std::atomic<bool> active_{false};
};
