// Date and time texts in the handheld's one locale, English (United States).
// Default pictures: short date "M/d/yyyy", long date "dddd, MMMM dd, yyyy", time "h:mm:ss tt".
#pragma once

#include "platform/kernel/types.h"

constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr DWORD LOCALE_NOUSEROVERRIDE = 0x80000000u;

constexpr DWORD DATE_SHORTDATE = 0x1;
constexpr DWORD DATE_LONGDATE = 0x2;
constexpr DWORD TIME_NOMINUTESORSECONDS = 0x1;
constexpr DWORD TIME_NOSECONDS = 0x2;
constexpr DWORD TIME_NOTIMEMARKER = 0x4;
constexpr DWORD TIME_FORCE24HOURFORMAT = 0x8;

// `time` null: the current local time. `format` null: the locale's picture chosen by the flags.
// Returns the units written including the terminator; with `size` 0 the units needed. A buffer
// too small gives 0 and ERROR_INSUFFICIENT_BUFFER; an impossible date ERROR_INVALID_PARAMETER.
int GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR buffer,
                   int size);
int GetTimeFormatW(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR buffer,
                   int size);
