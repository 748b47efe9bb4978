// The handheld's registry: a tree of keys holding named values, under four roots.
//
// Key and value names compare without regard to case and keep the case they were created with.
// Sub-keys and values are enumerated in the order they were created (a loaded text keeps its
// order). Deleting a key deletes its sub-keys with it, as on the handheld; a handle to a deleted
// key fails later calls with ERROR_KEY_DELETED. Access masks are accepted and not checked, as on
// the handheld. Values are stored as given (REG_SZ without a terminator stays so).
//
// Data buffers: string values (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ) cross RegSetValueExW,
// RegQueryValueExW and RegEnumValueW as arrays of wchar_t, one UTF-16 unit per wchar_t, and their
// data sizes count sizeof(wchar_t) bytes per unit, terminator included (so a `wchar_t buf[260]`
// passes sizeof(buf)). Every other type is raw bytes. In the text file strings are UTF-16 units.
//
// The registry is kept in memory and saved after every change to the text file
// ".handheld/registry.txt" of the device root (written to a temporary file, flushed and renamed
// into place, so a crash never leaves it half written). Without a device root it lives in memory
// only.
//
// Text format (UTF-8):
//   ; a comment
//   [HKEY_LOCAL_MACHINE\Drivers\Active\01]     a key (created with its parents)
//   "Name"=sz:COM3:                            REG_SZ ending in one NUL, text to the line's end
//   @=sz:text                                  the key's unnamed value
//   "Count"=dword:0000000a                     REG_DWORD (4 bytes)
//   "Owner"=hex:01,02,ff                       REG_BINARY
//   "Path"=expand_sz:text                      REG_EXPAND_SZ ending in one NUL
//   "Raw"=hex(7):41,00,00,00                   any type and bytes (what the forms above cannot
//   hold)
// Value names are quoted with the escapes \\ \" and \uXXXX (for control characters and lone
// surrogates). A key whose names hold control characters or lone surrogates is written as a quoted
// list instead: ["HKEY_CURRENT_USER","Odd\u0001Name"].
#pragma once

#include <string>
#include <string_view>

#include "platform/kernel/types.h"

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000003u)))

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_DWORD_LITTLE_ENDIAN = 4;
constexpr DWORD REG_DWORD_BIG_ENDIAN = 5;
constexpr DWORD REG_LINK = 6;
constexpr DWORD REG_MULTI_SZ = 7;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_OPTION_VOLATILE = 1;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_EXECUTE = 0x20019;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// Every call returns ERROR_SUCCESS or an error code (it does not set the last error).
// A sub-key path separates names with "\"; empty names between separators are skipped.
LONG RegCreateKeyExW(HKEY key, LPCWSTR sub_key, DWORD reserved, LPWSTR key_class, DWORD options,
                     REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY result,
                     LPDWORD disposition);
LONG RegOpenKeyExW(HKEY key, LPCWSTR sub_key, DWORD options, REGSAM access, PHKEY result);
LONG RegCloseKey(HKEY key);
LONG RegFlushKey(HKEY key);
// Deletes the sub-key and everything below it (ERROR_FILE_NOT_FOUND when missing).
LONG RegDeleteKeyW(HKEY key, LPCWSTR sub_key);
LONG RegDeleteValueW(HKEY key, LPCWSTR value_name);

// `name_size` is the buffer's size in units on entry (terminator included) and the name's length
// without the terminator on return. Past the last entry: ERROR_NO_MORE_ITEMS; a name buffer too
// small: ERROR_MORE_DATA. The class and time arguments may be null (the class is always empty).
LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD name_size, LPDWORD reserved,
                   LPWSTR key_class, LPDWORD class_size, LPFILETIME last_write);
// As RegEnumKeyExW for the name; the data as RegQueryValueExW gives it.
LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD name_size, LPDWORD reserved,
                   LPDWORD type, LPBYTE data, LPDWORD data_size);

// Null or empty name: the key's unnamed value. With null `data`, *data_size receives the value's
// size; a buffer too small gives ERROR_MORE_DATA with the size in *data_size (the buffer is left
// as it was). A missing value gives ERROR_FILE_NOT_FOUND.
LONG RegQueryValueExW(HKEY key, LPCWSTR value_name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD data_size);
LONG RegSetValueExW(HKEY key, LPCWSTR value_name, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD size);

namespace handheld::registry {

// Adds the keys and values of a text in the format above to the registry (a value of the same
// name is replaced) and saves. On a malformed text nothing changes; the result is false and
// *error (when given) names the line.
bool load_text(std::string_view text, std::string* error = nullptr);
// The whole registry in the format above.
std::string to_text();
// Replaces the registry by the device root's file (an empty registry when there is none). A
// damaged line is left out and reported on standard error (*error names the first). False when
// the file cannot be read or holds nothing but damaged lines: it is then renamed aside (suffix
// ".unreadable", then ".unreadable-2" and on beside earlier ones) before anything can be written
// over it, the registry is empty, and *kept_as (when given) receives the name it went to. When it
// cannot be moved (*kept_as empty) it stays as it is: the registry is then kept in memory only,
// and nothing is written to the file until the next load or reset.
bool load(std::string* error = nullptr, std::string* kept_as = nullptr);
// Writes the device root's file now (it is also written after every change). False when there is
// no device root, the registry is kept in memory only, or the write failed.
bool save();
// Empties the registry (the four roots stay) without touching any file.
void reset();

} // namespace handheld::registry
