// Platform popup menus made from menu-item trees, for the menu bar and for context menus.
#pragma once

#include <string>
#include <vector>

#include "platform/user/menus/menus.h"
#include "toolkit/base/text/point.h"
#include "toolkit/forms/menus/menu_item.h"

class Form;

namespace PopupMenu {

void append_item(const MenuItem& item, HMENU menu, std::vector<std::wstring>& ids,
                 std::vector<OwnerInterface*>* targets, bool last_sibling);
void fill(const VBCollection<MenuItem>& items, HMENU menu, std::vector<std::wstring>& ids,
          std::vector<OwnerInterface*>* targets);
// The id chosen ("" for none); alignments 0 left/top, 1 centre, 2 right/bottom.
std::wstring track(Form& form, const VBCollection<MenuItem>& items, Point point, int horizontal,
                   int vertical, OwnerInterface** chosen_target = nullptr);

} // namespace PopupMenu
