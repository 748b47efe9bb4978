/*
 * Fills in missing targets down a tree of menu items, marks separators and turns a bad index into
 * a fatal error.
 */
#include "toolkit/forms/menus/menu_item.h"

#include "toolkit/base/log/gluck.h"

void vbcollection_bad_position() {
    gluck(L"VBCollection::operator[]", L"pos is invalid");
}

void MenuItem::set_target_recursive(OwnerInterface* owner) {
    if (!target)
        target = owner;
    for (MenuItem& child : children)
        child.set_target_recursive(owner);
}

void MenuItem::add_separator() {
    if (!children.empty())
        children.back().separator_after = true;
}
