// How a combo box and its dropped-down list ("ComboLBox") talk. The list is created with the
// combo box's handle as its creation parameter and reports to it: LBN_SELCHANGE when the user
// picked an item (the list closes), LBN_SELCANCEL when it closed without a choice.
#pragma once

#include "platform/user/messages.h"

namespace handheld::controls {

constexpr const wchar_t* kComboListClass = L"ComboLBox";
// wParam TRUE: the list is shown and takes the stylus until it closes; FALSE: it is hidden.
constexpr UINT kComboListDrop = WM_USER + 0x300;

} // namespace handheld::controls
