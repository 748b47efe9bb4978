// Subclassing hooks on native windows: every hook attached to a window sees its messages before
// the window's own procedure, and may keep a message from reaching it.
#pragma once

#include "platform/user/user.h"

class WindowHook {
  public:
    WindowHook() = default;
    WindowHook(const WindowHook&) = delete;
    WindowHook& operator=(const WindowHook&) = delete;

    // Called for every message of the window; clearing *pass_on keeps the message from the
    // window's own procedure, and the return value then answers it.
    virtual LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam, bool* pass_on) {
        return 0;
    }
    // Detaches.
    virtual ~WindowHook();

    // Attaches to the window (after leaving any earlier one); the first hook of a window
    // subclasses it.
    void attach(HWND window);
    // The last hook of a window gives it back its own procedure.
    void detach();
    HWND window() const { return window_; }

  private:
    HWND window_ = nullptr;
};

// The shared procedure of hooked windows.
LRESULT window_hook_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
