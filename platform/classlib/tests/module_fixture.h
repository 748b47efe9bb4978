// A library linked with the window tests, holding dialog 1010 and bitmap 1004 like the program
// does, with other contents. Its window is created inside its own module state and, when it is
// sent a command, looks up both resources outside any call into the library.
#pragma once

#include "platform/kernel/types.h"

struct ModuleFixtureReport {
    wchar_t dialog_caption[64];
    int bitmap_width;
};

// A child window of `parent` made by the library; null when it cannot be made.
__attribute__((visibility("default"))) HWND module_fixture_create_window(HWND parent);
// What the window's last WM_COMMAND found.
__attribute__((visibility("default"))) ModuleFixtureReport module_fixture_report();
// Binds a library object to `hwnd` as the library's exports do, and lets it go again: whether
// binding and letting go worked, and whether the program's object kept the window meanwhile.
__attribute__((visibility("default"))) bool module_fixture_wrap(HWND hwnd, bool* program_kept);
