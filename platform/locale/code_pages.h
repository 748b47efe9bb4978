// Conversions between the handheld's 8-bit text and its UTF-16 text. The 8-bit ("ANSI") code
// page is fixed: Windows-1252. UTF-8 is offered as well (CP_UTF8).
//
// Windows-1252 leaves five bytes undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D); they convert to the
// control units of the same value and back, so every byte survives a round trip. A unit that
// the code page cannot hold becomes the default character ('?' unless the caller gives one) and
// is reported through `used_default`.
#pragma once

#include "platform/kernel/types.h"

constexpr UINT CP_ACP = 0;
constexpr UINT CP_OEMCP = 1;
constexpr UINT CP_WINDOWS_1252 = 1252;
constexpr UINT CP_UTF8 = 65001;

constexpr DWORD MB_PRECOMPOSED = 0x00000001;
constexpr DWORD MB_COMPOSITE = 0x00000002;
constexpr DWORD MB_USEGLYPHCHARS = 0x00000004;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;

constexpr DWORD WC_DISCARDNS = 0x00000010;
constexpr DWORD WC_SEPCHARS = 0x00000020;
constexpr DWORD WC_DEFAULTCHAR = 0x00000040;
constexpr DWORD WC_COMPOSITECHECK = 0x00000200;
constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x00000400;

constexpr DWORD ERROR_NO_UNICODE_TRANSLATION = 1113;

// The code page of 8-bit text: 1252.
UINT GetACP();
UINT GetOEMCP();
BOOL IsValidCodePage(UINT code_page);

// `source_length` -1: the text runs to its terminator, which is converted too. `target_size` 0:
// returns the units needed and writes nothing. Returns the units written, or 0 with the last
// error: ERROR_INVALID_PARAMETER (unknown code page, null text, length 0), ERROR_INVALID_FLAGS,
// ERROR_INSUFFICIENT_BUFFER (nothing useful is left in the buffer then), or
// ERROR_NO_UNICODE_TRANSLATION (MB_ERR_INVALID_CHARS and a broken UTF-8 sequence; without the
// flag a broken sequence becomes U+FFFD).
int MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR source, int source_length,
                        LPWSTR target, int target_size);

// The same in the other direction, in bytes. For CP_UTF8 `default_char` and `used_default` must
// be null; a lone surrogate becomes U+FFFD there.
int WideCharToMultiByte(UINT code_page, DWORD flags, LPCWSTR source, int source_length,
                        LPSTR target, int target_size, LPCSTR default_char, LPBOOL used_default);
