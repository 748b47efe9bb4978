// How the setup library gives up: it tells the user and ends the installer's process, with an
// exit code that says the installation failed.
#pragma once

#include "platform/kernel/types.h"

constexpr UINT kSetupFailedExitCode = 1;

// Shows the message with the stop icon under the library's name, then ends the process.
[[noreturn]] void FailSetup(LPCTSTR message);
