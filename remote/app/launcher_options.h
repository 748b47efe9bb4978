// The options of the program run on the host.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct LauncherOptions {
    std::filesystem::path root;                         // the device root
    bool headless = false;                              // no window: the screen stays in memory
    std::optional<std::chrono::milliseconds> quitAfter; // end by itself after this long
    std::filesystem::path screenshot;                   // PNG of the last frame (empty: none)
    std::filesystem::path irOutput;                     // the transmitter's pulse/space lines
    std::filesystem::path irInput;                      // pulse/space text read at each learn
    bool help = false;
};

// Parses the arguments (without the program name). On a fault returns nothing and says why in
// *error. `defaultRoot` is used when no --root is given.
std::optional<LauncherOptions> ParseLauncherOptions(const std::vector<std::string>& arguments,
                                                    const std::filesystem::path& defaultRoot,
                                                    std::string* error);

// The device root when none is given: ZirkRemote under the user's data folder
// ($XDG_DATA_HOME, else ~/.local/share).
std::filesystem::path DefaultDeviceRoot();

// The usage text.
const char* LauncherUsage();
