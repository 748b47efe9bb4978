// The handheld's special folders. The standard ones exist on every handheld; on a fresh device
// root create_standard_folders() makes them. A special folder that does not exist is reported
// only when the caller asks for it to be created.
#pragma once

#include "platform/kernel/types.h"

constexpr int CSIDL_DESKTOP = 0x0000;
constexpr int CSIDL_PROGRAMS = 0x0002;
constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_FAVORITES = 0x0006;
constexpr int CSIDL_STARTUP = 0x0007;
constexpr int CSIDL_RECENT = 0x0008;
constexpr int CSIDL_STARTMENU = 0x000B;
constexpr int CSIDL_MYMUSIC = 0x000D;
constexpr int CSIDL_MYVIDEO = 0x000E;
constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
constexpr int CSIDL_FONTS = 0x0014;
constexpr int CSIDL_APPDATA = 0x001A;
constexpr int CSIDL_WINDOWS = 0x0024;
constexpr int CSIDL_PROGRAM_FILES = 0x0026;
constexpr int CSIDL_MYPICTURES = 0x0027;

// Copies the folder's handheld path ("\My Documents") into `path` (MAX_PATH units). With
// `create`, a missing folder (and its parents) is made. FALSE for an unknown id
// (ERROR_INVALID_PARAMETER), a missing folder without `create` (ERROR_PATH_NOT_FOUND) or a folder
// that cannot be made.
BOOL SHGetSpecialFolderPath(HWND owner, LPWSTR path, int csidl, BOOL create);
inline BOOL SHGetSpecialFolderPathW(HWND owner, LPWSTR path, int csidl, BOOL create) {
    return SHGetSpecialFolderPath(owner, path, csidl, create);
}

// Item lists: here an item list names one folder of the file system.
struct SHITEMID {
    USHORT cb; // size including cb; 0 ends the list
    BYTE abID[1];
};
struct ITEMIDLIST {
    SHITEMID mkid;
};
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;

// The item list of an existing special folder (free it with CoTaskMemFree). E_INVALIDARG for an
// unknown id or a null out pointer, E_FAIL when the folder does not exist.
HRESULT SHGetSpecialFolderLocation(HWND owner, int csidl, LPITEMIDLIST* list);
// The path an item list names, into MAX_PATH units.
BOOL SHGetPathFromIDList(LPCITEMIDLIST list, LPWSTR path);
inline BOOL SHGetPathFromIDListW(LPCITEMIDLIST list, LPWSTR path) {
    return SHGetPathFromIDList(list, path);
}
LPVOID CoTaskMemAlloc(SIZE_T bytes);
void CoTaskMemFree(LPVOID block);

namespace handheld::shell {
// The handheld path of a special folder, or null for an unknown id.
LPCWSTR special_folder(int csidl);
// Makes every standard folder that is missing in the device root; false when one cannot be made.
bool create_standard_folders();
} // namespace handheld::shell
