// Small helpers for the controls that dialogs and pages create in code.
#pragma once

#include <memory>
#include <vector>

#include "platform/classlib/wnd.h"

// Fonts a window made for its controls. A control only borrows its font, so the window keeps
// them until its controls are gone: declare this member before the controls that use it.
using CControlFonts = std::vector<std::unique_ptr<CFont>>;

// Gives a control with a bold font a non-bold copy of it (weight 700 becomes the default
// weight); the copy goes into `fonts`. A control without a font, or with one that is not bold,
// is left as it is.
void MakeControlFontNormal(CWnd* control, CControlFonts& fonts);
// Clears the scroll-bar styles of a window; null does nothing.
void RemoveScrollStyles(CWnd* window);
