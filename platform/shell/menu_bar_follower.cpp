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
    // Whether the bar comes back when its owner is shown again.
    bool wanted = true;
};

handheld::KernelMutex follows_lock;
std::map<HWND, Follow> follows; // by owner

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

LRESULT CALLBACK owner_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    std::optional<Follow> follow = follow_of(hwnd);
    if (!follow)
        return DefWindowProcW(hwnd, msg, wp, lp);
    HWND bar = IsWindow(follow->bar) ? follow->bar : nullptr;
    if (msg == WM_SHOWWINDOW && !wp && bar && IsWindowVisible(hwnd)) {
        set_wanted(hwnd, IsWindowVisible(bar) != FALSE);
        ShowWindow(bar, SW_HIDE);
    }
    LRESULT result = follow->previous ? CallWindowProcW(follow->previous, hwnd, msg, wp, lp)
                                      : DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
    case WM_SHOWWINDOW:
        if (wp && bar && IsWindow(bar) && follow->wanted)
            ShowWindow(bar, SW_SHOWNA);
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
    }
    if (start_hidden)
        ShowWindow(bar, SW_HIDE);
}

} // namespace handheld::shell
