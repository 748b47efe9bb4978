#include "toolkit/base/log/gluck.h"

#include <cstdlib>

#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "toolkit/base/log/log_stream.h"

void gluck(const std::wstring& place, const std::wstring& text) {
    LogStream log = log_stream();
    log << L"Gluck: " << text << L" @ " << place << L"\n";
    log.flush();
    MessageBoxW(GetForegroundWindow(), text.c_str(), place.c_str(), MB_OK);
    // A fatal error is a failure: the exit code says so. Nothing is cleaned up.
    std::_Exit(gluck_exit_code);
}
