// Runs install_package in a child process (for tests): its exit code and the lines it printed
// (hook calls and answers, message boxes; see install_package.cpp).
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace handheld::installer {

struct ChildRun {
    // The child's exit code; -1 when it did not end by itself within the limit (it is then
    // killed) or could not be started.
    int exit_code = -1;
    std::vector<std::string> lines; // UTF-8
};

struct ChildRequest {
    std::filesystem::path root;    // the device root
    std::filesystem::path package; // the package's host folder
    std::string folder;            // the installation folder (UTF-8)
    std::string setup;             // the setup library's name
    bool remove = false;
};

// install_package is looked for beside the calling program.
ChildRun run_install_package(const ChildRequest& request,
                             std::chrono::milliseconds limit = std::chrono::seconds(20));

} // namespace handheld::installer
