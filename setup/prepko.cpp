// The setup library's hooks, called by the handheld's installer. Each works in the library's
// own module state, so that its dialog and message boxes come from this library.
#include "platform/classlib/module_state.h"
#include "platform/installer/install_hooks.h"
#include "setup/language_setup_dlg.h"
#include "setup/setup_failure.h"
#include "setup/setup_files.h"
#include "setup/setup_messages.h"

#define PREPKO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The folder every hook works in; anything else ends the installer before a file is touched.
void RequireUsableFolder(LPCTSTR installDir) {
    if (!IsUsableFolder(installDir))
        FailSetup(kUnusableFolder);
}

} // namespace

PREPKO_EXPORT codeINSTALL_INIT Install_Init(HWND, BOOL, BOOL, LPCTSTR) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return codeINSTALL_INIT_CONTINUE;
}

PREPKO_EXPORT codeINSTALL_EXIT Install_Exit(HWND, LPCTSTR installDir, WORD, WORD, WORD, WORD,
                                            WORD) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    RequireUsableFolder(installDir);
    CLanguageSetupDlg dialog(installDir);
    dialog.DoModal();
    return codeINSTALL_EXIT_DONE;
}

PREPKO_EXPORT codeUNINSTALL_INIT Uninstall_Init(HWND, LPCTSTR installDir) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    RequireUsableFolder(installDir);
    // Having no language file installed is no failure.
    DeleteEachFile(installDir, L"lng");
    return codeUNINSTALL_INIT_CONTINUE;
}

PREPKO_EXPORT codeUNINSTALL_EXIT Uninstall_Exit(HWND) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return codeUNINSTALL_EXIT_DONE;
}
