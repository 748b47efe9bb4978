/*
 * Keeps the table from menu handles to menus, and finds, creates, destroys and copies menus
 * through it. The functions named _locked take no lock themselves: the caller holds menu_lock()
 * during the call and for as long as it uses a returned Menu pointer or Found. snapshot() takes
 * the lock itself and returns a copy that stays valid after the lock is released.
 */
#include "platform/user/menus/menu_model.h"

#include <unordered_map>

#include "platform/kernel/last_error.h"
#include "platform/kernel/suspension.h"

namespace handheld::menus {
namespace {

struct Menus {
    std::unordered_map<HMENU, std::unique_ptr<Menu>> live;
    uintptr_t next = 0x7000'0000; // distinct from window handles, never reused
};

Menus& menus() {
    static Menus* instance = new Menus;
    return *instance;
}

} // namespace

handheld::KernelMutex& menu_lock() {
    static handheld::KernelMutex* lock = new handheld::KernelMutex;
    return *lock;
}

Menu* find_menu_locked(HMENU menu) {
    auto& m = menus();
    auto it = m.live.find(menu);
    if (it == m.live.end()) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return nullptr;
    }
    return it->second.get();
}

HMENU create_menu_locked(bool popup) {
    auto& m = menus();
    m.next += 0x10;
    HMENU handle = reinterpret_cast<HMENU>(m.next);
    auto menu = std::make_unique<Menu>();
    menu->popup = popup;
    m.live.emplace(handle, std::move(menu));
    return handle;
}

void destroy_menu_locked(HMENU handle) {
    auto& m = menus();
    auto it = m.live.find(handle);
    if (it == m.live.end())
        return;
    // The menu leaves the table before its submenus are destroyed, so a menu that contains itself
    // is not found a second time and the recursion ends.
    std::unique_ptr<Menu> gone = std::move(it->second);
    m.live.erase(it);
    for (const Item& item : gone->items) {
        if (item.submenu)
            destroy_menu_locked(item.submenu);
    }
}

Found find_item_locked(HMENU handle, UINT item, bool by_position) {
    Menu* menu = find_menu_locked(handle);
    if (!menu)
        return {};
    if (by_position) {
        if (item >= menu->items.size())
            return {};
        return Found{menu, item};
    }
    // Plain items of this level win over those in submenus, and a submenu's handle is compared
    // last. An id used both here and in a submenu therefore finds the item here.
    for (size_t i = 0; i < menu->items.size(); ++i) {
        const Item& it = menu->items[i];
        if (!it.submenu && !it.separator() && it.id == item)
            return Found{menu, i};
    }
    for (size_t i = 0; i < menu->items.size(); ++i) {
        if (HMENU sub = menu->items[i].submenu) {
            Found f = find_item_locked(sub, item, false);
            if (f.menu)
                return f;
        }
    }
    // A popup item can be named by its submenu's handle too.
    for (size_t i = 0; i < menu->items.size(); ++i) {
        if (menu->items[i].submenu &&
            reinterpret_cast<UINT_PTR>(menu->items[i].submenu) == static_cast<UINT_PTR>(item))
            return Found{menu, i};
    }
    return {};
}

std::optional<Snapshot> snapshot(HMENU handle) {
    MenuLock guard(menu_lock());
    Menu* menu = find_menu_locked(handle);
    if (!menu)
        return std::nullopt;
    // Copies this level only; a submenu stays a handle and needs its own snapshot.
    return Snapshot{handle, menu->items};
}

} // namespace handheld::menus
