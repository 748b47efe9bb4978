// The active-object scheduler of the application: completions posted from any thread as
// message WM_USER + 5 to a hidden window are run on the thread that made the scheduler.
#pragma once

#include <list>
#include <optional>

#include "platform/user/user.h"

class CActive;

constexpr UINT active_object_message = WM_USER + 5;

class CActiveScheduler {
  public:
    explicit CActiveScheduler(HINSTANCE instance);
    // Objects still active are fatal.
    virtual ~CActiveScheduler();
    CActiveScheduler(const CActiveScheduler&) = delete;
    CActiveScheduler& operator=(const CActiveScheduler&) = delete;

    void set_active(CActive& object);
    // Any thread: posts the completion.
    void notify(CActive& object);
    // Cancels the object's request and waits for its completion; completions of other objects
    // taken meanwhile run afterwards, in their order. A quit taken during the wait is posted
    // again once the wait is over.
    void cancel(CActive& object);
    // Runs one completion.
    void process_actives(CActive* object);

    HWND window() const { return window_; }
    size_t active_count() const { return actives_.size(); }

  private:
    // Takes completions until the object's own arrives; those of others wait in
    // pending_actives_. Answers the exit code of a quit taken meanwhile.
    std::optional<int> wait_for_completion(const CActive& object);
    static LRESULT window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    std::list<CActive*> actives_;
    std::list<CActive*> pending_actives_;
    HWND window_ = nullptr;
};
