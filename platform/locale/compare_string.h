// Comparing texts as the handheld's one locale, English (United States), sorts them: letters
// without regard to accents and case first (symbols before digits before letters), then accents,
// then case (lower before upper). By default hyphens and apostrophes only count when everything
// else is equal ("coop" < "co-op" < "cop"); SORT_STRINGSORT makes them ordinary symbols.
#pragma once

#include "platform/kernel/locale.h"
#include "platform/kernel/types.h"

constexpr DWORD NORM_IGNORECASE = 0x00000001;
constexpr DWORD NORM_IGNORENONSPACE = 0x00000002;
constexpr DWORD NORM_IGNORESYMBOLS = 0x00000004;
constexpr DWORD SORT_STRINGSORT = 0x00001000;
constexpr DWORD NORM_IGNOREKANATYPE = 0x00010000;
constexpr DWORD NORM_IGNOREWIDTH = 0x00020000;

constexpr int CSTR_LESS_THAN = 1;
constexpr int CSTR_EQUAL = 2;
constexpr int CSTR_GREATER_THAN = 3;

// Lengths in units; -1: up to the terminator. Every locale id compares as the one locale.
// Returns CSTR_*, or 0 with ERROR_INVALID_PARAMETER (a null text, a length below -1) or
// ERROR_INVALID_FLAGS.
int CompareStringW(LCID locale, DWORD flags, LPCWSTR a, int a_length, LPCWSTR b, int b_length);
inline int CompareString(LCID locale, DWORD flags, LPCWSTR a, int a_length, LPCWSTR b,
                         int b_length) {
    return CompareStringW(locale, flags, a, a_length, b, b_length);
}

// Negative, zero or positive, in the user's locale (lstrcmpiW without regard to case). A null
// text sorts before every other.
int lstrcmpW(LPCWSTR a, LPCWSTR b);
int lstrcmpiW(LPCWSTR a, LPCWSTR b);
inline int lstrcmp(LPCWSTR a, LPCWSTR b) {
    return lstrcmpW(a, b);
}
inline int lstrcmpi(LPCWSTR a, LPCWSTR b) {
    return lstrcmpiW(a, b);
}
