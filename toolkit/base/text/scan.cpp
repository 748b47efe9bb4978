/*
 * Scans ranges of 8-bit or wide characters and maps letter case one unit at a time. Templates over
 * the character type hold the loops, and the public overloads pick the type and the conversion:
 * equal input and output types are copied, mixed ones go through the converters of the ansi
 * header. The readers keep no state; a caller passes the returned position as the next begin. Case
 * mapping rests on a small range table plus parity rules.
 */
#include "toolkit/base/text/scan.h"

#include <cstdint>
#include <type_traits>

#include "toolkit/base/text/ansi.h"

namespace {

// Bytes from 0x80 up are no white space, the no-break space 0xA0 included. The range 0x09 to 0x0D
// takes in tab, LF and CR, so a token ends at a line end too.
template <class Char> bool space_unit(Char c) {
    auto v = static_cast<uint32_t>(static_cast<std::make_unsigned_t<Char>>(c));
    return v == 0x20 || (v >= 0x09 && v <= 0x0D);
}

template <class Char> bool digit_unit(Char c) {
    return c >= Char('0') && c <= Char('9');
}

// Case pairs that sit at a fixed distance from each other.
struct CaseRange {
    uint32_t upper_first;
    uint32_t upper_last;
    uint32_t distance;
};

// The gaps are deliberate limits: 0xD7 is the multiplication sign, and leaving out 0x3A2 keeps the
// final sigma 0x3C2 from being raised. The ranges overlap neither as capitals nor after adding the
// distance, so the order of the rows does not matter.
constexpr CaseRange case_ranges[] = {
    {0x41, 0x5A, 0x20},   {0xC0, 0xD6, 0x20},   {0xD8, 0xDE, 0x20},   {0x391, 0x3A1, 0x20},
    {0x3A3, 0x3AB, 0x20}, {0x400, 0x40F, 0x50}, {0x410, 0x42F, 0x20},
};

// Latin Extended-A alternates upper (even) and lower (odd), with a shifted stretch in the middle.
bool latin_extended_pair(uint32_t v) {
    return (v >= 0x100 && v <= 0x137) || (v >= 0x14A && v <= 0x177);
}
// Here the capital is odd and its small letter even, as in 0x139 and 0x13A. 0x138 and 0x149 lie in
// neither stretch and stay unmapped.
bool latin_extended_shifted(uint32_t v) {
    return (v >= 0x139 && v <= 0x148) || (v >= 0x179 && v <= 0x17E);
}

template <class Text, class Map> Text map_units(Text text, Map map) {
    for (auto& c : text) {
        c = map(c);
    }
    return text;
}

// Tests for the end before reading, so an empty range is never dereferenced.
template <class Char> const Char* skip(const Char* begin, const Char* end) {
    while (begin != end && space_unit(*begin)) {
        ++begin;
    }
    return begin;
}

template <class Char> const Char* token_end(const Char* begin, const Char* end) {
    while (begin != end && !space_unit(*begin)) {
        ++begin;
    }
    return begin;
}

bool is_line_end(uint32_t c) {
    return c == 13 || c == 10;
}

// Finds the line in [begin, end): sets line_end to its last character + 1 and returns where the
// next line starts.
template <class Char>
const Char* line_bounds(const Char* begin, const Char* end, const Char*& line_end) {
    const Char* p = begin;
    while (p != end && !is_line_end(static_cast<uint32_t>(*p))) {
        ++p;
    }
    line_end = p;
    if (p == end) {
        return end;
    }
    // A second line end character is taken only if it differs from the first. In "a\r\nb" the CR
    // at 1 and the LF at 2 go together and 3 is returned; in "a\n\nb" the result is 2, which
    // leaves an empty line for the next call.
    Char first = *p++;
    if (p != end && is_line_end(static_cast<uint32_t>(*p)) && *p != first) {
        ++p;
    }
    return p;
}

template <class Char> std::basic_string<Char> copy(const Char* begin, const Char* end) {
    return std::basic_string<Char>(begin, end);
}

} // namespace

bool is_space(wchar_t c) {
    return space_unit(c);
}
bool is_space(char c) {
    return space_unit(c);
}
bool is_digit(wchar_t c) {
    return digit_unit(c);
}
bool is_digit(char c) {
    return digit_unit(c);
}
// Does not check its argument: 'a' gives 97 - 48 = 49, so test with is_digit first.
int digit_value(wchar_t c) {
    return static_cast<int>(c) - '0';
}
int digit_value(char c) {
    return static_cast<int>(c) - '0';
}

// Tries the table first, then parity: 0x401 + 0x50 gives 0x451, and 0x100 gives 0x101. What
// matches no rule comes back unchanged, such as digits and small letters.
wchar_t to_lower(wchar_t c) {
    auto v = static_cast<uint32_t>(c);
    for (const auto& r : case_ranges) {
        if (v >= r.upper_first && v <= r.upper_last) {
            return static_cast<wchar_t>(v + r.distance);
        }
    }
    if (latin_extended_pair(v) && v % 2 == 0) {
        return static_cast<wchar_t>(v + 1);
    }
    if (latin_extended_shifted(v) && v % 2 == 1) {
        return static_cast<wchar_t>(v + 1);
    }
    // The small letter of 0x178 sits back in Latin-1, so neither a distance nor the parity rule
    // reaches it.
    if (v == 0x178) {
        return static_cast<wchar_t>(0xFF);
    }
    return c;
}

// Mirrors to_lower by testing the shifted ranges; a change to one function's parity rules needs
// the same change in the other.
wchar_t to_upper(wchar_t c) {
    auto v = static_cast<uint32_t>(c);
    for (const auto& r : case_ranges) {
        if (v >= r.upper_first + r.distance && v <= r.upper_last + r.distance) {
            return static_cast<wchar_t>(v - r.distance);
        }
    }
    if (latin_extended_pair(v) && v % 2 == 1) {
        return static_cast<wchar_t>(v - 1);
    }
    if (latin_extended_shifted(v) && v % 2 == 0) {
        return static_cast<wchar_t>(v - 1);
    }
    if (v == 0xFF) {
        return static_cast<wchar_t>(0x178);
    }
    return c;
}

// Works in the by-value parameter, and the length stays the same. The lambda is there to choose
// the single-character overload.
std::wstring to_lower(std::wstring text) {
    return map_units(std::move(text), [](wchar_t c) { return to_lower(c); });
}

std::wstring to_upper(std::wstring text) {
    return map_units(std::move(text), [](wchar_t c) { return to_upper(c); });
}

std::wstring repeat_char(size_t n, wchar_t c) {
    return std::wstring(n, c);
}

const wchar_t* skip_spaces(const wchar_t* begin, const wchar_t* end) {
    return skip(begin, end);
}
const char* skip_spaces(const char* begin, const char* end) {
    return skip(begin, end);
}

// If begin stands on white space, the token is empty and begin itself is returned, so a loop must
// call skip_spaces between tokens to advance.
const wchar_t* read_token(const wchar_t* begin, const wchar_t* end, std::wstring& out) {
    const wchar_t* stop = token_end(begin, end);
    out = copy(begin, stop);
    return stop;
}

const char* read_token(const char* begin, const char* end, std::wstring& out) {
    const char* stop = token_end(begin, end);
    wide_from_narrow(out, begin, stop);
    return stop;
}

const wchar_t* read_token(const wchar_t* begin, const wchar_t* end, std::string& out) {
    const wchar_t* stop = token_end(begin, end);
    narrow_from_wide(out, begin, stop);
    return stop;
}

const char* read_token(const char* begin, const char* end, std::string& out) {
    const char* stop = token_end(begin, end);
    out = copy(begin, stop);
    return stop;
}

// A text that ends in a line end yields no extra empty line: for "a\n" the first call already
// returns end.
const wchar_t* read_line(const wchar_t* begin, const wchar_t* end, std::wstring& out) {
    const wchar_t* line_end = nullptr;
    const wchar_t* next = line_bounds(begin, end, line_end);
    out = copy(begin, line_end);
    return next;
}

const char* read_line(const char* begin, const char* end, std::wstring& out) {
    const char* line_end = nullptr;
    const char* next = line_bounds(begin, end, line_end);
    wide_from_narrow(out, begin, line_end);
    return next;
}

const wchar_t* read_line(const wchar_t* begin, const wchar_t* end, std::string& out) {
    const wchar_t* line_end = nullptr;
    const wchar_t* next = line_bounds(begin, end, line_end);
    narrow_from_wide(out, begin, line_end);
    return next;
}

const char* read_line(const char* begin, const char* end, std::string& out) {
    const char* line_end = nullptr;
    const char* next = line_bounds(begin, end, line_end);
    out = copy(begin, line_end);
    return next;
}
