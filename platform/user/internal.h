// Helpers the window manager's files share (not for use outside platform/user).
#pragma once

#include "platform/user/window_state.h"

namespace handheld::user {

// The window class of popup menus, which the screen shows above the shell's bars.
constexpr wchar_t kMenuPopupClass[] = L"MenuPopup";

// The one process all threads here belong to.
constexpr DWORD kProcessId = 1;

// Sends to the window (directly on its own thread, else through its thread's queue).
LRESULT call_window(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// The procedure, or DefWindowProcW when there is none.
LRESULT invoke_proc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Handles one sent message on the receiving thread; unlocks around the window procedure.
void serve_sent(Lock& lock, const std::shared_ptr<SentMessage>& sent);

// Activation: makes the top-level window of hwnd the active (foreground) window.
void activate_window(HWND hwnd, WORD how);
// The active window is going away: the next candidate becomes active (or none).
void activate_next(HWND leaving);
// Makes `hwnd` (null: none) the active window, counting the change.
void set_active_locked(HWND hwnd);

// Unlinks the window and its children from the tree without messages and releases what they
// held (capture, focus, timers, hot keys, queued messages, device contexts).
void remove_window_locked(Window& w);

bool filter_matches_locked(const MessageFilter& f, HWND hwnd, UINT msg);
// The first window of the thread that needs painting and passes the filter.
Window* paint_candidate_locked(const Queue& q, const MessageFilter& f);
// Earliest due time of the queue's timers, or -1.
int64_t next_timer_due_locked(const Queue& q);
// Something the queue's thread would take with that filter now.
bool has_deliverable_locked(const Queue& q, const MessageFilter& f);

// Sends WM_PAINT to the window (and with all_children its descendants) when it needs it.
void update_now(HWND hwnd, bool all_children);

// Window events (win_events.cpp). Raising queues the event to every hook that wants it, at
// once, so that the order of events follows the order of the changes made under the lock.
void raise_win_event_locked(DWORD event, HWND hwnd);
// Takes the lock only when some hook exists.
void raise_win_event(DWORD event, HWND hwnd);
// Runs the oldest pending event of the calling thread's queue; unlocks around its procedure.
void deliver_next_win_event(Lock& lock, Queue& q);
// The thread's hooks and their pending events go with it.
void end_win_event_hooks_locked(DWORD thread);

// The window under a screen point that takes stylus input (visible, enabled), or null.
Window* stylus_target_locked(POINT screen);

} // namespace handheld::user
