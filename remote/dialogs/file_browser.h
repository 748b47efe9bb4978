// The program's own file dialog: a full-screen list of a folder's files with a name field, a type
// list, a folder tree and an up button. Modal on the calling thread; returns a full path.
#pragma once

#include "platform/classlib/cstring.h"
#include "platform/kernel/types.h"
#include "platform/user/user.h"

struct FileBrowserInfo {
    HINSTANCE instance = nullptr;
    HWND owner = nullptr;
    LPCWSTR initialFolder = nullptr; // null: "\My Documents"
    // Display name, pattern, display name, pattern, ..., then an empty string; a pattern may
    // hold several wildcards separated by ";". Null: one type, all files.
    LPCWSTR filters = nullptr;
    LPWSTR result = nullptr;
    // On entry the result buffer's capacity in characters; when it is too small, on return the
    // capacity needed including the terminator.
    DWORD* resultSize = nullptr;
};

// 1 when a path was chosen and copied into the result buffer, else 0 (cancelled, or the
// buffer too small: then *resultSize tells what is needed).
BOOL ShowFileBrowser(FileBrowserInfo* info, BOOL saveMode, BOOL folderMode, LPCWSTR nameLabel,
                     LPCWSTR typeLabel, LPCWSTR pathLabel, LPCWSTR openLabel, LPCWSTR saveLabel,
                     LPCWSTR cancelLabel, LPCWSTR sizeLabel, LPCWSTR dateLabel);

// What every caller asks: open a file from startFolder with the fixed English labels and a
// buffer of 259 characters. TRUE with the chosen path.
BOOL BrowseForFile(HWND owner, const CString& startFolder, LPCWSTR filters, CString& chosen);
