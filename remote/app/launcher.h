// Runs the program on the host: sets up the emulated handheld at the device root, installs the
// program folder on its first start, and shows the program in a desktop window or keeps its
// screen in memory.
#pragma once

#include "remote/app/launcher_options.h"

class CQuilApp;

// Runs `app` (the program's one application object) with the options; returns the process's
// exit code. Faults (a root that cannot be used, no display, a failed start-up) are said on
// stderr.
int RunLauncher(CQuilApp& app, const LauncherOptions& options);
