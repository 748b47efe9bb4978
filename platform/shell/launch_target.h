// Deciding what a launch opens (internal to ShellExecuteEx and CreateProcess): the one thing
// the host's viewer may be given, or the reason for refusing.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "platform/kernel/types.h"

namespace handheld::shell {

struct Refusal {
    Refusal(DWORD error, std::string host_path = {})
        : error(error), host_path(std::move(host_path)) {}
    DWORD error;
    // The host path that was looked for, when the refusal is a file that is not there.
    std::string host_path;
};
// An http(s) link (UTF-8), or the host path of a file inside the device root.
struct ViewerTarget {
    std::string argument;
};
using LaunchTarget = std::variant<ViewerTarget, Refusal>;

// A program with its parameters (CreateProcess, or ShellExecuteEx of a program).
LaunchTarget resolve_program(std::wstring_view program, std::wstring_view parameters);
// A document or a link (ShellExecuteEx of something that is not a program).
LaunchTarget resolve_document(std::wstring_view document);
// Whether the program is the help viewer ("peghelp.exe", with or without its extension or folder).
bool is_help_viewer(std::wstring_view program);
// Whether the file names a program (ends with ".exe" and is no link).
bool names_program(std::wstring_view file);
// An http or https link without blanks or control characters, of a sane length.
bool is_safe_link(std::wstring_view text);

} // namespace handheld::shell
