// The program's entry on the host.
#include <cstdio>
#include <cstdlib>

#include "remote/app/launcher.h"
#include "remote/app/quil_app.h"
#include "remote/views/hint_hold.h"

// The one application object.
CQuilApp theApp;

int main(int argc, char** argv) {
    // Tests hold a hint's thread at the end (see hint_hold.h).
    if (const char* hold = std::getenv("ZIRK_TEST_HOLD_HINT_MS"))
        SetHintHoldForTest(static_cast<uint32_t>(std::strtoul(hold, nullptr, 10)));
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
