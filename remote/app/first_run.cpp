#include "remote/app/first_run.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/classlib/file.h"
#include "platform/kernel/files.h"
#include "platform/user/resources/resources.h"
#include "remote/app/device_set.h"
#include "remote/app/language_parser.h"
#include "remote/app/module_paths.h"
#include "remote/model/button_layout.h"
#include "remote/model/damaged_copy.h"
#include "remote/model/replacing_file.h"
#include "remote/model/whole_file.h"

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

// Whether two language files are of one language: most keys they share hold the same text. An
// older file of the program's own language differs in a few texts; another language's, which
// the setup plug-in installs, in nearly all.
bool IsSameLanguage(const std::vector<LanguageEntry>& installed,
                    const std::vector<LanguageEntry>& carried) {
    std::map<std::wstring, std::wstring> texts;
    for (const LanguageEntry& entry : carried)
        texts.emplace(entry.key, entry.value);
    size_t shared = 0;
    size_t same = 0;
    for (const LanguageEntry& entry : installed) {
        auto found = texts.find(entry.key);
        if (found == texts.end())
            continue;
        ++shared;
        same += found->second == entry.value ? 1 : 0;
    }
    return shared > 0 && same * 2 > shared;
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

CString UpdateLanguageFile() {
    const BYTE* bytes = nullptr;
    DWORD size = 0;
    std::vector<BYTE> installed;
    const CString path = GetModuleFolder() + L"ZirkRemote.lng";
    if (!ProgramResource(kLanguageResourceType, MAKEINTRESOURCEW(kEnglishLanguageId), &bytes,
                         &size) ||
        !ReadWholeFile(path, installed))
        return CString();
    if (installed.size() == size && std::equal(installed.begin(), installed.end(), bytes))
        return CString();
    if (!IsSameLanguage(ParseLanguageFile(installed.data(), installed.size()),
                        ParseLanguageFile(bytes, size)))
        return CString();
    // The file may hold the user's own edits or a translation begun: its bytes go beside it
    // first, and without a copy it stays, since its texts still serve.
    CString kept = KeepCopyBeside(path, L".replaced");
    if (kept.IsEmpty() || !WriteWholeFile(path, bytes, size))
        return CString();
    return kept;
}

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
