// The handheld's basic types and constants, with the widths the program relies on.
// Wide strings hold UTF-16 code units, one per wchar_t (see the architecture notes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cwchar>

using DWORD = uint32_t;
using UINT = uint32_t;
using ULONG = uint32_t;
using LONG = int32_t;
using BOOL = int32_t;
using INT = int;
using WORD = uint16_t;
using USHORT = uint16_t;
using SHORT = int16_t;
using BYTE = uint8_t;
using BOOLEAN = uint8_t;
using CHAR = char;
using UCHAR = unsigned char;
using WCHAR = wchar_t;
using TCHAR = wchar_t;
using LONGLONG = int64_t;
using ULONGLONG = uint64_t;
using DWORD64 = uint64_t;
using INT_PTR = intptr_t;
using UINT_PTR = uintptr_t;
using LONG_PTR = intptr_t;
using ULONG_PTR = uintptr_t;
using DWORD_PTR = uintptr_t;
using SIZE_T = size_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using HRESULT = int32_t;
using ATOM = WORD;
using COLORREF = DWORD;

using PVOID = void*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPSTR = char*;
using LPCSTR = const char*;
using LPWSTR = wchar_t*;
using LPCWSTR = const wchar_t*;
using LPTSTR = wchar_t*;
using LPCTSTR = const wchar_t*;
using PBYTE = BYTE*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using PDWORD = DWORD*;
using LPLONG = LONG*;
using PLONG = LONG*;
using LPWORD = WORD*;
using LPBOOL = BOOL*;
using LPINT = int*;

using HANDLE = void*;
using LPHANDLE = HANDLE*;

// Typed handles are distinct pointer types so that a handle of one kind does not pass for another.
#define ZIRK_DECLARE_HANDLE(name)                                                                  \
    struct name##__ {                                                                              \
        int unused;                                                                                \
    };                                                                                             \
    using name = name##__*
// The macro body ends without a semicolon, so the one here completes the alias. Being object
// pointers, these handles convert implicitly to HANDLE, but going back needs a cast.
ZIRK_DECLARE_HANDLE(HWND);
ZIRK_DECLARE_HANDLE(HINSTANCE);
ZIRK_DECLARE_HANDLE(HKEY);
ZIRK_DECLARE_HANDLE(HDC);
ZIRK_DECLARE_HANDLE(HBITMAP);
ZIRK_DECLARE_HANDLE(HBRUSH);
ZIRK_DECLARE_HANDLE(HPEN);
ZIRK_DECLARE_HANDLE(HFONT);
ZIRK_DECLARE_HANDLE(HRGN);
ZIRK_DECLARE_HANDLE(HPALETTE);
ZIRK_DECLARE_HANDLE(HICON);
ZIRK_DECLARE_HANDLE(HMENU);
ZIRK_DECLARE_HANDLE(HRSRC);
ZIRK_DECLARE_HANDLE(HIMAGELIST);
ZIRK_DECLARE_HANDLE(HWAVEIN);
ZIRK_DECLARE_HANDLE(HWAVEOUT);
ZIRK_DECLARE_HANDLE(HTREEITEM);
#undef ZIRK_DECLARE_HANDLE
using HMODULE = HINSTANCE;
using HCURSOR = HICON;
using HGDIOBJ = void*;
using HLOCAL = void*;
using HGLOBAL = void*;
using PHKEY = HKEY*;
using REGSAM = DWORD;

#define WINAPI
#define CALLBACK
#define APIENTRY
#define CONST const
// The argument must be a literal. Pasting stops macro expansion, so TEXT(NAME) becomes LNAME even
// when NAME is itself a macro.
#define TEXT(s) L##s
#define _T(s) L##s

// BOOL is a plain integer, so a true result may be any non-zero value. Compare with FALSE, not
// TRUE: a masked flag such as 4 is true but differs from 1.
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
constexpr DWORD MAX_PATH = 260;
// As a timeout this means no deadline at all; the longest finite timeout is therefore 0xFFFFFFFE
// ms, about 49.7 days.
constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr DWORD MAXDWORD = 0xFFFFFFFFu;
// Differs from a null handle, so a null check does not catch it. It has to be a macro because
// reinterpret_cast is not allowed in a constant expression.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))

// Takes a pointer-sized value so that a WPARAM or LPARAM can be passed directly.
// LOWORD(0x12345678) is 0x5678.
inline WORD LOWORD(DWORD_PTR v) { return static_cast<WORD>(v & 0xFFFF); }
// Takes bits 16..31 and drops anything above them. The result is unsigned: a packed -1 comes out
// as 65535 until it is cast to SHORT.
inline WORD HIWORD(DWORD_PTR v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
inline BYTE LOBYTE(DWORD_PTR v) { return static_cast<BYTE>(v & 0xFF); }
// Bits 8..15 only, so HIBYTE(0x12345678) is 0x56, not 0x12.
inline BYTE HIBYTE(DWORD_PTR v) { return static_cast<BYTE>((v >> 8) & 0xFF); }
// The high word is widened to DWORD before the shift, since a WORD would be promoted to signed int
// and 0x8000 << 16 does not fit there. MAKELONG(0x5678, 0x1234) is 0x12345678.
inline DWORD MAKELONG(WORD lo, WORD hi) { return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16); }
inline WORD MAKEWORD(BYTE lo, BYTE hi) { return static_cast<WORD>(lo | (hi << 8)); }

// The halves overlay QuadPart with the low one first, which matches its value only on a
// little-endian machine. HighPart carries the sign: -1 is LowPart 0xFFFFFFFF with HighPart -1.
union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
};

// Two 32-bit halves need only 4-byte alignment, so do not cast a pointer to this into a 64-bit
// integer pointer; combine the halves by shifting, as join in timing.cpp does.
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

// The field order matters: timing.cpp fills this struct by position, and the day of the week comes
// before the day of the month.
struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
using LPSYSTEMTIME = SYSTEMTIME*;
using LPFILETIME = FILETIME*;

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// Result codes.
constexpr HRESULT S_OK = 0;
// A success code although its name suggests otherwise: SUCCEEDED(S_FALSE) is true, so only a
// comparison with S_OK tells the two apart.
constexpr HRESULT S_FALSE = 1;
// Failure codes have the top bit set. The literal is unsigned and the cast turns it into a
// negative number, which is what FAILED tests.
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
// The low 16 bits of a 0x8007xxxx code hold a last-error code: 0x0E is 14, ERROR_OUTOFMEMORY, and
// 0x57 in the next one is 87, ERROR_INVALID_PARAMETER.
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline bool FAILED(HRESULT hr) { return hr < 0; }

// Last-error codes.
constexpr DWORD ERROR_SUCCESS = 0;
// Equal to ERROR_SUCCESS, so one switch cannot have a case for both.
constexpr DWORD NO_ERROR = 0;
constexpr DWORD ERROR_INVALID_FUNCTION = 1;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_INVALID_DATA = 13;
// Distinct from ERROR_NOT_ENOUGH_MEMORY (8); code that looks for memory failures has to test both.
constexpr DWORD ERROR_OUTOFMEMORY = 14;
constexpr DWORD ERROR_NO_MORE_FILES = 18;
constexpr DWORD ERROR_WRITE_FAULT = 29;
constexpr DWORD ERROR_READ_FAULT = 30;
constexpr DWORD ERROR_SHARING_VIOLATION = 32;
constexpr DWORD ERROR_HANDLE_EOF = 38;
constexpr DWORD ERROR_NOT_SUPPORTED = 50;
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_INVALID_NAME = 123;
constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
constexpr DWORD ERROR_MORE_DATA = 234;
constexpr DWORD WAIT_TIMEOUT_ERROR = 258;
constexpr DWORD ERROR_NO_MORE_ITEMS = 259;
constexpr DWORD ERROR_NOT_OWNER = 288;
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_INVALID_THREAD_ID = 1444;
constexpr DWORD ERROR_TIMEOUT = 1460;

// Page protection values shared by file mappings and virtual memory calls.
constexpr DWORD PAGE_NOACCESS = 0x01;
// In the Win32 scheme one access value is chosen from PAGE_NOACCESS to PAGE_EXECUTE_READWRITE.
// These are alternatives, not bits to combine: read-write is 0x04, not 0x02 | 0x04.
constexpr DWORD PAGE_READONLY = 0x02;
constexpr DWORD PAGE_READWRITE = 0x04;
constexpr DWORD PAGE_WRITECOPY = 0x08;
constexpr DWORD PAGE_EXECUTE = 0x10;
constexpr DWORD PAGE_EXECUTE_READ = 0x20;
constexpr DWORD PAGE_EXECUTE_READWRITE = 0x40;
// A modifier added to an access value, like PAGE_NOCACHE: a read-write guard page is 0x104. Mask
// the modifiers off before comparing the access value.
constexpr DWORD PAGE_GUARD = 0x100;
constexpr DWORD PAGE_NOCACHE = 0x200;

// Further last-error codes the kernel calls set.
constexpr DWORD ERROR_BAD_LENGTH = 24;
constexpr DWORD ERROR_NEGATIVE_SEEK = 131;
constexpr DWORD ERROR_BAD_PATHNAME = 161;
constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
constexpr DWORD ERROR_DIRECTORY = 267;
constexpr DWORD ERROR_INVALID_ADDRESS = 487;
constexpr DWORD ERROR_INVALID_FLAGS = 1004;
constexpr DWORD ERROR_FILE_INVALID = 1006;
constexpr DWORD ERROR_KEY_DELETED = 1018;
constexpr DWORD ERROR_MAPPED_ALIGNMENT = 1132;
constexpr DWORD ERROR_USER_MAPPED_FILE = 1224;

// The device failed a request it understood (kernel I/O controls).
constexpr DWORD ERROR_GEN_FAILURE = 31;

// Unlike LARGE_INTEGER, the high half is unsigned, so values from 2^63 up stay positive.
union ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    } u;
    ULONGLONG QuadPart;
};
using PULARGE_INTEGER = ULARGE_INTEGER*;
using LCID = DWORD;
