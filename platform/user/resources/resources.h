// Modules and their resources: the program and every shared library carry their own bitmaps,
// icons, cursors, menus, string tables, dialog templates and named data, compiled in at build
// time by rescomp (see cmake/resources.cmake). A module is known by its instance handle; null
// stands for the program.
//
// Module names: a library's handheld name is its host file name with a leading "lib" and a
// trailing ".so" (and any version after it) taken away, and ".dll" added when no extension is
// left: "libPandel.so" is "Pandel.dll", a host file "RoZurOdo.dll" keeps its name. The program is
// "<executable>.exe". LoadLibraryW opens resource libraries from the device root: a handheld
// path names the file there (an ELF shared object, whatever its extension); a bare name is looked
// for in the program's folder, then in "\Windows". A library already in the process answers to
// its name without a file.
#pragma once

#include "platform/gdi/types.h"
#include "platform/kernel/types.h"
#include "platform/user/user.h"

// Resource types.
#define MAKEINTRESOURCEW(id)                                                                       \
    (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(id))))
#define MAKEINTRESOURCE(id) MAKEINTRESOURCEW(id)
#define RT_CURSOR MAKEINTRESOURCEW(1)
#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_RCDATA MAKEINTRESOURCEW(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCEW(12)
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)

// System icons and cursors (LoadIconW / LoadCursorW with a null instance).
#define IDI_APPLICATION MAKEINTRESOURCEW(32512)
#define IDI_HAND MAKEINTRESOURCEW(32513)
#define IDI_QUESTION MAKEINTRESOURCEW(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCEW(32515)
#define IDI_ASTERISK MAKEINTRESOURCEW(32516)
#define IDI_ERROR IDI_HAND
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_INFORMATION IDI_ASTERISK
#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_IBEAM MAKEINTRESOURCEW(32513)
#define IDC_WAIT MAKEINTRESOURCEW(32514)
#define IDC_SIZENWSE MAKEINTRESOURCEW(32642)
#define IDC_SIZENESW MAKEINTRESOURCEW(32643)
#define IDC_SIZEWE MAKEINTRESOURCEW(32644)
#define IDC_SIZENS MAKEINTRESOURCEW(32645)
#define IDC_SIZEALL MAKEINTRESOURCEW(32646)
#define IDC_NO MAKEINTRESOURCEW(32648)
#define IDC_HAND MAKEINTRESOURCEW(32649)
#define IDC_APPSTARTING MAKEINTRESOURCEW(32650)
#define IDC_HELP MAKEINTRESOURCEW(32651)

// LoadImageW.
constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT IMAGE_CURSOR = 2;
constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_MONOCHROME = 0x0001;
constexpr UINT LR_LOADFROMFILE = 0x0010;
constexpr UINT LR_DEFAULTSIZE = 0x0040;
constexpr UINT LR_CREATEDIBSECTION = 0x2000;
constexpr UINT LR_SHARED = 0x8000;

// Last-error codes of the module and resource calls.
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
constexpr DWORD ERROR_BAD_EXE_FORMAT = 193;
constexpr DWORD ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

using FARPROC = void (*)();

// Modules.
HMODULE GetModuleHandleW(LPCWSTR module_name);
HMODULE LoadLibraryW(LPCWSTR file_name);
BOOL FreeLibrary(HMODULE module);
FARPROC GetProcAddressW(HMODULE module, LPCWSTR proc_name);

// Raw resources. Names and types are MAKEINTRESOURCE ids, "#123" or names (any case).
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
DWORD SizeofResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
BOOL FreeResource(HGLOBAL data);

// Strings: copies at most count - 1 units and a terminator, returns the units copied (0 when the
// string is missing or empty). With count 0 the buffer receives a pointer to the read-only text
// (not terminated) and the length is returned.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int count);

// Pictures. A bitmap resource becomes a DIB section of its own depth.
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
// The cursor shown over the screen (null: none); returns the one before.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

// The names without the W, as the program writes them.
inline HMODULE GetModuleHandle(LPCWSTR name) {
    return GetModuleHandleW(name);
}
inline HMODULE LoadLibrary(LPCWSTR name) {
    return LoadLibraryW(name);
}
inline FARPROC GetProcAddress(HMODULE module, LPCWSTR name) {
    return GetProcAddressW(module, name);
}
inline HRSRC FindResource(HMODULE module, LPCWSTR name, LPCWSTR type) {
    return FindResourceW(module, name, type);
}
inline int LoadString(HINSTANCE instance, UINT id, LPWSTR buffer, int count) {
    return LoadStringW(instance, id, buffer, count);
}
inline HBITMAP LoadBitmap(HINSTANCE instance, LPCWSTR name) {
    return LoadBitmapW(instance, name);
}
inline HICON LoadIcon(HINSTANCE instance, LPCWSTR name) {
    return LoadIconW(instance, name);
}
inline HCURSOR LoadCursor(HINSTANCE instance, LPCWSTR name) {
    return LoadCursorW(instance, name);
}
inline HANDLE LoadImage(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
    return LoadImageW(instance, name, type, cx, cy, flags);
}
