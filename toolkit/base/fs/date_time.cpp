/*
 * Holds one moment as a calendar record, a FILETIME and a 64-bit tick count, and turns it to and
 * from text and bytes. Changes to single fields go through set_record, which derives the ticks
 * from the record; shifts by days, hours, minutes or seconds go through set_file_time, which
 * derives the record from the ticks. Comparison and the binary form use the ticks, while the text
 * forms use the record. The conversions apply no time zone, so a value from now() counts its ticks
 * in local time.
 */
#include "toolkit/base/fs/date_time.h"

#include <cstdio>

#include "platform/kernel/locale.h"
#include "platform/kernel/timing.h"
#include "toolkit/base/io/stream.h"
#include "toolkit/base/text/ansi.h"
#include "toolkit/base/text/numbers.h"

namespace {

constexpr int64_t ticks_per_second = 10'000'000;

// The width is a minimum: 7 gives "07", and a longer number is written whole. The buffer has room
// for any 32-bit int with its sign.
std::string two_digits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

std::string year_text(int value) {
    return format_int(value);
}

// Each number is parsed from where the one before it stopped. On failure the values read so far
// stay in the array, so read_text looks at them only when the result is not null.
template <class Char>
const Char* read_six(const Char* begin, const Char* end, int32_t (&values)[6]) {
    const Char* p = begin;
    for (int32_t& value : values) {
        p = parse_int(p, end, value);
        if (!p) {
            return nullptr;
        }
    }
    return p;
}

// Reads `count` units of `text` from `at` as one number; false unless it is read whole.
bool number_at(const std::wstring& text, size_t at, size_t count, int32_t& out) {
    // No bounds are checked here; parse tests the lengths first, so that at + count stays within
    // the text.
    const wchar_t* begin = text.data() + at;
    return parse_int(begin, begin + count, out) != nullptr;
}

} // namespace

// Going through set_file_time fills the record as well, so that the getters give a real date
// instead of zeros.
DateTime::DateTime() {
    set_file_time(0);
}

DateTime DateTime::now() {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    DateTime value;
    value.set_record(local);
    return value;
}

// SystemTimeToFileTime ignores the weekday, so callers may pass a record that leaves it unset.
// After set_date(2023, 2, 30) the getters read 2023, 2 and 30, while compare and write still use
// the earlier ticks.
void DateTime::set_record(const SYSTEMTIME& record) {
    record_ = record;
    FILETIME converted{};
    if (SystemTimeToFileTime(&record_, &converted)) {
        file_time_ = converted;
        ticks_ = (uint64_t{converted.dwHighDateTime} << 32) | converted.dwLowDateTime;
    }
}

// FileTimeToSystemTime refuses counts of 0x8000000000000000 and above; the new ticks are then kept
// beside the old record.
void DateTime::set_file_time(uint64_t ticks) {
    ticks_ = ticks;
    file_time_.dwLowDateTime = static_cast<DWORD>(ticks);
    file_time_.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    SYSTEMTIME converted{};
    if (FileTimeToSystemTime(&file_time_, &converted)) {
        record_ = converted;
    }
}

// The three fields change in a copy, so that the conversion sees only the finished date. The time
// of day stays, milliseconds included.
bool DateTime::set_date(int year, int month, int day) {
    SYSTEMTIME record = record_;
    record.wYear = static_cast<WORD>(year);
    record.wMonth = static_cast<WORD>(month);
    record.wDay = static_cast<WORD>(day);
    set_record(record);
    return true;
}

// The milliseconds of the old record stay, so two values set to the same second can still compare
// as different.
bool DateTime::set_time(int hour, int minute, int second) {
    SYSTEMTIME record = record_;
    record.wHour = static_cast<WORD>(hour);
    record.wMinute = static_cast<WORD>(minute);
    record.wSecond = static_cast<WORD>(second);
    set_record(record);
    return true;
}

// Dropping the milliseconds gives a whole second, so the result can compare as earlier than its
// source.
void DateTime::assign_date_time(const DateTime& other) {
    SYSTEMTIME record = other.record_;
    record.wMilliseconds = 0;
    set_record(record);
}

void DateTime::add_years(int n) {
    SYSTEMTIME record = record_;
    record.wYear = static_cast<WORD>(record.wYear + n);
    set_record(record);
}

void DateTime::add_months(int n) {
    // Months count from 0 here, so that 12 divides them cleanly. November plus 3 gives m = 13: one
    // year on, month 13 - 12 + 1 = 2. January minus 1 gives m = -1: years is -(12 / 12) = -1, and
    // the month is -1 + 12 + 1 = 12.
    int m = record_.wMonth - 1 + n;
    // Floor division, so that a negative count also lands on a month of 1 to 12.
    int years = m >= 0 ? m / 12 : -((11 - m) / 12);
    SYSTEMTIME record = record_;
    record.wYear = static_cast<WORD>(record.wYear + years);
    record.wMonth = static_cast<WORD>(m - years * 12 + 1);
    set_record(record);
}

void DateTime::add_ticks(int64_t ticks) {
    // The sum is signed so that a negative amount moves back in time. Carries over month ends and
    // leap days come from the platform's conversion in set_file_time.
    set_file_time(static_cast<uint64_t>(static_cast<int64_t>(ticks_) + ticks));
}

void DateTime::add_days(int64_t n) {
    // A day is a fixed 86,400 seconds, or 864,000,000,000 ticks, which is why the arithmetic needs
    // 64 bits.
    add_ticks(n * 86400 * ticks_per_second);
}
void DateTime::add_hours(int64_t n) {
    add_ticks(n * 3600 * ticks_per_second);
}
void DateTime::add_minutes(int64_t n) {
    add_ticks(n * 60 * ticks_per_second);
}
void DateTime::add_seconds(int64_t n) {
    add_ticks(n * ticks_per_second);
}

// The counts are unsigned, so they are compared directly; a difference would wrap when the other
// value is later.
int DateTime::compare(const DateTime& other) const {
    return ticks_ < other.ticks_ ? -1 : ticks_ > other.ticks_ ? 1 : 0;
}

std::wstring DateTime::format_date() const {
    return widen(year_text(year()) + two_digits(month()) + two_digits(day()));
}

std::wstring DateTime::format_date_hour_minute() const {
    return format_date() + L"T" + widen(two_digits(hour()) + two_digits(minute()));
}

std::wstring DateTime::format() const {
    return format_date_hour_minute() + widen(two_digits(second()));
}

std::wstring DateTime::format_readable() const {
    return widen(year_text(year()) + "-" + two_digits(month()) + "-" + two_digits(day()) + " " +
                 two_digits(hour()) + ":" + two_digits(minute()) + ":" + two_digits(second()));
}

namespace {

template <class Format>
std::wstring local_text(Format format, DWORD flags, const SYSTEMTIME& record) {
    // A null buffer of size 0 asks for the length needed, closing null included. A result of 0
    // means failure and gives an empty text.
    int needed = format(LOCALE_USER_DEFAULT, flags, &record, nullptr, nullptr, 0);
    if (needed <= 0) {
        return {};
    }
    std::wstring text(static_cast<size_t>(needed), L'\0');
    int written = format(LOCALE_USER_DEFAULT, flags, &record, nullptr, text.data(), needed);
    // The count written includes the closing null, which the string must not keep: 11 units for
    // "31/12/2024" leave 10.
    text.resize(written > 0 ? static_cast<size_t>(written - 1) : 0);
    return text;
}

} // namespace

std::wstring DateTime::format_local_date() const {
    return local_text(GetDateFormatW, DATE_SHORTDATE, record_);
}

std::wstring DateTime::format_local_time() const {
    return local_text(GetTimeFormatW, TIME_NOSECONDS, record_);
}

void DateTime::write_text(std::string& out) const {
    out += year_text(year()) + " " + two_digits(month()) + " " + two_digits(day()) + " " +
           two_digits(hour()) + " " + two_digits(minute()) + " " + two_digits(second());
}

DateTime DateTime::parse(const std::wstring& text) {
    // Without a 'T' the whole text is the date and the time stays empty, as it does when nothing
    // follows the 'T'; hour, minute and second are then 0.
    size_t t = text.find(L'T');
    std::wstring date = text.substr(0, t);
    std::wstring time = t == std::wstring::npos ? std::wstring() : text.substr(t + 1);
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The size test comes first because it guards the fixed offsets. "20240131T0930" splits into
    // 2024, 01, 31 and then 09, 30, with the second left at 0.
    if (date.size() != 8 || !number_at(date, 0, 4, year) || !number_at(date, 4, 2, month) ||
        !number_at(date, 6, 2, day)) {
        return {};
    }
    if (!time.empty()) {
        if ((time.size() != 4 && time.size() != 6) || !number_at(time, 0, 2, hour) ||
            !number_at(time, 2, 2, minute) ||
            (time.size() == 6 && !number_at(time, 4, 2, second))) {
            return {};
        }
    }
    DateTime value;
    SYSTEMTIME record{};
    record.wYear = static_cast<WORD>(year);
    record.wMonth = static_cast<WORD>(month);
    record.wDay = static_cast<WORD>(day);
    record.wHour = static_cast<WORD>(hour);
    record.wMinute = static_cast<WORD>(minute);
    record.wSecond = static_cast<WORD>(second);
    value.set_record(record);
    return value;
}

const wchar_t* DateTime::read_text(const wchar_t* begin, const wchar_t* end) {
    int32_t v[6];
    const wchar_t* p = read_six(begin, end, v);
    if (p) {
        // Starting from a zeroed record clears the milliseconds, which the text form does not
        // carry.
        SYSTEMTIME record{};
        record.wYear = static_cast<WORD>(v[0]);
        record.wMonth = static_cast<WORD>(v[1]);
        record.wDay = static_cast<WORD>(v[2]);
        record.wHour = static_cast<WORD>(v[3]);
        record.wMinute = static_cast<WORD>(v[4]);
        record.wSecond = static_cast<WORD>(v[5]);
        set_record(record);
    }
    return p;
}

const char* DateTime::read_text(const char* begin, const char* end) {
    std::wstring wide = widen(std::string_view(begin, static_cast<size_t>(end - begin)));
    const wchar_t* p = read_text(wide.data(), wide.data() + wide.size());
    // The offset reached in the wide text is applied to the bytes, which relies on widen giving
    // one unit for each byte.
    return p ? begin + (p - wide.data()) : nullptr;
}

bool DateTime::write(OctetStreamOut& out) const {
    Stream::write_integer(out, static_cast<uint32_t>(ticks_ >> 32), 4);
    Stream::write_integer(out, static_cast<uint32_t>(ticks_), 4);
    return out.ok();
}

bool DateTime::read(OctetStreamIn& in) {
    uint32_t high = Stream::read_integer(in, 4);
    uint32_t low = Stream::read_integer(in, 4);
    // Both halves are read before the stream is checked, so a short input leaves the value as it
    // was.
    if (!in.ok()) {
        return false;
    }
    set_file_time((uint64_t{high} << 32) | low);
    return true;
}
