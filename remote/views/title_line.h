// The title line that dialogs and settings pages paint at their top: a blue bold text over a
// line across the screen.
#pragma once

#include "platform/classlib/wnd.h"

void PaintTitleLine(CWnd* window, CFont* font, const CString& title);
