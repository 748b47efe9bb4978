// The menu calls on menu handles.
#include <algorithm>
#include <cstring>

#include "platform/kernel/last_error.h"
#include "platform/user/menus/menu_model.h"

using namespace handheld::menus;

namespace {

// Implements the menu calls by resolving a menu or item handle under the menu lock and reading or
// changing the stored item in place. Appending and inserting share one helper, deleting and
// removing another, and the item-info setters share a copy routine driven by the mask. An item is
// named by zero-based position or by id. The search result carries its own menu, which may differ
// from the one passed in, so changes go through that result.
bool by_position(UINT flags) {
    return (flags & MF_BYPOSITION) != 0;
}

// Item contents from the flags and id/text arguments of AppendMenuW and its kin.
bool item_from(UINT flags, UINT_PTR id, LPCWSTR text, Item& item) {
    // The single flags word is split into lasting type bits and changeable state bits. The item is
    // altered before the submenu is checked, so callers pass a temporary and discard it on
    // failure.
    item.type = flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW | MF_MENUBARBREAK | MF_MENUBREAK |
                         MF_RADIOCHECK);
    item.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
    item.submenu = nullptr;
    item.text.clear();
    item.bitmap = nullptr;
    // For a popup the id argument carries the submenu's handle, which must name an existing menu.
    if (flags & MF_POPUP) {
        HMENU sub = reinterpret_cast<HMENU>(id);
        if (!find_menu_locked(sub))
            return false;
        item.submenu = sub;
        item.id = static_cast<UINT>(id);
    } else {
        item.id = static_cast<UINT>(id);
    }
    // The text argument is a bitmap handle, the owner's data or a real string, depending on the
    // flags. Only the last is read as characters, and a separator ignores it.
    if (flags & MF_BITMAP)
        item.bitmap = reinterpret_cast<HBITMAP>(const_cast<wchar_t*>(text));
    else if (flags & MF_OWNERDRAW)
        item.data = reinterpret_cast<ULONG_PTR>(text);
    else if (!(flags & MF_SEPARATOR) && text)
        item.text = text;
    return true;
}

BOOL insert_item(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCWSTR text, bool append) {
    MenuLock guard(menu_lock());
    Menu* m = find_menu_locked(menu);
    if (!m)
        return FALSE;
    Item item;
    if (!item_from(flags, id, text, item))
        return FALSE;
    // A position at or past the end appends: with three items, both 3 and 0xFFFFFFFF add a fourth.
    if (append || (by_position(flags) && position >= m->items.size()) ||
        (by_position(flags) && position == static_cast<UINT>(-1))) {
        m->items.push_back(std::move(item));
        return TRUE;
    }
    Found f = find_item_locked(menu, position, by_position(flags));
    if (!f.menu) {
        // An unknown id is an error, since there is no item to insert before.
        if (!by_position(flags)) {
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
            return FALSE;
        }
        m->items.push_back(std::move(item));
        return TRUE;
    }
    // The new item takes the found index and pushes the found item one place down.
    f.menu->items.insert(f.menu->items.begin() + static_cast<long>(f.index), std::move(item));
    return TRUE;
}

BOOL remove_item(HMENU menu, UINT position, UINT flags, bool destroy_submenu) {
    MenuLock guard(menu_lock());
    Found f = find_item_locked(menu, position, by_position(flags));
    if (!f.menu) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    // Read before the erase, which destroys the item holding it.
    HMENU sub = f.menu->items[f.index].submenu;
    f.menu->items.erase(f.menu->items.begin() + static_cast<long>(f.index));
    // This is the whole difference between DeleteMenu and RemoveMenu: the latter leaves the
    // submenu alive for the caller to reuse or destroy.
    if (destroy_submenu && sub)
        destroy_menu_locked(sub);
    return TRUE;
}

} // namespace

HMENU CreateMenu() {
    MenuLock guard(menu_lock());
    return create_menu_locked(false);
}

HMENU CreatePopupMenu() {
    MenuLock guard(menu_lock());
    return create_menu_locked(true);
}

BOOL DestroyMenu(HMENU menu) {
    MenuLock guard(menu_lock());
    if (!find_menu_locked(menu))
        return FALSE;
    destroy_menu_locked(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu) {
    MenuLock guard(menu_lock());
    return find_menu_locked(menu) != nullptr;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text) {
    return insert_item(menu, 0, flags, id, text, true);
}

BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCWSTR text) {
    return insert_item(menu, position, flags, id, text, false);
}

BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCWSTR text) {
    MenuLock guard(menu_lock());
    Found f = find_item_locked(menu, position, by_position(flags));
    if (!f.menu) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    Item& item = f.menu->items[f.index];
    HMENU old_sub = item.submenu;
    // The change is built on a copy, so an invalid submenu handle leaves the existing item as it
    // was.
    Item changed = item;
    if (!item_from(flags, id, text, changed))
        return FALSE;
    item = std::move(changed);
    // The replaced submenu goes with the item, as on the handheld.
    if (old_sub && old_sub != item.submenu)
        destroy_menu_locked(old_sub);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    return remove_item(menu, position, flags, true);
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    return remove_item(menu, position, flags, false);
}

// Returns the previous check bit, or all ones when the item is not found. Flags without MF_CHECKED
// clear the mark, as unchecked is the absence of that bit.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuLock guard(menu_lock());
    Found f = find_item_locked(menu, item, by_position(flags));
    if (!f.menu)
        return 0xFFFFFFFFu;
    Item& it = f.menu->items[f.index];
    DWORD before = it.state & MF_CHECKED;
    it.state = (it.state & ~MF_CHECKED) | (flags & MF_CHECKED);
    return before;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
    MenuLock guard(menu_lock());
    Found a = find_item_locked(menu, first, by_position(flags));
    Found b = find_item_locked(menu, last, by_position(flags));
    Found c = find_item_locked(menu, check, by_position(flags));
    // All three items must be found in the same menu, with the first not after the last, because
    // the loop walks plain indexes within one item list.
    if (!a.menu || a.menu != b.menu || c.menu != a.menu || a.index > b.index) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    for (size_t i = a.index; i <= b.index; ++i) {
        Item& it = a.menu->items[i];
        // With first 2, last 4 and check 3, item 3 gets the mark and items 2 and 4 lose theirs.
        // The radio style is added to the chosen item and not taken from the others.
        if (i == c.index) {
            it.state |= MF_CHECKED;
            it.type |= MFT_RADIOCHECK;
        } else {
            it.state &= ~MF_CHECKED;
        }
    }
    return TRUE;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuLock guard(menu_lock());
    Found f = find_item_locked(menu, item, by_position(flags));
    if (!f.menu)
        return -1;
    Item& it = f.menu->items[f.index];
    // The old bits are the return value, so they are read before being replaced. Passing neither
    // bit enables the item.
    UINT before = it.state & (MF_GRAYED | MF_DISABLED);
    it.state = (it.state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(before);
}

int GetMenuItemCount(HMENU menu) {
    MenuLock guard(menu_lock());
    Menu* m = find_menu_locked(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

// An item that opens a submenu reports all ones, like a bad position, while a separator reports 0.
UINT GetMenuItemID(HMENU menu, int position) {
    MenuLock guard(menu_lock());
    Menu* m = find_menu_locked(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size() ||
        m->items[position].submenu)
        return 0xFFFFFFFFu;
    return m->items[position].separator() ? 0 : m->items[position].id;
}

int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int count, UINT flags) {
    MenuLock guard(menu_lock());
    Found f = find_item_locked(menu, item, by_position(flags));
    if (!f.menu)
        return 0;
    const std::wstring& text = f.menu->items[f.index].text;
    // Without a usable buffer the call reports the full length, so a caller can size one first.
    if (!buffer || count <= 0)
        return static_cast<int>(text.size());
    // One place is kept for the terminator: "Hello" with a count of 4 gives "Hel" and returns 3.
    size_t n = std::min(text.size(), static_cast<size_t>(count - 1));
    std::copy_n(text.begin(), n, buffer);
    buffer[n] = 0;
    return static_cast<int>(n);
}

HMENU GetSubMenu(HMENU menu, int position) {
    MenuLock guard(menu_lock());
    Menu* m = find_menu_locked(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size())
        return nullptr;
    return m->items[position].submenu;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    MenuLock guard(menu_lock());
    Found f = find_item_locked(menu, item, by_position(flags));
    if (!f.menu)
        return 0xFFFFFFFFu;
    const Item& it = f.menu->items[f.index];
    UINT state = it.state | it.type;
    if (it.submenu) {
        Menu* sub = find_menu_locked(it.submenu);
        size_t n = sub ? sub->items.size() : 0;
        // For a submenu the second byte holds its item count, capped at 255 to fit: three items
        // and no other flags give 0x0310.
        state = (static_cast<UINT>(std::min<size_t>(n, 255)) << 8) | (state & 0xFF) | MF_POPUP;
    }
    return state;
}

BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL position, LPMENUITEMINFOW info) {
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    MenuLock guard(menu_lock());
    Found f = find_item_locked(menu, item, position != 0);
    if (!f.menu) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    const Item& it = f.menu->items[f.index];
    // Only the fields named in the mask are written; the rest of the caller's structure stays as
    // it was.
    if (info->fMask & MIIM_STATE)
        info->fState = it.state;
    if (info->fMask & MIIM_ID)
        info->wID = it.id;
    if (info->fMask & MIIM_SUBMENU)
        info->hSubMenu = it.submenu;
    if (info->fMask & MIIM_DATA)
        info->dwItemData = it.data;
    if (info->fMask & MIIM_TYPE) {
        info->fType = it.type;
        if (!(it.type & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW))) {
            // On entry cch is the buffer size with the terminator; on return it is the number of
            // characters copied. With no buffer it becomes the full text length, which lets a
            // caller ask for the size first.
            if (info->dwTypeData && info->cch > 0) {
                size_t n = std::min<size_t>(it.text.size(), info->cch - 1);
                std::copy_n(it.text.begin(), n, info->dwTypeData);
                info->dwTypeData[n] = 0;
                info->cch = static_cast<UINT>(n);
            } else {
                info->cch = static_cast<UINT>(it.text.size());
            }
        }
    }
    return TRUE;
}

namespace {

// Copies the masked fields without checking them, so callers must validate a submenu handle
// beforehand.
void apply_info(Item& it, LPCMENUITEMINFOW info) {
    if (info->fMask & MIIM_STATE)
        it.state = info->fState;
    if (info->fMask & MIIM_ID)
        it.id = info->wID;
    if (info->fMask & MIIM_SUBMENU)
        it.submenu = info->hSubMenu;
    if (info->fMask & MIIM_DATA)
        it.data = info->dwItemData;
    // Type and content change together: the old text is dropped even when no new one is given. For
    // a bitmap item dwTypeData is the handle itself, not a string.
    if (info->fMask & MIIM_TYPE) {
        it.type = info->fType;
        it.text.clear();
        if (!(info->fType & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW)) && info->dwTypeData)
            it.text = info->dwTypeData;
        if (info->fType & MFT_BITMAP)
            it.bitmap = reinterpret_cast<HBITMAP>(info->dwTypeData);
    }
}

} // namespace

BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL position, LPCMENUITEMINFOW info) {
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    MenuLock guard(menu_lock());
    Found f = find_item_locked(menu, item, position != 0);
    if (!f.menu) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    // Checked before anything is applied, so a bad handle leaves the item unchanged. A null
    // submenu passes and detaches the current one, which is not destroyed here.
    if ((info->fMask & MIIM_SUBMENU) && info->hSubMenu && !find_menu_locked(info->hSubMenu))
        return FALSE;
    apply_info(f.menu->items[f.index], info);
    return TRUE;
}

BOOL InsertMenuItemW(HMENU menu, UINT item, BOOL position, LPCMENUITEMINFOW info) {
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    MenuLock guard(menu_lock());
    Menu* m = find_menu_locked(menu);
    if (!m)
        return FALSE;
    if ((info->fMask & MIIM_SUBMENU) && info->hSubMenu && !find_menu_locked(info->hSubMenu))
        return FALSE;
    Item it;
    apply_info(it, info);
    Found f = find_item_locked(menu, item, position != 0);
    // When no item matches, by position or by id, the new one goes to the end of the given menu.
    // InsertMenuW differs here: it fails on an unknown id.
    if (!f.menu) {
        m->items.push_back(std::move(it));
        return TRUE;
    }
    f.menu->items.insert(f.menu->items.begin() + static_cast<long>(f.index), std::move(it));
    return TRUE;
}

BOOL DrawMenuBar(HWND hwnd) {
    return IsWindow(hwnd);
}
