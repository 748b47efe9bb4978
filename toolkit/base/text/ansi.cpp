/*
 * Converts text between Windows-1252 bytes and wide units, one for one, so the output has as many
 * elements as the input. The two range functions do the work through a pair of per-character
 * helpers and one shared table; `widen` and `narrow` wrap them for whole strings.
 */
#include "toolkit/base/text/ansi.h"

#include <array>
#include <cstdint>

namespace {

// Windows-1252 bytes 0x80..0x9F; the five bytes the code page leaves undefined map to the
// control character of the same value, as the handheld's converter does.
constexpr std::array<char16_t, 32> high_controls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Only 0x80 to 0x9F need the table: 0x80 becomes 0x20AC, while 0x41 and 0xE9 keep their value.
wchar_t unit_from_byte(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) {
        return static_cast<wchar_t>(high_controls[byte - 0x80]);
    }
    return static_cast<wchar_t>(byte);
}

char byte_from_unit(wchar_t unit) {
    auto value = static_cast<uint32_t>(unit);
    if (value < 0x80 || (value >= 0xA0 && value <= 0xFF)) {
        return static_cast<char>(value);
    }
    // Searches the table backwards: 0x2122 sits at index 25 and gives 0x99. A unit such as 0x0080
    // is in neither the direct ranges nor the table and ends as '?'.
    for (size_t i = 0; i < high_controls.size(); ++i) {
        if (high_controls[i] == value) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

} // namespace

const char* wide_from_narrow(std::wstring& out, const char* begin, const char* end) {
    // `out` is emptied before the input is read, so the input must not point into it.
    out.clear();
    out.reserve(static_cast<size_t>(end - begin));
    for (const char* p = begin; p != end; ++p) {
        // The cast matters where char is signed: byte 0x80 would otherwise be negative.
        out.push_back(unit_from_byte(static_cast<unsigned char>(*p)));
    }
    return end;
}

const wchar_t* narrow_from_wide(std::string& out, const wchar_t* begin, const wchar_t* end) {
    out.clear();
    out.reserve(static_cast<size_t>(end - begin));
    for (const wchar_t* p = begin; p != end; ++p) {
        out.push_back(byte_from_unit(*p));
    }
    return end;
}

const wchar_t* wide_from_wide(std::wstring& out, const wchar_t* begin, const wchar_t* end) {
    out.assign(begin, end);
    return end;
}

const char* narrow_from_narrow(std::string& out, const char* begin, const char* end) {
    out.assign(begin, end);
    return end;
}

std::wstring widen(std::string_view text) {
    std::wstring out;
    wide_from_narrow(out, text.data(), text.data() + text.size());
    return out;
}

std::string narrow(std::wstring_view text) {
    std::string out;
    narrow_from_wide(out, text.data(), text.data() + text.size());
    return out;
}

std::wstring_view make_wide_view(const wchar_t* text) {
    // Building a view from a null pointer is undefined, hence the test.
    return text ? std::wstring_view(text) : std::wstring_view();
}

std::string_view make_narrow_view(const char* text) {
    return text ? std::string_view(text) : std::string_view();
}
