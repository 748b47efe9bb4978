/*
 * Holds a form's menu providers by ascending priority, those of equal priority in the order added,
 * and has the form reinstall its menu after every change.
 */
#include "toolkit/forms/menus/menu_provider.h"

#include <algorithm>

#include "toolkit/forms/core/owner_interface.h"
#include "toolkit/forms/form/form.h"

void MenuProviderList::add(MenuProvider* provider) {
    providers_.push_back(provider);
    std::stable_sort(providers_.begin(), providers_.end(), [](MenuProvider* a, MenuProvider* b) {
        return a->priority() < b->priority();
    });
    changed();
}

void MenuProviderList::remove(MenuProvider* provider) {
    providers_.erase(std::remove(providers_.begin(), providers_.end(), provider), providers_.end());
    changed();
}

void MenuProviderList::changed() {
    form_->reinstall_menu();
}

void MenuProviderList::update_item(MenuItem& item) {
    // Walks a copy, so a target may change the list while it updates the item.
    for (MenuProvider* provider : std::vector<MenuProvider*>(providers_)) {
        MenuItem own;
        provider->get_menu(own);
        if (own.id != item.id || !own.target)
            continue;
        own.target->on_update_menu_item(item);
        // Only empty targets are filled, so the first matching provider wins.
        item.set_target_recursive(own.target);
    }
}
