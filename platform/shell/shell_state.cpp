#include "platform/shell/shell_state.h"

#include <map>
#include <mutex>

#include "platform/kernel/suspension.h"
#include "platform/shell/input_panel.h"
#include "platform/shell/launch_record.h"
#include "platform/user/user.h"
#include "platform/user/window_manager.h"

namespace handheld::shell {
namespace {

struct Records {
    handheld::KernelMutex lock;
    std::map<HWND, WindowRecord> by_window;
    HWND taskbar_hidden_by = nullptr;
};

Records& records() {
    static Records* r = new Records; // never destroyed: windows may be asked about at exit
    return *r;
}

} // namespace

WindowRecord window_record(HWND hwnd) {
    Records& r = records();
    std::lock_guard lock(r.lock);
    auto it = r.by_window.find(hwnd);
    return it == r.by_window.end() ? WindowRecord{} : it->second;
}

void update_window_record(HWND hwnd, const std::function<void(WindowRecord&)>& change) {
    Records& r = records();
    std::lock_guard lock(r.lock);
    for (auto it = r.by_window.begin(); it != r.by_window.end();)
        it = IsWindow(it->first) ? std::next(it) : r.by_window.erase(it);
    change(r.by_window[hwnd]);
}

HWND menu_bar_owner(HWND bar) {
    if (!bar)
        return nullptr;
    Records& r = records();
    std::lock_guard lock(r.lock);
    for (auto& [hwnd, record] : r.by_window)
        if (record.menu_bar == bar && IsWindow(hwnd))
            return hwnd;
    return nullptr;
}

void note_taskbar_request(HWND hwnd, bool hide) {
    Records& r = records();
    std::lock_guard lock(r.lock);
    r.taskbar_hidden_by = hide ? hwnd : nullptr;
}

bool taskbar_hidden() {
    HWND hidden_by = nullptr;
    {
        Records& r = records();
        std::lock_guard lock(r.lock);
        hidden_by = r.taskbar_hidden_by;
    }
    if (!hidden_by || !IsWindow(hidden_by))
        return false;
    HWND front = GetForegroundWindow();
    // A window owned by the one that hid the bars is part of its screen: it keeps them hidden also
    // when it came in front over another of its windows (two that open together come in either
    // order, and the one under may be gone by now), until the owner asks to show them.
    return !front || front == hidden_by || user::came_front_over(front) == hidden_by ||
           GetWindow(front, GW_OWNER) == hidden_by;
}

void reset() {
    {
        Records& r = records();
        std::lock_guard lock(r.lock);
        r.by_window.clear();
        r.taskbar_hidden_by = nullptr;
    }
    reset_input_panel();
    clear_launches();
}

} // namespace handheld::shell
