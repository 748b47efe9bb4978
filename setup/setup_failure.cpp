/*
 * Ends the process only once the user has answered the modal box.
 */
#include "setup/setup_failure.h"

#include "platform/classlib/app.h"
#include "platform/kernel/process_exit.h"

void FailSetup(LPCTSTR message) {
    AfxMessageBox(message, MB_OK | MB_ICONHAND);
    ExitProcess(kSetupFailedExitCode);
}
