/*
 * Turns a request to start a program or show a document into a launch that is judged, recorded
 * and, when the host switch is on, opened by a viewer on the host. ShellExecuteEx and
 * CreateProcessW each build a Launch, have it resolved to a viewer target or a refusal, and pass
 * both to carry_out, which settles the result and the last error. No handheld process comes into
 * being: callers get events that are already signalled and ids from a counter. The list of
 * launches is shared under one lock, and the host switch is a separate atomic.
 */
#include "platform/shell/execute.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/kernel/last_error.h"
#include "platform/kernel/suspension.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/unicode.h"
#include "platform/shell/host_viewer.h"
#include "platform/shell/launch_record.h"
#include "platform/shell/launch_target.h"
#include "platform/shell/shell_state.h"

namespace handheld::shell {
namespace {

struct Record {
    handheld::KernelMutex lock;
    std::vector<Launch> launches;
};

Record& record() {
    static Record* r = new Record; // never destroyed: a program may start things at exit
    return *r;
}

std::atomic<bool> host_viewer_on{false};
// Process and thread ids come from this one counter, so the first successful CreateProcessW with
// an information record gives 0x1000 and 0x1001.
std::atomic<DWORD> next_process_id{0x1000};

// A null pointer must not reach the wstring constructor, so it becomes an empty string here.
std::wstring text(LPCWSTR value) {
    return value ? value : L"";
}

// The desktop program's user asked for something to be shown and would otherwise see nothing;
// a missing file is named by its place on the host, where the user can put it back.
void say_refusal(const Launch& launch, const Refusal& refusal) {
    // A refusal that carries a host path is reported by that path alone; the others get a message
    // made from the error code.
    if (!refusal.host_path.empty()) {
        const char* what = is_help_viewer(launch.file) ? "no help page" : "nothing";
        std::fprintf(stderr, "%s: there is %s to show: the file %s does not exist\n",
                     program_invocation_short_name, what, refusal.host_path.c_str());
        return;
    }
    std::wstring what =
        launch.parameters.empty() ? launch.file : launch.file + L" " + launch.parameters;
    std::string why = refusal.error == ERROR_FILE_NOT_FOUND   ? "the file does not exist"
                      : refusal.error == ERROR_PATH_NOT_FOUND ? "the folder does not exist"
                      : refusal.error == ERROR_NO_ASSOCIATION ? "nothing here opens it"
                                                              : "it is not allowed";
    std::fprintf(stderr, "%s: the viewer is not started for %s: %s\n",
                 program_invocation_short_name, handheld::to_utf8(what).c_str(), why.c_str());
}

// Accepts or refuses the launch, opens it on the host when that is on, and keeps the record.
bool carry_out(Launch launch, const LaunchTarget& target) {
    // Starts as the verdict on the target and ends as the result of the call, since an accepted
    // launch still fails when the host viewer does not start.
    bool ok = std::holds_alternative<ViewerTarget>(target);
    if (!ok && host_viewer_on)
        say_refusal(launch, std::get<Refusal>(target));
    if (ok) {
        // Stays true even if the viewer then fails to start, so the record tells a refused launch
        // from one that was accepted but not opened. With the switch off, acceptance alone is
        // success.
        launch.accepted = true;
        launch.target = std::get<ViewerTarget>(target).argument;
        if (host_viewer_on) {
            launch.opened_on_host = start_host_viewer(launch.target);
            ok = launch.opened_on_host;
        }
    }
    {
        // Refused launches are recorded too. The lock is taken only now, so it is not held while
        // the viewer starts.
        Record& r = record();
        std::lock_guard lock(r.lock);
        r.launches.push_back(launch);
    }
    // Set last, so that nothing done above can overwrite it. A viewer that did not start has no
    // Refusal to read and counts as ERROR_FILE_NOT_FOUND.
    if (!ok)
        SetLastError(std::holds_alternative<Refusal>(target) ? std::get<Refusal>(target).error
                                                             : ERROR_FILE_NOT_FOUND);
    return ok;
}

// A handle standing for the started program, which has already done its part.
HANDLE finished_handle() {
    // Manual reset and signalled from the start, so any number of waits on it return at once.
    return CreateEventW(nullptr, TRUE, TRUE, nullptr);
}

} // namespace

std::vector<Launch> launches() {
    Record& r = record();
    std::lock_guard lock(r.lock);
    // The copy is made before the lock is released, so the caller's list is unaffected by later
    // launches.
    return r.launches;
}

void clear_launches() {
    Record& r = record();
    std::lock_guard lock(r.lock);
    r.launches.clear();
}

void set_open_on_host(bool open) {
    host_viewer_on = open;
}
bool open_on_host() {
    return host_viewer_on;
}

} // namespace handheld::shell

using namespace handheld::shell;

BOOL ShellExecuteEx(SHELLEXECUTEINFO* info) {
    if (!info ||
        !record_size_ok(info->cbSize, sizeof(SHELLEXECUTEINFO), kHandheldShellExecuteInfoSize) ||
        !info->lpFile) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Launch launch;
    launch.call = L"ShellExecuteEx";
    launch.verb = text(info->lpVerb);
    launch.file = text(info->lpFile);
    launch.parameters = text(info->lpParameters);
    // This refusal stands for any verb that fails the test below, such as "print"; the file is
    // then not looked at.
    LaunchTarget target = Refusal{ERROR_NO_ASSOCIATION};
    if (launch.verb.empty() || launch.verb == L"open" || launch.verb == L"Open")
        target = names_program(launch.file) ? resolve_program(launch.file, launch.parameters)
                                            : resolve_document(launch.file);
    // Cleared before the outcome is known, so a failed call, or one without
    // SEE_MASK_NOCLOSEPROCESS, leaves null here.
    info->hProcess = nullptr;
    if (!carry_out(launch, target)) {
        DWORD error = GetLastError();
        info->hInstApp = reinterpret_cast<HINSTANCE>(error == ERROR_NO_ASSOCIATION ? SE_ERR_NOASSOC
                                                     : error == ERROR_PATH_NOT_FOUND ? SE_ERR_PNF
                                                                                     : SE_ERR_FNF);
        return FALSE;
    }
    // The smallest value above 32, the limit that separates success from the SE_ERR codes.
    info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(33));
    if (info->fMask & SEE_MASK_NOCLOSEPROCESS)
        info->hProcess = finished_handle();
    return TRUE;
}

namespace {

// The first word of a command line (quoted or up to a blank) and the rest.
std::pair<std::wstring, std::wstring> split_command_line(const std::wstring& line) {
    // For "iexplore.exe" a.htm with the quotes, start is 0 and the closing quote is at 13, so the
    // first word is the 12 characters between them and the rest is " a.htm", its leading blank
    // kept.
    size_t start = line.find_first_not_of(L" \t");
    if (start == std::wstring::npos)
        return {};
    size_t end;
    std::wstring first;
    if (line[start] == L'"') {
        end = line.find(L'"', start + 1);
        // Without a closing quote the word runs to the end of the line and the rest is empty.
        first = line.substr(start + 1, end == std::wstring::npos ? end : end - start - 1);
        end = end == std::wstring::npos ? line.size() : end + 1;
    } else {
        end = line.find_first_of(L" \t", start);
        end = end == std::wstring::npos ? line.size() : end;
        first = line.substr(start, end - start);
    }
    return {first, line.substr(end)};
}

} // namespace

BOOL CreateProcessW(LPCWSTR application, LPWSTR command_line, LPSECURITY_ATTRIBUTES,
                    LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID, LPCWSTR, LPSTARTUPINFOW,
                    LPPROCESS_INFORMATION information) {
    Launch launch;
    launch.call = L"CreateProcess";
    launch.file = text(application);
    launch.parameters = text(command_line);
    // The command line is split only when no application is named; otherwise all of it becomes the
    // parameters. The work is done on a copy, so the caller's buffer is not changed.
    if (!application) {
        auto [program, rest] = split_command_line(launch.parameters);
        launch.file = program;
        launch.parameters = rest;
    }
    // Reached with an empty application name, or with a null one and a blank command line. Such a
    // call is not recorded.
    if (launch.file.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!carry_out(launch, resolve_program(launch.file, launch.parameters)))
        return FALSE;
    if (information) {
        // Two separate events, because the caller closes each handle on its own.
        information->hProcess = finished_handle();
        information->hThread = finished_handle();
        information->dwProcessId = next_process_id++;
        information->dwThreadId = next_process_id++;
    }
    return TRUE;
}
