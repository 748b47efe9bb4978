// The handheld's standard and common controls: the window classes "BUTTON", "STATIC", "EDIT",
// "LISTBOX", "COMBOBOX", "SysListView32", "SysTreeView32", "msctls_trackbar32",
// "msctls_progress32" and "ToolbarWindow32", image lists and the clipboard. The classes are
// registered when the platform library loads.
#pragma once

#include "platform/controls/button.h"
#include "platform/controls/clipboard.h"
#include "platform/controls/edit.h"
#include "platform/controls/image_list.h"
#include "platform/controls/list_box.h"
#include "platform/controls/list_view.h"
#include "platform/controls/notifications.h"
#include "platform/controls/progress_trackbar.h"
#include "platform/controls/static_control.h"
#include "platform/controls/toolbar.h"
#include "platform/controls/tree_view.h"

constexpr DWORD ICC_LISTVIEW_CLASSES = 0x00000001;
constexpr DWORD ICC_TREEVIEW_CLASSES = 0x00000002;
constexpr DWORD ICC_BAR_CLASSES = 0x00000004;
constexpr DWORD ICC_TAB_CLASSES = 0x00000008;
constexpr DWORD ICC_UPDOWN_CLASS = 0x00000010;
constexpr DWORD ICC_PROGRESS_CLASS = 0x00000020;
constexpr DWORD ICC_WIN95_CLASSES = 0x000000FF;
constexpr DWORD ICC_DATE_CLASSES = 0x00000100;
constexpr DWORD ICC_COOL_CLASSES = 0x00000400;
constexpr DWORD ICC_CAPEDIT_CLASS = 0x00002000;

struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};
using LPINITCOMMONCONTROLSEX = INITCOMMONCONTROLSEX*;

// The classes are there from the start; both succeed.
void InitCommonControls();
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

namespace handheld::controls {
// Registers every control class that is not registered yet (done once at library load; safe to
// call again).
void register_classes();
// How long the stylus must rest on a control for the tap-and-hold gesture.
constexpr UINT kHoldGestureMs = 700;
} // namespace handheld::controls
