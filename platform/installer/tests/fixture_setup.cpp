// A setup library for the installer's tests. Each hook appends a line to "\hooks.txt" with its
// arguments and how many files the installation folder holds at that moment, then answers the
// DWORD of its name under HKEY_CURRENT_USER\Software\InstallerFixture (0 when there is none).
// When that key holds "Exit", Install_Exit shows a stop box and ends the process with that code
// after writing the DWORD "Exiting" and the file "\exiting.txt".
#include <string>

#include "platform/installer/install_hooks.h"
#include "platform/kernel/files.h"
#include "platform/kernel/process_exit.h"
#include "platform/kernel/registry.h"
#include "platform/kernel/unicode.h"
#include "platform/user/message_box.h"

// Provides the four hooks as a library whose behaviour a test steers through registry values and
// observes through files on the device. Each hook first notes its arguments and the state of the
// folder, then looks up its answer, so a hook that refuses is still on record. Uninstall_Init also
// keeps the folder for Uninstall_Exit, so the two must run in that order within one load of the
// library. The macro gives the hooks plain C names and keeps them visible to a lookup by name.
#define FIXTURE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Uninstall_Exit receives no folder, so Uninstall_Init leaves it here.
std::wstring remembered_dir;

void write_text(const wchar_t* path, const std::string& text, DWORD creation) {
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, creation, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    // Moving to the end makes OPEN_ALWAYS append to what is there; after CREATE_ALWAYS the file is
    // empty and the move changes nothing.
    SetFilePointer(file, 0, nullptr, FILE_END);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

int files_in(const std::wstring& dir) {
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW((dir + L"\\*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    int count = 0;
    // The first match came with FindFirstFileW, so it is counted before asking for the next. Every
    // match counts, subfolders included.
    do
        ++count;
    while (FindNextFileW(search, &data));
    FindClose(search);
    return count;
}

DWORD setting(const wchar_t* name) {
    HKEY key = nullptr;
    DWORD value = 0;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\InstallerFixture", 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return 0;
    // The size limits the query to four bytes; a longer value fails and reads as 0, like a missing
    // one.
    DWORD size = sizeof value;
    if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) !=
        ERROR_SUCCESS)
        value = 0;
    RegCloseKey(key);
    return value;
}

void note(const std::wstring& line) {
    write_text(L"\\hooks.txt", handheld::to_utf8(line) + "\n", OPEN_ALWAYS);
}

std::wstring files_note(const std::wstring& dir) {
    return L" files=" + std::to_wstring(files_in(dir));
}

} // namespace

FIXTURE_EXPORT codeINSTALL_INIT Install_Init(HWND parent, BOOL first_call, BOOL previously,
                                             LPCTSTR dir) {
    // The parent is noted as 1 or 0 for present or null. With no parent, a fresh folder "\App" and
    // only the setup library placed, the line is "Install_Init parent=0 first=1 before=0 dir=\App
    // files=1".
    note(L"Install_Init parent=" + std::to_wstring(parent != nullptr) + L" first=" +
         std::to_wstring(first_call) + L" before=" + std::to_wstring(previously) + L" dir=" + dir +
         files_note(dir));
    return static_cast<codeINSTALL_INIT>(setting(L"Install_Init"));
}

FIXTURE_EXPORT codeINSTALL_EXIT Install_Exit(HWND, LPCTSTR dir, WORD dirs, WORD files, WORD keys,
                                             WORD values, WORD shortcuts) {
    // The five counts are written without separators in the order of the parameters, so a single
    // failed file reads "failed=01000".
    note(L"Install_Exit dir=" + std::wstring(dir) + L" failed=" + std::to_wstring(dirs) +
         std::to_wstring(files) + std::to_wstring(keys) + std::to_wstring(values) +
         std::to_wstring(shortcuts) + files_note(dir));
    // A value of 0 is the same as none, so this path cannot end the process with code 0. The
    // registry value and the file are written before the box and the exit, because nothing after
    // ExitProcess runs and the installer gets no answer.
    if (DWORD code = setting(L"Exit")) {
        HKEY key = nullptr;
        RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\InstallerFixture", 0, nullptr, 0, 0, nullptr,
                        &key, nullptr);
        DWORD one = 1;
        RegSetValueExW(key, L"Exiting", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one),
                       sizeof one);
        RegCloseKey(key);
        write_text(L"\\exiting.txt", "written before the end", CREATE_ALWAYS);
        MessageBoxW(nullptr, L"Ending\nnow", L"Fixture", MB_OK | MB_ICONHAND);
        ExitProcess(code);
    }
    return static_cast<codeINSTALL_EXIT>(setting(L"Install_Exit"));
}

FIXTURE_EXPORT codeUNINSTALL_INIT Uninstall_Init(HWND, LPCTSTR dir) {
    remembered_dir = dir;
    note(L"Uninstall_Init dir=" + remembered_dir + files_note(remembered_dir));
    return static_cast<codeUNINSTALL_INIT>(setting(L"Uninstall_Init"));
}

FIXTURE_EXPORT codeUNINSTALL_EXIT Uninstall_Exit(HWND) {
    // The installer has deleted the package's other files by now but not this library, so the
    // count shows what is left beside it.
    note(L"Uninstall_Exit" + files_note(remembered_dir));
    return static_cast<codeUNINSTALL_EXIT>(setting(L"Uninstall_Exit"));
}
