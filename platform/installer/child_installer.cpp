/*
 * Starts install_package with its standard output tied to a pipe, collects what it prints until
 * the output ends or the time limit passes, then reaps it and splits the text into lines. The
 * request becomes the command line, and the result keeps its exit code of -1 unless the child
 * exited by itself in time. Lines printed before a timeout are still returned.
 */
#include "platform/installer/child_installer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

extern char** environ;

namespace handheld::installer {
namespace {

std::filesystem::path program_beside_me() {
    // When the link cannot be read the path is empty, and the result is the bare name, relative to
    // the current folder.
    std::error_code ec;
    auto me = std::filesystem::read_symlink("/proc/self/exe", ec);
    return me.parent_path() / "install_package";
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

ChildRun run_install_package(const ChildRequest& request, std::chrono::milliseconds limit) {
    ChildRun run;
    std::string program = program_beside_me().string();
    std::vector<std::string> args = {program,
                                     "--root",
                                     request.root.string(),
                                     "--package",
                                     request.package.string(),
                                     "--folder",
                                     request.folder,
                                     "--setup",
                                     request.setup};
    if (request.remove)
        args.push_back("--remove");
    // argv points into the strings of args, so args must be complete before this loop; a later
    // push_back could move them.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // Both ends close on exec. The copy that dup2 makes on standard output does not, so it is the
    // one write end the child keeps.
    int pipe_ends[2];
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    pid_t child = 0;
    int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    // The parent must give up its write end as well, or the read below would never see the end of
    // the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_ends[1]);
    if (spawned != 0) {
        ::close(pipe_ends[0]);
        return run;
    }

    std::string output;
    auto deadline = std::chrono::steady_clock::now() + limit;
    bool timed_out = false;
    for (;;) {
        // The time left is worked out anew on each pass, so a child that keeps printing cannot
        // stretch the limit.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timed_out = true;
            break;
        }
        pollfd p{pipe_ends[0], POLLIN, 0};
        // A timeout or an interrupted poll goes back to the deadline check, which decides whether
        // to stop.
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char buffer[4096];
        ssize_t n = ::read(pipe_ends[0], buffer, sizeof buffer);
        if (n <= 0)
            break; // the child closed its output: it ended
        output.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipe_ends[0]);
    if (timed_out)
        ::kill(child, SIGKILL);
    // The wait also follows a kill, so that no zombie process stays behind.
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!timed_out && WIFEXITED(status))
        run.exit_code = WEXITSTATUS(status);
    run.lines = split_lines(output);
    return run;
}

} // namespace handheld::installer
