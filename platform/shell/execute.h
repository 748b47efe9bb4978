// ShellExecuteEx and CreateProcess (see platform/shell/launch_record.h for what they do here).
// Known programs: the web browser "iexplore.exe" (its parameter is a link or a document) and the
// help viewer "peghelp.exe" (its command line "file:<name>" names a help file in \Windows, or a
// path). A document or a link may also be opened directly with ShellExecuteEx.
#pragma once

#include "platform/kernel/types.h"

constexpr ULONG SEE_MASK_CLASSNAME = 0x00000001;
constexpr ULONG SEE_MASK_CLASSKEY = 0x00000003;
constexpr ULONG SEE_MASK_IDLIST = 0x00000004;
constexpr ULONG SEE_MASK_NOCLOSEPROCESS = 0x00000040;
constexpr ULONG SEE_MASK_CONNECTNETDRV = 0x00000080;
constexpr ULONG SEE_MASK_FLAG_DDEWAIT = 0x00000100;
constexpr ULONG SEE_MASK_FLAG_NO_UI = 0x00000400;

// hInstApp: above 32 on success, else one of these.
constexpr INT_PTR SE_ERR_FNF = 2;
constexpr INT_PTR SE_ERR_PNF = 3;
constexpr INT_PTR SE_ERR_ACCESSDENIED = 5;
constexpr INT_PTR SE_ERR_NOASSOC = 31;

constexpr DWORD ERROR_NO_ASSOCIATION = 1155;

// The handheld's record is 60 bytes; both sizes are taken.
struct SHELLEXECUTEINFO {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCWSTR lpVerb;
    LPCWSTR lpFile;
    LPCWSTR lpParameters;
    LPCWSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    LPVOID lpIDList;
    LPCWSTR lpClass;
    HKEY hkeyClass;
    DWORD dwHotKey;
    HANDLE hIcon;
    HANDLE hProcess; // SEE_MASK_NOCLOSEPROCESS: a handle the caller closes (already signalled)
};
using SHELLEXECUTEINFOW = SHELLEXECUTEINFO;
using LPSHELLEXECUTEINFO = SHELLEXECUTEINFO*;
constexpr DWORD kHandheldShellExecuteInfoSize = 60;

// Verbs: null, "" or "open". FALSE with the last error for a refusal: ERROR_FILE_NOT_FOUND (an
// unknown program, a missing file, a link that is not http or https), ERROR_PATH_NOT_FOUND (a
// path outside the device root), ERROR_NO_ASSOCIATION (another verb), ERROR_INVALID_PARAMETER.
BOOL ShellExecuteEx(SHELLEXECUTEINFO* info);
inline BOOL ShellExecuteExW(SHELLEXECUTEINFO* info) {
    return ShellExecuteEx(info);
}

struct STARTUPINFOW {
    DWORD cb;
    LPWSTR lpReserved;
    LPWSTR lpDesktop;
    LPWSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
};
using LPSTARTUPINFOW = STARTUPINFOW*;

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

// Starts a known program (the application name, or the first word of the command line when it
// is null). The handles given back are already signalled; the caller closes them. FALSE with
// ERROR_FILE_NOT_FOUND (an unknown program or a missing document) or ERROR_PATH_NOT_FOUND.
BOOL CreateProcessW(LPCWSTR application, LPWSTR command_line, LPSECURITY_ATTRIBUTES process,
                    LPSECURITY_ATTRIBUTES thread, BOOL inherit_handles, DWORD creation_flags,
                    LPVOID environment, LPCWSTR current_directory, LPSTARTUPINFOW startup,
                    LPPROCESS_INFORMATION information);
inline BOOL CreateProcess(LPCWSTR application, LPWSTR command_line, LPSECURITY_ATTRIBUTES process,
                          LPSECURITY_ATTRIBUTES thread, BOOL inherit_handles, DWORD creation_flags,
                          LPVOID environment, LPCWSTR current_directory, LPSTARTUPINFOW startup,
                          LPPROCESS_INFORMATION information) {
    return CreateProcessW(application, command_line, process, thread, inherit_handles,
                          creation_flags, environment, current_directory, startup, information);
}
