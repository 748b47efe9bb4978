#include "remote/app/first_run.h"

#include "platform/classlib/file.h"
#include "platform/kernel/files.h"
#include "platform/user/resources/resources.h"
#include "remote/app/device_set.h"
#include "remote/app/module_paths.h"
#include "remote/model/button_layout.h"
#include "remote/model/replacing_file.h"

namespace {

// The English language file travels inside the program as a resource of this type and id.
constexpr const wchar_t* kLanguageResourceType = L"LANGUAGE";
constexpr UINT kEnglishLanguageId = 1;

BOOL Fail(CString* error, const CString& text) {
    if (error)
        *error = text;
    return FALSE;
}

BOOL FolderExists(const CString& path) {
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Makes every folder of the path that is missing.
BOOL MakeFolders(const CString& folder) {
    for (int cut = folder.Find(L'\\', 1); cut >= 0; cut = folder.Find(L'\\', cut + 1)) {
        CString part = folder.Left(cut);
        if (!FolderExists(part) && !CreateDirectoryW(part, nullptr))
            return FALSE;
    }
    return FolderExists(folder) || CreateDirectoryW(folder, nullptr);
}

BOOL WriteWholeFile(const CString& path, const void* bytes, UINT size) {
    CReplacingFile file;
    if (!file.OpenForReplace(path))
        return FALSE;
    file.Write(bytes, size);
    return file.Commit();
}

BOOL InstallLanguageFile(const CString& folder) {
    HRSRC found =
        FindResourceW(nullptr, MAKEINTRESOURCEW(kEnglishLanguageId), kLanguageResourceType);
    HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return FALSE;
    return WriteWholeFile(folder + L"ZirkRemote.lng", bytes, SizeofResource(nullptr, found));
}

BOOL InstallDevice(const CString& devices, const CString& name, LONG kind) {
    CButtonLayout layout(name, kind, CString(), FALSE);
    return StoreToFile(layout, devices + name + L".qdv");
}

BOOL InstallConfiguration(const CString& folder) {
    CDeviceSet set;
    set.Add(L"Receiver");
    set.Add(L"Player");
    set.SetCurrentName(L"Receiver");
    return StoreToFile(set, folder + L"ZirkRemote.cfg");
}

} // namespace

BOOL InstallOnFirstStart(CString* error) {
    CString folder = GetModuleFolder();
    if (folder.IsEmpty())
        return Fail(error, L"the program folder is unknown");
    if (FolderExists(folder.Left(folder.GetLength() - 1)))
        return TRUE;
    CString devices = folder + L"Devices\\";
    if (!MakeFolders(devices.Left(devices.GetLength() - 1)))
        return Fail(error, L"cannot create " + devices);
    if (!InstallLanguageFile(folder))
        return Fail(error, L"cannot write " + folder + L"ZirkRemote.lng");
    if (!InstallDevice(devices, L"Receiver", kReceiverDevice) ||
        !InstallDevice(devices, L"Player", kPlayerDevice))
        return Fail(error, L"cannot write the devices in " + devices);
    if (!InstallConfiguration(folder))
        return Fail(error, L"cannot write " + folder + L"ZirkRemote.cfg");
    return TRUE;
}
