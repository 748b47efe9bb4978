// A modal dialog whose window is destroyed by its caller's object: the class library runs its
// modal dialogs through this, so that a dialog object sees the end of its window through its own
// DestroyWindow, as it does on the handheld.
#pragma once

#include <functional>

#include "platform/user/dialogs/dialogs.h"

namespace handheld::dialogs {

// Runs the dialog as DialogBoxIndirectParamW does; once it has ended and is hidden, `destroy` is
// called with its window (which it is to destroy; the window is destroyed after it in any case).
INT_PTR run_modal_indirect(HINSTANCE instance, LPCDLGTEMPLATE dialog_template, HWND owner,
                           DLGPROC proc, LPARAM init_param,
                           const std::function<void(HWND)>& destroy);

} // namespace handheld::dialogs
