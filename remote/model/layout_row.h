// One button of a default layout, as a constant table row.
#pragma once

#include "platform/kernel/types.h"

struct LayoutRow {
    COLORREF color;
    WORD x;
    WORD y;
    LONG kind;
    LPCTSTR keyName;
    LPCTSTR face;
    LPCTSTR label;
};
