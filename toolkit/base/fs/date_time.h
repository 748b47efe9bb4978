// A calendar value: the broken-down local time and the same instant as a count of 100 ns since
// 1601-01-01, kept in step. A record the platform cannot convert (an impossible date) is kept
// as set, while the count keeps its old value.
#pragma once

#include <cstdint>
#include <string>

#include "platform/kernel/types.h"

class OctetStreamIn;
class OctetStreamOut;

class DateTime {
  public:
    // 1601-01-01 00:00:00, the count 0.
    DateTime();
    static DateTime now();

    int year() const { return record_.wYear; }
    int month() const { return record_.wMonth; }
    int day() const { return record_.wDay; }
    int hour() const { return record_.wHour; }
    int minute() const { return record_.wMinute; }
    int second() const { return record_.wSecond; }
    uint64_t file_time() const { return ticks_; }

    bool set_date(int year, int month, int day);
    bool set_time(int hour, int minute, int second);
    void assign_date_time(const DateTime& other);
    void set_file_time(uint64_t ticks);

    void add_years(int n);
    void add_months(int n);
    void add_days(int64_t n);
    void add_hours(int64_t n);
    void add_minutes(int64_t n);
    void add_seconds(int64_t n);

    int compare(const DateTime& other) const;
    bool operator<(const DateTime& other) const { return compare(other) < 0; }
    bool operator>(const DateTime& other) const { return compare(other) > 0; }
    bool operator==(const DateTime& other) const { return compare(other) == 0; }

    std::wstring format_date() const;             // YYYYMMDD
    std::wstring format_date_hour_minute() const; // YYYYMMDDTHHMM
    std::wstring format() const;                  // YYYYMMDDTHHMMSS
    std::wstring format_readable() const;         // YYYY-MM-DD HH:MM:SS
    // The date in the user's short form, and the time without seconds, as the locale writes them.
    std::wstring format_local_date() const;
    std::wstring format_local_time() const;
    // Six numbers separated by blanks: year, month, day, hour, minute, second.
    void write_text(std::string& out) const;

    // The compact form (YYYYMMDD, optionally 'T' and HHMM or HHMMSS); the zero value otherwise.
    static DateTime parse(const std::wstring& text);
    // Six integers in a row; the value changes only when all six are read.
    const wchar_t* read_text(const wchar_t* begin, const wchar_t* end);
    const char* read_text(const char* begin, const char* end);

    // The count as two little-endian 32-bit halves, the high half first.
    bool write(OctetStreamOut& out) const;
    bool read(OctetStreamIn& in);

  private:
    void set_record(const SYSTEMTIME& record);
    void add_ticks(int64_t ticks);

    SYSTEMTIME record_{};
    FILETIME file_time_{};
    uint64_t ticks_ = 0;
};
