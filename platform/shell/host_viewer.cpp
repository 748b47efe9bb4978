#include "platform/shell/host_viewer.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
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
    if (int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ)) {
        std::fprintf(stderr, "%s: cannot start %s to open %s: %s%s\n",
                     program_invocation_short_name, program.c_str(), argument.c_str(),
                     std::strerror(error), error == ENOENT ? " (install xdg-utils)" : "");
        return false;
    }
    // The viewer finds its handler on its own; when it finds none only its status tells.
    std::thread([child, program, argument] {
        int status = 0;
        if (waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) != 0)
            std::fprintf(stderr, "%s: %s could not open %s (status %d)\n",
                         program_invocation_short_name, program.c_str(), argument.c_str(),
                         WEXITSTATUS(status));
    }).detach();
    return true;
}

} // namespace handheld::shell
