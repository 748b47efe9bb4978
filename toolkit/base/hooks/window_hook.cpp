/*
 * Puts one shared procedure in place of a window's own and keeps a table, by window, of the saved
 * procedure and the attached hooks. attach and detach edit the table; window_hook_proc reads it
 * for each message, calls the hooks newest first and then the saved procedure, unless a hook kept
 * the message. The table has no lock, so hooks must all be used from one thread.
 */
#include "toolkit/base/hooks/window_hook.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

struct HookedWindow {
    WNDPROC saved = nullptr;
    // The pointers are not owned; a hook takes itself out when it is destroyed.
    std::vector<WindowHook*> hooks; // in order of attachment
};

// Lives to the end of the process, so that hooks destroyed late at exit still find it.
std::map<HWND, HookedWindow>& hook_table() {
    static auto* table = new std::map<HWND, HookedWindow>();
    return *table;
}

// Compares the address only and never follows the pointer, so it can be asked about a hook that
// has already been deleted.
bool still_attached(HWND window, WindowHook* hook) {
    auto& table = hook_table();
    auto entry = table.find(window);
    if (entry == table.end()) {
        return false;
    }
    const auto& hooks = entry->second.hooks;
    return std::find(hooks.begin(), hooks.end(), hook) != hooks.end();
}

} // namespace

WindowHook::~WindowHook() {
    detach();
}

void WindowHook::attach(HWND window) {
    if (window_) {
        detach();
    }
    window_ = window;
    auto& table = hook_table();
    auto entry = table.find(window);
    if (entry == table.end()) {
        HookedWindow hooked;
        hooked.saved = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(window_hook_proc)));
        entry = table.emplace(window, std::move(hooked)).first;
    }
    entry->second.hooks.push_back(this);
}

void WindowHook::detach() {
    if (!window_) {
        return;
    }
    auto& table = hook_table();
    auto entry = table.find(window_);
    if (entry != table.end()) {
        auto& hooks = entry->second.hooks;
        hooks.erase(std::remove(hooks.begin(), hooks.end(), this), hooks.end());
        if (hooks.empty()) {
            // The saved procedure is read from the entry, so it is restored before the entry is
            // erased.
            SetWindowLongPtrW(window_, GWLP_WNDPROC,
                              reinterpret_cast<LONG_PTR>(entry->second.saved));
            table.erase(entry);
        }
    }
    window_ = nullptr;
}

LRESULT window_hook_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto& table = hook_table();
    auto entry = table.find(window);
    if (entry == table.end()) {
        return 0;
    }
    // Copied because a hook may detach the last hook and so erase the entry, while the message
    // still has to reach this procedure.
    const WNDPROC saved = entry->second.saved;
    // The walk goes over a copy: a hook may detach itself or others (or delete them) while it
    // runs, and a hook no longer attached is not called.
    const std::vector<WindowHook*> hooks = entry->second.hooks;
    bool pass_on = true;
    LRESULT result = 0;
    // A hook that keeps the message does not stop the walk. If several keep it, the answer of the
    // last one called, the earliest attached, is returned.
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
        if (!still_attached(window, *it)) {
            continue;
        }
        bool flag = true;
        const LRESULT answer = (*it)->handle_message(message, wparam, lparam, &flag);
        if (!flag) {
            pass_on = false;
            result = answer;
        }
    }
    // The hooks have seen the message by now and are let go before the window is gone. The entry
    // is looked up anew each round because the last detach erases it.
    if (message == WM_DESTROY) {
        for (;;) {
            entry = table.find(window);
            if (entry == table.end() || entry->second.hooks.empty()) {
                break;
            }
            WindowHook* last = entry->second.hooks.back();
            if (last->window() == window) {
                last->detach();
            } else {
                entry->second.hooks.pop_back(); // a stale entry: never loop on it
            }
        }
    }
    // CallWindowProcW is needed because the saved value may be a handle that cannot be called
    // directly.
    return pass_on ? CallWindowProcW(saved, window, message, wparam, lparam) : result;
}
