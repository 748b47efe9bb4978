// The handheld's system colour scheme.
#pragma once

#include "platform/kernel/types.h"

namespace handheld::gdi {

constexpr int kSysColorCount = 29;
// The colour of a COLOR_ index (with or without SYS_COLOR_INDEX_FLAG); 0 for an unknown one.
COLORREF sys_color(int index);

} // namespace handheld::gdi
