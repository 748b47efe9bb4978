/*
 * Maps special-folder ids to fixed handheld paths through one constant table and answers the
 * shell's path and item-list calls from it. Both calls look the id up with special_folder and then
 * check the folder on the file system; the path call can create a missing folder, while the
 * item-list call reports it as a failure. An item list made here carries the path itself as its
 * data, so SHGetPathFromIDList reads it back without the table. Its block comes from
 * CoTaskMemAlloc, and the caller owns it.
 */
#include "platform/shell/special_folders.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "platform/kernel/files.h"
#include "platform/kernel/last_error.h"

namespace {

struct Folder {
    int csidl;
    LPCWSTR path;
};

// The order is free: Programs stands before its parent Start Menu, and make_folders creates the
// parents it needs.
constexpr Folder kFolders[] = {
    {CSIDL_DESKTOP, L"\\Windows\\Desktop"},
    {CSIDL_PROGRAMS, L"\\Windows\\Start Menu\\Programs"},
    {CSIDL_PERSONAL, L"\\My Documents"},
    {CSIDL_FAVORITES, L"\\Windows\\Favorites"},
    {CSIDL_STARTUP, L"\\Windows\\StartUp"},
    {CSIDL_RECENT, L"\\Windows\\Recent"},
    {CSIDL_STARTMENU, L"\\Windows\\Start Menu"},
    {CSIDL_MYMUSIC, L"\\My Documents\\My Music"},
    {CSIDL_MYVIDEO, L"\\My Documents\\My Videos"},
    {CSIDL_DESKTOPDIRECTORY, L"\\Windows\\Desktop"},
    {CSIDL_FONTS, L"\\Windows\\Fonts"},
    {CSIDL_APPDATA, L"\\Application Data"},
    {CSIDL_WINDOWS, L"\\Windows"},
    {CSIDL_PROGRAM_FILES, L"\\Program Files"},
    {CSIDL_MYPICTURES, L"\\My Documents\\My Pictures"},
};

bool is_folder(LPCWSTR path) {
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Makes the folder and its missing parents, from the root down.
bool make_folders(const std::wstring& path) {
    // The search starts at 1 to step over the root's backslash. "\My Documents\My Music" gives
    // "\My Documents" first, then the whole path when no separator is left.
    for (size_t cut = path.find(L'\\', 1);; cut = path.find(L'\\', cut + 1)) {
        std::wstring prefix = path.substr(0, cut);
        // The second is_folder accepts a folder that appeared between the first check and the
        // failed creation.
        if (!is_folder(prefix.c_str()) && !CreateDirectoryW(prefix.c_str(), nullptr) &&
            !is_folder(prefix.c_str()))
            return false;
        if (cut == std::wstring::npos)
            return true;
    }
}

} // namespace

namespace handheld::shell {

LPCWSTR special_folder(int csidl) {
    for (const Folder& f : kFolders)
        if (f.csidl == csidl)
            return f.path;
    return nullptr;
}

bool create_standard_folders() {
    bool ok = true;
    // make_folders stands left of && so that one failure does not keep the later folders from
    // being made.
    for (const Folder& f : kFolders)
        ok = make_folders(f.path) && ok;
    return ok;
}

} // namespace handheld::shell

BOOL SHGetSpecialFolderPath(HWND, LPWSTR path, int csidl, BOOL create) {
    LPCWSTR folder = handheld::shell::special_folder(csidl);
    if (!folder || !path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!is_folder(folder)) {
        if (!create) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return FALSE;
        }
        if (!make_folders(folder))
            return FALSE;
    }
    std::wcscpy(path, folder);
    return TRUE;
}

LPVOID CoTaskMemAlloc(SIZE_T bytes) {
    // malloc(0) may return null, so an empty request takes one byte and null keeps meaning out of
    // memory.
    return std::malloc(bytes ? bytes : 1);
}
void CoTaskMemFree(LPVOID block) {
    std::free(block);
}

HRESULT SHGetSpecialFolderLocation(HWND, int csidl, LPITEMIDLIST* list) {
    if (!list)
        return E_INVALIDARG;
    *list = nullptr;
    LPCWSTR folder = handheld::shell::special_folder(csidl);
    if (!folder)
        return E_INVALIDARG;
    if (!is_folder(folder))
        return E_FAIL;
    // One item holding the path's units, then the closing zero size.
    size_t units = std::wcslen(folder) + 1;
    // The size counts its own two bytes and the path's terminator: "\Windows" is 9 units, so 2 +
    // 36 = 38 with a four-byte wchar_t.
    size_t item = sizeof(USHORT) + units * sizeof(wchar_t);
    auto* block = static_cast<BYTE*>(CoTaskMemAlloc(item + sizeof(USHORT)));
    if (!block)
        return E_OUTOFMEMORY;
    auto cb = static_cast<USHORT>(item);
    std::memcpy(block, &cb, sizeof(cb));
    // The text starts two bytes into the block, which need not be aligned for wchar_t, so it is
    // copied as bytes here and when read back.
    std::memcpy(block + sizeof(USHORT), folder, units * sizeof(wchar_t));
    std::memset(block + item, 0, sizeof(USHORT));
    *list = reinterpret_cast<LPITEMIDLIST>(block);
    return S_OK;
}

BOOL SHGetPathFromIDList(LPCITEMIDLIST list, LPWSTR path) {
    if (!list || !path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto* block = reinterpret_cast<const BYTE*>(list);
    USHORT cb = 0;
    std::memcpy(&cb, block, sizeof(cb));
    // The comparison keeps the unsigned subtraction from wrapping for a size below 2. A size of 38
    // gives back 9 units when wchar_t has four bytes.
    size_t units = cb > sizeof(USHORT) ? (cb - sizeof(USHORT)) / sizeof(wchar_t) : 0;
    if (units == 0 || units > MAX_PATH) {
        path[0] = 0;
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::memcpy(path, block + sizeof(USHORT), units * sizeof(wchar_t));
    // The last unit is overwritten so that a list whose text has no terminator still yields a
    // closed string.
    path[units - 1] = 0;
    return TRUE;
}
