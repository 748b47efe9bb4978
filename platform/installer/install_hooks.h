// The handheld installer's hook conventions: a setup library exports these four functions by
// their plain C names; the installer calls Install_Init before it places the package's files and
// Install_Exit after, Uninstall_Init before it removes them and Uninstall_Exit after. Every hook
// answers 0 to let the installer continue (or, for the exits, to say it is done).
#pragma once

#include "platform/kernel/types.h"

enum codeINSTALL_INIT { codeINSTALL_INIT_CONTINUE = 0 };
enum codeINSTALL_EXIT { codeINSTALL_EXIT_DONE = 0 };
enum codeUNINSTALL_INIT { codeUNINSTALL_INIT_CONTINUE = 0 };
enum codeUNINSTALL_EXIT { codeUNINSTALL_EXIT_DONE = 0 };

// first_call: the first call of this installation; previously_installed: the application was
// installed before; install_dir: the installation folder the user chose.
using pfnINSTALL_INIT = codeINSTALL_INIT (*)(HWND parent, BOOL first_call,
                                             BOOL previously_installed, LPCTSTR install_dir);
// The counts say how many folders, files, registry keys, registry values and shortcuts the
// installer failed to make.
using pfnINSTALL_EXIT = codeINSTALL_EXIT (*)(HWND parent, LPCTSTR install_dir, WORD failed_dirs,
                                             WORD failed_files, WORD failed_reg_keys,
                                             WORD failed_reg_values, WORD failed_shortcuts);
using pfnUNINSTALL_INIT = codeUNINSTALL_INIT (*)(HWND parent, LPCTSTR install_dir);
using pfnUNINSTALL_EXIT = codeUNINSTALL_EXIT (*)(HWND parent);
