#include "remote/app/program_entry.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "remote/app/launcher.h"

int RunProgramEntry(CQuilApp& app, int argc, char** argv) {
    // A standard stream whose reader has gone (a pipe to a tee that went with its terminal, a
    // head that had enough) must not end the program, unsaved, at its next message: the message
    // is lost and the program goes on.
    std::signal(SIGPIPE, SIG_IGN);
    std::string error;
    auto options = ParseLauncherOptions(std::vector<std::string>(argv + 1, argv + argc),
                                        DefaultDeviceRoot(), &error);
    if (!options) {
        std::fprintf(stderr, "ZirkRemote: %s\n%s", error.c_str(), LauncherUsage());
        return 2;
    }
    if (options->help) {
        std::fputs(LauncherUsage(), stdout);
        return 0;
    }
    return RunLauncher(app, *options);
}
