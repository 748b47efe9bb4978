/*
 * Hands out menu-bar ids from one shared stack: 121 goes first from the full pool, and an id given
 * back is the next one taken.
 */
#include <algorithm>
#include <vector>

#include "toolkit/forms/menus/menu_manager.h"

namespace toolbar_ids {
namespace {

std::vector<UINT>& pool() {
    static std::vector<UINT> ids{117, 118, 119, 120, 121};
    return ids;
}

} // namespace

UINT take() {
    auto& ids = pool();
    if (ids.empty())
        return 0;
    UINT id = ids.back();
    ids.pop_back();
    return id;
}

void give_back(UINT id) {
    pool().push_back(id);
}

size_t available() {
    return pool().size();
}

} // namespace toolbar_ids
