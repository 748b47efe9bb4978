#include "remote/dialogs/device_files.h"

#include "platform/kernel/files.h"
#include "remote/app/module_paths.h"

const LPCTSTR kDevicesFolder = L"Devices\\";

CString GetDevicesFolder() {
    return GetModuleFolder() + kDevicesFolder;
}

CString GetDeviceFilePath(const CString& name, LPCTSTR extension) {
    return GetDevicesFolder() + name + extension;
}

BOOL IsValidDeviceName(const CString& name) {
    if (name.IsEmpty() || name.Find(L"..") >= 0)
        return FALSE;
    for (int i = 0; i < name.GetLength(); ++i) {
        WCHAR c = name[i];
        if (c < 0x20 || wcschr(L"\\/:*?\"<>|", c))
            return FALSE;
    }
    return TRUE;
}

CString DeviceNameOfFile(const CString& fileName) {
    int dot = fileName.ReverseFind(L'.');
    return dot < 0 ? fileName : fileName.Left(dot);
}

void EnumerateFolderFiles(const CString& folder, void* target, FolderFileCallback callback) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(folder + L"\\*", &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && target && callback)
            callback(target, folder, found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}
