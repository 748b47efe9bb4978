// Starting programs and opening documents. The handheld's own programs do not exist here; what
// they would show is opened with the host's viewer in the desktop program (xdg-open, given one
// argument, never through a command line), and only for what is safe to hand to it: an http or
// https link, or a file inside the device root (as a host path). Everything else is refused.
// Headless, nothing is opened: every call is recorded, accepted or refused the same way.
#pragma once

#include <string>
#include <vector>

namespace handheld::shell {

struct Launch {
    std::wstring call;       // L"ShellExecuteEx" or L"CreateProcess"
    std::wstring verb;       // ShellExecuteEx's verb (empty: open)
    std::wstring file;       // the program or document asked for
    std::wstring parameters; // its parameters or command line
    bool accepted = false;
    // What the viewer is given for an accepted call: the link, or the host path of the file.
    std::string target;
    bool opened_on_host = false;
};

std::vector<Launch> launches();
void clear_launches();

// The desktop program switches the host's viewer on; it is off by default (headless).
void set_open_on_host(bool open);
bool open_on_host();

} // namespace handheld::shell
