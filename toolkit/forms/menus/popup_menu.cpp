/*
 * Turns trees of menu items into platform menus and, for a context menu, runs one and reports the
 * choice. An item without children gets the current size of the ids vector as its command number
 * and is then pushed there, so the number is its index. The caller's starting entries decide the
 * first number.
 */
#include "toolkit/forms/menus/popup_menu.h"

#include "toolkit/forms/form/form.h"
#include "toolkit/forms/window/form_window.h"

namespace PopupMenu {

void append_item(const MenuItem& item, HMENU menu, std::vector<std::wstring>& ids,
                 std::vector<OwnerInterface*>* targets, bool last_sibling) {
    UINT flags = (item.enabled ? 0 : MF_GRAYED) | (item.checked ? MF_CHECKED : 0);
    std::wstring label = item.text;
    if (!item.accelerator.empty())
        label += L"\t" + item.accelerator;
    if (!item.children.empty()) {
        HMENU sub = CreatePopupMenu();
        // The submenu itself takes no number; only the items without children below it do.
        fill(item.children, sub, ids, targets);
        AppendMenuW(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), label.c_str());
    } else {
        AppendMenuW(menu, flags, ids.size(), label.c_str());
        ids.push_back(item.id);
        if (targets)
            targets->push_back(item.target);
    }
    if (item.separator_after && !last_sibling)
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
}

void fill(const VBCollection<MenuItem>& items, HMENU menu, std::vector<std::wstring>& ids,
          std::vector<OwnerInterface*>* targets) {
    for (size_t i = 0; i < items.size(); ++i)
        append_item(items[i], menu, ids, targets, i + 1 == items.size());
}

std::wstring track(Form& form, const VBCollection<MenuItem>& items, Point point, int horizontal,
                   int vertical, OwnerInterface** chosen_target) {
    static constexpr UINT across[] = {TPM_LEFTALIGN, TPM_CENTERALIGN, TPM_RIGHTALIGN};
    static constexpr UINT down[] = {TPM_TOPALIGN, TPM_VCENTERALIGN, TPM_BOTTOMALIGN};
    // Slot 0 stands for no choice, because TrackPopupMenuEx with TPM_RETURNCMD answers 0 when the
    // menu is dismissed; the first item is therefore command 1.
    std::vector<std::wstring> ids{L""};
    std::vector<OwnerInterface*> targets{nullptr};
    HMENU menu = CreatePopupMenu();
    fill(items, menu, ids, &targets);
    POINT screen{point.x, point.y};
    HWND owner = form.window()->window();
    ClientToScreen(owner, &screen);
    // An alignment outside 0 to 2 falls back to left or top.
    UINT flags = across[horizontal >= 0 && horizontal <= 2 ? horizontal : 0] |
                 down[vertical >= 0 && vertical <= 2 ? vertical : 0] | TPM_RETURNCMD;
    auto chosen =
        static_cast<size_t>(TrackPopupMenuEx(menu, flags, screen.x, screen.y, owner, nullptr));
    // Destroys the submenus too, as they were attached with MF_POPUP.
    DestroyMenu(menu);
    if (chosen >= ids.size())
        chosen = 0;
    if (chosen_target)
        *chosen_target = targets[chosen];
    return ids[chosen];
}

} // namespace PopupMenu
