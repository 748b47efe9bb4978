#include "platform/shell/menu_bar_follower.h"

#include <map>
#include <mutex>
#include <optional>

#include "platform/controls/toolbar.h"
#include "platform/kernel/suspension.h"
#include "platform/user/user.h"

namespace handheld::shell {
namespace {

struct Follow {
    WNDPROC previous = nullptr;
    HWND bar = nullptr;
    // Whether the bar comes back when its owner is shown again: it follows what was last asked
    // of the bar itself.
    bool wanted = true;
};

handheld::KernelMutex follows_lock;
std::map<HWND, Follow> follows;       // by owner
std::map<HWND, WNDPROC> bar_previous; // the bars' own procedures, by bar

// Set while the follower shows or hides a bar with its owner: that is no request of the bar's.
thread_local bool following = false;

std::optional<Follow> follow_of(HWND owner) {
    std::lock_guard guard(follows_lock);
    auto it = follows.find(owner);
    if (it == follows.end())
        return std::nullopt;
    return it->second;
}

void set_wanted(HWND owner, bool wanted) {
    std::lock_guard guard(follows_lock);
    if (auto it = follows.find(owner); it != follows.end())
        it->second.wanted = wanted;
}

void show_with_owner(HWND bar, int command) {
    following = true;
    ShowWindow(bar, command);
    following = false;
}

// A bar shown or hidden on purpose (a dialog hiding its empty bar while it is set up, before it
// is shown) keeps that state when its owner is shown again.
LRESULT CALLBACK bar_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    WNDPROC previous = nullptr;
    {
        std::lock_guard guard(follows_lock);
        auto it = bar_previous.find(hwnd);
        if (it != bar_previous.end())
            previous = it->second;
        if (msg == WM_SHOWWINDOW && !following) {
            for (auto& [owner, follow] : follows) {
                if (follow.bar == hwnd)
                    follow.wanted = wp != 0;
            }
        }
        if (msg == WM_NCDESTROY)
            bar_previous.erase(hwnd);
    }
    return previous ? CallWindowProcW(previous, hwnd, msg, wp, lp)
                    : DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK owner_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    std::optional<Follow> follow = follow_of(hwnd);
    if (!follow)
        return DefWindowProcW(hwnd, msg, wp, lp);
    HWND bar = IsWindow(follow->bar) ? follow->bar : nullptr;
    if (msg == WM_SHOWWINDOW && !wp && bar && IsWindowVisible(hwnd)) {
        set_wanted(hwnd, IsWindowVisible(bar) != FALSE);
        show_with_owner(bar, SW_HIDE);
    }
    LRESULT result = follow->previous ? CallWindowProcW(follow->previous, hwnd, msg, wp, lp)
                                      : DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
    case WM_SHOWWINDOW:
        if (wp && bar && IsWindow(bar)) {
            if (std::optional<Follow> now = follow_of(hwnd); now && now->wanted)
                show_with_owner(bar, SW_SHOWNA);
        }
        break;
    case WM_WINDOWPOSCHANGED:
        if (bar && IsWindow(bar))
            SendMessageW(bar, TB_AUTOSIZE, 0, 0);
        break;
    case WM_NCDESTROY: {
        std::lock_guard guard(follows_lock);
        follows.erase(hwnd);
        break;
    }
    default:
        break;
    }
    return result;
}

} // namespace

void follow_owner(HWND bar, HWND owner, bool start_hidden) {
    {
        std::lock_guard guard(follows_lock);
        // Owners gone without their last message leave nothing behind.
        for (auto it = follows.begin(); it != follows.end();)
            it = IsWindow(it->first) ? std::next(it) : follows.erase(it);
        for (auto it = bar_previous.begin(); it != bar_previous.end();)
            it = IsWindow(it->first) ? std::next(it) : bar_previous.erase(it);
        auto it = follows.find(owner);
        if (it != follows.end()) {
            it->second.bar = bar;
            it->second.wanted = !start_hidden;
        } else {
            Follow follow{nullptr, bar, !start_hidden};
            follow.previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(owner, GWLP_WNDPROC));
            follows.emplace(owner, follow);
            SetWindowLongPtrW(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&owner_proc));
        }
        if (!bar_previous.contains(bar)) {
            bar_previous[bar] = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(bar, GWLP_WNDPROC));
            SetWindowLongPtrW(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&bar_proc));
        }
    }
    if (start_hidden)
        ShowWindow(bar, SW_HIDE);
}

} // namespace handheld::shell
