// In-memory dialog templates for dialogs that have no resource: a header and items in the
// handheld's layout (2-byte units, each item aligned to 4 bytes), classes and titles by name.
#pragma once

#include <vector>

#include "platform/classlib/cstring.h"
#include "platform/user/dialogs/dialogs.h"

// One control of a template; the rectangle is left, top, right, bottom in dialog units.
struct CDialogItemTemplate {
    CString windowClass;
    DWORD style = 0;
    RECT rect{};
    WORD id = 0;
    CString title;
};

// The template as DWORDs, so that it starts aligned as the handheld's allocation does. The
// title is stored whole, whatever its length.
std::vector<DWORD> BuildDialogTemplate(DWORD style, short cx, short cy, const CString& title,
                                       const std::vector<CDialogItemTemplate>& items);
