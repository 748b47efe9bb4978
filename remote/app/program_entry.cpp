#include "remote/app/program_entry.h"

#include <cstdio>
#include <string>
#include <vector>

#include "remote/app/launcher.h"

int RunProgramEntry(CQuilApp& app, int argc, char** argv) {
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
