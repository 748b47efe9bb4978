/*
 * Checks the platform's virtual clock, its file time and calendar conversions, and its date and
 * time text against fixed expected values. The clock tests compare readings across processes and
 * across threads, and the conversion tests take calendar dates to 64-bit counts of 100 ns and
 * back. The tests share one process and therefore one clock, so the thread test measures from a
 * reading it takes itself. Refusals are checked together with the last error, which has to be read
 * before another platform call can replace it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

#include "platform/kernel/clock.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/locale.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/timing.h"
#include "platform/testing/temp_device.h"

using handheld::testing::TempDevice;

namespace {

// Joins the pieces that fgets delivers, at most 63 characters each, so output longer than the
// buffer still arrives whole. A pipe that cannot be opened gives an empty string, which fails the
// caller's comparison with a number and newline.
std::string run_clock_probe() {
    std::string out;
    if (FILE* pipe = popen(CLOCK_PROBE, "r")) {
        char buffer[64];
        while (fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

// Timings of the simulated hardware follow the clock's phase: two processes must start alike.
TEST(KernelClock, VirtualTimeStartsAtTheSameReadingInEveryProcess) {
    std::string first = run_clock_probe();
    EXPECT_EQ(first, std::to_string(handheld::clock::virtual_start_ns) + "\n");
    EXPECT_EQ(run_clock_probe(), first);
}

// A thread at the top priority keeps its own reading on the virtual clock too: what another
// thread moves meanwhile does not reach it, and its release takes the shared reading to where it
// got, never back.
TEST(KernelClock, AHeldThreadSeesOnlyItsOwnMovesOnTheVirtualClock) {
    namespace clk = handheld::clock;
    clk::set_mode(clk::Mode::virtual_time);
    const int64_t start = clk::now_ns();
    clk::hold_thread();
    // Joining here makes sure the other thread's move is complete before the held reading is
    // checked.
    std::thread([] { clk::advance_by(5'000'000); }).join();
    EXPECT_EQ(clk::now_ns(), start);
    clk::advance_by(1'000);
    clk::advance_to(start + 2'000);
    EXPECT_EQ(clk::now_ns(), start + 2'000);
    clk::release_thread();
    EXPECT_EQ(clk::now_ns(), start + 5'000'000) << "the other thread's move shows after release";

    // The second hold begins at start + 5 ms and moves itself to 12 ms, while the other thread
    // takes the shared reading to 6 ms. Release keeps the later of the two, 12 ms; adding both
    // moves would give 13 ms.
    clk::hold_thread();
    clk::advance_by(7'000'000);
    std::thread([] { clk::advance_by(1'000'000); }).join();
    clk::release_thread();
    EXPECT_EQ(clk::now_ns(), start + 12'000'000) << "the shared reading reaches the held one";
}

uint64_t join(const FILETIME& t) {
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

// File times of known instants: the file time epoch, the Unix epoch (a published constant), and
// values derived from the Unix time of each date (seconds × 10^7 + the Unix epoch's file time).
TEST(KernelTiming, SystemTimesConvertToKnownFileTimes) {
    // The third field of each time is the day of the week, left 0 on input; the expected day is
    // held apart because the conversion back has to work it out from the date. 1 March 2100 comes
    // 59 days into its year, as 2100 has no leap day.
    struct Case {
        SYSTEMTIME time;
        uint64_t file_time;
        WORD day_of_week;
    } cases[] = {
        {{1601, 1, 0, 1, 0, 0, 0, 0}, 0ULL, 1},
        {{1970, 1, 0, 1, 0, 0, 0, 0}, 116444736000000000ULL, 4},
        {{2000, 2, 0, 29, 12, 0, 0, 0}, 116444736000000000ULL + 951825600ULL * 10'000'000, 2},
        {{2004, 1, 0, 15, 10, 30, 0, 0}, 116444736000000000ULL + 1074162600ULL * 10'000'000, 4},
        {{2005, 3, 0, 1, 9, 30, 0, 250},
         116444736000000000ULL + 1109669400ULL * 10'000'000 + 2'500'000,
         2},
        {{2100, 3, 0, 1, 0, 0, 0, 0}, 116444736000000000ULL + 4107542400ULL * 10'000'000, 1},
    };
    for (const auto& c : cases) {
        FILETIME ft{};
        ASSERT_TRUE(SystemTimeToFileTime(&c.time, &ft)) << c.time.wYear;
        EXPECT_EQ(join(ft), c.file_time) << c.time.wYear;
        SYSTEMTIME back{};
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
        EXPECT_EQ(back.wYear, c.time.wYear);
        EXPECT_EQ(back.wMonth, c.time.wMonth);
        EXPECT_EQ(back.wDay, c.time.wDay);
        EXPECT_EQ(back.wHour, c.time.wHour);
        EXPECT_EQ(back.wMinute, c.time.wMinute);
        EXPECT_EQ(back.wMilliseconds, c.time.wMilliseconds);
        EXPECT_EQ(back.wDayOfWeek, c.day_of_week) << c.time.wYear;
    }
}

TEST(KernelTiming, ImpossibleDatesAreRefused) {
    // Each row breaks a single rule: month, day, hour, minute or millisecond out of range, or a
    // year before 1601. 29 February 1900 is refused because a century year is a leap year only
    // when divisible by 400.
    const SYSTEMTIME bad[] = {
        {2004, 13, 0, 1, 0, 0, 0, 0},  {2004, 0, 0, 1, 0, 0, 0, 0},  {2005, 2, 0, 29, 0, 0, 0, 0},
        {1900, 2, 0, 29, 0, 0, 0, 0},  {2004, 4, 0, 31, 0, 0, 0, 0}, {2004, 1, 0, 0, 0, 0, 0, 0},
        {2004, 1, 0, 1, 24, 0, 0, 0},  {2004, 1, 0, 1, 0, 60, 0, 0}, {2004, 1, 0, 1, 0, 0, 0, 1000},
        {1600, 12, 0, 31, 0, 0, 0, 0},
    };
    for (const auto& t : bad) {
        // Filled with recognisable values to show that a refused conversion leaves the low half
        // alone.
        FILETIME ft{123, 456};
        EXPECT_FALSE(SystemTimeToFileTime(&t, &ft)) << t.wYear << "-" << t.wMonth << "-" << t.wDay;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
        EXPECT_EQ(ft.dwLowDateTime, 123u);
    }
    // The counterpart to the refused 29 February 2005, so that refusing that day in every year
    // would fail too.
    const SYSTEMTIME leap{2004, 2, 0, 29, 0, 0, 0, 0};
    FILETIME ft{};
    EXPECT_TRUE(SystemTimeToFileTime(&leap, &ft));
    // All bits set lies beyond the signed 64-bit range that file times must stay within.
    FILETIME far{0xFFFFFFFFu, 0xFFFFFFFFu};
    SYSTEMTIME out{};
    EXPECT_FALSE(FileTimeToSystemTime(&far, &out));
}

TEST(KernelTiming, TheDateMovesWithTheOneClock) {
    TempDevice device;
    SYSTEMTIME now{};
    GetSystemTime(&now);
    EXPECT_EQ(now.wYear, 2005);
    EXPECT_EQ(now.wMonth, 3);
    EXPECT_EQ(now.wDay, 1);
    EXPECT_EQ(now.wHour, 9);
    EXPECT_EQ(now.wMinute, 30);
    EXPECT_EQ(now.wSecond, 0);
    // 61.5 s after 9:30:00 is 9:31:01.500. The exact milliseconds need Sleep to move the clock by
    // precisely its argument, as in virtual mode.
    Sleep(61'500);
    GetLocalTime(&now);
    EXPECT_EQ(now.wMinute, 31);
    EXPECT_EQ(now.wSecond, 1);
    EXPECT_EQ(now.wMilliseconds, 500);

    FILETIME utc{}, local{};
    SystemTimeToFileTime(&now, &utc);
    // Equality here means that local time has no offset from UTC.
    FileTimeToLocalFileTime(&utc, &local);
    EXPECT_EQ(CompareFileTime(&utc, &local), 0);
    // Adding 1 cannot carry into the high half: a time on a whole millisecond is a multiple of
    // 10,000 units, so its low half is even.
    FILETIME later{utc.dwLowDateTime + 1, utc.dwHighDateTime};
    EXPECT_EQ(CompareFileTime(&utc, &later), -1);
    EXPECT_EQ(CompareFileTime(&later, &utc), 1);
}

// A null format leaves the layout to the flags. The failure path makes no further platform call,
// so the caller can still read the last error.
std::wstring date_text(DWORD flags, const SYSTEMTIME& t, const wchar_t* format = nullptr) {
    wchar_t buffer[64];
    int n = GetDateFormatW(LOCALE_USER_DEFAULT, flags, &t, format, buffer, 64);
    return n > 0 ? std::wstring(buffer) : L"<failed>";
}

std::wstring time_text(DWORD flags, const SYSTEMTIME& t, const wchar_t* format = nullptr) {
    wchar_t buffer[64];
    int n = GetTimeFormatW(LOCALE_USER_DEFAULT, flags, &t, format, buffer, 64);
    return n > 0 ? std::wstring(buffer) : L"<failed>";
}

TEST(KernelLocale, DatesAndTimesInTheHandheldsLocale) {
    const SYSTEMTIME morning{2004, 1, 0, 5, 9, 7, 3, 0};
    const SYSTEMTIME evening{2004, 12, 0, 25, 23, 45, 59, 0};
    const SYSTEMTIME midnight{2004, 12, 0, 25, 0, 5, 0, 0};
    EXPECT_EQ(date_text(DATE_SHORTDATE, morning), L"1/5/2004");
    EXPECT_EQ(date_text(DATE_LONGDATE, morning), L"Monday, January 05, 2004");
    // Quoted text is copied as it stands, while a doubled quote outside it prints one quote mark,
    // so the month between the pairs comes out as '12'.
    EXPECT_EQ(date_text(0, evening, L"ddd dd MMM yy 'at' ''M''"), L"Sat 25 Dec 04 at '12'");
    EXPECT_EQ(time_text(0, morning), L"9:07:03 AM");
    EXPECT_EQ(time_text(TIME_NOSECONDS, morning), L"9:07 AM");
    EXPECT_EQ(time_text(TIME_NOSECONDS, evening), L"11:45 PM");
    // Hour 0 reads as 12 on the 12-hour clock.
    EXPECT_EQ(time_text(TIME_NOSECONDS, midnight), L"12:05 AM");
    EXPECT_EQ(time_text(TIME_FORCE24HOURFORMAT | TIME_NOSECONDS, evening), L"23:45");
    // The quotes make the middle h a letter; unquoted it would be an hour field.
    EXPECT_EQ(time_text(0, evening, L"HH'h'mm"), L"23h45");

    // Size query, short buffer and impossible dates.
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &morning, nullptr, nullptr, 0),
              9);
    // The text "1/5/2004" needs 9 places, 8 characters and the terminator, so 4 are too few.
    wchar_t small[4];
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &morning, nullptr, small, 4), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    const SYSTEMTIME impossible{2004, 2, 0, 30, 0, 0, 0, 0};
    EXPECT_EQ(date_text(DATE_SHORTDATE, impossible), L"<failed>");
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

} // namespace
