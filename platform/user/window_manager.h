// The window manager's own interface for the rest of the platform: the front ends and the test
// driver feed real input and read the composed screen; dialogs, message boxes and popup menus
// run their modal loops on it. The program itself never calls these.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/user/user.h"

namespace handheld::input {

// The real stylus, in screen coordinates. Only these (and the keys below) change what
// GetAsyncKeyState reports; messages sent or posted by a program never do.
void stylus_down(POINT screen);
void stylus_move(POINT screen);
void stylus_up(POINT screen);
// A quick tap: down and up in one step, so that no thread ever sees the stylus down between them.
void tap_stylus(POINT screen);
bool stylus_is_down();
// Lifts the stylus (at that point) by itself once the one clock reaches `due_ns`, even while the
// program is busy: whoever next asks for the stylus's state sees it lifted and the lift is sent.
void lift_stylus_at(POINT screen, int64_t due_ns);
// Real keys. A registered hot key turns the press into WM_HOTKEY instead of WM_KEYDOWN.
void key_down(BYTE vk);
void key_up(BYTE vk);
// A hardware button of the handheld: the application buttons (VK_APP1..VK_APP6) arrive with the
// Windows key held, as the handheld sends them; other keys are pressed and released alone.
void press_hardware_key(BYTE vk);
// One UTF-16 unit of text, as the input panel delivers it: WM_CHAR to the focus (else the active
// window), with no key going down or up, so that any character can be typed.
void type_char(WCHAR unit);
// Lets go of every key and the stylus (a test starting afresh).
void release_all();
// Sees the real stylus before any window (without any lock held): true takes the event, which
// then reaches no window. Null lets every event through.
using StylusFilter = bool (*)(UINT message, POINT screen);
void set_stylus_filter(StylusFilter filter);
// The window that typed characters and committed input-method text go to: the focus, else the
// active window; null when there is none.
HWND text_target();

} // namespace handheld::input

namespace handheld::screen {

enum class Orientation { portrait, landscape };

Orientation orientation();
// Turns the screen (240x320 <-> 320x240). Every top-level window is then posted
// WM_SETTINGCHANGE with wParam 0x3002, as the handheld's shell does, so that the program's
// message loop (and its pre-translation) sees it. The registry keeps the new orientation for
// the next start (stored_orientation.h).
void set_orientation(Orientation orientation);
// Brings the screen surface up to date from the windows' surfaces. Returns true when it was
// composed (something changed since the last composition, or force).
bool compose(bool force = false);
// The screen surface (composition target), 32 bits, top-down.
std::shared_ptr<gdi::Surface> surface();
// What the screen shows where no window is.
constexpr COLORREF kDesktopColor = 0x00808080;

// A picture shown above every window (the shell's taskbar buttons), at a screen point.
struct Overlay {
    std::shared_ptr<gdi::Surface> picture;
    POINT at{};
};
// Asked at every composition (without any lock held) what to show on top; null shows nothing.
using OverlaySource = std::vector<Overlay> (*)();
void set_overlay_source(OverlaySource source);
// Popup menus are the one thing above the overlays: they are drawn over them, and whether one
// lies at a screen point tells the overlays' owner to leave a tap there to the menu.
bool above_overlays_at(POINT screen);

} // namespace handheld::screen

namespace handheld::user {

struct WindowInfo {
    HWND hwnd;
    std::wstring class_name;
    std::wstring text;
    RECT rect; // screen coordinates
    bool visible;
    bool enabled;
    DWORD thread;
    HWND owner;
};

// Top-level windows, the top of the z-order first.
std::vector<WindowInfo> top_level_windows();
// A count that grows whenever another window comes in front (or none is), and its value when
// the window last stopped being in front (0: never; also for no window).
uint64_t front_changes();
uint64_t left_front_at(HWND hwnd);
// The window that was in front just before this one last came in front (null: none, or never).
HWND came_front_over(HWND hwnd);
// The children of a window (top of the z-order first).
std::vector<WindowInfo> child_windows(HWND parent);

// True when no thread has a message it would take now: every thread that owns windows waits
// in a message wait (GetMessageW, WaitMessage, a modal loop), and no sent message is pending.
// A pending window event counts as a message, and a thread runs one until its procedure returns.
// The queue of except_thread (a caller that pumps its own queue) is left out.
bool all_queues_idle(DWORD except_thread = 0);
// Whether the thread sits in a message wait now.
bool thread_waits_for_messages(DWORD thread);
// Whether the thread sits in a message wait with nothing it would take now (no due timer, no
// posted or sent message).
bool thread_idle_in_message_wait(DWORD thread);
// Whether the thread owns windows.
bool thread_has_windows(DWORD thread);
// Whether a message sent from another thread waits for the thread to handle it.
bool has_pending_sends(DWORD thread);
// The earliest due time of any timer on the one clock (nanoseconds), or -1.
int64_t next_timer_due_ns();
// Wakes every message wait to look at its queue and the clock again.
void wake_all_queues();
// Waits until something in the window manager changed, or the time passed.
void wait_for_activity(std::chrono::milliseconds limit);

// A modal message loop on the calling thread, for dialogs, message boxes and popup menus: takes
// and dispatches messages (serving sends meanwhile) until `done` answers true after a message.
// `filter` sees each message first and may swallow it (return true). A WM_QUIT ends the loop
// and is posted again, so that the outer loop ends too. Returns false when WM_QUIT ended it.
bool run_modal_loop(const std::function<bool()>& done,
                    const std::function<bool(MSG&)>& filter = nullptr);

// A per-thread hook that sees every window the thread creates, once, after the window exists
// and before its first message (nested creations included), so that an object layer can bind
// its object to the window (and subclass it) in time for WM_CREATE. Null removes the hook.
// Returns the previous hook and context.
using CreationHook = void (*)(HWND hwnd, void* context);
std::pair<CreationHook, void*> set_creation_hook(CreationHook hook, void* context);

} // namespace handheld::user

namespace handheld::user {

// The steps by which a window comes up: made (a dialog's initialisation done), shown (made
// visible), in front (activated), given the focus (the window or one inside it) and painted.
// Tests hold one thread at a step until another thread has taken its own, so that every order
// of two windows coming up can be forced.
enum class WindowStep { made, shown, in_front, focus_set, painted };
// Runs on the thread about to take the step (for "made": the one that has just made the
// dialog), with no lock held; it may wait there, serving what other threads send meanwhile.
// Null stops the observing.
using WindowStepObserver = void (*)(HWND hwnd, WindowStep step);
void set_window_step_observer(WindowStepObserver observer);
// Called by the window manager at each step.
void note_window_step(HWND hwnd, WindowStep step);

} // namespace handheld::user
