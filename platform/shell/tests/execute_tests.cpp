// ShellExecuteEx and CreateProcess: what is accepted, what is refused, and how the host's viewer
// is started.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/kernel/handles.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/threads.h"
#include "platform/shell/execute.h"
#include "platform/shell/launch_record.h"
#include "platform/shell/tests/shell_fixture.h"

namespace handheld::shell::test {
namespace {

namespace fs = std::filesystem;

using ExecuteTest = ShellTest;

// Holds what one call gave back. The error is taken straight after the call, so the checks that
// follow cannot disturb it, and instance is compared with 32, the limit above which ShellExecuteEx
// reports success.
struct Outcome {
    BOOL ok;
    DWORD error;
    INT_PTR instance;
};

// Makes one ShellExecuteEx call from a fresh record. A caller that passes SEE_MASK_NOCLOSEPROCESS
// and a process pointer owns the handle it gets back and has to close it.
Outcome shell_execute(const wchar_t* file, const wchar_t* parameters = nullptr,
                      const wchar_t* verb = L"open", ULONG mask = 0, HANDLE* process = nullptr) {
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = mask;
    info.lpVerb = verb;
    info.lpFile = file;
    info.lpParameters = parameters;
    info.nShow = 1;
    // Clears what an earlier call left, so a refusal that sets no error shows as 0 instead of
    // passing on a stale code.
    SetLastError(0);
    BOOL ok = ShellExecuteEx(&info);
    // Copied on refusal too. The record starts zeroed, so the caller reads null unless the call
    // filled the field in.
    if (process)
        *process = info.hProcess;
    // The last error is read only after a refusal. Success gives 0, the value that marks an
    // accepted row in the table of cases.
    return {ok, ok ? 0 : GetLastError(), reinterpret_cast<INT_PTR>(info.hInstApp)};
}

// Runs each row once, then compares the launch records with the same rows by position. Another
// launch made in this test before launches() is read would shift every pair after it.
TEST_F(ExecuteTest, WhatIsOpenedAndWhatIsRefused) {
    device_.write_file(L"\\My Documents\\sky.jpg", "x");
    // The peghelp.exe row names this page without a folder and expects it to be found in \Windows.
    device_.write_file(L"\\Windows\\ZirkRemote.htm", "<html></html>");
    // Two rows expect this host path: the picture opened directly, and the same picture given to
    // iexplore.exe as a file: link.
    std::string sky = device_.host_path(L"\\My Documents\\sky.jpg").string();

    // One call and its expected result. A refused row has an empty target, because the record of a
    // refused call is expected to name none.
    struct Case {
        const wchar_t* file;
        const wchar_t* parameters;
        const wchar_t* verb;
        DWORD error; // 0: accepted
        std::string target;
    } cases[] = {
        // the About form's link, as the toolkit opens it
        {L"iexplore.exe", L"http://www.example.com/remote", L"open", 0,
         "http://www.example.com/remote"},
        {L"\\Windows\\IEXPLORE.EXE", L"https://example.com/a?b=1", nullptr, 0,
         "https://example.com/a?b=1"},
        {L"https://example.com/", nullptr, L"", 0, "https://example.com/"},
        {L"\\My Documents\\sky.jpg", nullptr, L"open", 0, sky},
        {L"iexplore.exe", L"file:\\My Documents\\sky.jpg", L"open", 0, sky},
        {L"peghelp.exe", L"file:ZirkRemote.htm", L"open", 0,
         device_.host_path(L"\\Windows\\ZirkRemote.htm").string()},
        // refused
        {L"\\My Documents\\..\\..\\..\\etc\\passwd", nullptr, L"open", ERROR_PATH_NOT_FOUND, ""},
        {L"file:///etc/passwd", nullptr, L"open", ERROR_PATH_NOT_FOUND, ""}, // a device path
        {L"C:\\Windows\\win.ini", nullptr, L"open", ERROR_FILE_NOT_FOUND, ""},
        {L"iexplore.exe", L"javascript:alert(1)", L"open", ERROR_FILE_NOT_FOUND, ""},
        {L"iexplore.exe", L"http://a b", L"open", ERROR_FILE_NOT_FOUND, ""},
        {L"iexplore.exe", L"ftp://example.com/", L"open", ERROR_FILE_NOT_FOUND, ""},
        {L"iexplore.exe", L"", L"open", ERROR_FILE_NOT_FOUND, ""},
        {L"calc.exe", nullptr, L"open", ERROR_FILE_NOT_FOUND, ""},
        {L"\\My Documents\\missing.jpg", nullptr, L"open", ERROR_FILE_NOT_FOUND, ""},
        {L"\\My Documents", nullptr, L"open", ERROR_FILE_NOT_FOUND, ""},
        {L"\\My Documents\\sky.jpg", nullptr, L"print", ERROR_NO_ASSOCIATION, ""},
    };
    for (const Case& c : cases) {
        Outcome o = shell_execute(c.file, c.parameters, c.verb);
        // Going through fs::path narrows the wide text for the failure message. Null parameters
        // are replaced by an empty string first, as a path cannot be built from null.
        std::string label =
            fs::path(c.file).string() + " " + (c.parameters ? fs::path(c.parameters).string() : "");
        if (c.error == 0) {
            EXPECT_TRUE(o.ok) << label;
            EXPECT_GT(o.instance, 32) << label;
        } else {
            EXPECT_FALSE(o.ok) << label;
            EXPECT_LE(o.instance, 32) << label;
        }
        EXPECT_EQ(o.error, c.error) << label;
    }
    std::vector<Launch> record = launches();
    // Has to stop the test on a mismatch, because the loop below runs to the record's size and
    // uses the same index into cases.
    ASSERT_EQ(record.size(), std::size(cases)) << "every call is recorded, refused or not";
    for (size_t i = 0; i < record.size(); ++i) {
        EXPECT_EQ(record[i].call, L"ShellExecuteEx");
        EXPECT_EQ(record[i].accepted, cases[i].error == 0) << i;
        EXPECT_EQ(record[i].target, cases[i].target) << i;
        EXPECT_FALSE(record[i].opened_on_host) << "headless: nothing is opened";
    }
}

TEST_F(ExecuteTest, RecordSizesAndTheProcessHandle) {
    HANDLE process = nullptr;
    // A zero timeout makes the wait below a plain test of state: the handle must already be
    // signalled when the call returns.
    Outcome o =
        shell_execute(L"http://example.com/", nullptr, L"open", SEE_MASK_NOCLOSEPROCESS, &process);
    ASSERT_TRUE(o.ok);
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(WaitForSingleObject(process, 0), WAIT_OBJECT_0) << "the viewer has done its part";
    EXPECT_TRUE(CloseHandle(process));

    SHELLEXECUTEINFO info{};
    info.cbSize = kHandheldShellExecuteInfoSize;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = L"open";
    info.lpFile = L"iexplore.exe";
    info.lpParameters = L"http://example.com/";
    EXPECT_TRUE(ShellExecuteEx(&info)) << "the handheld's record size is taken";
    // This call was accepted with SEE_MASK_NOCLOSEPROCESS, so its handle is closed before the
    // record is used again.
    CloseHandle(info.hProcess);
    // The other fields still hold the values just accepted, so the size alone accounts for this
    // refusal.
    info.cbSize = 12;
    EXPECT_FALSE(ShellExecuteEx(&info));
    // The good size is put back so that the null file is the one thing wrong with the next call.
    info.cbSize = sizeof(info);
    info.lpFile = nullptr;
    EXPECT_FALSE(ShellExecuteEx(&info));
}

// Makes five calls, two accepted and three refused, and then reads them back from the launch
// record in call order.
TEST_F(ExecuteTest, CreateProcessStartsTheHelpViewer) {
    device_.write_file(L"\\Windows\\ZirkRemote.htm", "<html></html>");
    // CreateProcessW takes a writable command line, so each one here is a local array and not a
    // literal. This one holds just the argument, as the program is named separately.
    wchar_t command_line[] = L"file:ZirkRemote.htm";
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(L"peghelp.exe", command_line, nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, nullptr, &pi));
    EXPECT_NE(pi.hProcess, nullptr);
    EXPECT_NE(pi.hThread, nullptr);
    EXPECT_NE(pi.dwProcessId, pi.dwThreadId);
    // A successful call hands over both the process and the thread handle, and each needs its own
    // close.
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);

    // With no application name the program is the quoted first word of the line. record[1].file
    // below expects it without the quotes. Passing no PROCESS_INFORMATION is accepted too and
    // leaves no handles to close.
    wchar_t whole_line[] = L"\"\\Windows\\peghelp.exe\" \\Windows\\ZirkRemote.htm";
    EXPECT_TRUE(CreateProcessW(nullptr, whole_line, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               nullptr, nullptr));
    wchar_t missing[] = L"file:Other.htm";
    SetLastError(0);
    EXPECT_FALSE(CreateProcessW(L"peghelp.exe", missing, nullptr, nullptr, FALSE, 0, nullptr,
                                nullptr, nullptr, &pi));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // A relative path that climbs out of the help folder is refused, like the climbing path given
    // to ShellExecuteEx above.
    wchar_t escape[] = L"file:..\\..\\..\\etc\\passwd";
    EXPECT_FALSE(CreateProcessW(L"peghelp.exe", escape, nullptr, nullptr, FALSE, 0, nullptr,
                                nullptr, nullptr, &pi));
    // The page exists, so the refusal cannot come from a missing file.
    wchar_t document[] = L"\\Windows\\ZirkRemote.htm";
    EXPECT_FALSE(CreateProcessW(document, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                nullptr, &pi))
        << "CreateProcess starts programs, not documents";

    std::vector<Launch> record = launches();
    // Refused calls are counted too. The assertion also guards the indexing below.
    ASSERT_EQ(record.size(), 5u);
    EXPECT_EQ(record[0].call, L"CreateProcess");
    EXPECT_EQ(record[0].file, L"peghelp.exe");
    EXPECT_EQ(record[0].parameters, L"file:ZirkRemote.htm");
    EXPECT_EQ(record[1].file, L"\\Windows\\peghelp.exe");
    EXPECT_TRUE(record[1].accepted);
}

// Help on the desktop without its page says where the page belongs on the host, where the user
// can put it back; the viewer's command line means nothing to the user.
TEST_F(ExecuteTest, AMissingHelpPageIsNamedByItsPlaceOnTheHost) {
    device_.write_file(L"\\Windows\\Other.htm", "<html></html>"); // the folder is there
    set_open_on_host(true);
    ::testing::internal::CaptureStderr();
    wchar_t command_line[] = L"file:ZirkRemote.htm";
    // The call sits between starting and ending the stderr capture, so its message lands in said.
    // Host opening is switched off again before the comparison.
    EXPECT_FALSE(CreateProcessW(L"peghelp.exe", command_line, nullptr, nullptr, FALSE, 0, nullptr,
                                nullptr, nullptr, nullptr));
    std::string said = ::testing::internal::GetCapturedStderr();
    set_open_on_host(false);
    // The whole text is compared, so anything else written to stderr during the call fails the
    // test.
    EXPECT_EQ(said, std::string(program_invocation_short_name) +
                        ": there is no help page to show: the file " +
                        device_.host_path(L"\\Windows\\ZirkRemote.htm").string() +
                        " does not exist\n");
}

// The viewer gets exactly one argument, untouched, and nothing in it reaches a shell.
TEST_F(ExecuteTest, TheHostViewerGetsOneArgumentWithoutAShell) {
    // A sibling of the device's root, so the fake viewer lies outside the device's own tree. The
    // fixture's address goes into the name.
    fs::path bin = device_.root().parent_path() /
                   ("viewer_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::create_directories(bin);
    // The fake viewer writes seen. The marker is named inside the link's $(...) part and must not
    // exist at the end.
    fs::path seen = bin / "seen.txt", marker = bin / "marker";
    {
        // Stands in for the desktop's opener and writes its argument count and first argument. The
        // inner block closes the stream before the launch: the text is flushed by then, and Linux
        // refuses to execute a file that is still open for writing.
        std::ofstream script(bin / "xdg-open");
        // Written aside and moved: the reader never sees the file before its text.
        script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << seen.string() << ".part'\n"
               << "/bin/mv '" << seen.string() << ".part' '" << seen.string() << "'\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Put in front so that this xdg-open is found before an installed one. The old path stays
    // behind it for other commands.
    setenv("PATH", (bin.string() + ":" + old_path).c_str(), 1);
    set_open_on_host(true);

    std::wstring link = L"http://example.com/?q=$(touch%20" + marker.wstring() + L")&x=`id`;y";
    Outcome o = shell_execute(link.c_str());
    // Both settings are process-wide, so they are restored before the assertion below, which can
    // leave the test early.
    set_open_on_host(false);
    setenv("PATH", old_path.c_str(), 1);
    ASSERT_TRUE(o.ok) << GetLastError() << " " << (launches().empty() ? "" : launches()[0].target);
    // The viewer is a process of its own, slow to start on a loaded machine.
    for (int i = 0; i < 2000 && !fs::exists(seen); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait above ends after about 20 seconds at most (2000 times 10 ms). If the file never
    // came, got is empty and the next check fails.
    std::ifstream in(seen);
    std::string got((std::istreambuf_iterator<char>(in)), {});
    // The 1 is the argument count. The link must follow unchanged, with %20 still undecoded.
    EXPECT_EQ(got, "1|" + fs::path(link).string());
    EXPECT_FALSE(fs::exists(marker));
    ASSERT_EQ(launches().size(), 1u);
    EXPECT_TRUE(launches()[0].opened_on_host);
    fs::remove_all(bin);
}

} // namespace
} // namespace handheld::shell::test
