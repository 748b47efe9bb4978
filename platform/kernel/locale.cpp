/*
 * Turns a SYSTEMTIME into date or time text by walking a picture string from left to right. Both
 * entry points first settle on a record and a picture, then a formatter builds the whole text in
 * memory, and deliver copies it out or reports the size it needs. The formatters take a run of one
 * repeated letter at a time, the run's length choosing the form, and pass quoted text and other
 * characters through. Nothing is kept between calls; a failure sets the last error and returns 0.
 */
#include "platform/kernel/locale.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/kernel/last_error.h"
#include "platform/kernel/timing.h"

namespace {

// Indexed by wDayOfWeek, where 0 is Sunday, so the order is fixed.
const wchar_t* const kDayNames[] = {L"Sunday",   L"Monday", L"Tuesday", L"Wednesday",
                                    L"Thursday", L"Friday", L"Saturday"};
const wchar_t* const kMonthNames[] = {L"January",   L"February", L"March",    L"April",
                                      L"May",       L"June",     L"July",     L"August",
                                      L"September", L"October",  L"November", L"December"};

// `digits` is a least width, filled with zeros, and never cuts: number(7, 2) gives "07" and
// number(2007, 1) gives "2007".
std::wstring number(unsigned value, int digits) {
    wchar_t text[16];
    std::swprintf(text, 16, L"%0*u", digits, value);
    return text;
}

// Counts the run of one picture letter at `pos`.
size_t run_of(const std::wstring& format, size_t pos) {
    size_t end = pos;
    while (end < format.size() && format[end] == format[pos])
        ++end;
    return end - pos;
}

// Copies a quoted literal ('' is a quote) starting after the opening quote; returns the position
// after the closing quote.
size_t literal(const std::wstring& format, size_t pos, std::wstring& out) {
    // A literal with no closing quote runs to the end of the picture; the position returned is
    // then format.size(), which ends the caller's loop.
    while (pos < format.size()) {
        if (format[pos] == L'\'') {
            if (pos + 1 < format.size() && format[pos + 1] == L'\'') {
                out += L'\'';
                pos += 2;
                continue;
            }
            return pos + 1;
        }
        out += format[pos++];
    }
    return pos;
}

// Two quotes make one quote; else a quote opens a literal.
size_t quoted_text(const std::wstring& format, size_t pos, std::wstring& out) {
    if (pos + 1 < format.size() && format[pos + 1] == L'\'') {
        out += L'\'';
        return pos + 2;
    }
    return literal(format, pos + 1, out);
}

// wDayOfWeek and wMonth index the name tables without a check here, so the record must come from
// checked.
std::wstring format_date(const std::wstring& format, const SYSTEMTIME& t) {
    std::wstring out;
    for (size_t pos = 0; pos < format.size();) {
        wchar_t c = format[pos];
        if (c == L'\'') {
            pos = quoted_text(format, pos, out);
            continue;
        }
        size_t n = run_of(format, pos);
        if (c == L'd') {
            // For Sunday the 5th, "d" gives "5", "dd" "05", "ddd" "Sun", and four or more letters
            // "Sunday". Months follow the same scheme.
            if (n <= 2)
                out += number(t.wDay, static_cast<int>(n));
            else
                out += n == 3 ? std::wstring(kDayNames[t.wDayOfWeek]).substr(0, 3)
                              : kDayNames[t.wDayOfWeek];
        } else if (c == L'M') {
            if (n <= 2)
                out += number(t.wMonth, static_cast<int>(n));
            else
                out += n == 3 ? std::wstring(kMonthNames[t.wMonth - 1]).substr(0, 3)
                              : kMonthNames[t.wMonth - 1];
        } else if (c == L'y') {
            // For 2007, "y" gives "7", "yy" gives "07", and three or more letters give "2007".
            if (n <= 2)
                out += number(t.wYear % 100, static_cast<int>(n));
            else
                out += number(t.wYear, 1);
        } else if (c == L'g') {
            // A run of any length gives the era once.
            out += L"A.D.";
        } else {
            out.append(n, c);
        }
        pos += n;
    }
    return out;
}

bool is_time_picture(wchar_t c) {
    return c == L'h' || c == L'H' || c == L'm' || c == L's' || c == L't';
}

// Leaves out the pictures the flags drop, with the separators that lead up to them.
std::wstring drop_pictures(const std::wstring& format, DWORD flags) {
    // TIME_NOMINUTESORSECONDS drops the seconds as well, since hours followed directly by seconds
    // would make no sense.
    auto dropped = [&](wchar_t c) {
        return ((flags & (TIME_NOSECONDS | TIME_NOMINUTESORSECONDS)) && c == L's') ||
               ((flags & TIME_NOMINUTESORSECONDS) && c == L'm') ||
               ((flags & TIME_NOTIMEMARKER) && c == L't');
    };
    std::wstring out;
    size_t kept_end = 0; // end of `out` after the last picture kept
    for (size_t pos = 0; pos < format.size();) {
        wchar_t c = format[pos];
        size_t n = c == L'\'' ? 1 : run_of(format, pos);
        if (is_time_picture(c) && dropped(c)) {
            // Cutting back to the last kept picture also removes the separator already copied.
            // With TIME_NOSECONDS, "h:mm:ss tt" has reached "h:mm:" at the seconds and is cut to
            // "h:mm"; the rest then makes it "h:mm tt".
            out.resize(kept_end);
        } else {
            out.append(format, pos, n);
            if (is_time_picture(c))
                kept_end = out.size();
        }
        pos += n;
    }
    return out;
}

std::wstring format_time(const std::wstring& format, const SYSTEMTIME& t, DWORD flags) {
    std::wstring out;
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    unsigned hour12 = t.wHour % 12 == 0 ? 12 : t.wHour % 12;
    bool force24 = flags & TIME_FORCE24HOURFORMAT;
    for (size_t pos = 0; pos < format.size();) {
        wchar_t c = format[pos];
        if (c == L'\'') {
            pos = quoted_text(format, pos, out);
            continue;
        }
        size_t n = run_of(format, pos);
        // Runs longer than two letters are treated as two.
        int width = n >= 2 ? 2 : 1;
        if (c == L'h')
            out += number(force24 ? t.wHour : hour12, width);
        else if (c == L'H')
            out += number(t.wHour, width);
        else if (c == L'm')
            out += number(t.wMinute, width);
        else if (c == L's')
            out += number(t.wSecond, width);
        else if (c == L't')
            out += force24
                       ? L""
                       : (n >= 2 ? (t.wHour < 12 ? L"AM" : L"PM") : (t.wHour < 12 ? L"A" : L"P"));
        else
            out.append(n, c);
        pos += n;
    }
    // In 24-hour form the marker yields no text, so "h:mm:ss tt" would leave a blank at the end,
    // as in "13:05:09 ".
    while (force24 && !out.empty() && out.back() == L' ')
        out.pop_back();
    return out;
}

// Normalises the record (day of week included); false for an impossible one.
bool checked(const SYSTEMTIME* given, SYSTEMTIME& out) {
    if (!given) {
        GetLocalTime(&out);
        return true;
    }
    FILETIME file_time{};
    // The trip through FILETIME does the validation, and the conversion back works out the day of
    // the week from the date instead of relying on the caller's field.
    if (!SystemTimeToFileTime(given, &file_time))
        return false;
    FileTimeToSystemTime(&file_time, &out);
    return true;
}

int deliver(const std::wstring& text, LPWSTR buffer, int size) {
    // The count includes the terminator. Size 0 is answered before the buffer is looked at, so a
    // size query may pass a null buffer.
    int needed = static_cast<int>(text.size()) + 1;
    if (size == 0)
        return needed;
    if (!buffer || size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::wmemcpy(buffer, text.c_str(), text.size() + 1);
    return needed;
}

int fail(DWORD code) {
    SetLastError(code);
    return 0;
}

} // namespace

int GetDateFormatW(LCID, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR buffer,
                   int size) {
    DWORD kind = flags & (DATE_SHORTDATE | DATE_LONGDATE);
    // A picture of the caller's own excludes both format flags, and the two flags exclude each
    // other. The first clash is reported as ERROR_INVALID_FLAGS even when the size is negative
    // too.
    if (size < 0 || kind == (DATE_SHORTDATE | DATE_LONGDATE) || (format && kind))
        return fail(format && kind ? ERROR_INVALID_FLAGS : ERROR_INVALID_PARAMETER);
    SYSTEMTIME t{};
    if (!checked(date, t))
        return fail(ERROR_INVALID_PARAMETER);
    std::wstring picture = format                  ? std::wstring(format)
                           : kind == DATE_LONGDATE ? L"dddd, MMMM dd, yyyy"
                                                   : L"M/d/yyyy";
    return deliver(format_date(picture, t), buffer, size);
}

int GetTimeFormatW(LCID, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR buffer,
                   int size) {
    if (size < 0)
        return fail(ERROR_INVALID_PARAMETER);
    SYSTEMTIME t{};
    // Only the time fields are checked, because format_time reads no others; a record whose date
    // fields are all zero is accepted.
    if (time) {
        if (time->wHour > 23 || time->wMinute > 59 || time->wSecond > 59 ||
            time->wMilliseconds > 999)
            return fail(ERROR_INVALID_PARAMETER);
        t = *time;
    } else {
        GetLocalTime(&t);
    }
    // The flags thin out a caller's picture just as they do the default one.
    std::wstring picture = drop_pictures(format ? format : L"h:mm:ss tt", flags);
    return deliver(format_time(picture, t, flags), buffer, size);
}
