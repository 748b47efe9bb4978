// The host's viewer (internal): xdg-open started with exactly one argument, without a shell.
#pragma once

#include <string>

namespace handheld::shell {
// Starts the viewer on the argument and returns at once (the child is reaped in the
// background); false when it could not be started. Why it could not be started, or that it
// ended with a failure, is said on stderr: the program that asked ignores the failure.
bool start_host_viewer(const std::string& argument);
} // namespace handheld::shell
