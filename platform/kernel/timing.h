// Time of the handheld. Every reading comes from the one clock (platform/kernel/clock.h): the tick
// count and the high-resolution counter count from the moment the handheld was switched on, and
// the date is the boot date plus the clock's reading, so under the virtual clock dates are as
// deterministic as ticks. The local time zone is UTC: local and system time are equal.
#pragma once

#include "platform/kernel/types.h"

// Milliseconds since the handheld was switched on (wraps after 49.7 days).
DWORD GetTickCount();

// The counter runs at this fixed frequency.
constexpr LONGLONG kPerformanceFrequency = 1'000'000;
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);

void GetSystemTime(LPSYSTEMTIME time);
void GetLocalTime(LPSYSTEMTIME time);

// FALSE with ERROR_INVALID_PARAMETER for a date or time that does not exist (month 13, February
// 30, hour 24, ...), and for years outside 1601..30827. The day of the week is ignored.
BOOL SystemTimeToFileTime(const SYSTEMTIME* time, LPFILETIME file_time);
// FALSE with ERROR_INVALID_PARAMETER for a file time past the year 30827.
BOOL FileTimeToSystemTime(const FILETIME* file_time, LPSYSTEMTIME time);
BOOL FileTimeToLocalFileTime(const FILETIME* file_time, LPFILETIME local_file_time);
BOOL LocalFileTimeToFileTime(const FILETIME* local_file_time, LPFILETIME file_time);
// -1, 0 or 1.
LONG CompareFileTime(const FILETIME* a, const FILETIME* b);

namespace handheld {

// The UTC date and time at which the one clock read 0. Default: derived from the host's clock at
// the first use, so the handheld's date starts as the host's date.
void set_boot_time(const SYSTEMTIME& utc);
// Sets the boot time so that the handheld's date is `utc` now.
void set_current_time(const SYSTEMTIME& utc);
// The handheld's current date as a file time (100-ns units since 1601-01-01 UTC).
uint64_t current_file_time();

} // namespace handheld
