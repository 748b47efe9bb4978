// The menus behind menu handles (internal to the menu calls and the popup window).
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/suspension.h"
#include "platform/user/menus/menus.h"

namespace handheld::menus {

struct Item {
    UINT type = MFT_STRING; // MFT_SEPARATOR, MFT_BITMAP, MFT_OWNERDRAW, MFT_RADIOCHECK, breaks
    UINT state = 0;         // MFS_GRAYED (either bit), MFS_CHECKED, MFS_HILITE, MFS_DEFAULT
    UINT id = 0;
    std::wstring text;
    HMENU submenu = nullptr;
    HBITMAP bitmap = nullptr;
    ULONG_PTR data = 0;
    bool separator() const { return (type & MFT_SEPARATOR) != 0; }
    bool enabled() const { return (state & MFS_GRAYED) == 0; }
};

struct Menu {
    bool popup = false;
    std::vector<Item> items;
};

// One lock guards every menu.
handheld::KernelMutex& menu_lock();
using MenuLock = std::lock_guard<handheld::KernelMutex>;

// Null (with ERROR_INVALID_MENU_HANDLE) when the handle names no menu.
Menu* find_menu_locked(HMENU menu);
HMENU create_menu_locked(bool popup);
void destroy_menu_locked(HMENU menu);

struct Found {
    Menu* menu = nullptr; // the menu holding the item
    size_t index = 0;
};
// An item by position in the menu, or by command id searched through its submenus.
Found find_item_locked(HMENU menu, UINT item, bool by_position);

// A copy of a menu tree for drawing without the lock.
struct Snapshot {
    HMENU handle = nullptr;
    std::vector<Item> items;
};
std::optional<Snapshot> snapshot(HMENU menu);

} // namespace handheld::menus
