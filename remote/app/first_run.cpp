#include "remote/app/first_run.h"

#include <vector>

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

// A resource of the program: its bytes, or none.
bool ProgramResource(const wchar_t* type, LPCWSTR name, const BYTE** bytes, DWORD* size) {
    HRSRC found = FindResourceW(nullptr, name, type);
    HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    *bytes = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    *size = *bytes ? SizeofResource(nullptr, found) : 0;
    return *bytes != nullptr;
}

BOOL InstallLanguageFile(const CString& folder) {
    const BYTE* bytes = nullptr;
    DWORD size = 0;
    return ProgramResource(kLanguageResourceType, MAKEINTRESOURCEW(kEnglishLanguageId), &bytes,
                           &size) &&
           WriteWholeFile(folder + L"ZirkRemote.lng", bytes, size);
}

// The About form's skin travels inside the program: its file names, one a line, in the text
// resource SKINFILES 1, and each file as a resource of the type SKIN named by its file name.
BOOL InstallSkin(const CString& folder) {
    const BYTE* list = nullptr;
    DWORD size = 0;
    if (!ProgramResource(L"SKINFILES", MAKEINTRESOURCEW(1), &list, &size))
        return FALSE;
    CString skin = folder + L"skin\\";
    if (!MakeFolders(skin.Left(skin.GetLength() - 1)))
        return FALSE;
    std::vector<CString> names(1);
    for (DWORD i = 0; i + 1 < size; i += 2) {
        auto unit = static_cast<wchar_t>(list[i] | (list[i + 1] << 8));
        if (unit == L'\n')
            names.emplace_back();
        else
            names.back() += unit;
    }
    for (const CString& name : names) {
        const BYTE* bytes = nullptr;
        DWORD length = 0;
        if (name.IsEmpty())
            continue;
        if (!ProgramResource(L"SKIN", name, &bytes, &length) ||
            !WriteWholeFile(skin + name, bytes, length))
            return FALSE;
    }
    return TRUE;
}

// The English help page travels inside the program as HELP 1; the Help command shows
// "\Windows\ZirkRemote.htm". A help file already there (another language chosen at set-up) is
// kept.
BOOL InstallHelpFile() {
    const CString path = L"\\Windows\\ZirkRemote.htm";
    if (GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES)
        return TRUE;
    const BYTE* bytes = nullptr;
    DWORD size = 0;
    return MakeFolders(L"\\Windows") &&
           ProgramResource(L"HELP", MAKEINTRESOURCEW(1), &bytes, &size) &&
           WriteWholeFile(path, bytes, size);
}

BOOL InstallDevice(const CString& devices, const CString& name, LONG kind) {
    CButtonLayout layout(name, kind, CString(), FALSE);
    return StoreToFile(layout, devices + name + L".qdv");
}

} // namespace

BOOL InstallOnFirstStart(CString* error) {
    CString folder = GetModuleFolder();
    if (folder.IsEmpty())
        return Fail(error, L"the program folder is unknown");
    if (FolderExists(folder.Left(folder.GetLength() - 1))) {
        // A program folder installed before the help page came with the program gets it now;
        // Help without it shows nothing, which is no reason to refuse the start.
        InstallHelpFile();
        return TRUE;
    }
    CString devices = folder + L"Devices\\";
    if (!MakeFolders(devices.Left(devices.GetLength() - 1)))
        return Fail(error, L"cannot create " + devices);
    if (!InstallLanguageFile(folder))
        return Fail(error, L"cannot write " + folder + L"ZirkRemote.lng");
    if (!InstallSkin(folder))
        return Fail(error, L"cannot write the skin in " + folder + L"skin");
    if (!InstallHelpFile())
        return Fail(error, L"cannot write the help file \\Windows\\ZirkRemote.htm");
    if (!InstallDevice(devices, L"Receiver", kReceiverDevice) ||
        !InstallDevice(devices, L"Player", kPlayerDevice))
        return Fail(error, L"cannot write the devices in " + devices);
    return TRUE;
}
