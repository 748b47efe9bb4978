/*
 * Builds and checks the paths of device files and walks their folder.
 * RestoreInterruptedDeviceSaves uses the walk to collect files left by a broken-off save, then
 * restores each.
 */
#include "remote/dialogs/device_files.h"

#include "platform/classlib/array.h"
#include "platform/kernel/files.h"
#include "remote/app/module_paths.h"
#include "remote/model/replacing_file.h"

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
    WCHAR last = name[name.GetLength() - 1];
    if (last == L'.' || last == L' ')
        return FALSE;
    for (int i = 0; i < name.GetLength(); ++i) {
        WCHAR c = name[i];
        // Control characters are refused along with the separators and wildcards.
        if (c < 0x20 || wcschr(L"\\/:*?\"<>|", c))
            return FALSE;
    }
    return TRUE;
}

CString DeviceNameOfFile(const CString& fileName) {
    // Only the last dot counts: "TV.old.qdv" gives "TV.old".
    int dot = fileName.ReverseFind(L'.');
    return dot < 0 ? fileName : fileName.Left(dot);
}

namespace {

// The ending a device file's replacement gives the file it moves away.
constexpr WCHAR kMovedAwayEnding[] = L".qdv.old";

// For "TV.qdv.old", 10 characters, stem is 10 - 8 = 2; the ending matches in either case, and
// cutting 4 characters leaves "TV.qdv". A file named just ".qdv.old" has stem 0 and is passed
// over. The folder must end in a separator, as the name is appended directly.
void NoteMovedAwayFile(void* target, const CString& folder, const CString& fileName) {
    int stem = fileName.GetLength() - static_cast<int>(wcslen(kMovedAwayEnding));
    if (stem > 0 && fileName.Mid(stem).CompareNoCase(kMovedAwayEnding) == 0)
        static_cast<CStringArray*>(target)->Add(folder + fileName.Left(fileName.GetLength() - 4));
}

} // namespace

void RestoreInterruptedDeviceSaves(const CString& folder) {
    // Collected first: the folder is not renamed in while it is being walked.
    CStringArray targets;
    EnumerateFolderFiles(folder, &targets, NoteMovedAwayFile);
    for (INT_PTR i = 0; i < targets.GetSize(); ++i)
        RestoreInterruptedReplace(targets[i]);
}

void EnumerateFolderFiles(const CString& folder, void* target, FolderFileCallback callback) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(folder + L"\\*", &found);
    // A missing folder or one without entries ends here, with no callback made.
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && target && callback)
            callback(target, folder, found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}
