// Ending the process. The installer's plug-in ends the installer this way when it gives up.
#pragma once

#include "platform/kernel/types.h"

// Ends the whole process at once with the exit code; never returns. Other threads stop where they
// are and no static destructors run, as on the handheld. What the platform keeps on disk stays
// whole: the registry is always saved to a temporary file and renamed into place, and file
// writes reach the host file before WriteFile returns. The host's standard streams are flushed,
// so that a parent process reads all a child wrote.
[[noreturn]] void ExitProcess(UINT exit_code);
