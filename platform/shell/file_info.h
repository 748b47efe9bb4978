// What the shell knows of a file: its icon in the system image lists (one stable index per file
// type: folder, generic file, remote device .qdv, CCF file .ccf, picture, sound), its display
// name and type name; and the icons of a program module (ExtractIconEx).
#pragma once

#include "platform/kernel/types.h"

struct SHFILEINFO {
    HICON hIcon;
    int iIcon;
    DWORD dwAttributes;
    WCHAR szDisplayName[MAX_PATH];
    WCHAR szTypeName[80];
};
using SHFILEINFOW = SHFILEINFO;

constexpr UINT SHGFI_LARGEICON = 0x000000;
constexpr UINT SHGFI_SMALLICON = 0x000001;
constexpr UINT SHGFI_OPENICON = 0x000002;
constexpr UINT SHGFI_SHELLICONSIZE = 0x000004;
constexpr UINT SHGFI_PIDL = 0x000008;
constexpr UINT SHGFI_USEFILEATTRIBUTES = 0x000010;
constexpr UINT SHGFI_ICON = 0x000100;
constexpr UINT SHGFI_DISPLAYNAME = 0x000200;
constexpr UINT SHGFI_TYPENAME = 0x000400;
constexpr UINT SHGFI_ATTRIBUTES = 0x000800;
constexpr UINT SHGFI_ICONLOCATION = 0x001000;
constexpr UINT SHGFI_EXETYPE = 0x002000;
constexpr UINT SHGFI_SYSICONINDEX = 0x004000;
constexpr UINT SHGFI_LINKOVERLAY = 0x008000;
constexpr UINT SHGFI_SELECTED = 0x010000;

// The file must exist unless SHGFI_USEFILEATTRIBUTES gives its attributes (the directory bit
// decides folder or file). With SHGFI_SYSICONINDEX the answer is the system image list (small
// with SHGFI_SMALLICON, else large) and iIcon the type's index; otherwise non-zero on success.
// SHGFI_ICON gives a new icon the caller destroys. 0 on failure: a missing file
// (ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND), a null path or record, a record size below
// sizeof(SHFILEINFO), or flags this shell does not answer (SHGFI_PIDL, SHGFI_EXETYPE,
// SHGFI_ICONLOCATION, SHGFI_ATTRIBUTES: ERROR_INVALID_PARAMETER).
DWORD_PTR SHGetFileInfo(LPCWSTR path, DWORD file_attributes, SHFILEINFO* info, UINT size,
                        UINT flags);
inline DWORD_PTR SHGetFileInfoW(LPCWSTR path, DWORD file_attributes, SHFILEINFO* info, UINT size,
                                UINT flags) {
    return SHGetFileInfo(path, file_attributes, info, size, flags);
}

// Icons of a module (a resource library in the device root, or one loaded already): a negative
// index is an icon resource id (-index), a non-negative one counts the module's icons in id
// order. Fills up to `count` large (32 by 32) and small (16 by 16) icons, which the caller
// destroys; returns how many were extracted. Index -1 with both arrays null counts the icons.
UINT ExtractIconExW(LPCWSTR file, int index, HICON* large, HICON* small, UINT count);
inline UINT ExtractIconEx(LPCWSTR file, int index, HICON* large, HICON* small, UINT count) {
    return ExtractIconExW(file, index, large, small, count);
}
