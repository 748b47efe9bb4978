// The program's road to the About screen: everything the About command does, from the toolkit's
// application object to the destroyed form.
#pragma once

#include <string>

#include "platform/kernel/types.h"

// Shows the skinned About form modally over the foreground window: the skin
// `program_folder` + "\skin\dialogs.skin" with the language file `program_folder` +
// "\ZirkRemote.lng" as its dictionary, and `product_text` as the product line. Returns when the
// form has closed. While an About form is open, a second call does nothing and answers false.
bool run_about_command(HINSTANCE instance, const std::wstring& program_folder,
                       const std::wstring& product_text);

// Whether an About form is open now.
bool about_form_open();
