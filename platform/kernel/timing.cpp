/*
 * Converts between calendar dates and 64-bit file times and answers the time queries from a single
 * clock. A date goes through a day count: days_from_civil and civil_from_days do the calendar
 * arithmetic, and to_file_time and to_system_time add or split off the time of day. The current
 * date is the stored boot file time plus the clock's reading, so setting the date only replaces
 * the boot value and leaves the tick count alone. That boot value is shared atomic state, filled
 * from the host's clock at first use unless a setter ran before. Public calls check their
 * arguments first and report failure through the last error.
 */
#include "platform/kernel/timing.h"

#include <atomic>
#include <chrono>

#include "platform/kernel/clock.h"
#include "platform/kernel/last_error.h"

namespace handheld {
namespace {

constexpr int64_t kTicksPerMillisecond = 10'000; // file time units
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// 1970-01-01 as a file time: 134774 days after 1601-01-01, times 864000000000 ticks a day.
constexpr int64_t kUnixEpochFileTime = 116444736000000000LL;
constexpr int kLastYear = 30827;

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's civil algorithm).
constexpr int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
    // January and February count as months of the previous year, so the leap day falls at the end
    // of the shifted year. For 1601-01-01 this gives y = 1600, era = 4, yoe = 0, doy = 306, and a
    // result of -134774.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted by 399 to round down; yoe then
    // stays within 0..399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of days_from_civil. It works in the same March-based years, so the last line moves
// January and February forward into the next calendar year.
void civil_from_days(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

constexpr int64_t kFileTimeEpochDays = days_from_civil(1601, 1, 1);

bool is_leap(unsigned year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1..12, since it indexes the table directly.
unsigned days_in_month(unsigned year, unsigned month) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap(year) ? 29 : kDays[month - 1];
}

std::atomic<bool> boot_known{false};
std::atomic<int64_t> boot_file_time{0};

int64_t boot() {
    if (!boot_known.load()) {
        auto since_unix = std::chrono::duration_cast<std::chrono::nanoseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
        // One file time unit is 100 ns, hence the division by 100 here and wherever the clock's
        // nanoseconds are added or subtracted.
        int64_t host_now = kUnixEpochFileTime + since_unix / 100;
        int64_t expected = 0;
        bool was_known = false;
        if (boot_known.compare_exchange_strong(was_known, true))
            boot_file_time.compare_exchange_strong(expected, host_now - clock::now_ns() / 100);
    }
    return boot_file_time.load();
}

// The sum fits a signed 64-bit value up to the end of kLastYear. The date is not checked here: a
// day of 0 would silently give the last day of the month before.
uint64_t to_file_time(const SYSTEMTIME& t) {
    int64_t days = days_from_civil(t.wYear, t.wMonth, t.wDay) - kFileTimeEpochDays;
    int64_t seconds = t.wHour * 3600 + t.wMinute * 60 + t.wSecond;
    return static_cast<uint64_t>(days * kTicksPerDay + seconds * kTicksPerSecond +
                                 t.wMilliseconds * kTicksPerMillisecond);
}

SYSTEMTIME to_system_time(uint64_t file_time) {
    auto value = static_cast<int64_t>(file_time);
    int64_t days = value / kTicksPerDay;
    int64_t rest = value % kTicksPerDay;
    int64_t y = 0;
    unsigned m = 0, d = 0;
    civil_from_days(days + kFileTimeEpochDays, y, m, d);
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(y);
    t.wMonth = static_cast<WORD>(m);
    t.wDay = static_cast<WORD>(d);
    // Day 0 gives 1, Monday, and Sunday is 0.
    t.wDayOfWeek = static_cast<WORD>((days + 1) % 7); // 1601-01-01 was a Monday
    t.wHour = static_cast<WORD>(rest / (3600 * kTicksPerSecond));
    t.wMinute = static_cast<WORD>(rest / (60 * kTicksPerSecond) % 60);
    t.wSecond = static_cast<WORD>(rest / kTicksPerSecond % 60);
    t.wMilliseconds = static_cast<WORD>(rest / kTicksPerMillisecond % 1000);
    return t;
}

// The month range is tested before days_in_month is called, because that call indexes a table with
// it. Keep this order.
bool valid(const SYSTEMTIME& t) {
    return t.wYear >= 1601 && t.wYear <= kLastYear && t.wMonth >= 1 && t.wMonth <= 12 &&
           t.wDay >= 1 && t.wDay <= days_in_month(t.wYear, t.wMonth) && t.wHour < 24 &&
           t.wMinute < 60 && t.wSecond < 60 && t.wMilliseconds < 1000;
}

FILETIME split(uint64_t value) {
    return FILETIME{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

// The high half is widened before the shift; shifting a 32-bit value by 32 is undefined.
uint64_t join(const FILETIME& t) {
    return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

BOOL invalid_parameter() {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

} // namespace

// The date is not passed through valid(), so the caller must give one that exists.
void set_boot_time(const SYSTEMTIME& utc) {
    boot_known.store(true);
    boot_file_time.store(static_cast<int64_t>(to_file_time(utc)));
}

// Subtracting the present reading makes boot() plus the clock equal `utc` now. With the clock at 5
// s, the stored boot time is `utc` minus 50000000 units.
void set_current_time(const SYSTEMTIME& utc) {
    boot_known.store(true);
    boot_file_time.store(static_cast<int64_t>(to_file_time(utc)) - clock::now_ns() / 100);
}

uint64_t current_file_time() {
    return static_cast<uint64_t>(boot() + clock::now_ns() / 100);
}

} // namespace handheld

using namespace handheld;

// The cast keeps the low 32 bits, so the unsigned difference of two readings stays correct across
// one wrap.
DWORD GetTickCount() {
    return static_cast<DWORD>(static_cast<uint64_t>(clock::now_ns() / 1'000'000));
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (!count)
        return invalid_parameter();
    // Nanoseconds per count: 1000000000 / 1000000 = 1000, so a reading of 2500 ns gives 2.
    count->QuadPart = clock::now_ns() / (1'000'000'000 / kPerformanceFrequency);
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (!frequency)
        return invalid_parameter();
    frequency->QuadPart = kPerformanceFrequency;
    return TRUE;
}

void GetSystemTime(LPSYSTEMTIME time) {
    if (time)
        *time = to_system_time(current_file_time());
}

void GetLocalTime(LPSYSTEMTIME time) {
    GetSystemTime(time);
}

// On failure the output is left untouched.
BOOL SystemTimeToFileTime(const SYSTEMTIME* time, LPFILETIME file_time) {
    if (!time || !file_time || !valid(*time))
        return invalid_parameter();
    *file_time = split(to_file_time(*time));
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* file_time, LPSYSTEMTIME time) {
    if (!file_time || !time)
        return invalid_parameter();
    uint64_t value = join(*file_time);
    // The limit is the last 100 ns unit of kLastYear: 9999 units complete its final millisecond.
    // The comparison is unsigned and comes before to_system_time, so a value with the top bit set
    // never reaches the signed cast there.
    if (value > to_file_time(SYSTEMTIME{kLastYear, 12, 0, 31, 23, 59, 59, 999}) + 9'999)
        return invalid_parameter();
    *time = to_system_time(value);
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* file_time, LPFILETIME local_file_time) {
    if (!file_time || !local_file_time)
        return invalid_parameter();
    *local_file_time = *file_time; // the handheld's zone is UTC
    return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* local_file_time, LPFILETIME file_time) {
    if (!file_time || !local_file_time)
        return invalid_parameter();
    *file_time = *local_file_time;
    return TRUE;
}

// Neither pointer is checked, so both must be non-null.
LONG CompareFileTime(const FILETIME* a, const FILETIME* b) {
    uint64_t x = join(*a), y = join(*b);
    return x < y ? -1 : (x > y ? 1 : 0);
}
