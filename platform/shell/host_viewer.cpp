#include "platform/shell/host_viewer.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace handheld::shell {

bool start_host_viewer(const std::string& argument) {
    // The argument is a checked link or an absolute host path, so it cannot pass for an option.
    if (argument.empty() || argument.front() == '-')
        return false;
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(argument.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}

} // namespace handheld::shell
