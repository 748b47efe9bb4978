// The program's entry on the host.
#include <cstdio>

#include "remote/app/launcher.h"
#include "remote/app/quil_app.h"

// The one application object.
CQuilApp theApp;

int main(int argc, char** argv) {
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
    return RunLauncher(theApp, *options);
}
