// The fatal reporter: every broken invariant of the toolkit ends the process here.
#pragma once

#include <string>

// Logs "Gluck: <text> @ <place>", shows the text in a message box captioned with the place and
// ends the process with a failure exit code, without clean-up.
[[noreturn]] void gluck(const std::wstring& place, const std::wstring& text);

// The exit code of a process ended by gluck.
constexpr int gluck_exit_code = 3;
