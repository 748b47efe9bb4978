// The window manager's state: windows, classes, per-thread queues, hot keys and the window
// device contexts. One lock guards all of it; window procedures are never called while it is
// held. Functions whose name ends in _locked expect the caller to hold it.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/suspension.h"
#include "platform/user/user.h"

namespace handheld::user {

using gdi::Region;

struct WindowClass {
    std::wstring name;
    ATOM atom = 0;
    WNDCLASSW wc{};
    int windows = 0;
};

struct Window {
    HWND handle = nullptr;
    DWORD thread = 0;
    std::shared_ptr<WindowClass> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD ex_style = 0;
    RECT rect{}; // in the parent's client coordinates (screen coordinates for top-level windows)
    Window* parent = nullptr;
    HWND owner = nullptr;
    std::vector<std::shared_ptr<Window>> children; // bottom of the z-order first
    std::wstring text;
    LONG_PTR id = 0;
    LONG_PTR user_data = 0;
    HINSTANCE instance = nullptr;
    std::vector<BYTE> extra;
    uint64_t left_front_at = 0; // the count of front changes when it last stopped being in front
    HWND came_front_over = nullptr; // the window in front just before this one last came in front

    Region update; // client coordinates
    bool erase = false;
    bool frame_dirty = false;
    bool internal_paint = false;
    uint64_t validations = 0; // grows whenever the update region is validated
    bool destroying = false;

    std::shared_ptr<gdi::Surface> surface; // top-level windows only, made on first need
    // The part of the window (window coordinates) the surface holds: all of it, unless the
    // window is too large to back, when only what lies on the screen can ever be seen.
    RECT backed{};

    bool visible() const { return (style & WS_VISIBLE) != 0; }
    bool enabled() const { return (style & WS_DISABLED) == 0; }
    bool is_child() const { return (style & WS_CHILD) != 0; }
};

struct MessageFilter {
    HWND hwnd = nullptr;
    UINT first = 0;
    UINT last = 0;
};

struct Queue;

struct SentMessage {
    HWND hwnd;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
    LRESULT result = 0;
    bool done = false;
    std::shared_ptr<Queue> sender;
};

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT elapse_ms;
    int64_t due_ns;
    TIMERPROC proc;
};

// A window event waiting for its hook's thread to look at its queue.
struct WinEvent {
    HWINEVENTHOOK hook;
    WINEVENTPROC proc;
    DWORD event;
    HWND hwnd;
    LONG object;
    LONG child;
    DWORD raised_by;
    DWORD time;
};

struct WinEventHook {
    HWINEVENTHOOK handle;
    DWORD thread; // the thread whose queue receives the events
    DWORD event_min;
    DWORD event_max;
    WINEVENTPROC proc;
    DWORD process;     // 0: any
    DWORD only_thread; // 0: events raised by any thread
    DWORD flags;
};

struct Queue {
    explicit Queue(DWORD id) : thread(id) {}
    const DWORD thread;
    std::condition_variable wake;
    std::deque<std::shared_ptr<SentMessage>> incoming;
    std::deque<MSG> posted;
    std::deque<MSG> input;
    std::deque<WinEvent> win_events;
    bool quit = false;
    int quit_code = 0;
    std::vector<Timer> timers;
    std::array<BYTE, 256> keys{}; // 0x80 down, 0x01 toggled
    bool waiting = false;         // blocked in a message wait
    MessageFilter wait_filter;
    int awaiting_replies = 0;
    int in_dispatch = 0;
    // Inside a window-event procedure: the thread is busy with it until it returns (or waits for
    // messages inside it), though nobody waits for a reply.
    int in_win_event = 0;
    bool dead = false;
    int windows = 0;
    MSG last{};
};

struct HotKey {
    HWND hwnd;
    DWORD thread;
    int id;
    UINT modifiers;
    UINT vk;
};

struct WindowDc {
    HDC hdc;
    HWND hwnd;
    bool whole_window;
    std::optional<Region> paint; // client coordinates: a BeginPaint context's area
};

struct State {
    handheld::KernelMutex lock;
    std::condition_variable activity; // any change a test driver waiting for idleness cares for
    std::unordered_map<HWND, std::shared_ptr<Window>> windows;
    std::shared_ptr<Window> desktop;
    std::vector<std::shared_ptr<WindowClass>> classes;
    ATOM next_atom = 0xC000;
    uintptr_t next_handle = 0x10000;
    std::unordered_map<DWORD, std::shared_ptr<Queue>> queues;
    // Threads whose queue went with them. A post that raced with the end must not make them a
    // new queue: nobody would read it, and a queue with a message in it is never idle.
    std::unordered_set<DWORD> retired_queues;
    std::vector<HotKey> hotkeys;
    std::vector<WindowDc> dcs;
    HWND active = nullptr;
    HWND focus = nullptr;
    HWND capture = nullptr;
    std::array<BYTE, 256> async_keys{};
    // Double-tap detection.
    HWND last_down_window = nullptr;
    int64_t last_down_ns = -1;
    POINT last_down_point{};
    // Grows whenever another window (or none) becomes the active one.
    uint64_t front_changes = 0;
    std::vector<WinEventHook> win_event_hooks;
    uintptr_t next_win_event_hook = 0x20000;
};

State& state();
using Lock = std::unique_lock<handheld::KernelMutex>;

// Layout metrics of the handheld.
constexpr int kCaptionHeight = 26;
constexpr int kScrollBarSize = 13;
constexpr UINT kDoubleTapMs = 500;
constexpr int kDoubleTapDistance = 4;
constexpr UINT kMinimumTimerMs = 10;

// Lookups.
Window* find_locked(HWND hwnd);
std::shared_ptr<Window> find_shared_locked(HWND hwnd);
// Sets ERROR_INVALID_WINDOW_HANDLE when not found.
Window* find_or_fail_locked(HWND hwnd);
Window* desktop_locked();
bool is_top_level(const Window& w);
Window* top_level_of(Window* w);
bool visible_chain(const Window& w);
bool enabled_chain(const Window& w);
bool is_descendant(const Window* ancestor, const Window* w);

// Geometry.
RECT frame_insets(const Window& w);
RECT screen_rect(const Window& w);
RECT client_rect_screen(const Window& w);
SIZE client_size(const Window& w);
// Rectangles in the coordinates of the top-level window's surface.
RECT window_rect_in_surface(const Window& w);
RECT client_rect_in_surface(const Window& w);
// What of the window (client area or whole window) is seen on its top-level surface.
Region visible_region(const Window& w, bool client);

// Queues.
std::shared_ptr<Queue> queue_locked(DWORD thread);
std::shared_ptr<Queue> current_queue_locked();
void wake_locked(Queue& q);
void note_activity_locked();

// Invalidation and exposure (client-coordinate regions).
void invalidate_locked(Window& w, const Region& client_area, bool erase, bool all_children);
void validate_locked(Window& w, const Region& client_area, bool all_children);
// Something moved on the top-level surface: every window seen in the area is repainted there.
void expose_locked(Window& top, const Region& surface_area);
// Re-clips every window device context of the top-level window after a change of its tree.
void refresh_dcs_locked(Window& top);
void refresh_all_dcs_locked();
std::shared_ptr<gdi::Surface> surface_locked(Window& top);

// The screen changed in layout (a window moved, appeared, went or changed in z-order).
void mark_screen_dirty();
uint64_t screen_layout_generation();

// Walks the window tree in painting order (a parent before its children, lower siblings first).
template <class F> void for_each_window_locked(Window& root, F&& f) {
    f(root);
    for (size_t i = 0; i < root.children.size(); ++i) {
        auto child = root.children[i];
        for_each_window_locked(*child, f);
    }
}

} // namespace handheld::user
